# Balancing data of the six XML tables. generate.py writes them to Resources/xml/.
# BALANCE.md explains the intent behind the numbers.

# ---- enemies: id -> (route, home damage, hit points, speed, gold, material, drop chance)
# Routes: 1 = A, 2 = B, 3 = C. Speed 1.0 walks 60 field units a second.
ENEMIES = {
    1: (1, 1, 60, 1.0, 10, 3, 0.10),    # grunt
    2: (1, 1, 40, 1.6, 10, 5, 0.10),    # runner
    3: (1, 1, 150, 0.7, 18, 3, 0.10),   # brute
    4: (1, 1, 90, 1.2, 14, 1, 0.10),
    5: (1, 1, 70, 2.0, 14, 5, 0.10),    # sprinter
    6: (1, 2, 260, 0.6, 30, 3, 0.15),   # tank
    7: (1, 1, 180, 1.1, 20, 4, 0.10),
    8: (1, 1, 120, 1.8, 20, 1, 0.03),
    9: (1, 2, 450, 0.6, 50, 4, 0.15),
    10: (1, 1, 260, 1.3, 32, 3, 0.10),
    11: (1, 2, 380, 1.0, 45, 3, 0.15),
    12: (1, 2, 700, 0.5, 75, 4, 0.20),
    13: (2, 1, 100, 1.2, 15, 3, 0.10),
    14: (2, 1, 160, 1.4, 20, 5, 0.10),
    15: (2, 1, 300, 0.9, 36, 3, 0.10),
    16: (2, 2, 500, 0.8, 55, 4, 0.15),
    17: (2, 1, 240, 1.7, 30, 5, 0.10),
    18: (3, 1, 130, 1.3, 18, 3, 0.10),
    19: (3, 1, 220, 1.2, 26, 4, 0.10),
    20: (3, 2, 420, 0.8, 48, 3, 0.15),
    21: (3, 1, 320, 1.6, 40, 4, 0.10),
    22: (3, 2, 650, 0.7, 70, 5, 0.15),
    23: (3, 2, 900, 0.6, 90, 5, 0.20),
    24: (1, 3, 1200, 0.7, 120, 4, 0.25),
    # bosses: larger, slower; they always drop (in boss levels by the game's rule, elsewhere
    # by their chance of 1): the carriers of the materials the workshop's later types need
    25: (1, 5, 1500, 0.6, 150, 3, 1.0),
    26: (1, 5, 2200, 0.6, 180, 5, 1.0),
    27: (1, 2, 2600, 0.7, 80, 3, 1.0),
    28: (1, 2, 3200, 0.6, 90, 4, 1.0),
    29: (1, 2, 3800, 0.7, 100, 5, 1.0),
    30: (1, 2, 4500, 0.6, 110, 3, 1.0),
    31: (1, 2, 5200, 0.7, 120, 1, 1.0),
    32: (1, 2, 6000, 0.6, 130, 3, 1.0),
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
    1: _tower((36, 56, 82), (1.2, 1.1, 1.0), (150, 120, 180), (2.0, 2.3, 2.6)),
    2: _tower((30, 45, 60), (1.6, 1.35, 1.1), (120, 100, 150), (1.6, 1.9, 2.2)),
    3: _tower((20, 34, 50), (0.9, 0.8, 0.7), (100, 80, 110), (1.5, 1.8, 2.1)),
    4: _tower((58, 96, 145), (1.3, 1.1, 0.95), (150, 120, 180), (1.8, 2.1, 2.4)),
    5: _tower((20, 32, 48), (0.75, 0.65, 0.6), (100, 80, 120), (1.5, 1.8, 2.1)),
    6: _tower((40, 70, 106), (1.7, 1.5, 1.3), (120, 100, 130), (1.6, 1.9, 2.2)),
    7: _tower((44, 72, 106), (1.2, 1.1, 1.0), (180, 150, 200), (1.2, 1.4, 1.6)),
    8: _tower((5, 8, 11), (1.6, 1.5, 1.4), (200, 160, 220), (1.3, 1.5, 1.7)),
    9: _tower((15, 23, 35), (1.5, 1.4, 1.3), (220, 180, 240), (1.3, 1.5, 1.7)),
    10: _tower((15, 24, 36), (1.8, 1.6, 1.4), (260, 200, 280), (1.5, 1.7, 1.9)),
}

DEFENCE_SLOTS = (1, 2, 3, 4, 7, 8)
ATTACK_SLOTS = (5, 9)
BOSS_SLOTS = (6, 10)

