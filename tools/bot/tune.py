#!/usr/bin/env python3
"""Tunes the levels' toughness until the bot's measured difficulty follows the intended curve.

Each round runs `towerdef-bot report` (the campaign with every level measured), compares each
level's difficulty with its target (TARGETS below, the curve BALANCE.md describes), moves the
level's entry of TOUGHNESS in tools/content/tables.py towards it and regenerates the tables.
It stops when every level lies within TOLERANCE of its target, or after --rounds rounds.

usage: tune.py BOT [--rounds N] [--jobs N] [--out DIR]
    BOT is build/release/tools/bot/towerdef-bot; DIR (default: a temporary folder) receives
    each round's report.
"""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = os.path.join(ROOT, "tools", "content", "tables.py")
GENERATE = os.path.join(ROOT, "tools", "content", "generate.py")

# The intended difficulty by theme and level: each theme starts a little above where the one
# before began and rises through its defence levels; an attack level sits a step above the
# level before it, a boss level is the peak of what came before it in its theme, the second
# boss the peak of the theme.
# Theme 1 starts where the first tower is just affordable in time: below about a quarter of
# its gold the bot cannot build before the first units pass.
THEME_START = {1: 0.25, 2: 0.37, 3: 0.49, 4: 0.61}
DEFENCE_STEP = 0.02
# What a boss level stands above the defence levels before it (the first of a theme a little
# less, so that the levels after it fall back by a small step only). The hardest level stays
# near 0.8: the campaign must win every level at skill 1, with room to spare.
BOSS_PEAK = {6: 0.07, 10: 0.10}
TOLERANCE = 0.05
# Difficulty per unit of log-toughness, as measured; a round moves by a share of the gap.
SLOPE = 0.3
DAMPING = 0.5
# At most this factor up or down in one round: near what the bot can still win at skill 1
# a level grows much steeper.
MAX_STEP = 1.35


def target(theme, level):
    order = {1: 0, 2: 1, 3: 2, 4: 3, 7: 4, 8: 5}
    if level in order:
        return THEME_START[theme] + DEFENCE_STEP * order[level]
    if level == 5:
        return THEME_START[theme] + DEFENCE_STEP * 3.7
    if level == 6:
        return THEME_START[theme] + DEFENCE_STEP * 3 + BOSS_PEAK[6]
    if level == 9:
        return THEME_START[theme] + DEFENCE_STEP * 5.7
    return THEME_START[theme] + DEFENCE_STEP * 5 + BOSS_PEAK[10]  # level 10


def read_toughness():
    text = open(TABLES).read()
    block = re.search(r"TOUGHNESS = \{([^}]*)\}", text).group(1)
    return {int(k): float(v) for k, v in re.findall(r"(\d+):\s*([0-9.]+)", block)}


def write_toughness(values):
    text = open(TABLES).read()
    items = sorted((k, v) for k, v in values.items() if abs(v - 1.0) > 1e-9)
    lines = []
    for i in range(0, len(items), 8):
        lines.append("    " + " ".join("%d: %.2f," % kv for kv in items[i:i + 8]))
    block = "TOUGHNESS = {\n" + "\n".join(lines) + ("\n" if lines else "") + "}"
    text = re.sub(r"TOUGHNESS = \{[^}]*\}", block, text)
    open(TABLES, "w").write(text)
    subprocess.run(["/usr/bin/python3", GENERATE, "--only", "tables"], check=True, stdout=subprocess.DEVNULL)


def measure(bot, out, jobs):
    # A campaign stopped by a defence level it could not win still reports the levels before it.
    subprocess.run([bot, "report", "--out", out, "--jobs", str(jobs)], check=False)
    rows = []
    with open(os.path.join(out, "campaign", "difficulty.tsv")) as f:
        next(f)
        for line in f:
            index, label, kind, difficulty = line.split("\t")[:4]
            rows.append((int(index), label, kind, None if difficulty == "not-won" else float(difficulty)))
    return rows


def step(rows, values, last):
    """New toughness per level; True when every level is within the tolerance. `last` keeps
    each level's previous factor: when a level swings back, the step halves (in log terms),
    so that a level that jumps between two outcomes settles between them."""
    settled = True
    for index, label, kind, d in rows:
        theme, level = (index - 1) // 10 + 1, (index - 1) % 10 + 1
        t = target(theme, level)
        # In attack levels the units are the player's: tougher ones make the level easier.
        sign = -1 if kind == "attack" else 1
        if d is None:
            factor = 1.3 ** -sign  # not won at skill 1: much easier
        else:
            if abs(t - d) <= TOLERANCE + 1e-9:
                continue
            factor = min(MAX_STEP, max(1 / MAX_STEP, math.exp(sign * DAMPING * (t - d) / SLOPE)))
        before = last.get(index)
        if before is not None and (factor > 1) != (before > 1):
            factor = math.sqrt(before) ** -1 if abs(math.log(factor)) > abs(math.log(before)) / 2 else factor
        last[index] = factor
        settled = False
        m = values.get(index, 1.0) * factor
        values[index] = round(min(6.0, max(0.3, m)), 2)
        print("%-5s %-7s target %.2f measured %s -> toughness %.2f"
              % (label, kind, t, "not won" if d is None else "%.2f" % d, values[index]))
    return settled


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bot")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out")
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="towerdef-tune-")
    values = read_toughness()
    last = {}
    for r in range(args.rounds):
        print("round %d" % (r + 1), flush=True)
        rows = measure(args.bot, os.path.join(out, "round%d" % (r + 1)), args.jobs)
        if step(rows, values, last):
            print("every level within %.2f of its target" % TOLERANCE)
            return 0
        write_toughness(values)
    return 1


if __name__ == "__main__":
    sys.exit(main())
