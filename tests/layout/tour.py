#!/usr/bin/env python3
"""The layout tour: plays every screen and state of the game on the simulator at one screen
shape and runs its `layout` check at each (tools/sim/README.md), then prints the findings
by state and fails on any.

    tour.py --sim SIM --resources DIR --size 2340x1080 [--shots DIR] [--only WORD] [--json FILE]

The states: the logo, the loading screen, the main menu with its exit dialog, the options
and their reset dialog, the three help pages; the level map fresh and with every level open,
centred on each theme; every workshop and shop page, the workshop's not-enough dialog, the
purchase and achievement prompts; the achievements at the top and the bottom; a defence, a
boss and an attack battle of every theme: its briefing, running, the pause menu, the build
and upgrade menus, a first-time hint, and its results (lost with the workshop advice, lost,
won with a new record, won); and every step of the guided first play.

The battles are won whatever their balance: the simulator's `gold` and `tower` commands put
the strongest tower on every spot. Attack levels are lost by sending one unit at a time; a
win there hangs on the balance, and its panel is the boss levels' but for the caption, which
the loss shows. Each state names pictures that must
be on show, so that a tour that strays fails instead of checking the wrong screen.
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAPS = os.path.join(ROOT, "tools", "content", "maps")

SHAPES = ["1024x768", "1136x800", "1280x720", "1920x1080", "2340x1080", "2400x1080"]

# The battles of the tour: a defence, a boss and an attack level of every theme.
BATTLES = [(1, 3), (1, 6), (1, 5), (2, 7), (2, 10), (2, 9), (3, 1), (3, 6), (3, 5), (4, 3), (4, 10), (4, 9)]

# Where each theme's flags stand on the level map (design units from the map's centre).
THEME_CENTRES = {1: (-350, -10), 2: (-30, -150), 3: (110, 140), 4: (500, 60)}


def kind_of(level):
    return "attack" if level in (5, 9) else "boss" if level in (6, 10) else "defence"


class Shape:
    """The screen and the game's two scales for it (widgets/VisibleRect)."""

    def __init__(self, text):
        self.w, self.h = (int(v) for v in text.split("x"))
        self.S = min(max(self.w / 1136, self.h / 800), self.h / 600)  # screen scale
        self.s = min(self.w / 1120, self.h / 640)                     # map scale
        self.M = max(1.4 * self.S, self.w / 1296)                     # the level map's places
        self.F = min(self.S, (self.h / 2 - 92 * self.S) / 246)        # the framed screens
        self.cx, self.cy = self.w / 2, self.h / 2

    def field(self, column, row):
        """The centre of a battle cell."""
        ox, oy = (self.w - 1120 * self.s) / 2, (self.h - 640 * self.s) / 2
        return ox + (80 * column + 40) * self.s, oy + (80 * row + 40) * self.s

    def from_battle(self, x, y, other):
        """A battle touch made on `other`, where it lands on this shape."""
        k = self.s / other.s
        fy0 = (other.h - 640 * other.s) / 2
        if y < fy0:
            ny = y * k
        elif y > other.h - fy0:
            ny = self.h - (other.h - y) * k
        else:
            ny = self.cy + (y - other.cy) * k
        nx = self.cx + (x - other.cx) * k
        return min(max(nx, 0), self.w), min(max(ny, 0), self.h)


class Tour:
    """Scripts for the simulator, each a run of its own, with the states it checks."""

    def __init__(self, shape):
        self.shape = shape
        self.sessions = []   # (name, [lines])
        self.expect = {}     # state -> pictures that must be on show

    def session(self, name, seed, settings=()):
        lines = ["size %d %d" % (self.shape.w, self.shape.h), "seed %d" % seed]
        lines += ["set %s %s" % kv for kv in settings]
        self.sessions.append((name, lines))
        return lines

    def state(self, lines, name, *pictures):
        assert name not in self.expect, name
        lines.append("layout " + name)
        self.expect[name] = list(pictures)

    # --- touches -------------------------------------------------------------------

    def drag(self, lines, x0, y0, x1, y1, steps=10):
        lines.append("down %.2f %.2f" % (x0, y0))
        lines.append("frames 1")
        for i in range(1, steps + 1):
            lines.append("move %.2f %.2f" % (x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps))
            lines.append("frames 1")
        lines.append("up %.2f %.2f" % (x1, y1))

    def swipe_left(self, lines):
        """One carousel page on: 0.4 of the width leftwards, above the page's buttons."""
        sh = self.shape
        self.drag(lines, sh.w * 0.7, sh.cy + 120 * sh.S, sh.w * 0.3, sh.cy + 120 * sh.S)
        lines.append("frames 30")

    def pages(self, lines, screen, count, first, others):
        """Every page of a carousel in turn, each a state: the first shows `first`, the
        rest `others`."""
        self.state(lines, "%s page 1" % screen, first)
        for page in range(2, count + 1):
            self.swipe_left(lines)
            self.state(lines, "%s page %d" % (screen, page), others)

    def tap(self, lines, x, y):
        lines.append("tap %.2f %.2f" % (x, y))


