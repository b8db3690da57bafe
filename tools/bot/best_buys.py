#!/usr/bin/env python3
"""What each tower type is worth per gold in each defence and boss level, against the
level's own enemies, read from the game's tables (Resources/xml).

A tower's shot lands on as many of a wave's units as stand within its reach at once (units
come R_T seconds apart at their own pace); a hit takes at most what the unit has left, so a
heavy shot on frail units is partly wasted. Piercing bolts hit a line, missiles explode with
seven small ticks on whatever stands near (their first hit aside, and every hit after the
first explosion is as small), rings and pulses hit everything in range (pulses seven times a
shot, type 9 six; the slowing pulses of 8 and 10 bunch the units they slow closer together).

Best buys: damage per second per gold, each type at level 1 (its build price) and level 3
(all it costs to get there), the better of the two; slowing and stopping count for nothing.

Worth (--values): each type at level 3, per gold of all it costs, at what it is for, beside
type 5 per gold at the same, both against the level's units weighed by the hit points each
group brings:
  crowds (2, 7, 9)      the damage per second its shots do to the crowd in its reach
  range (1, 4)          the damage it does while a unit crosses its reach (damage per second
                        times the time a unit takes to cross it)
  slowing (3, 8, 10)    its own damage per second, and what it adds to a level-3 type 5 beside
  stopping (6)          it: the units it slows or stops stay longer in that tower's reach, each
                        slowed unit by (1 - the slow factor) of every second, a stopped one by
                        all of it, and that tower's damage per second is shared among the
                        units in its reach
  damage (5)            type 5 itself: single-target damage per second

usage: best_buys.py [RESOURCES] [--check] [--check-worth] [--values]
    prints the best buy of every level; with --check, fails when one type is the best buy
    of every level; with --check-worth, when a type a level offers is not worth more per
    gold at level 3 than type 5 there; --values prints the worth table instead (map id,
    type, purpose, worth per gold, type 5's per gold), the table `towerdef-bot report` shows.
"""
import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CELL = 80.0
EXPLOSION_TICKS = 7
EXPLOSION_REACH = 60.0  # half the explosion's size: units this close to its centre are hit
BLAST = {1: 4, 2: 6, 3: 9}  # a missile tower's hit once its first shot has exploded
UNIT_RADIUS = 35.0  # a tower reaches a unit this much beyond its range
STOP_SECONDS = 1.95  # a stop hit: 16 frames, 0.8 s, 7 frames, 0.05 s a frame
SLOW_FACTOR = {1: 0.8, 2: 0.6, 3: 0.4}
PURPOSE = {1: "range", 2: "crowds", 3: "slowing", 4: "range", 5: "damage",
           6: "stopping", 7: "crowds", 8: "slowing", 9: "crowds", 10: "slowing"}


def rows(resources, name):
    out = []
    for row in ET.parse(os.path.join(resources, "xml", name + ".xml")).getroot():
        value = dict(row.attrib)
        value.update({child.tag: (child.text or "").strip() for child in row})
        out.append(value)
    return out


def load(resources):
    enemies = {int(r["E_ID"]): r for r in rows(resources, "Enemy")}
    towers = {}
    for r in rows(resources, "Tower"):
        towers.setdefault(int(r["T_ID"]), {})[int(r["T_LV"])] = r
    levels = {int(r["L_MID"]): r for r in rows(resources, "Level")}
    waves = {}
    for r in rows(resources, "Refresh"):
        waves.setdefault(int(r["R_MID"]), []).append(r)
    return enemies, towers, levels, waves


def crowd(reach, spacing, count):
    """Units of a group within `reach` of a point of the road at once."""
    return max(1.0, min(float(count), 1 + 2 * reach / max(spacing, 1.0)))


def shot(kind, level, attack, reach, hp, spacing, count):
    """Damage one shot does to a group of `count` units of `hp` points, `spacing` apart."""
    hit = min(attack, hp)
    if kind == 2:
        return EXPLOSION_TICKS * min(BLAST[level], hp) * crowd(EXPLOSION_REACH, spacing, count)
    if kind == 1:
        return hit * crowd(reach / 2, spacing, count)
    if kind == 7:
        return hit * crowd(reach, spacing, count)
    if kind in (8, 10):
        # the pulses slow what they hit, and slowed units bunch up in the reach
        return min(PULSES_OF[kind] * attack, hp) * crowd(reach, spacing * SLOW_FACTOR[level], count)
    if kind == 9:
        return min(PULSES_OF[kind] * attack, hp) * crowd(reach, spacing, count)
    return hit


def level3(towers, kind):
    rows = towers[kind]
    paid = sum(int(rows[lv]["T_OG"]) for lv in (1, 2, 3))
    row = rows[3]
    return float(row["T_AP"]), float(row["T_SP"]), (float(row["T_RA"]) + 0.5) * CELL + UNIT_RADIUS, paid


