"""Writes the golden scripts by playing the game through towerdef-sim.

usage: author.py [--sim TOWERDEF_SIM] [NAME ...]     (default: every script)

Each recipe below plays the game live, deciding from what the dumps show (where units walk,
how much gold there is), and writes every command it sent into tests/golden/NAME.txt, so
that the script replays exactly that play. A `find` only looks and is left out of the
script; a dump is written at every whole second of frames (60 frames), and after the
touches worth seeing on their own. The recorded dumps come from golden.py --record, not
from here: run it after writing a script again.
"""
import argparse
import json
import math
import os
import subprocess
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "Resources")
SIM = os.path.join(ROOT, "build", "debug", "tools", "sim", "towerdef-sim")


def table(name):
    rows = []
    for row in ET.parse(os.path.join(RES, "xml", name)).getroot():
        v = {c.tag: c.text for c in row}
        v.update(row.attrib)
        rows.append(v)
    return rows


TOWERS = {(int(r["T_ID"]), int(r["T_LV"])): r for r in table("Tower.xml")}

# Hits per shot and effect factor of each type, as the playing bot reckons them
# (tools/bot/TowerNotes.cpp): pulses hit many, frost and stoppers help the others.
BELIEF = {1: (1.5, 1.0), 2: (2.0, 1.0), 3: (1.0, 1.6), 4: (1.0, 1.0), 5: (1.0, 1.0),
          6: (1.0, 2.0), 7: (2.0, 1.0), 8: (5.0, 1.3), 9: (5.0, 1.0), 10: (5.0, 1.3)}


def cost(t, level):
    return int(TOWERS[(t, level)]["T_OG"])


def power(t, level):
    r = TOWERS[(t, level)]
    hits, effect = BELIEF[t]
    return float(r["T_AP"]) * hits * effect / float(r["T_SP"])


def reach(t, level, s):
    return (float(TOWERS[(t, level)]["T_RA"]) + 0.5) * 80 * s + 35 * s


class Failed(Exception):
    pass


