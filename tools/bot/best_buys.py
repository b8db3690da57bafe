#!/usr/bin/env python3
"""Which tower type is the best buy in each defence and boss level: damage per second per
gold against the level's own enemies, read from the game's tables (Resources/xml).

A tower's shot lands on as many of a wave's units as stand within its reach at once (units
come R_T seconds apart at their own pace); a hit takes at most what the unit has left, so a
heavy shot on frail units is partly wasted. Piercing bolts hit a line, missiles explode with
seven small ticks on whatever stands near (their first hit aside), rings and pulses hit
everything in range (pulses six times a shot). Slowing and stopping count for nothing here:
this is damage only. Each type is taken at level 1 (its build price) and at level 3 (all it
costs to get there); the better of the two is its buy.

usage: best_buys.py [RESOURCES] [--check]
    prints the best buy of every level; with --check, fails when one type is the best buy
    of every level.
"""
import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CELL = 80.0
PULSES = 6          # a pulse shot hits at once and every 0.2 s while it lasts
EXPLOSION_TICKS = 7
EXPLOSION_REACH = 60.0  # half the explosion's size: units this close to its centre are hit
BLAST = {1: 4, 2: 6, 3: 9}  # a missile tower's hit once its first shot has exploded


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
    if kind in (8, 9, 10):
        return min(PULSES * attack, hp) * crowd(reach, spacing, count)
    return hit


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
        for w in waves:
            for k in (1, 2, 3):
                eid, count = int(w["R_EID%d" % k]), int(w["R_EN%d" % k])
                if count < 1 or eid not in enemies:
                    continue
                e = enemies[eid]
                hp = int(float(e["E_HP"])) * float(w["R_HP"])
                spacing = float(w["R_T"]) * float(e["E_SP"]) * 60
                share = hp * count  # weighed by the hit points the group brings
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


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    resources = args[0] if args else os.path.join(ROOT, "Resources")
    table = best_buys(resources)
    names = {1: "Bolt", 2: "Missile", 3: "Frost", 4: "Spark", 5: "Gun",
             6: "Stopper", 7: "Ring", 8: "Chill", 9: "Pulse", 10: "Storm"}
    firsts = set()
    for mid, ranked in table:
        (v1, l1), k1 = ranked[0]
        second = ("%s %.3f" % (names[ranked[1][1]], ranked[1][0][0])) if len(ranked) > 1 else "-"
        print("%-5s best %-7s (level %d) %.3f per gold/s; next %s" % (label(mid), names[k1], l1, v1, second))
        firsts.add(k1)
    if "--check" in sys.argv and len(firsts) < 2:
        print("one tower type is the best buy of every level: %s" % names[firsts.pop()])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
