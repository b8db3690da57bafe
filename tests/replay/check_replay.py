#!/usr/bin/env python3
"""Recorded play through the simulator: a run recorded as the hosts record one (--record) and
played back (--replay) prints the same dumps, byte for byte; a run killed by a signal leaves
a replay that plays to where it died; a replay from another version or with a damaged line
is refused with one line, and a replay writes nothing outside the simulator's own folder.

usage: check_replay.py TOWERDEF_SIM RESOURCES
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import unrecorded

SIM = RESOURCES = None
HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "golden")


def sim(args, stdin=None, timeout=600, cwd=None):
    return subprocess.run([SIM, "--resources", RESOURCES] + args, input=stdin, capture_output=True, text=True,
                          timeout=timeout, cwd=cwd)


def dumps(out):
    return [line for line in out.splitlines() if line.startswith('{"scene":')]


def state(dump):
    """A dump without what it tells since the dump before (the log, the effects played)."""
    d = json.loads(dump)
    d.pop("log")
    d["audio"].pop("effects")
    return d


def replay_script(recorded):
    """A script that dumps the replay at the frames the recorded run dumped at."""
    lines, at = [], 0
    for d in recorded:
        frame = json.loads(d)["frame"]
        lines += ["frames %d" % (frame - at), "dump"]
        at = frame
    return "\n".join(lines) + "\n"


class Replay(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="towerdef-replay-check-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def record(self, script, name="run.replay"):
        path = os.path.join(self.dir, name)
        r = sim(["--record", path, script])
        self.assertEqual(r.returncode, 0, r.stderr)
        return path, dumps(r.stdout)

    def assertReplays(self, script):
        path, recorded = self.record(script)
        self.assertGreater(len(recorded), 5)
        r = sim(["--replay", path, "-"], stdin=replay_script(recorded))
        self.assertEqual(r.returncode, 0, r.stderr)
        replayed = dumps(r.stdout)
        self.assertEqual(len(replayed), len(recorded))
        for i, (a, b) in enumerate(zip(recorded, replayed)):
            self.assertEqual(a, b, "dump %d of %s differs" % (i + 1, os.path.basename(script)))
        return path, recorded

    # --- the same dumps ---------------------------------------------------------------------

    def test_a_battle_played_by_touch_replays_dump_for_dump(self):
        path, recorded = self.assertReplays(os.path.join(HERE, "battle_by_touch.txt"))
        last = json.loads(recorded[-1])
        self.assertTrue(last["battle"]["result"]["won"], "the script plays the battle to its win")
        text = open(path).read()
        for word in (" steps 0\n", " steps 6\n", " steps 2\n", " background\n", " foreground\n", " context\n",
                     " back\n", " down ", " up "):
            self.assertIn(word, text)
        minutes = last["frame"] / 3600.0
        print("battle_by_touch: %d frames, %.1f minutes, %d bytes, %.0f bytes a minute"
              % (last["frame"], minutes, os.path.getsize(path), os.path.getsize(path) / minutes))

    def test_the_front_ends_golden_runs_replay_dump_for_dump(self):
        for name in ("front_end.txt", "front_end_late.txt"):
            with self.subTest(name):
                path, recorded = self.assertReplays(os.path.join(GOLDEN, name))
                frames = json.loads(recorded[-1])["frame"]
                print("%s: %d frames, %d bytes, %.0f bytes a minute"
                      % (name, frames, os.path.getsize(path), os.path.getsize(path) * 3600.0 / frames))

    def test_a_replay_stops_at_any_frame_and_plays_on_to_its_end(self):
        path, recorded = self.record(os.path.join(HERE, "battle_by_touch.txt"))
        r = sim(["--replay", path, "-"], stdin="frames 700\ndump\nframes 1\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        got = [json.loads(d)["frame"] for d in dumps(r.stdout)]
        self.assertEqual(got, [700, 701])
        r = sim(["--replay", path])  # no script: to the end, one dump
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(dumps(r.stdout)), 1)
        self.assertEqual(state(dumps(r.stdout)[0]), state(recorded[-1]))

    def test_input_commands_are_refused_while_a_replay_plays(self):
        path, _ = self.record(os.path.join(HERE, "battle_by_touch.txt"))
        for line in ("tap 10 10", "back", "set maxLevel 3", "level 1 1", "background", "stall 0.1"):
            r = sim(["--replay", path, "-"], stdin="frames 5\n" + line + "\n")
            self.assertEqual(r.returncode, 2, line)
            self.assertIn("<stdin>:2: ", r.stderr)
            self.assertIn("while a replay drives the game", r.stderr)

    def test_what_a_recorded_run_cannot_hold_is_refused(self):
        for script, says in (("level 1 1\n", "level goes by the game's own calls"),
                             ("run 1\nset maxLevel 2\n", "set once the recording has begun")):
            r = sim(["--record", os.path.join(self.dir, "x.replay"), "-"], stdin=script)
            self.assertEqual(r.returncode, 2, script)
            self.assertIn(says, r.stderr)

    # --- death by a signal --------------------------------------------------------------------

    def start_and_kill(self, sig):
        path = os.path.join(self.dir, "killed-%d.replay" % sig)
        script = os.path.join(self.dir, "long.txt")
        with open(script, "w") as f:
            f.write("size 800 480\nseed 3\nrun 2\ntap 400 240\n" + "run 1\ntap 300 200\n" * 2000)
        child = subprocess.Popen([SIM, "--resources", RESOURCES, "--record", path, script],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        deadline = time.time() + 120
        while time.time() < deadline:  # until the run is well under way
            if os.path.exists(path) and open(path, "rb").read().count(b"\n600\n"):
                break
            time.sleep(0.01)
        os.kill(child.pid, sig)
        _, err = child.communicate(timeout=60)
        return path, child.returncode, err

    def test_a_run_killed_by_a_fatal_signal_leaves_a_replay_that_plays_to_its_end(self):
        for sig in (signal.SIGSEGV, signal.SIGABRT, signal.SIGTERM, signal.SIGBUS):
            with self.subTest(sig.name):
                path, code, err = self.start_and_kill(sig)
                self.assertEqual(code, unrecorded.ends_by(SIM, RESOURCES, sig),
                                 "the signal ends the process as it does unrecorded: " + err[-500:])
                text = open(path).read()
                last = text.splitlines()[-1]
                m = re.fullmatch(r"(\d+) crash %d (\d)" % sig, last)
                self.assertTrue(m, last)
                frames = int(m.group(1))
                self.assertGreaterEqual(frames, 600)
                r = sim(["--replay", path])
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(json.loads(dumps(r.stdout)[-1])["frame"], frames + (1 if int(m.group(2)) else 0))

    def test_a_run_killed_outright_replays_to_its_last_mark(self):
        path, code, _ = self.start_and_kill(signal.SIGKILL)
        self.assertEqual(code, -signal.SIGKILL)
        lines = open(path).read().splitlines()
        self.assertNotRegex(lines[-1], r" (end|crash)")
        r = sim(["--replay", path])
        self.assertEqual(r.returncode, 0, r.stderr)
        marks = [int(l) for l in lines if l.isdigit()]
        self.assertGreaterEqual(json.loads(dumps(r.stdout)[-1])["frame"], marks[-1])

    # --- refusals ------------------------------------------------------------------------------

    def test_damaged_replays_are_refused_with_one_line(self):
        path, _ = self.record(os.path.join(HERE, "battle_by_touch.txt"))
        good = open(path, "rb").read()
        store_end = good.index(b"\nrun\n") + 5
        cases = {
            "version": (good.replace(b"version 1.0.0", b"version 0.9.0"), "recorded by version 0.9.0 of the game"),
            "header": (b"towerdef-replay 2" + good[17:], "line 1: not a towerdef replay"),
            "a bad input": (good[:store_end] + b"3 jump 1 2\n", "line %d: \"jump\" is not an input"
                            % (good[:store_end].count(b"\n") + 1)),
            "far off the screen": (good[:store_end] + b"3 down 99999 2\n", "not \"F down X Y\""),
            "back in time": (good[:store_end] + b"9 back\n3 back\n", "frame 3 after 9 frames have run"),
            "cut in a line": (good[:-3], "the last line has no line end"),
            "store cut": (good[:store_end - 40], "the store's"),
            "a line after the end": (good + b"99999 back\n", "a line after the run's last"),
            "empty": (b"", "the file is empty"),
        }
        for name, (text, says) in cases.items():
            with self.subTest(name):
                bad = os.path.join(self.dir, "bad.replay")
                with open(bad, "wb") as f:
                    f.write(text)
                r = sim(["--replay", bad])
                self.assertEqual(r.returncode, 2)
                self.assertEqual(r.stdout, "")
                self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
                self.assertIn(says, r.stderr)
        for name, target in (("a folder", self.dir), ("missing", os.path.join(self.dir, "none.replay"))):
            r = sim(["--replay", target])
            self.assertEqual(r.returncode, 2, name)
            self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)

    # A replay's store is written into the simulator's own temporary folder and nowhere else,
    # whatever it holds; the folder goes when the run ends.
    def test_a_replay_writes_only_into_the_simulators_own_folder(self):
        path, _ = self.record(os.path.join(HERE, "battle_by_touch.txt"))
        work = os.path.join(self.dir, "cwd")
        tmp = os.path.join(self.dir, "tmp")
        os.makedirs(work)
        os.makedirs(tmp)
        env = dict(os.environ, TMPDIR=tmp)
        r = subprocess.run([SIM, "--resources", RESOURCES, "--replay", path, "-"], input="frames 200\n",
                           capture_output=True, text=True, cwd=work, env=env, timeout=300)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(os.listdir(work), [])
        self.assertEqual(os.listdir(tmp), [], "the simulator's settings folder is gone after the run")


class MendedFaults(unittest.TestCase):
    """The replays of tests/replays/, each of a fault that lost progress or took bad data
    without a word, now play to the mended outcome. Those of the tables play on a copy of the
    resources damaged as their README says."""

    REPLAYS = os.path.join(HERE, "..", "replays")

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="towerdef-mended-")
        cls.cost = os.path.join(cls.dir, "cost")
        cls.level = os.path.join(cls.dir, "level")
        shutil.copytree(RESOURCES, cls.cost)
        shutil.copytree(RESOURCES, cls.level)
        path = os.path.join(cls.cost, "xml", "Tower.xml")
        blocks = re.split(r"(?=<TowerDate>)", open(path).read())
        blocks = [re.sub(r"<T_OG>\d+</T_OG>", "<T_OG>-300</T_OG>", b)
                  if "<T_ID>5</T_ID>" in b and "<T_LV>1</T_LV>" in b else b for b in blocks]
        open(path, "w").write("".join(blocks))
        path = os.path.join(cls.level, "xml", "Level.xml")
        blocks = re.split(r"(?=  <LevelDate>)", open(path).read())
        open(path, "w").write("".join(b for b in blocks if "<L_MID>1</L_MID>" not in b))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def play(self, name, resources=None, script=None):
        args = ["--replay", os.path.join(self.REPLAYS, name)] + (["-"] if script else [])
        r = subprocess.run([SIM, "--resources", resources or RESOURCES] + args, input=script, capture_output=True,
                           text=True, timeout=300)
        self.assertEqual(r.returncode, 0, r.stderr)
        return [json.loads(d) for d in dumps(r.stdout)]

    def test_progress_beside_a_lost_need_novice_is_never_wiped(self):
        end = self.play("need-novice-lost.replay")[-1]
        self.assertEqual(end["scene"], "CheckMapScene", "Play went to the level map, not into a new game")
        g = end["gameData"]
        self.assertEqual((g["maxLevel"], g["maxTheme"], g["Material1"], g["starcount3"]), (7, 2, 42, 3))
        self.assertFalse(g["needNovice"])
        log = "\n".join(end["log"])
        self.assertIn("Error! needNovice is missing or not a truth value while the store holds progress", log)
        self.assertIn("settings.txt.damaged", log)

    def test_a_store_cut_at_a_line_end_is_damage_and_its_lines_are_kept(self):
        end = self.play("store-cut-at-a-line-end.replay")[-1]
        self.assertEqual(end["scene"], "CheckMapScene")
        self.assertEqual((end["gameData"]["maxLevel"], end["gameData"]["Material1"]), (7, 42))
        log = "\n".join(end["log"])
        self.assertIn("is cut short: no end line after line 5", log)
        self.assertIn("is damaged (1 bad line); a copy is kept as", log)

    def test_a_negative_tower_cost_reads_as_its_default(self):
        first, built = self.play("tables-negative-cost.replay", self.cost, "frames 620\ndump\nframes 100\ndump\n")
        self.assertEqual(first["battle"]["gold"], 450)
        self.assertIn("Error! T_OG=-300 (xml/Tower.xml row 13: below 0, read as 100)", first["log"])
        self.assertEqual(len(built["battle"]["towers"]), 1)
        self.assertEqual(built["battle"]["gold"], 350, "the build costs 100; it raised the gold to 750")

    def test_a_level_without_its_row_is_refused_with_a_line(self):
        dumps_ = self.play("tables-missing-level-row.replay", self.level, "frames 700\ndump\nframes 300\ndump\n")
        log = "\n".join(l for d in dumps_ for l in d["log"])
        self.assertIn("GameScene: xml/Level.xml: no row for map 1; theme 1 level 1 cannot be played", log)
        self.assertEqual(dumps_[-1]["scene"], "CheckMapScene", "map 11 is not played in its place")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    SIM, RESOURCES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