# --- the front end ---------------------------------------------------------------------

PASSED_ALL = ([("maxTheme", 5), ("maxLevel", 1)] +
              [("starcount%d" % i, 1 + i % 3) for i in range(40)] +
              [("maxfencount%d" % i, 500 + 37 * i) for i in range(40)] +
              [("maxboos%d" % i, 1) for i in range(8)] + [("maxAttacking%d" % i, 1) for i in range(8)])
NO_HINTS = [("mapNovice%d" % i, "true") for i in range(1, 5)]


def front_end(t):
    sh = t.shape
    # A player just past the guided play: the map's hints show, no material, nothing made.
    s = t.session("front", 7, [("needNovice", "false"), ("isAchieve0", 1)] +
                  [("isTower%d" % i, "false") for i in range(10)])
    s.append("run 0.5")
    t.state(s, "logo", "Ex/logo.png")
    s.append("run 3")
    t.state(s, "main menu", "Main/Ma_play.png")
    s += ["tapon Check/Fa_exit.png", "frames 30"]
    t.state(s, "main menu exit dialog", "TS_framec4.png")
    s += ["tapon TS_cancel.png", "frames 30", "tapon Main/Ma_huodong.png", "frames 30"]
    t.state(s, "options", "Main/Op_frame.png")
    s += ["tapon Main/Op_reset.png", "frames 30"]
    t.state(s, "options reset dialog", "TS_framec2.png")
    s += ["tapon TS_cancel.png", "frames 30", "tapon Check/Fa_exit.png", "frames 30",
          "tapon Main/Ma_info.png", "run 1"]
    t.state(s, "help defence", "Main/He_2.png")
    s += ["tapon Main/He_tuji.png", "frames 30"]
    t.state(s, "help attack", "Main/He_1.png")
    s += ["tapon Main/He_boos.png", "frames 30"]
    t.state(s, "help boss", "Main/He_3.png")
    s += ["tapon Check/Fa_exit.png", "run 1.5", "tapon Main/Ma_play.png", "run 0.5"]
    t.state(s, "loading", "Ex/Loading1.png")
    s.append("run 2.5")
    t.state(s, "map fresh", "Check/Ch_qi2.png", "Novice/Ch_instruction4.png")

    # The workshop with nothing in stock: every page, then the not-enough dialog.
    s += ["tapon Check/Ch_factory.png", "run 1"]
    t.pages(s, "workshop", 11, "Check/Fa_tubiao2.png", "Check/Fa_tubiao.png")
    s += ["tapon Check/Fa_zhizao.png", "frames 30"]
    t.state(s, "workshop not enough dialog", "TS_framec.png")
    # On to the shop: every page, then a purchase (and the first purchase's achievement).
    s += ["tapon TS_ok.png", "run 1"]
    t.pages(s, "shop", 5, "Check/Sh_huoyao.png", "Check/Sh_buy.png")
    s += ["tapon Check/Sh_buy.png", "run 1"]
    t.state(s, "shop purchase prompts", "Check/Sh_gmcg.png")
    # Back to the workshop (it came from there), and to the map.
    s += ["run 3", "tapon Check/Fa_exit.png", "run 1", "tapon Check/Fa_exit.png", "run 1"]
    t.state(s, "map after the workshop and shop", "Check/Ch_qi2.png")
    # Achievements: the first purchase is to claim; the top and the bottom of the list.
    s += ["tapon Check/Ch_acha.png", "run 1"]
    t.state(s, "achievements top", "Check/Ac_diban.png")
    list_top, list_bottom = sh.cy + 180 * sh.F, sh.cy - 200 * sh.F
    for _ in range(6):
        t.drag(s, sh.cx, list_bottom, sh.cx, list_top)
        s.append("frames 30")
    s.append("frames 30")
    t.state(s, "achievements bottom", "Check/AC/Ac_c24.png")
    for _ in range(6):
        t.drag(s, sh.cx, list_top, sh.cx, list_bottom)
        s.append("frames 30")
    s += ["frames 30", "tapon Check/Ac_lingqu.png", "run 1"]
    t.state(s, "achievements claim prompt", "Check/AC/Ac_cglq.png")
    s += ["run 3", "tapon Check/Fa_exit.png", "run 1"]

    # A finished campaign: every flag open, the map seen over each theme.
    s = t.session("campaign", 8, [("needNovice", "false")] + PASSED_ALL + NO_HINTS +
                  [("isTower%d" % i, "true") for i in range(10)] + [("Material%d" % i, 30) for i in range(5)])
    s += ["run 3.5", "tapon Main/Ma_play.png", "run 3"]
    t.state(s, "map all open", "Check/Ch_qi1.png")
    strip = 20 * sh.S  # inside the frame's strips, where a drag never starts on a flag
    for theme, (x, y) in THEME_CENTRES.items():
        # First to the corner the drag bounds allow up and to the right, then the theme's
        # flags to the middle, as far as the bounds let them come.
        for _ in range(2):
            t.drag(s, 2, strip, sh.w - 2, sh.h - 2)
            s.append("frames 5")
        corner = (648 * sh.M, 663 * sh.M)
        want = (min(max(sh.cx - x * sh.M, 2 * sh.cx - 648 * sh.M), corner[0]),
                min(max(sh.cy - y * sh.M, 2 * sh.cy - 633 * sh.M), corner[1]))
        dx, dy = want[0] - corner[0], want[1] - corner[1]
        while abs(dx) > 1 or abs(dy) > 1:
            mx, my = max(dx, -(sh.w - 4)), max(dy, -(sh.h - 2 * strip - 4))
            t.drag(s, sh.w - 2, sh.h - strip, sh.w - 2 + mx, sh.h - strip + my)
            s.append("frames 5")
            dx, dy = dx - mx, dy - my
        s.append("frames 30")
        t.state(s, "map all open theme %d" % theme, "Check/Ch_qi1.png")
    # The workshop with every type made and a stock.
    s += ["tapon Check/Ch_factory.png", "run 1", "tapon Check/Fa_exit.png", "run 1"]


