#!/usr/bin/python3
# Writes first drafts of the 41 map sources tools/content/maps/mapN.txt from route
# polylines. The .txt files are the maps' source from then on (edit them by hand); this
# tool refuses to overwrite an existing file unless given --force.
#
# Grid legend (see maps/README.md): one token per cell, top row first.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COLS, ROWS = 14, 8

# Route polylines as (column, row) corners, row 0 at the bottom. Waypoints are numbered
# along the list (1 = entrance). Routes that share an end cell end at the home.
LAYOUTS = {
    "snake": {"A": [(0, 6), (10, 6), (10, 3), (3, 3), (3, 1), (13, 1)]},
    "ubend": {"A": [(0, 1), (11, 1), (11, 6), (0, 6)]},
    "zigzag": {"A": [(1, 7), (1, 2), (5, 2), (5, 5), (9, 5), (9, 1), (13, 1)]},
    "hook": {"A": [(13, 6), (2, 6), (2, 2), (11, 2), (11, 0)]},
    "stairs": {"A": [(0, 7), (0, 5), (4, 5), (4, 3), (8, 3), (8, 1), (13, 1)]},
    "twin": {"A": [(0, 6), (6, 6), (6, 3), (12, 3)],
             "B": [(0, 0), (9, 0), (9, 3), (12, 3)]},
    "fork": {"A": [(0, 4), (4, 4), (4, 6), (13, 6)],
             "B": [(7, 0), (7, 3), (10, 3), (10, 6), (13, 6)]},
    "cross": {"A": [(0, 5), (5, 5), (5, 2), (12, 2)],
              "B": [(13, 7), (8, 7), (8, 4), (12, 4), (12, 2)]},
    "trident": {"A": [(0, 6), (6, 6), (6, 3), (13, 3)],
                "B": [(0, 1), (3, 1), (3, 3), (6, 3)],
                "C": [(10, 7), (10, 5), (13, 5), (13, 3)]},
    "triple": {"A": [(0, 4), (3, 4), (3, 6), (9, 6), (9, 4), (13, 4)],
               "B": [(3, 0), (3, 2), (9, 2), (9, 4)],
               "C": [(13, 0), (12, 0), (12, 4), (13, 4)]},
    # boss loops: the last waypoint lines up with the first, the walk back closes the ring
    "ring": {"A": [(1, 1), (12, 1), (12, 6), (1, 6)]},
    "ring2": {"A": [(1, 1), (6, 1), (6, 3), (12, 3), (12, 6), (1, 6)]},
    "ring3": {"A": [(2, 0), (11, 0), (11, 4), (7, 4), (7, 7), (2, 7)]},
    # attack roads: long straight stretches past the enemy towers
    "gauntlet": {"A": [(0, 4), (13, 4)]},
    "gauntlet2": {"A": [(0, 6), (7, 6), (7, 2), (13, 2)]},
    "gauntlet3": {"A": [(0, 1), (5, 1), (5, 5), (13, 5)]},
    # guided first play: the free spot at (5, 4) sits right above the road
    "guided": {"A": [(0, 3), (8, 3), (8, 1), (13, 1)]},
}

# Map id -> (layout, mirror left-right, obstacles [(token, column, row)], attack towers)
# Obstacle tokens: Yk shadow, Rk destructible (k's footprint: odd 1 cell, 2/6/10/14 two
# cells side by side, 4/8/12/16 2 x 2), placed at the footprint's lower-left cell.
PLAN = {
    1: ("snake", False, []), 2: ("ubend", False, []), 3: ("zigzag", False, []),
    4: ("stairs", False, []), 5: ("gauntlet", False, []), 6: ("ring", False, []),
    7: ("hook", False, []), 8: ("snake", True, []), 9: ("gauntlet2", False, []),
    10: ("ring2", False, []),
    11: ("zigzag", True, [("R1", 3, 5), ("Y1", 12, 7)]),
    12: ("hook", True, [("R2", 6, 4), ("Y2", 0, 0)]),
    13: ("twin", False, [("R3", 2, 4), ("Y1", 13, 0)]),
    14: ("fork", False, [("R4", 11, 0), ("Y3", 0, 7)]),
    15: ("gauntlet3", False, []),
    16: ("ring3", False, [("R5", 4, 2)]),
    17: ("twin", True, [("R6", 2, 1), ("Y2", 13, 7)]),
    18: ("cross", False, [("R8", 1, 0), ("R7", 10, 6)]),
    19: ("gauntlet", True, []),
    20: ("ring", True, [("R9", 4, 3), ("R10", 7, 3)]),
    21: ("fork", True, [("R11", 2, 1), ("R12", 10, 1)]),
    22: ("cross", True, [("R14", 3, 0), ("Y1", 0, 0)]),
    23: ("trident", False, [("R13", 1, 2), ("R16", 8, 0)]),
    24: ("triple", False, [("R15", 6, 0), ("R2", 5, 4)]),
    25: ("gauntlet2", True, []),
    26: ("ring2", True, [("R4", 8, 4), ("Y2", 13, 0)]),
    27: ("trident", True, [("R6", 4, 0), ("Y3", 0, 4)]),
    28: ("triple", True, [("R8", 5, 4), ("R1", 0, 0)]),
    29: ("gauntlet3", True, []),
    30: ("ring3", True, [("R12", 3, 2), ("R3", 10, 6)]),
    31: ("twin", False, [("R10", 2, 4), ("R5", 11, 6), ("Y1", 13, 0)]),
    32: ("fork", False, [("R16", 1, 0), ("R7", 12, 0)]),
    33: ("trident", False, [("R14", 8, 0), ("R9", 1, 2)]),
    34: ("triple", False, [("R4", 6, 0), ("R11", 11, 7)]),
    35: ("gauntlet", False, []),
    36: ("ring", False, [("R2", 4, 3), ("R8", 8, 3), ("Y2", 0, 0)]),
    37: ("cross", False, [("R12", 1, 0), ("R13", 10, 6)]),
    38: ("trident", True, [("R6", 4, 0), ("R15", 1, 7)]),
    39: ("gauntlet2", False, []),
    40: ("ring2", False, [("R16", 8, 4), ("R1", 3, 4), ("Y3", 13, 7)]),
    41: ("guided", False, []),
}
ATTACK_MAPS = {5, 9, 15, 19, 25, 29, 35, 39}


