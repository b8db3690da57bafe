# Balancing data of the six XML tables. generate.py writes them to Resources/xml/.
# BALANCE.md explains the intent behind the numbers.

# ---- enemies: id -> (route, home damage, hit points, speed, gold, material, drop chance)
# Routes: 1 = A, 2 = B, 3 = C. Speed 1.0 walks 60 field units a second.
ENEMIES = {
    1: (1, 1, 60, 1.0, 10, 1, 0.10),    # grunt
    2: (1, 1, 40, 1.6, 10, 2, 0.10),    # runner
    3: (1, 1, 150, 0.7, 18, 3, 0.10),   # brute
    4: (1, 1, 90, 1.2, 14, 1, 0.10),
    5: (1, 1, 70, 2.0, 14, 2, 0.10),    # sprinter
    6: (1, 2, 260, 0.6, 30, 3, 0.15),   # tank
    7: (1, 1, 180, 1.1, 20, 4, 0.10),
    8: (1, 1, 120, 1.8, 20, 1, 0.10),
    9: (1, 2, 450, 0.6, 50, 5, 0.15),
    10: (1, 1, 260, 1.3, 32, 2, 0.10),
    11: (1, 2, 380, 1.0, 45, 3, 0.15),
    12: (1, 2, 700, 0.5, 75, 4, 0.20),
    13: (2, 1, 100, 1.2, 15, 1, 0.10),
    14: (2, 1, 160, 1.4, 20, 2, 0.10),
    15: (2, 1, 300, 0.9, 36, 3, 0.10),
    16: (2, 2, 500, 0.8, 55, 4, 0.15),
    17: (2, 1, 240, 1.7, 30, 5, 0.10),
    18: (3, 1, 130, 1.3, 18, 1, 0.10),
    19: (3, 1, 220, 1.2, 26, 2, 0.10),
    20: (3, 2, 420, 0.8, 48, 3, 0.15),
    21: (3, 1, 320, 1.6, 40, 4, 0.10),
    22: (3, 2, 650, 0.7, 70, 5, 0.15),
    23: (3, 2, 900, 0.6, 90, 5, 0.20),
    24: (1, 3, 1200, 0.7, 120, 4, 0.25),
    # bosses: larger, slower, rich; they always drop in boss levels
    25: (1, 5, 1500, 0.6, 150, 1, 0.50),
    26: (1, 5, 2200, 0.6, 180, 2, 0.50),
    27: (1, 5, 2600, 0.7, 200, 3, 0.50),
    28: (1, 5, 3200, 0.6, 230, 4, 0.50),
    29: (1, 5, 3800, 0.7, 260, 5, 0.50),
    30: (1, 5, 4500, 0.6, 300, 3, 0.50),
    31: (1, 5, 5200, 0.7, 340, 4, 0.50),
    32: (1, 5, 6000, 0.6, 400, 5, 0.50),
}

# ---- towers: type -> per level (attack, seconds between shots, cost, refund, range in cells)
# cost: level 1 = build price, levels 2 and 3 = upgrade price; refund = 70 % of all paid.
def _tower(ap, sp, og, ra):
    paid, rows = 0, []
    for lv in range(3):
        paid += og[lv]
        rows.append((ap[lv], sp[lv], og[lv], int(paid * 0.7), ra[lv]))
    return rows


TOWERS = {
    1: _tower((40, 62, 90), (1.2, 1.1, 1.0), (150, 120, 180), (2.0, 2.3, 2.6)),
    2: _tower((30, 45, 60), (2.0, 1.8, 1.6), (120, 100, 150), (1.6, 1.9, 2.2)),
    3: _tower((15, 25, 35), (1.0, 0.9, 0.8), (110, 90, 130), (1.5, 1.8, 2.1)),
    4: _tower((65, 110, 170), (1.4, 1.2, 1.0), (160, 130, 190), (1.8, 2.1, 2.4)),
    5: _tower((22, 38, 58), (0.7, 0.6, 0.5), (100, 80, 120), (1.5, 1.8, 2.1)),
    6: _tower((20, 35, 50), (2.4, 2.1, 1.8), (150, 120, 160), (1.6, 1.9, 2.2)),
    7: _tower((40, 65, 95), (1.2, 1.1, 1.0), (180, 150, 200), (1.2, 1.4, 1.6)),
    8: _tower((8, 13, 19), (1.6, 1.5, 1.4), (200, 160, 220), (1.3, 1.5, 1.7)),
    9: _tower((12, 19, 28), (1.5, 1.4, 1.3), (220, 180, 240), (1.3, 1.5, 1.7)),
    10: _tower((14, 22, 32), (1.8, 1.6, 1.4), (260, 200, 280), (1.5, 1.7, 1.9)),
}