# --- battles ---------------------------------------------------------------------------

def free_spots(level_map):
    """Every build spot of a map, as (column, row) with row 0 at the bottom, the middle
    rows' first."""
    rows = []
    with open(os.path.join(MAPS, "map%d.txt" % level_map)) as f:
        for line in f:
            line = line.split("#")[0].split()
            if len(line) == 14:
                rows.append(line)
    spots = [(c, 7 - r) for r, cells in enumerate(rows) for c, v in enumerate(cells) if v == "o"]
    spots.sort(key=lambda cr: (abs(cr[1] - 3.5), abs(cr[0] - 6.5)))
    return spots


# Where an attack level's people buttons stand (bottom + (x, y) times s), by slot count.
PEOPLE_BUTTONS = {1: [(0, 55)], 2: [(-60, 55), (60, 55)], 3: [(-120, 55), (0, 55), (120, 55)],
                  4: [(-180, 55), (-60, 55), (60, 55), (180, 55)],
                  5: [(-240, 60), (-120, 60), (0, 60), (120, 60), (240, 60)]}


def people_buttons(shape, level_map):
    """The screen points of an attack level's people buttons (Resources/xml/Level.xml)."""
    import xml.etree.ElementTree as ET
    rows = ET.parse(os.path.join(ROOT, "Resources", "xml", "Level.xml")).getroot()
    row = [r for r in rows if r.findtext("L_MID") == str(level_map)][0]
    count = sum(1 for k in range(1, 6) if int(row.findtext("L_T%d" % k) or 0) > 0)
    return [(shape.cx + x * shape.s, y * shape.s) for x, y in PEOPLE_BUTTONS[max(count, 1)]]


def battle_settings(extra=()):
    """A returning player with every tower type made and no first-time hint to come."""
    out = [("needNovice", "false"), ("boosNovice", "true"), ("ObNovice", "true"), ("MaterialNovice", "true")]
    out += [("isTower%d" % i, "true") for i in range(10)]
    return out + list(extra)


def fortify(s, spots):
    """The strongest tower on every spot: the battle is won whatever its balance."""
    s.append("gold 2000000000")
    for column, row in spots:
        s.append("tower 10 3 %d %d" % (column, row))