class Author:
    """One simulator run and the script that repeats it."""

    def __init__(self, size=(1136, 800), seed=1):
        self.p = subprocess.Popen([SIM, "--resources", RES], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, bufsize=1)
        self.out = []
        self.w, self.h = size
        self.frame = 0  # frames run so far
        self.pending = 0  # frames still to run before the next command
        self.state = None
        self.dumps = 0
        self.cmd("size %d %d" % size)
        self.cmd("seed %d" % seed)

    # --- the script -----------------------------------------------------------------------
    def comment(self, text):
        self.flush()
        self.out.append("")
        for line in text.strip("\n").split("\n"):
            self.out.append(("# " + line).rstrip())

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def flush(self):
        if self.pending:
            n, self.pending = self.pending, 0
            self.cmd("run 1" if n == 60 else "frames %d" % n)

    def cmd(self, line):
        self.flush()
        self.out.append(line)
        self.send(line)
        word = line.split()[0]
        if word == "frames":
            self.frame += int(line.split()[1])
        elif word == "run":
            self.frame += int(math.ceil(float(line.split()[1]) * 60 - 1e-6))
        elif word in ("tap", "tapon"):
            self.frame += 1

    def read(self):
        line = self.p.stdout.readline()
        if not line:
            self.p.wait()
            raise Failed("the simulator stopped: " + self.p.stderr.read().strip() + "\nlast lines:\n  " +
                         "\n  ".join(self.out[-12:]))
        return json.loads(line)

    def dump(self):
        self.cmd("dump")
        self.state = self.read()
        self.frame = self.state["frame"]
        self.dumps += 1
        return self.state

    def find(self, image):
        self.flush()
        self.send("find " + image)
        return self.read()["sprites"]

    def tapon(self, image, n=None):
        if len(self.find(image)) < (n or 1):
            raise Failed("nothing on screen shows " + image + "\nlast lines:\n  " + "\n  ".join(self.out[-12:]))
        self.cmd("tapon %s%s" % (image, "" if n is None else " %d" % n))

    def tap(self, x, y):
        self.cmd("tap %.2f %.2f" % (x, y))

    def drag(self, a, b, steps=10):
        self.cmd("down %.2f %.2f" % a)
        self.frames(1)
        for i in range(1, steps + 1):
            t = i / steps
            self.cmd("move %.2f %.2f" % (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            self.frames(1)
        self.cmd("up %.2f %.2f" % b)
        self.frames(1)

    def frames(self, n):
        self.pending += max(0, n)

    def second(self):
        """Runs to the next whole second of frames and dumps."""
        self.frames(60 - (self.frame + self.pending) % 60)
        return self.dump()

    def seconds(self, n):
        for _ in range(n):
            self.second()
        return self.state

    def until(self, done, what, limit=30):
        for _ in range(limit):
            if done(self.second()):
                return self.state
        raise Failed(what + " did not come within %d s" % limit)

    def write(self, path, header):
        self.flush()
        self.p.stdin.close()
        self.p.wait()
        err = self.p.stderr.read()
        if self.p.returncode != 0:
            raise Failed("the simulator failed: " + err)
        with open(path, "w") as f:
            for line in header.strip("\n").split("\n"):
                f.write(("# " + line).rstrip() + "\n")
            f.write("\n".join(self.out) + "\n")

    def close(self):
        self.p.stdin.close()
        self.p.wait()

    # --- screen geometry ------------------------------------------------------------------
    @property
    def s(self):
        return min(self.w / 1120, self.h / 640)

    @property
    def S(self):
        return max(self.w / 1136, self.h / 800)

    def cell(self, c, r):
        s = self.s
        return ((self.w - 1120 * s) / 2 + (80 * c + 40) * s, (self.h - 640 * s) / 2 + (80 * r + 40) * s)

    def centre(self):
        return self.w / 2, self.h / 2

    def front(self):
        return self.state["frontEnd"] or {}

    @property
    def battle(self):
        return self.state["battle"]

    def scale(self):
        return max(1, self.state["gameData"]["gameTimeScale"])

    def wait_game(self, seconds):
        self.frames(max(1, int(round(seconds * 60 / self.scale()))))

    def empty_cell(self):
        """The centre of a cell with nothing on or beside it, for touches that must hit nothing."""
        grid = self.state["gameData"]["buildGrid"]
        best = None
        for r in range(1, 7):
            for c in range(2, 12):
                if grid[r][c] != 0:
                    continue
                near = any(grid[rr][cc] != 0 for rr in range(r - 1, r + 2) for cc in range(c - 1, c + 2))
                d = abs(c - 6.5) + abs(r - 3.5) + (5 if near else 0)
                if best is None or d < best[0]:
                    best = (d, c, r)
        return self.cell(best[1], best[2])

    # --- battle touches -------------------------------------------------------------------
    def tidy(self):
        """Closes a first-time hint, or picks up the drops on the field; True when it touched."""
        b = self.battle
        if b is None or b["result"]:
            return False
        if b["hint"]:
            self.tap(*self.empty_cell())
            return True
        if b["paused"]:
            return False
        for m in b["materials"]:
            self.tap(m["x"], m["y"] + 1.5 * self.s)
        return bool(b["materials"])

    def build(self, t, c, r, via_menu):
        """A new tower of type t at (c, r): from the build menu's icon, or by `tower`."""
        if not via_menu:
            self.cmd("tower %d 1 %d %d" % (t, c, r))
            return True
        self.tap(*self.cell(c, r))
        self.wait_game(0.32)  # the menu pops in
        icon = "Object/tubiao/T%d.png" % t
        if not self.find(icon):
            self.tap(*self.cell(c, r))
            self.frames(8)
            return False
        self.cmd("tapon " + icon)
        self.frames(2)
        return True

    def upgrade(self, c, r):
        self.tap(*self.cell(c, r))
        self.wait_game(0.32)
        if not self.find("Game/Ga_Up.png"):
            self.tap(*self.cell(c, r))
            self.frames(8)
            return False
        self.cmd("tapon Game/Ga_Up.png")
        self.frames(2)
        return True

    def speed(self):
        self.frames(2)
        self.tapon("Game/Ga_quickly.png")


# --- where units walk --------------------------------------------------------------------------

def road_samples(setup, size, seconds=90, seed=1):
    """Unit positions every half second of a battle left alone (a scouting run, not written)."""
    a = Author(size, seed)
    for line in setup:
        a.cmd(line)
    a.dump()
    a.tap(*a.empty_cell())
    pts = set()
    for _ in range(seconds * 2):
        a.frames(30)
        b = a.dump()["battle"]
        if b is None or b["result"]:
            break
        if b["hint"]:
            a.tap(*a.empty_cell())
        for e in b["enemies"]:
            pts.add((round(e["x"] / 8) * 8, round(e["y"] / 8) * 8))
    a.close()
    return pts


def covered(pts, at, radius):
    return sum(1 for p in pts if math.hypot(p[0] - at[0], p[1] - at[1]) <= radius)


# --- playing a battle to its result --------------------------------------------------------

def play_battle(a, decide=None, fast=False, limit=400):
    """The start touch, then a dump every second until the result has landed; each second
    with the field in play, `decide(a)` may act."""
    a.tap(*a.empty_cell())
    if fast:
        a.speed()
    for _ in range(limit):
        st = a.second()
        b = st["battle"]
        if b is None or (b["result"] and b["result"]["landed"]):
            return st
        if b["result"] or b["battleWon"] or b["battleLost"]:
            continue
        if a.tidy() or b["paused"] or b["menuOpen"]:
            continue
        if decide:
            decide(a)
    raise Failed("the battle did not end within %d s" % limit)


class Defender:
    """Buys what gives most damage on the road per gold, as the bot does at skill 1.

    first: types to build once each before anything else (so that every type is used);
    types: the types to choose from afterwards; via_menu: the build menu's icons, else the
    `tower` command; upgrades always go through the upgrade menu.
    """

    def __init__(self, road, types, first=(), via_menu=True, most=None, obstacles=False):
        self.road, self.types, self.first = road, list(types), list(first)
        self.via_menu, self.most, self.obstacles = via_menu, most, obstacles

    def mark_obstacle(self, a):
        """Between waves, marks an obstacle in the towers' reach; lets it go when units come.
        True when it touched."""
        b = a.battle
        focus = b["focusTarget"]
        on_obstacle = focus is not None and focus["list"] == "obstaclesR"
        if b["enemies"]:
            if on_obstacle:
                o = b["obstaclesR"][focus["index"]]
                a.tap(o["x"], o["y"])
                return True
            return False
        if focus is not None:
            return False
        for o in b["obstaclesR"]:
            for t in b["towers"]:
                at = a.cell(t["column"], t["row"])
                if math.hypot(at[0] - o["x"], at[1] - o["y"]) <= t["range"] + 35 * a.s:
                    a.tap(o["x"], o["y"])
                    return True
        return False

    def best_spot(self, a, t):
        grid = a.state["gameData"]["buildGrid"]
        spots = [(covered(self.road, a.cell(c, r), reach(t, 1, a.s)), c, r)
                 for r in range(8) for c in range(14) if grid[r][c] == 1]
        return max(spots) if spots else None

    def __call__(self, a):
        b = a.battle
        gold = b["gold"]
        if self.obstacles and self.mark_obstacle(a):
            return
        if self.most is not None and len(b["towers"]) >= self.most:
            return
        if self.first:
            t = self.first[0]
            spot = self.best_spot(a, t)
            if spot and cost(t, 1) <= gold:
                self.first.pop(0)
                a.build(t, spot[1], spot[2], self.via_menu)
            return
        grid = a.state["gameData"]["buildGrid"]
        s = a.s
        options = []
        for r in range(8):
            for c in range(14):
                if grid[r][c] != 1:
                    continue
                for t in self.types:
                    v = power(t, 1) * covered(self.road, a.cell(c, r), reach(t, 1, s))
                    if v > 0:
                        options.append((v / cost(t, 1), cost(t, 1), "build", t, c, r))
        for tw in b["towers"]:
            t, lv = tw["type"], tw["level"]
            if lv >= 3:
                continue
            at = a.cell(tw["column"], tw["row"])
            gain = (power(t, lv + 1) * covered(self.road, at, reach(t, lv + 1, s)) -
                    power(t, lv) * covered(self.road, at, reach(t, lv, s)))
            if gain > 0:
                options.append((gain / cost(t, lv + 1), cost(t, lv + 1), "up", t, tw["column"], tw["row"]))
        if not options:
            return
        best = max(options)
        pick = best if best[1] <= gold else None
        if pick is None:  # save up, unless something nearly as good is in reach now
            near = [o for o in options if o[1] <= gold and o[0] >= 0.7 * best[0]]
            pick = max(near) if near else None
        if pick is None:
            return
        if pick[2] == "build":
            a.build(pick[3], pick[4], pick[5], self.via_menu)
        else:
            a.upgrade(pick[4], pick[5])


PEOPLE_BAR = [[(0, 55)], [(-60, 55), (60, 55)], [(-120, 55), (0, 55), (120, 55)],
              [(-180, 55), (-60, 55), (60, 55), (180, 55)],
              [(-240, 60), (-120, 60), (0, 60), (120, 60), (240, 60)]]


def people_button(a, n, slots):
    x, y = PEOPLE_BAR[slots - 1][n]
    return a.w / 2 + x * a.s, y * a.s


def crowd(a):
    """Every slot's unit each second, as fast as the bar takes them: the wave goes as one."""
    ready = a.battle["peopleReady"]
    for n, r in enumerate(ready):
        if r:
            a.tap(*people_button(a, n, len(ready)))
            a.frames(3)


def trickle(a):
    """One unit, and the next only once it has fallen: the towers take them one by one."""
    b = a.battle
    if b["enemies"] or b["pendingPeople"]:
        return
    ready = b["peopleReady"]
    for n, r in enumerate(ready):
        if r:
            a.tap(*people_button(a, n, len(ready)))
            return


# --- recipes -----------------------------------------------------------------------------------

KIND = {5: "attack", 9: "attack", 6: "boss", 10: "boss"}


def frontier(theme, level):
    """The saved frontier (maxTheme, maxLevel) of a player for whom THEME-LEVEL is the newest
    open level: the frontier is always a defence slot; 7 opens slots 5 and 6, and the next
    theme's first slot opens 9 and 10 (the last theme's 9 and 10 open with the campaign's end)."""
    if level in (5, 6):
        return theme, 7
    if level in (9, 10):
        return theme + 1, 1
    return theme, level


def label(theme, level):
    """The map's name of a level: 1-1 ... 1-4, T-1, B-1, 1-5, 1-6, T-2, B-2, then theme 2."""
    if level in (5, 6, 9, 10):
        return "%s-%d" % ("T" if level in (5, 9) else "B", 2 * (theme - 1) + (1 if level < 7 else 2))
    return "%d-%d" % (theme, level if level <= 4 else level - 2)


def progress(theme, level, types, hints=True):
    """Set-up of a returning player who has reached THEME-LEVEL and made the given types."""
    lines = ["set needNovice false", "set maxTheme %d" % frontier(theme, level)[0],
             "set maxLevel %d" % frontier(theme, level)[1]]
    lines += ["set isTower%d %s" % (t - 1, "true" if t in types else "false") for t in range(1, 11)]
    if not hints:
        lines += ["set MaterialNovice true", "set ObNovice true", "set boosNovice true"]
    return lines


def start_level(a, setup, theme, level):
    for line in setup:
        a.cmd(line)
    a.frames(180)
    a.cmd("level %d %d" % (theme, level))
    a.dump()
    a.until(lambda st: st["battle"] is not None and st["scene"] == "GameScene", "the battle")
    return a.second()


def leave_result(a, button):
    a.tapon(button)
    a.dump()
    a.until(lambda st: st["scene"] == "LoadingScene" or st["battle"] is None, "the loading screen", 10)
    return a.until(lambda st: st["scene"] == "GameScene" and st["battle"] is not None, "the next battle")


def answer_advice(a, accept):
    """The workshop advice after a loss: declined, or taken (the workshop over the result,
    one page turned, closed again)."""
    r = a.battle["result"]
    if not r["adviceShown"]:
        return
    if not accept:
        a.tapon("TS_cancel.png")
        a.second()
        return
    workshop_over_battle(a, "TS_ok.png")


def workshop_over_battle(a, opener):
    """The workshop pushed over the battle by a tap on `opener`, a page turned, closed back."""
    a.tapon(opener)
    a.until(lambda st: a.front().get("screen") == "workshop", "the workshop", 10)
    a.second()
    swipe(a, -1)
    a.second()
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: st["scene"] == "GameScene", "the battle", 10)
    a.second()


def swipe(a, direction):
    """One swipe across a carousel: -1 brings the next page, +1 the previous one."""
    x, y = a.w / 2, a.h / 2 + 40 * a.S
    a.drag((x, y), (x + direction * a.w / 4, y), 10)
    a.frames(18)


def battle_script(name, theme, level, size, seed, purpose, loss, win, loss_fast=True, win_fast=True,
                  advice=False):
    """A loss, the result's `again`, a win, the result's `next` and the start of that level."""
    a = Author(size, seed)
    kind = KIND.get(level, "defence")
    used = sorted(set(loss.get("types", ())) | set(win.get("types", ())) | set(win.get("first", ())))
    setup = progress(theme, level, used, hints=theme == 1)
    road = None
    if kind != "attack":
        road = road_samples(setup + ["run 3", "level %d %d" % (theme, level), "run 3"], size)
    a.comment("Set-up: a returning player for whom %s is the newest level, with tower types %s made." % (
        label(theme, level), ", ".join(map(str, used)) or "none"))
    start_level(a, setup, theme, level)

    a.comment("The loss: " + loss["say"])
    if kind == "attack":
        decide = trickle
    elif loss.get("types"):
        decide = Defender(road, loss["types"], via_menu=loss.get("via_menu", True), most=loss.get("most", 1))
    else:
        decide = None
    st = play_battle(a, decide, fast=loss_fast)
    r = st["battle"]["result"]
    if r["won"]:
        raise Failed(name + ": the loss was won")
    answer_advice(a, advice)
    a.comment("The result's `again`, then the win: " + win["say"])
    leave_result(a, "Game/End_again.png")
    if kind == "attack":
        decide = crowd
    else:
        decide = Defender(road, win["types"], first=win.get("first", ()), via_menu=win.get("via_menu", True),
                          obstacles=win.get("obstacles", False))
    st = play_battle(a, decide, fast=win_fast)
    r = st["battle"]["result"]
    if not r["won"]:
        raise Failed(name + ": the win was lost")
    towers = sorted({t["type"] for t in st["battle"]["towers"]})
    if kind == "defence":
        a.comment("The result's `next`: the next level's battle comes in.")
        leave_result(a, "Game/End_next.png")
    else:
        a.comment("The result's return (its left button is `again` after this kind of level): the level map.")
        a.tapon("Game/End_return.png")
        a.until(lambda st: a.front().get("screen") == "levelMap", "the level map")
    a.seconds(2)
    header = purpose + "\nResult: lost, then won with %d star%s; %s." % (
        r["stars"], "" if r["stars"] == 1 else "s",
        ("the base's towers were of types " if kind == "attack" else "the player's towers standing at the end: types ")
        + ", ".join(map(str, towers)))
    return a, header


SCRIPTS = {}


def recipe(fn):
    SCRIPTS[fn.__name__] = fn
    return fn


@recipe
def first_play(name):
    a = Author((1136, 800), 11)
    a.comment("A fresh store: the main menu's Play starts the guided battle as a new game.")
    a.cmd("run 3")
    a.cmd("level 5 1")
    a.dump()
    a.until(lambda st: st["battle"] is not None and st["scene"] == "GameScene", "the guided battle")
    a.second()
    a.comment("The greeting and its second message, each closed with a touch.")
    a.tap(a.w / 2, 20)
    a.dump()
    a.tap(a.w / 2, 20)
    a.dump()
    a.comment("The guided build on the pointed spot, from the menu's pointed slot, then its upgrade.")
    for wait in (0.4, 0.3, 0.4, 0.2):
        a.tapon("Novice/Ga_click.png")
        a.frames(int(wait * 60))
        a.dump()
    a.comment("The battle to its result: hints closed, drops picked up.")
    st = play_battle_guided(a)
    if not st["battle"]["result"]["won"]:
        raise Failed("the guided battle was lost")
    a.comment("The closing images; the next touch ends the guided play and goes to the level map.")
    a.tap(*a.centre())
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map")
    a.seconds(2)
    a.comment("The map's guide points at the workshop: its guided first manufacture (type 5).")
    a.tapon("Check/Ch_factory.png")
    a.until(lambda st: a.front().get("screen") == "workshop", "the workshop", 10)
    a.second()
    guide_message(a, "guideStep1")
    swipe(a, -1)
    a.second()
    guide_message(a, "guideStep2")
    tap_front(a, "Check/Fa_zhizao.png", (-163, -153))
    a.second()
    guide_message(a, "guideStep3")
    a.seconds(2)
    if a.state["gameData"]["needNovice"]:
        raise Failed("the guided play did not end")
    a.comment("The workshop closed: the level map after the guided play.")
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map", 10)
    a.seconds(3)
    header = """Golden run: the guided first play from a fresh store (level 5 1), played through its
scripted steps (the greeting, the build on the guided spot, its upgrade, the battle to its
won result), its closing images, the level map with its guide, the workshop's guided
manufacture of type 5 and the level map after it."""
    return a, header


def guide_message(a, step):
    """The workshop guide's message of that step, closed with a touch when it is on show."""
    if (a.front()["guide"] or {}).get(step):
        a.tap(*a.centre())
        a.second()


def play_battle_guided(a):
    for t in range(400):
        st = a.second()
        b = st["battle"]
        if b["result"] and b["result"]["landed"]:
            return st
        if not b["result"]:
            a.tidy()
    raise Failed("the guided battle did not end")


def tap_front(a, picture, offset):
    """The picture on the carousel's front page nearest its place there (offset times S)."""
    S = a.S
    at = (a.w / 2 + (12 + offset[0]) * S, a.h / 2 + (7 + offset[1]) * S)
    found = a.find(picture)
    if not found:
        raise Failed("the front page shows no " + picture)
    f = min(found, key=lambda f: math.hypot(f["x"] + f["width"] / 2 - at[0], f["y"] + f["height"] / 2 - at[1]))
    a.tap(f["x"] + f["width"] / 2, f["y"] + f["height"] / 2)



ALL = list(range(1, 11))
IDLE = {"say": "nothing is built; the units walk through (or the boss clock runs out)."}
TRICKLE = {"say": "one unit at a time, the next once the last has fallen; the towers take them all."}
CROWD = {"say": "every unit of each wave as fast as the bar takes them; some reach the base."}


def battle_recipe(name, theme, level, size, seed, loss, win, **kw):
    kind = KIND.get(level, "defence")
    purpose = "Golden run: the %s level %s (theme %d, level %d), lost and won, at %dx%d." % (
        kind, label(theme, level), theme, level, size[0], size[1])
    SCRIPTS[name] = lambda n: battle_script(n, theme, level, size, seed, purpose, loss, win, **kw)


battle_recipe("theme1_defence", 1, 3, (1136, 800), 101, IDLE,
              {"say": "a missile tower (2) first, then the best buys of 2 and 5 from the build menu, at\n"
                      "normal speed; between waves an obstacle in reach is marked for the towers.",
               "first": [2], "types": [2, 5], "obstacles": True}, win_fast=False, advice=True)
battle_recipe("theme1_boss", 1, 6, (1280, 720), 102, IDLE,
              {"say": "a gun (5) first, then the best buys of 2 and 5 from the build menu.",
               "first": [5], "types": [2, 5]})
battle_recipe("theme1_attack", 1, 5, (1136, 800), 103, TRICKLE, CROWD, loss_fast=False)
battle_recipe("theme2_defence", 2, 7, (2340, 1080), 201,
              {"say": "one frost tower (3) by the `tower` command, far too little.", "types": [3], "via_menu": False},
              {"say": "frost (3), lightning (4) and a bolt (1) first, then the best buys of 1 to 5 by the\n"
                      "`tower` command; between waves an obstacle in reach is marked for the towers.",
               "first": [3, 4, 1], "types": [1, 2, 3, 4, 5], "via_menu": False, "obstacles": True})
battle_recipe("theme2_boss", 2, 10, (1136, 800), 202, IDLE,
              {"say": "a stopper (6) first, then the best buys of 1 to 6 from the build menu.",
               "first": [6], "types": [1, 2, 3, 4, 5, 6]})
battle_recipe("theme2_attack", 2, 9, (1136, 800), 203, TRICKLE, CROWD)
battle_recipe("theme3_defence", 3, 1, (1136, 800), 301, IDLE,
              {"say": "the best buys of 1 to 6 from the build menu.", "types": [1, 2, 3, 4, 5, 6]})
battle_recipe("theme3_boss", 3, 6, (2340, 1080), 302,
              {"say": "one ring (7) from the build menu, far too little.", "types": [7]},
              {"say": "a ring (7) first, then the best buys of 1 to 7 from the build menu; obstacles in reach\n"
                      "marked while no unit walks.",
               "first": [7], "types": [1, 2, 3, 4, 5, 6, 7], "obstacles": True})
battle_recipe("theme3_attack", 3, 5, (1280, 720), 303, TRICKLE, CROWD)
battle_recipe("theme4_defence", 4, 3, (1136, 800), 401, IDLE,
              {"say": "a chill (8) and a pulse (9) first, then the best buys of 1 to 9 by `tower`.",
               "first": [8, 9], "types": ALL[:9], "via_menu": False})
battle_recipe("theme4_boss", 4, 10, (1136, 800), 402, IDLE,
              {"say": "a storm (10) first, then the best buys of all ten from the build menu.",
               "first": [10], "types": ALL})
battle_recipe("theme4_attack", 4, 9, (1136, 800), 403, TRICKLE, CROWD)


def safe_map_point(a):
    """A point of the level map far from every flag and button, where a drag takes the map."""
    flags = [f["at"] for f in a.front()["flags"]]
    best = None
    for i in range(2, 7):
        for j in range(3, 6):
            at = (a.w * i / 8, a.h * j / 8)
            room = min(math.hypot(at[0] - f[0], at[1] - f[1]) for f in flags)
            if best is None or room > best[0]:
                best = (room, at)
    return best[1]


def flag(a, index):
    return next(f for f in a.front()["flags"] if f["index"] == index)


def main_menu_ready(a):
    return a.until(lambda st: (a.front().get("screen") == "mainMenu" and a.front()["panelArrived"]), "the main menu")


def visit_options(a, reset):
    a.comment("Options: both volumes dragged, the reset asked and cancelled, closed again.")
    a.tapon("Main/Ma_huodong.png")
    a.seconds(1)
    o = a.front()["options"]
    mx, my = o["musicKnob"]
    sx, sy = o["soundKnob"]
    a.drag((mx, my), (mx - 120 * a.S, my + 4), 12)
    a.second()
    a.drag((sx, sy), (sx + 400 * a.S, sy), 12)  # past the track's end: full volume
    a.second()
    a.tap(mx + 60 * a.S, my)  # a touch on the track moves the knob there
    a.second()
    if reset:
        a.tapon("Main/Op_reset.png")
        a.seconds(1)
        a.tapon("TS_cancel.png")
        a.second()
    a.tapon("Check/Fa_exit.png")
    a.seconds(1)
    a.comment("Opened again and closed with the Back key.")
    a.tapon("Main/Ma_huodong.png")
    a.seconds(1)
    a.cmd("back")
    a.seconds(1)


def visit_help(a):
    a.comment("Help: the attack, boss and defence pages, then closed.")
    a.tapon("Main/Ma_info.png")
    a.until(lambda st: a.front().get("screen") == "help", "the help screen", 10)
    for tab in ("Main/He_tuji.png", "Main/He_boos.png", "Main/He_putong.png"):
        a.tapon(tab)
        a.second()
    a.tapon("Check/Fa_exit.png")
    main_menu_ready(a)


def to_map(a):
    a.tapon("Main/Ma_play.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map")
    a.second()


def drag_map(a, moves):
    a.comment("The map dragged about (it stays within its bounds).")
    for dx, dy in moves:
        at = safe_map_point(a)
        a.drag(at, (min(max(at[0] + dx * a.S, 2), a.w - 2), min(max(at[1] + dy * a.S, 2), a.h - 2)), 12)
        a.second()


def press_flag_and_slide_off(a, index):
    """A press on a flag shows its theme's region; slid off the flag, it starts nothing."""
    f = flag(a, index)["at"]
    a.cmd("down %.2f %.2f" % tuple(f))
    a.frames(1)
    a.dump()
    a.cmd("move %.2f %.2f" % (f[0] + 150 * a.S, f[1]))
    a.frames(2)
    a.cmd("up %.2f %.2f" % (f[0] + 150 * a.S, f[1]))
    a.second()


def visit_workshop(a, make, short):
    a.comment("Workshop: every carousel page in turn and back, a manufacture, and the not-enough dialog.")
    a.tapon("Check/Ch_factory.png")
    a.until(lambda st: a.front().get("screen") == "workshop", "the workshop", 10)
    a.second()
    pages = a.front()["pageCount"]
    for _ in range(pages - 1):
        swipe(a, -1)
        a.second()
    for _ in range(pages - 1):
        swipe(a, +1)
    a.second()
    carousel_to(a, PAGE_OF_TYPE[make])
    tap_front(a, "Check/Fa_zhizao.png", (-163, -153))
    a.seconds(2)
    if not a.front()["made"][make - 1]:
        raise Failed("type %d was not made" % make)
    carousel_to(a, PAGE_OF_TYPE[short])
    tap_front(a, "Check/Fa_zhizao.png", (-163, -153))
    a.second()
    if not a.front()["dialogOpen"]:
        raise Failed("the not-enough dialog did not open")
    return a


PAGE_OF_TYPE = {t: k + 1 for k, t in enumerate([5, 2, 3, 4, 1, 6, 7, 8, 9, 10])}


def carousel_to(a, page):
    for _ in range(24):
        f = a.front()
        if f["page"] == page and abs(f["offset"]) < 1:
            return
        swipe(a, -1 if f["page"] < page else 1)
        a.second()
    raise Failed("page %d never came to the front" % page)


def visit_shop(a, buys):
    """buys: (page, packs) in order; the shop is on show."""
    for page, packs in buys:
        carousel_to(a, page)
        for _ in range(packs):
            tap_front(a, "Check/Sh_buy.png", (0, -140))
            a.frames(2)
        a.seconds(1)


def visit_achievements(a):
    a.comment("Achievements: every reached one claimed, page by page down the list, then scrolled back up.")
    a.tapon("Check/Ch_acha.png")
    a.until(lambda st: a.front().get("screen") == "achievements", "the achievements list", 10)
    a.second()
    centre = (a.w / 2 + 11 * a.S, a.h / 2 - 22 * a.S)
    for _ in range(12):
        for _ in range(6):
            if not a.find("Check/Ac_lingqu.png"):
                break
            a.tapon("Check/Ac_lingqu.png")
            a.second()
        scroll = a.front()["scroll"]
        a.drag((centre[0], centre[1] - 150 * a.S), (centre[0], centre[1] + 180 * a.S), 10)
        a.second()
        if abs(a.front()["scroll"] - scroll) < 1:
            break
    a.drag((centre[0], centre[1] + 150 * a.S), (centre[0], centre[1] - 200 * a.S), 10)
    a.second()
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map", 10)
    a.second()


@recipe
def front_end(name):
    a = Author((2340, 1080), 21)
    a.comment("Set-up: a player in theme 2 with some stars, materials and two achievements to claim.")
    for line in ["set needNovice false", "set maxTheme 2", "set maxLevel 3", "set mapNovice1 true"]:
        a.cmd(line)
    for k, stars in enumerate([3, 2, 3, 1, 3, 2, 3, 3, 2, 3, 2, 1]):
        a.cmd("set starcount%d %d" % (k, stars))
    for k, n in enumerate([6, 6, 6, 1, 2]):
        a.cmd("set Material%d %d" % (k, n))
    for t in range(1, 11):
        a.cmd("set isTower%d %s" % (t - 1, "true" if t in (2, 5) else "false"))
    for k in (0, 5):
        a.cmd("set isAchieve%d 1" % k)
    a.dump()
    main_menu_ready(a)
    visit_options(a, reset=True)
    visit_help(a)
    a.comment("Play: the level map, centred on the current flag.")
    to_map(a)
    drag_map(a, [(-500, 0), (-700, 100), (600, -200), (0, 300), (900, 0)])
    a.comment("A flag pressed and slid off starts nothing; the map takes no Back key.")
    press_flag_and_slide_off(a, 12)
    a.cmd("back")
    a.second()
    visit_workshop(a, make=3, short=4)
    a.comment("The dialog's OK leads to the shop: two packs of the first kind bought, then closed back to the workshop.")
    a.tapon("TS_ok.png")
    a.until(lambda st: a.front().get("screen") == "shop", "the shop", 10)
    a.second()
    visit_shop(a, [(0, 2)])
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: a.front().get("screen") == "workshop", "the workshop", 10)
    a.second()
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map", 10)
    a.second()
    a.comment("The shop from the map: every page turned to, a purchase on the third and the fifth.")
    a.tapon("Check/Ch_shop.png")
    a.until(lambda st: a.front().get("screen") == "shop", "the shop", 10)
    a.second()
    visit_shop(a, [(1, 0), (2, 1), (3, 0), (4, 1), (0, 0)])
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map", 10)
    a.second()
    visit_achievements(a)
    a.comment("Back to the main menu; the Back key's exit dialog cancelled, then the exit button's taken:\n"
              "the game ends.")
    a.tapon("Check/Ch_return.png")
    main_menu_ready(a)
    a.cmd("back")
    a.second()
    a.tapon("TS_cancel.png")
    a.second()
    a.tapon("Check/Fa_exit.png")
    a.second()
    a.tapon("TS_ok.png")
    header = """Golden run: the front end's round trips at 2340x1080: the main menu, the options (both
volumes dragged, the reset dialog cancelled), every help page, the level map dragged and a
flag pressed, the workshop (every carousel page, a manufacture, the not-enough dialog on to
the shop and back), the shop (purchases), the achievements (claims, the list scrolled), back
to the map and the main menu, whose exit dialog is cancelled and then taken."""
    return a, header