DEFENCE_SLOTS = (1, 2, 3, 4, 7, 8)
ATTACK_SLOTS = (5, 9)
BOSS_SLOTS = (6, 10)

# Enemy pools per theme (defence waves), by route.
POOLS = {
    1: {1: [1, 2, 3, 4, 5, 6]},
    2: {1: [2, 3, 4, 5, 6, 7, 8], 2: [13, 14]},
    3: {1: [5, 6, 7, 8, 9, 10, 11], 2: [14, 15, 16, 17], 3: [18, 19, 20]},
    4: {1: [8, 9, 10, 11, 12, 24], 2: [15, 16, 17], 3: [19, 20, 21, 22, 23]},
}
BOSSES = {(1, 6): 25, (1, 10): 26, (2, 6): 27, (2, 10): 28,
          (3, 6): 29, (3, 10): 30, (4, 6): 31, (4, 10): 32}
# Attack levels: the five people types (enemy ids with a button picture).
PEOPLE = {(1, 5): [1, 2, 3, 0, 0], (1, 9): [1, 3, 4, 5, 0],
          (2, 5): [3, 4, 5, 6, 0], (2, 9): [4, 6, 7, 8, 0],
          (3, 5): [7, 8, 9, 10, 25], (3, 9): [7, 9, 10, 11, 25],
          (4, 5): [8, 10, 11, 12, 25], (4, 9): [9, 11, 12, 24, 26]}

# Towers the level offers (defence and boss levels). Offering type 1 always comes with
# types 2-5, so the build menu's slot swap puts 5 first and 1 fifth.
def offered(theme, slot):
    if theme == 1:
        return [2, 5] if slot <= 2 else [2, 3, 5] if slot <= 4 else [2, 3, 4, 5]
    if theme == 2:
        return [1, 2, 3, 4, 5] if slot < 7 else [1, 2, 3, 4, 5, 6]
    if theme == 3:
        return [1, 2, 3, 4, 5, 6, 7, 8] if slot < 7 else [1, 2, 3, 4, 5, 6, 7, 8, 9]
    return list(range(1, 11))


def map_id(theme, slot):
    return (theme - 1) * 10 + slot


def difficulty(theme, slot):
    return map_id(theme, slot)  # 1 .. 40


def start_gold(theme, slot):
    if slot in BOSS_SLOTS:
        return 650 + 300 * (theme - 1)
    return 450 + 250 * (theme - 1) + 20 * DEFENCE_SLOTS.index(slot)


def boss_time(theme, slot):
    return 150 + 30 * theme + (30 if slot == 10 else 0)


def hp_factor(theme, slot, wave):
    return round(1.0 + 0.02 * wave, 2)


# Hit points a defence level sends in all, first and last defence level of each theme;
# the levels between lie on the line. Later themes offer stronger towers (area types),
# so their totals grow faster than the towers' prices.
TOTAL_HP = {1: (4500, 11000), 2: (9000, 13000), 3: (14000, 24000), 4: (35000, 60000)}