def battle_states(t, theme, level):
    """A battle's briefing, running, pause menu, build and upgrade menus, its first-time
    hint and its results."""
    sh = t.shape
    kind = kind_of(level)
    name = "T%d %s" % (theme, kind)
    level_map = (theme - 1) * 10 + level
    hint = {"defence": ("ObNovice", "Novice/No_girl5.png"), "boss": ("boosNovice", "Novice/No_girl4.png")}.get(kind)
    s = t.session(name, 20 + theme * 10 + level, battle_settings([(hint[0], "false")] if hint else []))
    s += ["level %d %d" % (theme, level), "run 3"]
    t.state(s, name + " briefing", "Game/Ga_beginning.png")
    t.tap(s, sh.cx, sh.cy)
    s.append("run 1.5")
    t.state(s, name + " running", "Game/Ga_menu.png")
    s += ["tapon Game/Ga_menu.png", "frames 30"]
    t.state(s, name + " pause menu", "Game/Ga_resume.png")
    s += ["tapon Game/Ga_resume.png", "frames 30"]
    if kind == "attack":
        # One unit at a time, the next once the towers have had time for the last: the base
        # stays whole, and that is a defeat once every unit is sent.
        slots = people_buttons(sh, level_map)
        for k in range(150):
            t.tap(s, *slots[k % len(slots)])
            s.append("run 6")
        t.state(s, name + " lost with the workshop advice", "Game/End_lose.png", "TS_framec3.png")
        s += ["tapon TS_cancel.png", "frames 30"]
        t.state(s, name + " lost", "Game/End_lose.png")
        return
    spots = free_spots(level_map)
    column, row = spots[0]
    x, y = sh.field(column, row)
    t.tap(s, x, y)
    s.append("frames 30")
    t.state(s, name + " build menu", "Game/Ga_ban.png")
    t.tap(s, x, y)
    s += ["frames 30", "gold 1000", "tower 5 1 %d %d" % (column, row)]
    t.tap(s, x, y)
    s.append("frames 30")
    t.state(s, name + " upgrade menu", "Game/Ga_deleteT.png")
    t.tap(s, x, y)
    s.append("frames 30")
    fortify(s, spots[1:])
    # The first-time hint pauses the battle until it is touched, so a long run ends on it.
    s += ["tapon Game/Ga_quickly.png", "run 120"]
    t.state(s, name + " hint", hint[1])
    t.tap(s, sh.cx, sh.cy)
    s.append("run 240")
    t.state(s, name + " won with a new record", "Game/End_win.png", "Game/End_Newrecord.png")

    # The first loss (the workshop advice), then a win below the best score.
    s = t.session(name + " again", 40 + theme * 10 + level,
                  battle_settings([("maxfencount%d" % (level_map - 1), 999999)]))
    s += ["level %d %d" % (theme, level), "run 3"]
    t.tap(s, sh.cx, sh.cy)
    s += ["run 1", "tapon Game/Ga_quickly.png", "run 400"]
    t.state(s, name + " lost with the workshop advice", "Game/End_lose.png", "TS_framec3.png")
    s += ["tapon TS_cancel.png", "frames 30"]
    t.state(s, name + " lost", "Game/End_lose.png")
    s += ["tapon Game/End_again.png", "run 4"]
    t.tap(s, sh.cx, sh.cy)
    s.append("run 1")
    fortify(s, spots)
    s += ["tapon Game/Ga_quickly.png", "run 240"]
    t.state(s, name + " won", "Game/End_win.png")