@recipe
def battle_controls(name):
    a = Author((1136, 800), 31)
    theme, level, types = 1, 4, [2, 5]
    setup = progress(theme, level, types, hints=False)
    road = road_samples(setup + ["run 3", "level %d %d" % (theme, level), "run 3"], (a.w, a.h))
    a.comment("Set-up: a returning player at 1-4 with tower types 2 and 5 made.")
    start_level(a, setup, theme, level)
    a.comment("The Back key before the start touch does nothing; the start touch starts the waves.")
    a.cmd("back")
    a.second()
    a.tap(*a.empty_cell())
    a.seconds(3)
    defender = Defender(road, types)
    spot = defender.best_spot(a, 5)
    a.comment("A gun (5) from the build menu; its upgrade menu opened and closed; sold; built again.")
    a.build(5, spot[1], spot[2], True)
    a.second()
    a.tap(*a.cell(spot[1], spot[2]))
    a.frames(20)
    a.dump()
    a.tap(*a.cell(spot[1], spot[2]))
    a.second()
    a.tap(*a.cell(spot[1], spot[2]))
    a.frames(20)
    a.tapon("Game/Ga_deleteT.png")
    a.second()
    a.build(5, spot[1], spot[2], True)
    a.seconds(2)
    a.comment("A free spot's build menu opened and closed without building; a touch on an empty cell is refused.")
    free = defender.best_spot(a, 2)
    a.tap(*a.cell(free[1], free[2]))
    a.frames(20)
    a.dump()
    a.tap(*a.cell(free[1], free[2]))
    a.second()
    a.tap(*a.empty_cell())
    a.second()
    a.comment("The pause button: the field stands still; pressed again, it plays on.")
    a.tapon("Game/Ga_pause.png")
    a.seconds(2)
    a.tapon("Game/Ga_bofang.png")
    a.second()
    a.comment("The Back key opens the pause menu, and closes it again.")
    a.cmd("back")
    a.seconds(2)
    a.cmd("back")
    a.second()
    a.comment("Double speed for a while; the pause menu runs at normal speed and its resume brings\n"
              "double speed back; then normal speed again.")
    a.tapon("Game/Ga_quickly.png")
    a.seconds(3)
    a.tapon("Game/Ga_menu.png")
    a.second()
    a.tapon("Game/Ga_resume.png")
    a.seconds(2)
    a.tapon("Game/Ga_quicklyF.png")
    a.second()
    a.comment("A unit marked as the towers' target.")
    b = a.battle
    if b["enemies"]:
        e = b["enemies"][0]
        a.tap(e["x"], e["y"])
        a.dump()
        a.seconds(1)
    a.comment("The menu button's pause menu: its workshop is pushed over the battle, a page turned, closed back.")
    a.tapon("Game/Ga_menu.png")
    a.second()
    workshop_over_battle(a, "Game/Ga_option.png")
    a.comment("Resumed from the pause menu.")
    a.tapon("Game/Ga_resume.png")
    a.seconds(2)
    a.comment("The pause menu's restart: the level starts over.")
    a.tapon("Game/Ga_menu.png")
    a.second()
    a.tapon("Game/Ga_again.png")
    a.dump()
    a.until(lambda st: st["scene"] == "LoadingScene", "the loading screen", 10)
    a.until(lambda st: st["scene"] == "GameScene" and st["battle"] is not None, "the restarted battle")
    a.second()
    a.comment("The restarted battle won at double speed (obstacles in reach marked between waves);\n"
              "the result's return goes to the level map.")
    st = play_battle(a, Defender(road, types, obstacles=True), fast=True)
    if not st["battle"]["result"]["won"]:
        raise Failed("the restarted battle was lost")
    a.tapon("Game/End_return.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map")
    a.second()
    a.comment("The level again from the map's flag, left at once through the pause menu's return.")
    a.tap(*flag(a, 4)["at"])
    a.until(lambda st: st["scene"] == "GameScene" and st["battle"] is not None, "the battle")
    a.second()
    a.tap(*a.empty_cell())
    a.seconds(2)
    a.tapon("Game/Ga_menu.png")
    a.second()
    a.tapon("Game/Ga_return.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map")
    a.seconds(2)
    header = """Golden run: the battle's controls in level 1-4 at 1136x800: the Back key before the start,
a tower built from the menu, its upgrade menu, a sale, a refused touch, the pause button and
the Back key's pause menu, double speed, a marked target, the workshop pushed from the pause
menu and popped back, resume, restart, the restarted battle won, the result's return, and the
pause menu's return to the level map."""
    return a, header


