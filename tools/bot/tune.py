#!/usr/bin/env python3
"""Tunes the levels' toughness until the bot's portfolio measure follows the intended curve.

Each round runs `towerdef-bot report` (the campaign with every level's portfolio measured),
reads each level's share of plays lost, the share of its full-skill drops-only strategies
that win and the share of its slower plays lost, and moves the level's entry of TOUGHNESS
in tools/content/tables.py: easier where a level is a wall (fewer than half of those
strategies win) or is not won by the campaign, harder where it is flat (from theme 2 on:
every full-skill play wins, or fewer than a quarter of the slower plays lose; in theme 1:
every play wins with 3 stars), and otherwise towards its target share (TARGETS below, the
curve BALANCE.md describes). Each level's factor is bracketed between the last one found too
easy and the last one found too hard, and the next is their middle (in log terms), so a
level whose share jumps between two outcomes settles between them; where a rule's line and
the target lie on either side of a bracket too narrow to split, the level settles at the
last factor where the rules held and leaves its target. It stops when every level holds, or
after --rounds rounds.

usage: tune.py BOT [--rounds N] [--jobs N] [--out DIR] [--state FILE] [--only MAPS]
    BOT is build/release/tools/bot/towerdef-bot; DIR (default: a temporary folder) receives
    each round's report; FILE keeps the brackets between runs; MAPS ("31,32") limits the
    levels it moves.
"""
import argparse
import csv
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = os.path.join(ROOT, "tools", "content", "tables.py")
GENERATE = os.path.join(ROOT, "tools", "content", "generate.py")

# The intended share of the portfolio lost by theme and level: each theme starts above where
# the one before began and rises through its defence levels; an attack level sits between
# its neighbours, a boss level is the peak of what came before it in its theme, the second
# boss the peak of the theme. Theme 1 teaches: most plays win.
THEME_START = {1: 0.06, 2: 0.30, 3: 0.38, 4: 0.44}
DEFENCE_STEP = 0.025
BOSS_PEAK = {6: 0.06, 10: 0.08}
TOLERANCE = 0.05
STEP = 1.25        # a factor's move when only one side of its bracket is known
ROOM = 0.06        # how far inside a rule's line a level is kept, against the measure's luck