def guided(t):
    """The guided first play (the golden run first_play), with its every step."""
    other = Shape("1136x800")
    sh = t.shape
    s = t.session("guided", 11)
    s += ["run 3", "level 5 1", "run 4"]
    t.state(s, "guided greeting", "Novice/No_girl1.png")
    bottom = sh.from_battle(568, 20, other)
    t.tap(s, *bottom)
    t.state(s, "guided second greeting", "Novice/No_girl2.png")
    t.tap(s, *bottom)
    s.append("frames 30")
    t.state(s, "guided build pointer", "Novice/Ga_click.png")
    s += ["tapon Novice/Ga_click.png", "frames 24"]
    t.state(s, "guided build menu", "Object/tubiao/T2.png")
    s += ["tapon Novice/Ga_click.png", "frames 18"]
    t.state(s, "guided upgrade pointer", "Novice/Ga_click.png")
    s += ["tapon Novice/Ga_click.png", "frames 24"]
    t.state(s, "guided upgrade menu", "Game/Ga_Up.png")
    s += ["tapon Novice/Ga_click.png", "frames 48"]
    t.state(s, "guided battle message", "Novice/No_girl3.png")
    # The rest as the golden run plays it: hints closed, drops picked up, the battle won.
    s.append("run 15")
    t.state(s, "guided hint", "Novice/No_girlframe.png")
    for x, y, after in ((527.43, 602.86, 0), (265.74, 360.95, 4), (527.43, 602.86, 32), (540.82, 360.95, 4)):
        t.tap(s, *sh.from_battle(x, y, other))
        s.append("frames 59")
        if after:
            s.append("run %d" % after)
    t.state(s, "guided result", "Novice/End_framei.png")
    t.tap(s, sh.cx, sh.cy)
    s.append("run 5")
    t.state(s, "guided map", "Novice/Ga_shou.png")
    s += ["tapon Check/Ch_factory.png", "run 2"]
    t.state(s, "guided workshop greeting", "Novice/No_girl7.png")
    t.tap(s, sh.cx, sh.cy)
    s.append("frames 59")
    t.state(s, "guided workshop swipe", "Novice/Ga_shou.png")
    t.swipe_left(s)
    s.append("frames 30")
    t.state(s, "guided workshop make this", "Novice/No_girl8.png")
    t.tap(s, sh.cx, sh.cy)
    s.append("frames 59")
    t.state(s, "guided workshop make pointer", "Check/Fa_zhizao.png")
    s += ["tapon Check/Fa_zhizao.png", "run 1"]
    t.state(s, "guided workshop made", "Novice/No_girl9.png")
    t.tap(s, sh.cx, sh.cy)
    s += ["frames 59", "run 2"]
    t.state(s, "guided workshop done", "Check/Fa_tubiao.png")
    s += ["tapon Check/Fa_exit.png", "run 3"]
    t.state(s, "guided map after", "Check/Ch_qi2.png")


def build_tour(shape):
    t = Tour(shape)
    front_end(t)
    guided(t)
    for theme, level in BATTLES:
        battle_states(t, theme, level)
    return t


# --- running ---------------------------------------------------------------------------

def run_session(sim, resources, name, lines, shots):
    if shots:
        out = []
        for line in lines:
            out.append(line)
            if line.startswith("layout "):
                state = line[len("layout "):]
                out.append("shot " + os.path.join(shots, re.sub(r"[^A-Za-z0-9]+", "_", state).strip("_") + ".png"))
        lines = out
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        path = f.name
    try:
        proc = subprocess.run([sim, "--resources", resources, path], capture_output=True, text=True)
    finally:
        os.unlink(path)
    if proc.returncode != 0:
        return None, "the %s run failed (exit %d): %s" % (name, proc.returncode, proc.stderr.strip()[-2000:])
    layouts = []
    for line in proc.stdout.splitlines():
        if line.startswith('{"layout"'):
            layouts.append(json.loads(line))
    return layouts, None


def describe(f):
    what = f.get("what", "")
    text = "%s %s" % (f["kind"], what) if what else f["kind"]
    if "with" in f:
        text += " / " + f["with"]
    return "%s at [%s] (%s)" % (text, ", ".join("%g" % v for v in f["rect"]), f.get("note", ""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--size", required=True, help="W x H, e.g. 2340x1080")
    ap.add_argument("--shots", help="a folder: a screenshot of every state goes there")
    ap.add_argument("--only", help="only the runs whose name holds this word")
    ap.add_argument("--json", help="write every state's layout output to this file")
    ap.add_argument("--verbose", action="store_true", help="say how long each run took")
    args = ap.parse_args()
    shape = Shape(args.size)
    tour = build_tour(shape)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    problems, results = [], []
    for name, lines in tour.sessions:
        if args.only and args.only not in name:
            continue
        started = time.time()
        layouts, problem = run_session(args.sim, args.resources, name, lines, args.shots)
        if args.verbose:
            print("%s: the %s run took %.1f s" % (args.size, name, time.time() - started))
        if problem:
            problems.append(problem)
            continue
        results += layouts
    findings = 0
    for r in results:
        state = r.get("state", "?")
        shown = {n.get("picture") for n in r["nodes"]}
        missing = [p for p in tour.expect.get(state, []) if p not in shown]
        if missing:
            problems.append("%s %s: the state was not reached (%s not on show; the screen is %s)" %
                            (args.size, state, ", ".join(missing), r["layout"]))
        for f in r["findings"]:
            findings += 1
            print("%s %s: %s" % (args.size, state, describe(f)))
    for p in problems:
        print("PROBLEM " + p)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f)
    print("%s: %d states, %d findings, %d problems" % (args.size, len(results), findings, len(problems)))
    return 1 if findings or problems else 0


if __name__ == "__main__":
    sys.exit(main())