def defence_waves(theme, slot, routes):
    """Wave rows (R_T, [(id, count)...], R_HP) of a defence level. Each wave spends a
    share of the level's hit points that grows by a quarter per wave; counts follow from
    the hit points of the wave's types, so tough types come in small groups."""
    d = difficulty(theme, slot)
    pool = POOLS[theme]
    ids = [e for r in sorted(routes) for e in pool.get(r, [])]
    n_waves = 5 + (d + 7) // 10 + (1 if slot >= 7 else 0)
    lo, hi = TOTAL_HP[theme]
    total = lo + (hi - lo) * DEFENCE_SLOTS.index(slot) / 5
    unit = total / (n_waves * (1 + 0.125 * (n_waves - 1)))
    waves = []
    for w in range(n_waves):
        spacing = round(max(0.8, 1.6 - 0.015 * d - 0.03 * w), 2)
        f = hp_factor(theme, slot, w)
        budget = unit * (1 + 0.25 * w)
        first = ids[min(len(ids) - 1, (w * len(ids)) // n_waves)]
        second = ids[min(len(ids) - 1, ((w + 1) * len(ids)) // n_waves)]
        shares = [(first, 0.7), (second, 0.3)]
        if w == n_waves - 1:
            # the last wave brings the other routes' toughest types too
            extra = [e for r in sorted(routes) if r != 1 for e in pool.get(r, [])[-1:]]
            if extra:
                shares = [(first, 0.5), (second, 0.25), (extra[0], 0.25)]
        groups = [(e, max(2 if k else 4, round(budget * share / (ENEMIES[e][2] * f))))
                  for k, (e, share) in enumerate(shares)]
        waves.append((spacing, groups, round(f * toughness(theme, slot), 2)))
    return waves


def boss_waves(theme, slot):
    d = difficulty(theme, slot)
    pool = POOLS[theme][1]
    boss = BOSSES[(theme, slot)]
    f = round((1.0 + 0.02 * (d - 1)) * toughness(theme, slot), 2)
    return [(1.2, [(pool[0], 8 + theme)], f),
            (1.0, [(pool[2], 6 + theme), (pool[1], 4)], f),
            (1.5, [(pool[3], 4 + theme), (boss, 1)], f)]


# Attack levels: per wave (R_T, R_HP, people counts [5], towers [(row 1..8 from top,
# column 1..14, type, level)]) - towers listed per wave are the new or changed ones, in
# the same cells (and order) as the previous wave's rows they replace.
def attack_waves(theme, slot, tower_cells):
    d = difficulty(theme, slot)
    people = PEOPLE[(theme, slot)]
    slots = sum(1 for p in people if p)
    gun = 5 if theme <= 2 else 4
    # every pad of the map carries a tower (the map has exactly as many as the level
    # needs), listed by column so that the rows read along the road
    tower_cells = sorted(tower_cells, key=lambda rc: (rc[1], rc[0]))
    n = len(tower_cells)
    waves = []
    for w in range(2 if slot == 5 else 3):
        lv = min(3, 1 + w + (theme - 1) // 2)
        counts = [(5 + w if k < slots - 1 else 2 + w // 2) if k < slots else 0 for k in range(5)]
        kinds = [3 if (k + w) % 3 == 0 else gun for k in range(n)]
        towers = [(r, c, kinds[k], lv) for k, (r, c) in enumerate(tower_cells)]
        waves.append((0.5, round(min(1.5, 0.6 + 0.03 * d) * toughness(theme, slot), 2), counts, towers))
    return waves


def guided_waves():
    return [(1.6, [(1, 6)], 1.0), (1.4, [(1, 6), (2, 3)], 1.0), (1.3, [(4, 6), (3, 2)], 1.0)]


# ---- tuning measured by the playing bot (tools/bot/README.md, docs/campaign.md) ------------
# Per level (map id): how much tougher its units are than the plan above makes them; every
# wave's R_HP is multiplied by it. In attack levels the units are the player's, so there a
# larger value makes the level easier. tools/bot/tune.py sets these from the bot's measure.
TOUGHNESS = {
    1: 0.37, 2: 0.49, 3: 0.86, 4: 1.11, 5: 2.40, 6: 1.42, 7: 1.18, 8: 1.23,
    9: 1.95, 10: 1.85, 11: 1.88, 12: 1.54, 13: 2.01, 14: 2.17, 15: 1.10, 16: 2.62,
    17: 1.51, 18: 1.80, 19: 0.62, 20: 2.26, 21: 1.53, 22: 1.53, 23: 1.88, 24: 1.45,
    25: 0.72, 26: 3.15, 27: 1.50, 28: 1.33, 29: 0.87, 30: 2.96, 31: 5.51, 32: 5.51,
    33: 0.74, 34: 1.31, 35: 0.63, 36: 4.54, 37: 2.75, 38: 4.66, 39: 0.53, 40: 3.31,
}


def toughness(theme, slot):
    return TOUGHNESS.get(map_id(theme, slot), 1.0)