def theme_of(mid):
    return 5 if mid == 41 else (mid - 1) // 10 + 1


def cells_between(a, b):
    (c0, r0), (c1, r1) = a, b
    assert c0 == c1 or r0 == r1, (a, b)
    if c0 == c1:
        step = 1 if r1 > r0 else -1
        return [(c0, r) for r in range(r0, r1 + step, step)]
    step = 1 if c1 > c0 else -1
    return [(c, r0) for c in range(c0, c1 + step, step)]


def draft(mid):
    layout, mirror, obstacles = PLAN[mid]
    routes = {k: [((COLS - 1 - c) if mirror else c, r) for c, r in pts]
              for k, pts in LAYOUTS[layout].items()}
    grid = [["." for _ in range(COLS)] for _ in range(ROWS)]  # grid[row][col]
    marks = {}
    for name, pts in routes.items():
        for a, b in zip(pts, pts[1:]):
            for c, r in cells_between(a, b):
                grid[r][c] = "="
        if layout.startswith("ring"):
            for c, r in cells_between(pts[-1], pts[0]):
                grid[r][c] = "="
        for n, (c, r) in enumerate(pts, 1):
            marks.setdefault((c, r), []).append("%s%d" % (name, n))
    path = {(c, r) for r in range(ROWS) for c in range(COLS) if grid[r][c] == "="}
    taken = set(path)
    for tok, c0, r0 in obstacles:
        kind = int(tok[1:])

        def footprint(c, r):
            fp = [(c, r)]
            if tok[0] == "R" and kind % 4 in (0, 2):
                fp.append((c + 1, r))
            if tok[0] == "R" and kind % 4 == 0:
                fp += [(c, r + 1), (c + 1, r + 1)]
            return fp

        # the nearest place to the wish where the whole footprint is free ground
        # (2 x 2 obstacles stay below the top row pair: the game frees row 7 only then)
        spots = sorted(((abs(c - c0) + abs(r - r0), c, r) for c in range(COLS)
                        for r in range(ROWS)))
        for _, c, r in spots:
            fp = footprint(c, r)
            if all(0 <= cc < COLS and 0 <= rr < (6 if len(fp) == 4 else ROWS)
                   and (cc, rr) not in taken for cc, rr in fp):
                break
        for cc, rr in fp:
            taken.add((cc, rr))
            grid[rr][cc] = "r"
        grid[r][c] = tok
    spot = "T" if mid in ATTACK_MAPS else "o"
    for (c, r) in sorted(path):
        for dc in (-1, 0, 1):
            for dr in (-1, 0, 1):
                cc, rr = c + dc, r + dr
                if 0 <= cc < COLS and 0 <= rr < ROWS and grid[rr][cc] == ".":
                    if mid in ATTACK_MAPS and (dr == 0 or (cc + rr) % 3):
                        continue  # enemy-tower pads only at some places beside the road
                    grid[rr][cc] = spot
    for (c, r), names in marks.items():
        grid[r][c] = "/".join(names)
    if mid == 41:
        assert grid[4][5] == "o"
    lines = ["# map %d, theme %d%s" % (mid, theme_of(mid), " (drafted from layout %s%s)" % (
        layout, ", mirrored" if mirror else "")),
             "theme %d" % theme_of(mid)]
    for r in range(ROWS - 1, -1, -1):
        lines.append(" ".join("%-5s" % t for t in grid[r]).rstrip())
    return "\n".join(lines) + "\n"


def main():
    force = "--force" in sys.argv
    os.makedirs(os.path.join(HERE, "maps"), exist_ok=True)
    for mid in PLAN:
        path = os.path.join(HERE, "maps", "map%d.txt" % mid)
        if os.path.exists(path) and not force:
            continue
        with open(path, "w") as f:
            f.write(draft(mid))


if __name__ == "__main__":
    main()
