"""The simulator's `battle` object on the real content: null outside a battle, the battle's
state inside one, and the same script with the same seed giving the same battle.

usage: check_battle_sim.py TOWERDEF_SIM RESOURCES_DIR
"""
import json
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

SIM = RESOURCES = None


def level_row(map_id):
    """The Level.xml row of a map, key -> text (attributes and child elements alike)."""
    for row in ET.parse(os.path.join(RESOURCES, "xml", "Level.xml")).getroot().iter("LevelDate"):
        keys = dict(row.attrib, **{child.tag: (child.text or "").strip() for child in row})
        if int(keys.get("L_MID", "1")) == map_id:
            return keys
    raise KeyError(map_id)


def people_icon(map_id):
    """The button picture of the first people type of an attack level."""
    t = int(level_row(map_id)["L_T1"])
    return "Object/Gtubiao/G%d.png" % (t - 24 if t >= 25 else t)


SCRIPT = """seed 42
set needNovice false
set ObNovice true
set boosNovice true
set MaterialNovice true
run 3
dump
level 1 5
run 3
dump
tap 4 4
run 0.5
tapon {icon}
tapon {icon}
run 4
dump
level 1 6
run 3
tap 4 4
run 12
dump
"""


def run(script):
    r = subprocess.run([SIM, "--resources", RESOURCES], input=script, text=True,
                       capture_output=True, timeout=120)
    return r, [json.loads(line) for line in r.stdout.splitlines()]


class BattleDump(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.script = SCRIPT.format(icon=people_icon(5))
        cls.result, cls.dumps = run(cls.script)

    def test_script_runs(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(len(self.dumps), 4)

    def test_null_outside_a_battle(self):
        self.assertIsNone(self.dumps[0]["battle"])

    def test_attack_battle(self):
        before, sent = self.dumps[1]["battle"], self.dumps[2]["battle"]
        self.assertEqual(before["kind"], "attack")
        self.assertEqual(before["mapId"], 5)
        self.assertEqual(before["waveIndex"], 0)
        self.assertFalse(before["battleStarted"])
        self.assertEqual(before["home"], {"hp": 10, "stage": 10})
        self.assertEqual(len(before["peopleTypes"]), len(before["peopleReady"]))
        self.assertTrue(sent["battleStarted"])
        self.assertEqual(sent["peopleSent"][0], 2)
        self.assertGreaterEqual(len(sent["enemies"]) + len(sent["pendingPeople"]), 1)
        for unit in sent["enemies"]:
            self.assertEqual(set(unit), {"type", "hp", "maxHp", "speed", "slowed", "stopped", "x", "y"})

    def test_boss_battle(self):
        boss = self.dumps[3]["battle"]
        self.assertEqual(boss["kind"], "boss")
        self.assertIsNone(boss["home"])
        self.assertEqual(boss["waveIndex"], 0)
        # The clock started at the signal's end, 5.1 s after the touch, and has run since.
        self.assertEqual(boss["timeLeft"], int(level_row(6)["L_T"]) - 1 - 6)
        self.assertGreater(len(boss["enemies"]), 0)
        self.assertIsNone(boss["focusTarget"])
        for flag in ["battleWon", "battleLost", "paused", "menuOpen", "waveDeferred", "releasing"]:
            self.assertIn(flag, boss)

    def test_same_seed_same_battle(self):
        again = run(self.script)[1]
        self.assertEqual([d["battle"] for d in again], [d["battle"] for d in self.dumps])


if __name__ == "__main__":
    SIM, RESOURCES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
