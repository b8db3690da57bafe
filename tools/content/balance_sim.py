#!/usr/bin/python3
# A rough stand-in of a battle, to see whether the tables leave every defence and boss
# level winnable by a plain strategy and lost when nothing is built. It reads the
# generated XML and the map sources; it is a sanity check for the balancing, not the game:
# shots hit at once, turrets need no turning, and area shots are modelled as pulses.
#
# Usage: /usr/bin/python3 tools/content/balance_sim.py [map id ...] [--only-types 2,5]
#        [--efficiency 0.6]
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402
import maps as levelmaps  # noqa: E402

DT = 1 / 30.0
# Share of the modelled damage that lands (flight time, turning, overkill); --efficiency
EFFICIENCY = 1.0
RADIUS = 35.0
AREA_PULSES = {7: 1, 8: 7, 9: 6, 10: 7}
SLOW = {3: True, 8: True, 10: True}


def rows(name, element):
    text = open(os.path.join(generate.ROOT, "xml", name + ".xml")).read()
    out = []
    for body in re.findall(r"<%s>(.*?)</%s>" % (element, element), text, re.S):
        out.append({k: v for k, v in re.findall(r"<(\w+)>([^<]*)</\1>", body)})
    return out


ENEMY = {int(r["E_ID"]): r for r in rows("Enemy", "EnemyDate")}
TOWER = {}
for r in rows("Tower", "TowerDate"):
    TOWER.setdefault(int(r["T_ID"]), {})[int(r["T_LV"])] = r
LEVEL = {int(r["L_MID"]): r for r in rows("Level", "LevelDate")}
REFRESH = rows("Refresh", "RefreshDate")


def centre(cell):
    c, r = cell
    return (80 * c + 40.0, 80 * r + 40.0)


class Unit:
    def __init__(self, eid, hpf, route, loop):
        e = ENEMY[eid]
        self.eid, self.hp = eid, int(float(e["E_HP"])) * hpf
        self.base = float(e["E_SP"])
        self.hu, self.gold = int(float(e["E_HU"])), int(e["E_MO"])
        self.pts = [centre(p) for p in route]
        self.loop = loop
        self.x, self.y = self.pts[0]
        self.next = 1
        self.slow_until = self.stop_until = 0.0
        self.slow_k = 1.0

    def speed(self, t):
        if t < self.stop_until:
            return 0.0
        return self.base * (self.slow_k if t < self.slow_until else 1.0)

    def walk(self, t):
        """Moves one step; True when the route's end is reached."""
        step = 60 * self.speed(t) * DT
        while step > 0:
            if self.next >= len(self.pts):
                if not self.loop:
                    return True
                self.next = 0
            tx, ty = self.pts[self.next]
            d = math.hypot(tx - self.x, ty - self.y)
            if d <= step:
                self.x, self.y = tx, ty
                step -= d
                self.next += 1
            else:
                self.x += (tx - self.x) / d * step
                self.y += (ty - self.y) / d * step
                step = 0
        return False


class Tower:
    def __init__(self, t, cell):
        self.t, self.level = t, 1
        self.x, self.y = centre(cell)
        self.ready = 0.0
        self.blast = None  # type 2 keeps its explosion damage until upgraded

    def row(self):
        return TOWER[self.t][self.level]

    def reach(self):
        return (float(self.row()["T_RA"]) + 0.5) * 80

    def fire(self, t, units):
        if t < self.ready:
            return
        R = self.reach()
        near = [u for u in units if math.hypot(u.x - self.x, u.y - self.y) <= R + RADIUS and u.hp > 0]
        if not near:
            return
        self.ready = t + float(self.row()["T_SP"])
        ap = int(float(self.row()["T_AP"])) * EFFICIENCY
        lv = self.level
        if self.t in AREA_PULSES:
            for u in near:
                u.hp -= ap * AREA_PULSES[self.t]
                if self.t in SLOW:
                    self.slow(u, t)
            return
        target = near[0]
        if self.t == 2:
            target.hp -= self.blast if self.blast is not None else ap
            self.blast = (4, 6, 9)[lv - 1] * EFFICIENCY
            for u in units:
                if math.hypot(u.x - target.x, u.y - target.y) <= 70:
                    u.hp -= self.blast * 7
            return
        if self.t == 1:  # the bolt pierces whatever stands near the line to the target
            for u in units:
                if math.hypot(u.x - target.x, u.y - target.y) <= 60:
                    u.hp -= ap
            return
        target.hp -= ap
        if self.t == 3:
            self.slow(target, t)
        if self.t == 6 and target.stop_until < t:
            target.stop_until = t + 1.9

    def slow(self, u, t):
        u.slow_k = (0.8, 0.6, 0.4)[self.level - 1]
        u.slow_until = t + 1.5