# Enemy pools per theme (defence waves), by route. Themes 3 and 4 open with a slow tough type
# and bring the quick one second, so the first towers have time to stand before it comes.
POOLS = {
    1: {1: [1, 2, 3, 4, 5, 6]},
    2: {1: [2, 3, 4, 5, 6, 7, 8], 2: [13, 14]},
    3: {1: [6, 5, 7, 8, 9, 10, 11], 2: [14, 15, 16, 17], 3: [18, 19, 20]},
    4: {1: [9, 8, 10, 11, 12, 24], 2: [15, 16, 17], 3: [19, 20, 21, 22, 23]},
}
BOSSES = {(1, 6): 25, (1, 10): 26, (2, 6): 27, (2, 10): 28,
          (3, 6): 29, (3, 10): 30, (4, 6): 31, (4, 10): 32}
# Attack levels: the five people types (enemy ids with a button picture).
PEOPLE = {(1, 5): [1, 2, 3, 0, 0], (1, 9): [1, 3, 4, 5, 0],
          (2, 5): [3, 4, 5, 6, 0], (2, 9): [4, 6, 7, 8, 0],
          (3, 5): [7, 8, 9, 10, 25], (3, 9): [7, 9, 10, 11, 25],
          (4, 5): [8, 10, 11, 12, 25], (4, 9): [9, 11, 12, 24, 26]}

# Towers the level offers (defence and boss levels): each type once a player who never opens
# the shop has made it from the drops of the levels before (the first level: the gun alone). Offering type 1 always comes
# with types 2-5, so the build menu's slot swap puts 5 first and 1 fifth.
OFFERS = [  # (first map id, type)
    (2, 2), (1, 5), (7, 3), (13, 4), (14, 1), (20, 6), (23, 7), (27, 8), (31, 9), (34, 10),
]


def offered(theme, slot):
    mid = map_id(theme, slot)
    types = sorted(t for first, t in OFFERS if first <= mid)
    return types


def map_id(theme, slot):
    return (theme - 1) * 10 + slot


def difficulty(theme, slot):
    return map_id(theme, slot)  # 1 .. 40


# Gold a level gives beyond its theme's line (map id): where a slower player cannot stand
# up in time against a road the quick one holds.
EXTRA_GOLD = {12: 60}


def start_gold(theme, slot):
    extra = EXTRA_GOLD.get(map_id(theme, slot), 0)
    if slot in BOSS_SLOTS:
        return 650 + 300 * (theme - 1) + extra
    return 450 + 250 * (theme - 1) + 20 * DEFENCE_SLOTS.index(slot) + extra


# Boss levels' time limits grow a little faster in the late themes, whose bosses take the
# strongest strategies longest: so that the slower ones do not all run out of time.
BOSS_TIME_SCALE = {3: 1.1, 4: 1.25}


def boss_time(theme, slot):
    limit = 150 + 30 * theme + (30 if slot == 10 else 0) + (20 if any(treasure(theme, slot)) else 0)
    return int(round(limit * BOSS_TIME_SCALE.get(theme, 1.0), -1))


def hp_factor(theme, slot, wave):
    return round(1.0 + 0.02 * wave, 2)


# Hit points a defence level sends in all, first and last defence level of each theme;
# the levels between lie on the line. Later themes offer stronger towers (area types),
# so their totals grow faster than the towers' prices.
TOTAL_HP = {1: (4500, 11000), 2: (9000, 13000), 3: (14000, 24000), 4: (35000, 60000)}


# The first wave brings this share of its hit points, so the first towers have time to stand,
# and takes at most this many home points if every unit of it arrives.
FIRST_WAVE = 0.6
FIRST_WAVE_HOME = 7


