#!/usr/bin/env python3
"""The monkey end to end on a fault of its own making: a resource folder whose help title is
missing from its atlas. The monkey's play fails the log check once it opens the help screen;
it keeps the play's replay, which fails the same way when checked again (and not on the whole
resources: the replay is the run, the fault the folder's), and a shortest script, far shorter
than the play, that fails the same way too.

usage: check_monkey.py TOWERDEF_MONKEY TOWERDEF_SIM RESOURCES
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

MONKEY = SIM = RESOURCES = None
SEED = "2"  # a play that opens the help screen within a minute


def run(args, timeout=600):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout)


class MonkeyOnADamagedFolder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="towerdef-monkey-check-")
        cls.res = os.path.join(cls.dir, "Resources")
        shutil.copytree(RESOURCES, cls.res)
        plist = os.path.join(cls.res, "Main", "Main.plist")
        text = open(plist).read()
        assert "<key>Main/He_help.png</key>" in text
        open(plist, "w").write(text.replace("<key>Main/He_help.png</key>", "<key>Main/He_gone.png</key>"))
        cls.out = os.path.join(cls.dir, "out")
        cls.result = run([MONKEY, "--resources", cls.res, "--out", cls.out, "--seed", SEED, "--play-seconds", "600",
                          "--shrink-seconds", "30"])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_the_play_fails_the_log_check_and_keeps_its_replay(self):
        self.assertEqual(self.result.returncode, 1, self.result.stdout + self.result.stderr)
        self.assertRegex(self.result.stdout, r"FAIL log at frame \d+: .*Main/He_help\.png")
        self.assertRegex(self.result.stdout, r"monkey: 1 plays, .*; 1 failed")
        for name in ("fail-%s.replay" % SEED, "fail-%s.txt" % SEED, "fail-%s-short.replay" % SEED):
            self.assertTrue(os.path.isfile(os.path.join(self.out, name)), name)
        self.assertFalse(os.path.exists(os.path.join(self.out, "play-%s.replay" % SEED)))

    def test_the_replay_fails_the_same_way_and_only_on_the_damaged_folder(self):
        frame = re.search(r"FAIL log at frame (\d+)", self.result.stdout).group(1)
        replay = os.path.join(self.out, "fail-%s.replay" % SEED)
        r = run([MONKEY, "--resources", self.res, "--check-replay", replay])
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("FAIL log at frame %s: " % frame, r.stdout)
        r = run([MONKEY, "--resources", RESOURCES, "--check-replay", replay])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("no check failed", r.stdout)

    def test_the_shortest_script_is_short_and_fails_the_same_way(self):
        script = os.path.join(self.out, "fail-%s.txt" % SEED)
        lines = [l for l in open(script).read().splitlines() if l and not l.startswith("#")]
        inputs = [l for l in lines if l.split()[0] in ("down", "up", "move", "back", "cancel", "background")]
        play = re.search(r"\((\d+) lines, of (\d+) the play took\)", open(script).read())
        self.assertEqual(int(play.group(1)), len(lines))
        self.assertLess(len(lines), int(play.group(2)) / 4, "the script is a small part of the play")
        self.assertLessEqual(len(inputs), 20, "\n".join(lines))
        r = run([MONKEY, "--resources", self.res, "--check-script", script])
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("Main/He_help.png", r.stdout)
        # Its replay, played by the simulator, meets the missing picture too.
        r = run([SIM, "--resources", self.res, "--replay", os.path.join(self.out, "fail-%s-short.replay" % SEED)])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Main/He_help.png", r.stdout)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__)
        sys.exit(2)
    MONKEY, SIM, RESOURCES = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
