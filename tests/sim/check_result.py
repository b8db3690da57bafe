"""The dump's `guide` and `result` on the real game: the guided first play played through the
simulator's touches on what the player sees, and a won level's result.

usage: check_result.py TOWERDEF_SIM RESOURCES_DIR
"""
import json
import subprocess
import sys
import unittest

SIM = RESOURCES = None

UNLOCK_ALL = "".join("set isTower%d 1\n" % k for k in range(10))
# A first-time player in the guided battle (theme 5, level 1), before its first touch.
GUIDED = "seed 11\n" + UNLOCK_ALL + "run 3\nlevel 5 1\nrun 3\n"
# A player past the guided first play and its hints, in theme 1 level 1, started, with one
# level-3 tower of type 2 on the spot at column 6, row 4.
LEVEL = ("seed 7\n" + UNLOCK_ALL + "set needNovice 0\nset MaterialNovice 1\nset ObNovice 1\n"
         "set boosNovice 1\nrun 3\nlevel 1 1\nrun 3\ntap 1100 400\nrun 1\ntower 2 3 6 4\n")
# That tower alone no longer holds 1-1: three guns beside it, each once the kills pay for it.
WINNING = LEVEL + "run 40\ntower 5 1 3 4\nrun 30\ntower 5 1 10 4\nrun 30\ntower 5 1 9 2\n"


def sim(script):
    return subprocess.run([SIM, "--resources", RESOURCES], input=script, text=True,
                          capture_output=True, timeout=120)


def battles(result):
    return [json.loads(line)["battle"] for line in result.stdout.splitlines()]


class Guide(unittest.TestCase):
    def test_each_step_of_the_guided_play_and_where_the_guide_points(self):
        steps = [
            ("", "intro", 1, None),
            ("tap 600 20\n", "intro2", 2, None),
            ("tap 600 20\n", "build", None, (5, 4)),
            ("tapon Novice/Ga_click.png\nrun 0.4\n", "buildMenu", None, (4, 3)),
            ("tapon Novice/Ga_click.png\nrun 0.3\n", "upgrade", None, (5, 4)),
            ("tapon Novice/Ga_click.png\nrun 0.4\n", "upgradeMenu", None, (5, 5)),
            ("tapon Novice/Ga_click.png\nrun 0.2\n", "battle", 3, None),
            ("run 4\n", "done", None, None),
        ]
        r = sim(GUIDED + "".join(touch + "dump\n" for touch, _, _, _ in steps))
        self.assertEqual(r.returncode, 0, r.stderr)
        for battle, (touch, step, message, cell) in zip(battles(r), steps):
            guide = battle["guide"]
            self.assertEqual(guide["step"], step, touch)
            self.assertEqual(guide["message"], message, step)
            pointer = guide["pointer"]
            self.assertEqual(pointer and (pointer["column"], pointer["row"]), cell, step)
        last = battles(r)[-1]
        self.assertEqual(last["towers"][0]["level"], 2)
        self.assertTrue(last["startShown"] or last["waveIndex"] >= 0)
        self.assertIsNone(last["result"])

    def test_there_is_no_guide_after_the_guided_play(self):
        r = sim(LEVEL + "dump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIsNone(battles(r)[0]["guide"])


class Result(unittest.TestCase):
    def test_a_won_level_records_its_outcome(self):
        r = sim(WINNING + "run 200\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        battle = battles(r)[0]
        result = battle["result"]
        self.assertIsNotNone(result)
        self.assertTrue(result["won"] and battle["battleWon"])
        self.assertFalse(result["guided"])
        self.assertEqual(result["best"], result["score"])
        self.assertTrue(result["newRecord"])
        self.assertEqual(result["leftButton"], "next")
        self.assertTrue(result["landed"])
        self.assertFalse(result["adviceShown"])
        self.assertEqual(result["unlocked"], {"maxLevel": 2, "maxTheme": 1})
        self.assertIn(result["stars"], (1, 2, 3))


if __name__ == "__main__":
    SIM, RESOURCES = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