def route_cells(pts):
    cells = []
    for (c0, r0), (c1, r1) in zip(pts, pts[1:]):
        n = max(abs(c1 - c0), abs(r1 - r0))
        cells += [(c0 + (c1 - c0) * k // n, r0 + (r1 - r0) * k // n) for k in range(n)]
    return cells + [pts[-1]]


def spots_by_value(m, reach):
    """Build spots ordered by the share of every route they cover, so that short side
    routes count as much as the long main road."""
    routes = [[centre(c) for c in route_cells(pts)] for pts in m["routes"].values()]
    spots = [(c, r) for c, r, props in m["objects"] if ("type", 1) in props]

    def value(cell):
        x, y = centre(cell)
        return sum(sum(1 for px, py in road if math.hypot(px - x, py - y) <= reach) / len(road)
                   for road in routes)
    return sorted(spots, key=lambda s: (-value(s), s))


def play(mid, build=True, only_types=None, max_towers=14):
    m = levelmaps.parse_map(mid)
    level = LEVEL[mid]
    slot = 1 if mid == 41 else (mid - 1) % 10 + 1
    boss = slot in (6, 10)
    offered = [k for k in range(1, 11) if int(level["L_T%d" % k])]
    if only_types:
        offered = [k for k in offered if k in only_types]
    gold = int(level["L_M"])
    waves = [r for r in REFRESH if int(r["R_MID"]) == mid]
    time_left = int(level["L_T"]) if boss else None
    home = 10
    towers, units = [], []
    spots = spots_by_value(m, 160)[:max_towers]
    # best type the strategy can afford: dearest offered type it has the gold for
    def buy(t_now):
        nonlocal gold
        for cell in spots:
            if any((tw.x, tw.y) == centre(cell) for tw in towers):
                continue
            for t in sorted(offered, key=lambda k: -int(TOWER[k][1]["T_OG"])):
                if int(TOWER[t][1]["T_OG"]) <= gold:
                    gold -= int(TOWER[t][1]["T_OG"])
                    towers.append(Tower(t, cell))
                    return True
            return False
        for tw in sorted(towers, key=lambda tw: tw.level):
            if tw.level < 3 and int(TOWER[tw.t][tw.level + 1]["T_OG"]) <= gold:
                gold -= int(TOWER[tw.t][tw.level + 1]["T_OG"])
                tw.level += 1
                tw.blast = None
                return True
        return False

    t = 0.0
    wave, next_spawn, queue = -1, 5.1, []
    clock_next = 5.1 + 1.0
    while True:
        if build:
            while buy(t):
                pass
        if wave + 1 < len(waves) and not queue and not units and t >= next_spawn:
            wave += 1
            w = waves[wave]
            queue = []
            for g in (1, 2, 3):
                queue += [int(w["R_EID%d" % g])] * int(w["R_EN%d" % g])
            rt = float(w["R_T"])
            next_spawn = t + rt
        if queue and t >= next_spawn:
            eid = queue.pop(0)
            route = m["routes"]["ABC"[int(ENEMY[eid]["E_TY"]) - 1]]
            units.append(Unit(eid, float(waves[wave]["R_HP"]), route, boss))
            next_spawn = t + float(waves[wave]["R_T"])
            if not queue:
                next_spawn = None
        for tw in towers:
            tw.fire(t, units)
        for u in list(units):
            if u.hp <= 0:
                units.remove(u)
                gold += u.gold
            elif u.walk(t):
                units.remove(u)
                home -= u.hu
        if not units and not queue and next_spawn is None:
            if wave == len(waves) - 1:
                return ("won", home, time_left, gold, len(towers))
            next_spawn = t + 2.0
        if home <= 0:
            return ("lost", home, time_left, gold, len(towers))
        if boss and t >= clock_next:
            time_left -= 1
            clock_next += 1.0
            if time_left < 1:
                return ("lost", home, time_left, gold, len(towers))
        t += DT
        if t > 3600:
            return ("stuck", home, time_left, gold, len(towers))


ATTACKING = rows("Attacking", "AttackingData")
PEOPLE = rows("People", "PeopleData")


def play_attack(mid, bunched):
    """An attack level: every allowed unit is sent each wave, either all at once (released
    R_T apart) or one at a time, each only after the one before has left the field.
    Returns ("won" | "lost", base points left)."""
    m = levelmaps.parse_map(mid)
    level = LEVEL[mid]
    kinds = [int(level["L_T%d" % k]) for k in range(1, 6)]
    kinds = [k for k in kinds if k]
    waves = [r for r in REFRESH if int(r["R_MID"]) == mid]
    plan = [r for r in PEOPLE if int(r["P_MID"]) == mid]
    towers_rows = [r for r in ATTACKING if int(r["A_MID"]) == mid]
    base, start, towers = 10, 0, {}
    t = 0.0
    for w, (wave, people) in enumerate(zip(waves, plan)):
        end = int(people["P_TCO"])
        for r in towers_rows[start:end]:
            cell = (int(r["A_CX"]) - 1, 8 - int(r["A_CY"]))
            if int(r["A_LE"]) == 0:
                towers.pop(cell, None)
                continue
            tw = towers.get(cell)
            if not tw or tw.t != int(r["A_TY"]):
                tw = towers[cell] = Tower(int(r["A_TY"]), cell)
            tw.level, tw.blast = int(r["A_LE"]), None
        start = end
        queue = []
        for n, k in enumerate(kinds):
            queue += [k] * int(people["P_CO%d" % (n + 1)])
        # strong units first: they draw the fire while the quick ones slip past
        queue.sort(key=lambda k: -int(float(ENEMY[k]["E_HP"])))
        gap, units, next_release = float(wave["R_T"]), [], t
        hpf = float(wave["R_HP"])
        while queue or units:
            if queue and t >= next_release and (bunched or not units):
                units.append(Unit(queue.pop(0), hpf, m["routes"]["A"], False))
                next_release = t + gap
            for tw in towers.values():
                tw.fire(t, units)
            for u in list(units):
                if u.hp <= 0:
                    units.remove(u)
                elif u.walk(t):
                    units.remove(u)
                    base -= u.hu
            if base <= 0:
                return ("won", base)
            t += DT
    return ("lost" if base > 9 else "won", base)


def main():
    global EFFICIENCY
    if "--efficiency" in sys.argv:
        EFFICIENCY = float(sys.argv[sys.argv.index("--efficiency") + 1])
    args = [a for a in sys.argv[1:] if a.isdigit()]
    only = None
    if "--only-types" in sys.argv:
        only = [int(x) for x in sys.argv[sys.argv.index("--only-types") + 1].split(",")]
    mids = [int(a) for a in args] or [k for k in range(1, 42) if (k - 1) % 10 + 1 not in (5, 9) or k == 41]
    for mid in mids:
        if mid != 41 and (mid - 1) % 10 + 1 in (5, 9):
            lone, crowd = play_attack(mid, False), play_attack(mid, True)
            print("map %2d  one unit at a time: %-5s base %2d   all at once: %-5s base %2d"
                  % (mid, lone[0], lone[1], crowd[0], crowd[1]))
            continue
        idle = play(mid, build=False)
        res = play(mid, only_types=only)
        print("map %2d  nothing built: %-5s  plain strategy: %-5s home %3s time %4s gold %5d towers %d"
              % (mid, idle[0], res[0], res[1], res[2], res[3], res[4]))


if __name__ == "__main__":
    main()
