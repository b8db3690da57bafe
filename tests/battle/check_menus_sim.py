"""The battle's pop-ups in the simulator, played on the real content by what the player sees:
a free spot opens the build menu (its offer and prices in the dump), an icon builds, the tower
opens the upgrade menu (price and refund in the dump), the upgrade and the sale go through,
and the menu button opens the pause menu that resume closes.

usage: check_menus_sim.py TOWERDEF_SIM RESOURCES_DIR
"""
import json
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

SIM = RESOURCES = None
W, H = 1136, 800


def rows(table, element):
    path = os.path.join(RESOURCES, "xml", table)
    for row in ET.parse(path).getroot().iter(element):
        yield dict(row.attrib, **{child.tag: (child.text or "").strip() for child in row})


def tower_row(type_, level):
    for r in rows("Tower.xml", "TowerDate"):
        if int(r["T_ID"]) == type_ and int(r["T_LV"]) == level:
            return r
    raise KeyError((type_, level))


def level_row(map_id):
    for r in rows("Level.xml", "LevelDate"):
        if int(r["L_MID"]) == map_id:
            return r
    raise KeyError(map_id)


def cell(column, row):
    """A cell's centre on the screen: the 1120 x 640 field scaled by s and centred."""
    s = min(W / 1120, H / 640)
    return (W - 1120 * s) / 2 + (80 * column + 40) * s, (H - 640 * s) / 2 + (80 * row + 40) * s


PRELUDE = ["size %d %d" % (W, H), "seed 5", "set needNovice false", "set ObNovice true",
           "set boosNovice true", "set MaterialNovice true"] + \
          ["set isTower%d true" % k for k in range(10)] + ["run 3", "level 1 2", "run 4", "tap 4 4", "run 0.5"]


def run(lines):
    r = subprocess.run([SIM, "--resources", RESOURCES], input="\n".join(lines) + "\n", text=True,
                       capture_output=True, timeout=120)
    return r, [json.loads(line) for line in r.stdout.splitlines()]


class MenusInTheDump(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, first = run(PRELUDE + ["dump"])
        grid = first[0]["gameData"]["buildGrid"]
        cls.spot = next((c, r) for r in range(8) for c in range(14) if grid[r][c] == 1)
        tap_spot = "tap %.1f %.1f" % cell(*cls.spot)
        cls.result, cls.dumps = run(PRELUDE + [
            "dump",
            tap_spot, "run 0.4", "dump",                                  # 1: the build menu
            "tapon Object/tubiao/T2.png", "run 0.3", "dump",              # 2: built
            tap_spot, "run 0.4", "dump",                                  # 3: the upgrade menu
            "tapon Game/Ga_Up.png", "run 0.3", "dump",                    # 4: upgraded
            tap_spot, "run 0.4", "tapon Game/Ga_deleteT.png", "run 0.3", "dump",  # 5: sold
            "tapon Game/Ga_menu.png", "run 0.4", "dump",                  # 6: the pause menu
            "tapon Game/Ga_resume.png", "run 0.1", "dump",                # 7: resumed
        ])

    def battle(self, n):
        return self.dumps[n]["battle"]

    def test_script_runs(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(len(self.dumps), 8)

    def test_nothing_open_at_first(self):
        self.assertEqual(self.battle(0)["menus"], {"towerMenu": None, "towerUpdate": None, "pauseMenu": None})
        self.assertIsNone(self.battle(0)["hint"])

    def test_build_menu_offer(self):
        menu = self.battle(1)["menus"]["towerMenu"]
        self.assertEqual((menu["column"], menu["row"]), self.spot)
        level = level_row(2)  # 1-2: the gun and the missile tower
        offered = [t for t in range(1, 11) if int(level.get("L_T%d" % t, "0")) != 0]
        self.assertEqual(sorted(s["type"] for s in menu["slots"]), sorted(offered))
        for slot in menu["slots"]:
            self.assertEqual(slot["cost"], int(tower_row(slot["type"], 1)["T_OG"]))
            self.assertEqual(slot["affordable"], slot["cost"] <= self.battle(1)["gold"])
            self.assertFalse(slot["locked"])

    def test_build_upgrade_and_sale(self):
        start = self.battle(0)["gold"]
        built = self.battle(2)
        self.assertIsNone(built["menus"]["towerMenu"])
        self.assertEqual([(t["type"], t["level"], t["column"], t["row"]) for t in built["towers"]],
                         [(2, 1) + self.spot])
        self.assertEqual(built["gold"], start - int(tower_row(2, 1)["T_OG"]))

        update = self.battle(3)["menus"]["towerUpdate"]
        self.assertEqual(update["tower"], {"type": 2, "level": 1, "column": self.spot[0], "row": self.spot[1]})
        self.assertEqual(update["upgradePrice"], int(tower_row(2, 2)["T_OG"]))
        self.assertEqual(update["refund"], int(tower_row(2, 1)["T_IG"]))
        self.assertEqual(update["upgradeState"], 2)

        upgraded = self.battle(4)
        self.assertEqual(upgraded["towers"][0]["level"], 2)
        self.assertEqual(upgraded["gold"], built["gold"] - update["upgradePrice"])

        sold = self.battle(5)
        self.assertEqual(sold["towers"], [])
        self.assertEqual(sold["gold"], upgraded["gold"] + int(tower_row(2, 2)["T_IG"]))
        self.assertEqual(self.dumps[5]["gameData"]["buildGrid"][self.spot[1]][self.spot[0]], 1)
        self.assertEqual(self.dumps[5]["gameData"]["selltower"], 1)

    def test_pause_menu(self):
        self.assertEqual(self.battle(6)["menus"]["pauseMenu"], {"pressed": -1})
        self.assertTrue(self.battle(6)["menuOpen"])
        self.assertIsNone(self.battle(7)["menus"]["pauseMenu"])
        self.assertFalse(self.battle(7)["menuOpen"])


if __name__ == "__main__":
    SIM, RESOURCES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