@recipe
def front_end_late(name):
    a = Author((1280, 720), 41)
    a.comment("Set-up: the campaign finished (every flag passed), every tower type made, ten achievements\n"
              "to claim and a stock of every material.")
    for line in ["set needNovice false", "set maxTheme 5", "set maxLevel 1"] + [
            "set mapNovice%d true" % k for k in range(1, 5)]:
        a.cmd(line)
    for k in range(40):
        a.cmd("set starcount%d %d" % (k, 1 + (k * 7) % 3))
        a.cmd("set maxfencount%d %d" % (k, 500 + 37 * k))
    for k in range(8):
        a.cmd("set maxboos%d 1" % k)
        a.cmd("set maxAttacking%d 1" % k)
    for k in range(5):
        a.cmd("set Material%d %d" % (k, 20 + 5 * k))
    for t in range(10):
        a.cmd("set isTower%d true" % t)
    for k in (1, 2, 4, 6, 10, 13, 16, 19, 21, 23):
        a.cmd("set isAchieve%d 1" % k)
    a.dump()
    main_menu_ready(a)
    a.comment("Play: the map centred on 4-6, dragged across the four themes.")
    to_map(a)
    drag_map(a, [(700, 0), (700, -200), (-300, 400), (-900, 0), (-900, -300), (500, 200)])
    a.comment("A passed flag of theme 2 tapped: its battle loads; left through the pause menu's return.")
    target = next((f for f in a.front()["flags"] if f["theme"] == 2 and
                   60 < f["at"][0] < a.w - 60 and 120 < f["at"][1] < a.h - 120), None)
    if target is None:
        raise Failed("no flag of theme 2 in reach")
    a.tap(*target["at"])
    a.until(lambda st: st["scene"] == "GameScene" and st["battle"] is not None, "the battle")
    a.second()
    a.tap(*a.empty_cell())
    a.second()
    a.tapon("Game/Ga_menu.png")
    a.second()
    a.tapon("Game/Ga_return.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map")
    a.second()
    visit_achievements(a)
    a.comment("The workshop with every type made: each page shows its type built.")
    a.tapon("Check/Ch_factory.png")
    a.until(lambda st: a.front().get("screen") == "workshop", "the workshop", 10)
    a.second()
    for _ in range(a.front()["pageCount"] - 1):
        swipe(a, -1)
        a.second()
    a.tapon("Check/Fa_exit.png")
    a.until(lambda st: a.front().get("screen") == "levelMap", "the level map", 10)
    a.second()
    a.comment("Back to the main menu: the options' reset confirmed; Play then starts the guided battle.")
    a.tapon("Check/Ch_return.png")
    main_menu_ready(a)
    a.tapon("Main/Ma_huodong.png")
    a.seconds(1)
    a.tapon("Main/Op_reset.png")
    a.seconds(1)
    a.tapon("TS_ok.png")
    a.seconds(1)
    a.tapon("Check/Fa_exit.png")
    a.seconds(1)
    if not a.state["gameData"]["needNovice"]:
        raise Failed("the reset did not bring the guided play back")
    a.tapon("Main/Ma_play.png")
    a.until(lambda st: st["scene"] == "GameScene" and st["battle"] is not None, "the guided battle")
    a.seconds(3)
    header = """Golden run: the front end of a finished campaign at 1280x720: the level map with every flag
passed, dragged across the four themes, a passed flag's battle started and left through the
pause menu, every reached achievement claimed, the workshop's pages with every type made,
and the options' reset confirmed, after which Play starts the guided first battle again."""
    return a, header


def main():
    global SIM
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", default=SIM)
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    SIM = args.sim
    for name in args.names or sorted(SCRIPTS):
        a, header = SCRIPTS[name](name)
        a.write(os.path.join(HERE, name + ".txt"), header)
        print("%s: %d dumps, %d frames" % (name, a.dumps, a.frame))


if __name__ == "__main__":
    main()
