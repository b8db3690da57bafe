"""The simulator's `tower` command and the dump's towers and shots, on the real game.

usage: check_towers.py TOWERDEF_SIM RESOURCES_DIR
"""
import json
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

SIM = RESOURCES = None

# A player past the guided first play with tower types 1 and 3 unlocked, in the battle of
# theme 1 level 2, before its first touch. Cell (1, 3) is a free build spot of that map beside
# the road's first stretch, cell (2, 5) another, and cell (0, 3) is none.
BATTLE = """seed 11
set needNovice false
set isTower0 1
set isTower2 1
run 3
level 1 2
run 3
"""


def sim(script):
    return subprocess.run([SIM, "--resources", RESOURCES], input=script, text=True,
                          capture_output=True, timeout=120)


def dumps(result):
    return [json.loads(line) for line in result.stdout.splitlines()]


def tower_rows():
    """T_OG (prices) and T_AP (damage) per type and level, from the game's table."""
    rows = {}
    for row in ET.parse(os.path.join(RESOURCES, "xml", "Tower.xml")).getroot():
        value = {child.tag: child.text for child in row}
        value.update(row.attrib)
        rows[(int(value["T_ID"]), int(value["T_LV"]))] = (int(value["T_OG"]), float(value["T_AP"]))
    return rows


class TowerCommand(unittest.TestCase):
    def test_builds_on_a_free_spot_paying_every_level_and_fires(self):
        r = sim(BATTLE + "dump\ntower 1 3 1 3\ndump\ntap 1000 20\nrun 10\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        before, built, later = dumps(r)
        self.assertEqual(before["gameData"]["buildGrid"][3][1], 1)
        rows = tower_rows()
        price = sum(rows[(1, level)][0] for level in (1, 2, 3))
        battle = built["battle"]
        self.assertEqual(battle["gold"], before["battle"]["gold"] - price)
        self.assertEqual(built["gameData"]["buildGrid"][3][1], 2)
        self.assertIn("Music/click.mp3", built["audio"]["effects"])
        tower = battle["towers"][0]
        self.assertEqual({k: tower[k] for k in ("type", "level", "column", "row", "damage", "target")},
                         {"type": 1, "level": 3, "column": 1, "row": 3, "damage": int(rows[(1, 3)][1]),
                          "target": None})
        self.assertGreater(tower["range"], 0)
        self.assertEqual(battle["bullets"], [])
        # Ten seconds into the battle the first units walk past the tower.
        fired = later["battle"]
        self.assertIn("Music/t1.mp3", later["audio"]["effects"])
        target = fired["towers"][0]["target"]
        if target is not None:
            self.assertEqual(target["list"], "enemies")
            self.assertLess(target["index"], len(fired["enemies"]))
        for shot in fired["bullets"]:
            self.assertEqual(shot["kind"], 1)
            self.assertEqual(set(shot), {"kind", "x", "y"})

    def test_refusals_stop_the_run_with_a_clear_line(self):
        rows = tower_rows()
        r = sim(BATTLE + "dump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        gold = dumps(r)[0]["battle"]["gold"]
        left = gold - sum(rows[(1, level)][0] for level in (1, 2, 3))
        cases = [
            ("tower 1 1 0 3\n", "cell (0, 3) is not a free build spot (grid value 0)"),
            ("tower 1 1 1 3\ntower 3 1 1 3\n", "cell (1, 3) is not a free build spot (grid value 2)"),
            ("tower 1 3 1 3\ntower 3 1 2 5\n",
             "tower type 3 at level 1 costs %d gold; the battle has %d" % (rows[(3, 1)][0], left)),
            ("tower 2 1 1 3\n", "tower type 2 is not unlocked (set isTower1 1 before the level)"),
            ("tower 11 1 0 0\n", "TYPE must be a whole number from 1 to 10"),
            ("tower 1 4 0 0\n", "LEVEL must be a whole number from 1 to 3"),
            ("tower 1 1 14 0\n", "COLUMN must be a whole number from 0 to 13"),
            ("tower 1 1 0 -1\n", "ROW must be a whole number from 0 to 7"),
            ("tower 1 1 0\n", "usage: tower TYPE LEVEL COLUMN ROW"),
        ]
        scripts = [BATTLE + lines + "dump\n" for lines, _ in cases] + ["run 3\ntower 1 1 0 0\n"]
        with ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(sim, scripts))
        for (lines, says), result in zip(cases, results):
            self.assertEqual(result.returncode, 2, lines)
            self.assertEqual(result.stdout, "", lines)  # nothing after the refused line runs
            self.assertIn(says, result.stderr, lines)
        self.assertIn("no battle is running", results[-1].stderr)


if __name__ == "__main__":
    SIM, RESOURCES = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