def worth(kind, towers, enemies, waves):
    """(purpose, worth per gold, type 5's per gold) of a type at level 3 against a level."""
    purpose = PURPOSE[kind]
    attack, interval, reach, paid = level3(towers, kind)
    g_attack, g_interval, g_reach, g_paid = level3(towers, 5)
    mine = gun = weight = 0.0
    for hp, speed, spacing, count, share in groups(waves, enemies):
        own = shot(kind, 3, attack, reach - UNIT_RADIUS, hp, spacing, count) / interval
        gun_dps = min(g_attack, hp) / g_interval
        if purpose == "range":
            mine += share * own * 2 * reach / speed
            gun += share * gun_dps * 2 * g_reach / speed
        elif purpose in ("slowing", "stopping"):
            beside = crowd(g_reach, spacing, count)  # units sharing the type-5 tower's shots
            if purpose == "stopping":
                held = min(1.0, STOP_SECONDS / interval)  # one unit, stopped again and again
            else:
                slowed = crowd(reach, spacing * SLOW_FACTOR[3], count) if kind in (8, 10) else 1.0
                held = slowed * (1 - SLOW_FACTOR[3])
            mine += share * (own + gun_dps * held / beside)
            gun += share * gun_dps
        else:
            mine += share * own
            gun += share * gun_dps
        weight += share
    if not weight:
        return purpose, 0.0, 0.0
    return purpose, mine / weight / paid, gun / weight / g_paid


PULSES_OF = {8: 7, 9: 6, 10: 7}


def groups(waves, enemies):
    """Every group of a level's waves: (hit points of one unit, speed in field units a
    second, spacing in field units, count, weight by the hit points the group brings)."""
    out = []
    for w in waves:
        for k in (1, 2, 3):
            eid, count = int(w["R_EID%d" % k]), int(w["R_EN%d" % k])
            if count < 1 or eid not in enemies:
                continue
            e = enemies[eid]
            hp = int(float(e["E_HP"])) * float(w["R_HP"])
            speed = float(e["E_SP"]) * 60
            out.append((hp, speed, float(w["R_T"]) * speed, count, hp * count))
    return out


def value(kind, towers, enemies, waves):
    """Best damage per second per gold of a tower type against a level's waves, and its level."""
    best = (0.0, 1)
    paid = 0
    for level in (1, 2, 3):
        row = towers[kind][level]
        paid += int(row["T_OG"])
        if level == 2:
            continue
        attack, interval = float(row["T_AP"]), float(row["T_SP"])
        reach = (float(row["T_RA"]) + 0.5) * CELL
        done = weight = 0.0
        for hp, _, spacing, count, share in groups(waves, enemies):
            done += share * shot(kind, level, attack, reach, hp, spacing, count) / interval
            weight += share
        dps = done / weight if weight else 0.0
        best = max(best, (dps / paid, level))
    return best


def best_buys(resources):
    enemies, towers, levels, waves = load(resources)
    out = []
    for mid in range(1, 41):
        slot = (mid - 1) % 10 + 1
        if slot in (5, 9):
            continue
        offer = [k for k in range(1, 11) if int(levels[mid]["L_T%d" % k])]
        ranked = sorted(((value(k, towers, enemies, waves[mid]), k) for k in offer), reverse=True)
        out.append((mid, ranked))
    return out


def label(mid):
    theme, slot = (mid - 1) // 10 + 1, (mid - 1) % 10 + 1
    if slot in (6, 10):
        return "B-%d" % (2 * theme - (1 if slot == 6 else 0))
    return "%d-%d" % (theme, {1: 1, 2: 2, 3: 3, 4: 4, 7: 5, 8: 6}[slot])


def worth_table(resources):
    """(map id, type, purpose, worth per gold, type 5's per gold) for every type every
    defence and boss level offers."""
    enemies, towers, levels, waves = load(resources)
    out = []
    for mid in range(1, 41):
        if (mid - 1) % 10 + 1 in (5, 9):
            continue
        for k in range(1, 11):
            if int(levels[mid]["L_T%d" % k]):
                out.append((mid, k) + worth(k, towers, enemies, waves[mid]))
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    resources = args[0] if args else os.path.join(ROOT, "Resources")
    if "--values" in sys.argv:
        for mid, k, purpose, mine, gun in worth_table(resources):
            print("%d\t%d\t%s\t%.6f\t%.6f" % (mid, k, purpose, mine, gun))
        return 0
    table = best_buys(resources)
    names = {1: "Bolt", 2: "Missile", 3: "Frost", 4: "Spark", 5: "Gun",
             6: "Stopper", 7: "Ring", 8: "Chill", 9: "Pulse", 10: "Storm"}
    firsts = set()
    for mid, ranked in table:
        (v1, l1), k1 = ranked[0]
        second = ("%s %.3f" % (names[ranked[1][1]], ranked[1][0][0])) if len(ranked) > 1 else "-"
        print("%-5s best %-7s (level %d) %.3f per gold/s; next %s" % (label(mid), names[k1], l1, v1, second))
        firsts.add(k1)
    failed = 0
    if "--check" in sys.argv and len(firsts) < 2:
        print("one tower type is the best buy of every level: %s" % names[firsts.pop()])
        failed = 1
    if "--check-worth" in sys.argv:
        for mid, k, purpose, mine, gun in worth_table(resources):
            if k != 5 and mine <= gun:
                print("%s: %s (%s) is worth %.3f per gold at level 3, type 5 %.3f"
                      % (label(mid), names[k], purpose, mine, gun))
                failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