def gentle(groups):
    """The first wave's groups, cut until all of them arriving leaves the home standing."""
    groups = [list(g) for g in groups]
    while sum(n * ENEMIES[e][1] for e, n in groups) > FIRST_WAVE_HOME:
        biggest = max(groups, key=lambda g: g[1] * ENEMIES[g[0]][1])
        if biggest[1] <= 1:
            break
        biggest[1] -= 1
    return [tuple(g) for g in groups]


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
        budget = unit * (1 + 0.25 * w) * (FIRST_WAVE if w == 0 else 1)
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
        if w == 0:
            groups = gentle(groups)
        waves.append((spacing, groups, round(f * toughness(theme, slot), 2)))
    return with_carriers(theme, slot, waves, len(waves) // 2)


def boss_waves(theme, slot):
    d = difficulty(theme, slot)
    pool = POOLS[theme][1]
    boss = BOSSES[(theme, slot)]
    f = round((1.0 + 0.02 * (d - 1)) * toughness(theme, slot), 2)
    waves = [(1.2, [(pool[0], 8 + theme)], f),
             (1.0, [(pool[2], 6 + theme), (pool[1], 4)], f),
             (1.5, [(pool[3], 4 + theme)], f),
             (1.5, [(boss, 1)], round(f * BOSS_HP.get(map_id(theme, slot), BOSS_HP_DEFAULT), 2))]
    return with_carriers(theme, slot, waves, 1)


# ---- materials: the bosses that carry them --------------------------------------------------
# The workshop's later types take far more material than the two drops the game allows the
# ordinary units of a battle bring, and the achievements pay mostly in kinds 1 and 2, which
# the workshop needs least. So defence and boss levels send a wave of carriers: bosses of
# the theme, which always drop (their chance is 1 outside boss levels, and in boss levels
# the game drops for every boss), each with the material of its type. Per level (map id):
# how many carry each kind (1 to 5), the theme's default unless listed. Kind 2 needs no
# carrier: the achievements pay the workshop's needs of it. Once type 10 is made (before map
# 33) a carrier would only pile material up.
CARRIERS = {1: 31, 3: 27, 4: 28, 5: 29}  # the boss that carries each kind
TREASURE_BY_THEME = {1: (1, 0, 0, 0, 0), 2: (0, 0, 3, 2, 1), 3: (0, 0, 3, 3, 2), 4: (0, 0, 2, 4, 2)}
TREASURE = {6: (1, 0, 0, 0, 0), 7: (1, 0, 0, 0, 1), 8: (1, 0, 0, 0, 1), 10: (0, 0, 0, 1, 1),
            11: (2, 0, 2, 1, 1), 12: (2, 0, 2, 1, 1), 13: (1, 0, 2, 1, 1), 14: (1, 0, 2, 1, 1),
            16: (1, 0, 2, 2, 1), 32: (0, 0, 2, 4, 0), 33: (0, 0, 0, 0, 0), 34: (0, 0, 0, 0, 0), 36: (0, 0, 0, 0, 0),
            37: (0, 0, 0, 0, 0), 38: (0, 0, 0, 0, 0), 40: (0, 0, 0, 0, 0)}
# A carrier's hit points, as a multiple of the level's average unit.
CARRIER_HP = 2.0
# Per boss level (map id): the boss's hit points as a share of what the level's factor makes
# them, so that its minions weigh as much as the boss itself (single-target towers need not
# be the one answer to a boss level); theme 1's bosses are the gun's, theme 4's the area
# types'.
BOSS_HP = {6: 1.0, 10: 1.4, 36: 0.4, 40: 0.4}
BOSS_HP_DEFAULT = 0.6


def treasure(theme, slot):
    return TREASURE.get(map_id(theme, slot), TREASURE_BY_THEME[theme])


def with_carriers(theme, slot, waves, at):
    """The waves with the level's carriers as a wave of their own before wave `at`."""
    counts = treasure(theme, slot)
    groups = [(CARRIERS[kind], n) for kind, n in enumerate(counts, 1) if n > 0]
    if not groups:
        return waves
    units = sum(n for _, gs, _ in waves for _, n in gs)
    hp = sum(n * ENEMIES[e][2] * f for _, gs, f in waves for e, n in gs if e < 25) / max(1, units)
    boss_hp = sum(ENEMIES[b][2] * n for b, n in groups) / sum(n for _, n in groups)
    return waves[:at] + [(2.0, groups, round(CARRIER_HP * hp / boss_hp, 3))] + waves[at:]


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
    1: 3.90, 2: 3.60, 3: 3.67, 4: 3.66, 5: 3.00, 6: 2.54, 7: 3.59, 8: 3.55,
    9: 1.56, 10: 1.38, 11: 3.88, 12: 3.68, 13: 2.64, 14: 3.13, 15: 0.71, 16: 5.40,
    17: 3.21, 18: 2.91, 19: 0.50, 20: 4.52, 21: 2.62, 22: 2.84, 23: 2.23, 24: 2.02,
    25: 0.90, 26: 3.94, 27: 2.68, 28: 1.96, 29: 0.70, 30: 4.12, 31: 2.82, 32: 2.56,
    33: 1.45, 34: 1.59, 35: 0.75, 36: 4.99, 37: 2.39, 38: 2.19, 39: 0.55, 40: 4.36,
}


def toughness(theme, slot):
    return TOUGHNESS.get(map_id(theme, slot), 1.0)