def target(theme, level):
    order = {1: 0, 2: 1, 3: 2, 4: 3, 7: 4, 8: 5}
    start = THEME_START[theme]
    if level in order:
        return start + DEFENCE_STEP * order[level]
    if level == 5:
        return start + DEFENCE_STEP * 3.5
    if level == 6:
        return start + DEFENCE_STEP * 3 + BOSS_PEAK[6]
    if level == 9:
        return start + DEFENCE_STEP * 5.5
    return start + DEFENCE_STEP * 5 + BOSS_PEAK[10]  # level 10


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
    subprocess.run([bot, "report", "--out", out, "--jobs", str(jobs)], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    levels = {}
    with open(os.path.join(out, "campaign", "difficulty.tsv")) as f:
        for row in csv.DictReader(f, delimiter="\t"):
            levels[int(row["index"])] = row
    plays = {}
    with open(os.path.join(out, "campaign", "portfolio.tsv")) as f:
        for row in csv.DictReader(f, delimiter="\t"):
            plays.setdefault(int(row["index"]), []).append(row)
    return levels, plays


def number(text):
    return None if text in ("–", "-", "") else float(text)


def need(index, row, plays, levels):
    """+1 harder, -1 easier, 0 as it is; and why, and whether a rule (not only the target)
    asks for it."""
    theme, level = (index - 1) // 10 + 1, (index - 1) % 10 + 1
    if row["stars"] == "0":
        return -1, "not won by the campaign at full skill", True
    lost, full_won, slow_lost = number(row["shareLost"]), number(row["fullDropsWon"]), number(row["slowLost"])
    if full_won is not None and full_won < 0.5 + ROOM / 2:
        return -1, "a wall (full-skill drops-only %.2f)" % full_won, True
    if theme >= 2:
        full_lost = sum(1 for p in plays if p["pace"] == "full" and p["won"] == "0")
        if full_lost < 1 or (slow_lost is not None and slow_lost < 0.25 + ROOM / 2):
            return 1, "flat (slower plays lost %.2f, full-skill plays lost %d)" % (slow_lost or 0, full_lost), True
    else:
        if all(p["won"] == "1" and p["stars"] == "3" for p in plays):
            return 1, "flat (every play wins with 3 stars)", True
        if lost > 0.5 - ROOM:
            return -1, "too hard for theme 1 (%.2f)" % lost, True
    t = target(theme, level)
    if level in (6, 10):
        # a boss level is the peak of its theme so far, as measured
        before = [number(levels[i]["shareLost"]) for i in range(index - level + 1, index) if i in levels]
        t = max([t] + [b + 0.03 for b in before if b is not None])
    # an attack level has ten plays: its share moves by a tenth
    if abs(lost - t) <= (0.08 if level in (5, 9) else TOLERANCE) + 1e-9:
        return 0, "on target %.2f (%.2f)" % (t, lost), False
    return (1 if t > lost else -1), "target %.2f, measured %.2f" % (t, lost), False


def step(levels, plays, values, state, only):
    """Moves every level that needs it; True when none does."""
    settled = True
    for index in range(1, 41):
        if only and index not in only:
            continue
        row = levels.get(index)
        if row is None:
            continue  # after the level that stopped the campaign: not measured
        direction, why, rule = need(index, row, plays.get(index, []), levels)
        attack = (index - 1) % 10 + 1 in (5, 9)
        now = values.get(index, 1.0)
        b = state.setdefault(str(index), {"lo": None, "hi": None, "ok": None})
        if not rule:
            b["ok"] = now  # every rule holds here
        if direction == 0 or (not rule and b.get("settled")):
            continue
        settled = False
        # In attack levels the units are the player's: tougher ones make the level easier.
        harder_up = direction * (-1 if attack else 1) > 0
        if harder_up:
            b["lo"] = now  # this factor is too low
        else:
            b["hi"] = now  # this factor is too high
        if b["lo"] is not None and b["hi"] is not None and b["lo"] * 1.03 >= b["hi"]:
            if b.get("ok") is not None:
                # a rule's line and the target lie on either side: keep the last factor
                # where the rules held, and leave the target
                values[index] = b["ok"]
                b["settled"] = True
                print("map %2d: %s -> settles at %.2f" % (index, why, b["ok"]), flush=True)
                continue
            b["lo" if harder_up else "hi"], b["hi" if harder_up else "lo"] = now, None
        b["settled"] = False
        if b["lo"] is not None and b["hi"] is not None:
            new = math.sqrt(b["lo"] * b["hi"])
        else:
            new = now * (STEP if harder_up else 1 / STEP)
        values[index] = round(min(8.0, max(0.2, new)), 2)
        if values[index] == now:
            values[index] = round(now * (1.02 if harder_up else 0.98), 2)
        print("map %2d: %s -> toughness %.2f (was %.2f)" % (index, why, values[index], now), flush=True)
    return settled


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bot")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out")
    parser.add_argument("--state")
    parser.add_argument("--only")
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="towerdef-tune-")
    only = {int(m) for m in args.only.split(",")} if args.only else set()
    values = read_toughness()
    state = json.load(open(args.state)) if args.state and os.path.exists(args.state) else {}
    for r in range(args.rounds):
        print("round %d" % (r + 1), flush=True)
        levels, plays = measure(args.bot, os.path.join(out, "round%d" % (r + 1)), args.jobs)
        if step(levels, plays, values, state, only):
            print("every level holds")
            return 0
        write_toughness(values)
        if args.state:
            json.dump(state, open(args.state, "w"), indent=1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
