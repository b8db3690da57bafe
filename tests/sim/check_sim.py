"""towerdef-sim as a person or a check runs it: scripts in, JSON lines and exit codes out.

usage: check_sim.py TOWERDEF_SIM RESOURCES_DIR
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

SIM = RESOURCES = None


def sim(script, *args):
    """Runs the simulator on a script given on standard input."""
    return subprocess.run([SIM, "--resources", RESOURCES, *args], input=script, text=True,
                          capture_output=True, timeout=120)


def dumps(result):
    return [json.loads(line) for line in result.stdout.splitlines()]


class Dump(unittest.TestCase):
    def test_dump_has_every_field(self):
        r = sim("dump\nrun 0.5\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        first, second = dumps(r)
        self.assertEqual(first["frame"], 0)
        self.assertEqual(second["scene"], "LogoScene")
        self.assertEqual(second["frame"], 30)
        self.assertEqual(second["time"], 0.5)
        data = second["gameData"]
        for key in ["isAchieve0", "isAchieve23", "maxboos7", "maxAttacking7", "starcount39",
                    "maxfencount39", "Material4", "isTower9", "maxLevel", "maxTheme", "MusicVolume",
                    "SoundVolume", "deadenemy", "selltower", "deadob", "deadboos", "buildtower",
                    "buyshop", "needNovice", "mapNovice1", "mapNovice4", "boosNovice",
                    "MaterialNovice", "ObNovice", "firstfail", "failcount", "currentScreen",
                    "curLevel", "curTheme", "gameTimeScale"]:
            self.assertIn(key, data)
        self.assertNotIn("isAchieve24", data)
        self.assertEqual(len(data["buildGrid"]), 8)
        self.assertTrue(all(len(row) == 14 for row in data["buildGrid"]))
        res = second["resources"]
        self.assertEqual(len(res["enemySheetLoaded"]), 32)
        self.assertEqual(len(res["towerSheetLoaded"]), 10)
        for key in ["commonSheetLoaded", "iconSheetLoaded", "effectSheetLoaded", "map2Loaded",
                    "loadedTheme", "clickSoundLoaded", "textures", "atlases"]:
            self.assertIn(key, res)
        self.assertIsInstance(second["audio"]["effects"], list)
        self.assertIn("music", second["audio"])
        self.assertIsInstance(second["log"], list)

    def test_log_and_effects_are_those_since_the_last_dump(self):
        r = sim("run 3\ndump\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        busy, quiet = dumps(r)
        self.assertEqual(busy["scene"], "MainScene")
        self.assertTrue(busy["log"], "the start-up logs something")
        self.assertEqual(quiet["log"], [])
        self.assertEqual(quiet["audio"]["effects"], [])


class Demo(unittest.TestCase):
    def test_demo_plays_the_logo_the_menu_and_the_map(self):
        demo = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "sim", "demo.txt")
        r = subprocess.run([SIM, "--resources", RESOURCES, demo], capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = dumps(r)
        self.assertEqual([d["scene"] for d in lines if "scene" in d],
                         ["LogoScene", "MainScene", "MainScene", "CheckMapScene"])
        self.assertEqual(len([d for d in lines if "find" in d][0]["sprites"]), 1)


class ScriptErrors(unittest.TestCase):
    def test_bad_line_exits_2_naming_file_and_line(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("size 640 480\n# a comment\nrun 0.1\nfly 1 2\ndump\n")
        try:
            r = subprocess.run([SIM, "--resources", RESOURCES, f.name], capture_output=True,
                               text=True, timeout=60)
        finally:
            os.unlink(f.name)
        self.assertEqual(r.returncode, 2)
        self.assertIn(f"{f.name}:4:", r.stderr)
        self.assertIn("fly", r.stderr)
        self.assertEqual(r.stdout, "")

    def test_missing_script_or_resources_exit_2(self):
        for script in ("/nonexistent/s.txt", tempfile.gettempdir()):  # a folder is no script
            r = subprocess.run([SIM, "--resources", RESOURCES, script], capture_output=True, text=True)
            self.assertEqual(r.returncode, 2, script)
            self.assertIn("cannot read " + script, r.stderr)
        self.assertEqual(subprocess.run([SIM, "--resources", "/nonexistent"], input=b"dump\n",
                                        capture_output=True).returncode, 2)

    def test_shot_draws_or_says_why_not_and_takes_the_path_literally(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "a b;$(touch pwned).png")
            r = sim(f"size 640 360\nrun 0.5\nshot {path}\ndump\n")
            self.assertIn(r.returncode, (0, 2), r.stderr)  # never a crash
            self.assertFalse(os.path.exists(os.path.join(tmp, "pwned")))
            self.assertFalse(os.path.exists("pwned"))
            if r.returncode == 0:
                with open(path, "rb") as png:
                    head = png.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", head[16:24]), (640, 360))
            else:
                self.assertRegex(r.stderr, r"<stdin>:3: shot: \S")


def tip(result):
    found = re.findall(r"Ex_Prompt(\d+)\.png", result.stdout)
    return int(found[0]) if found else None


class Seed(unittest.TestCase):
    SCRIPT = "seed {}\nlevel 1 1\nrun 0.5\ndump\n"

    def test_same_seed_same_run(self):
        a, b = sim(self.SCRIPT.format(77)), sim(self.SCRIPT.format(77))
        self.assertEqual(a.returncode, 0, a.stderr)
        da, db = dumps(a)[0], dumps(b)[0]
        self.assertIsNotNone(tip(a))
        self.assertEqual(tip(a), tip(b))
        self.assertEqual(da["gameData"], db["gameData"])
        self.assertEqual(da["scene"], "LoadingScene")

    def test_the_seed_picks_the_tip(self):
        tips = {tip(sim(self.SCRIPT.format(n))) for n in range(1, 9)}
        self.assertNotIn(None, tips)
        self.assertTrue(all(1 <= t <= 16 for t in tips), tips)
        self.assertGreater(len(tips), 1, "eight seeds all gave the same tip")


class PlayerPath(unittest.TestCase):
    def test_level_goes_through_the_level_map_and_menu_comes_back(self):
        r = sim("level 1 3\nrun 0.5\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        battle = dumps(r)[0]
        self.assertEqual(battle["scene"], "LoadingScene")
        self.assertEqual((battle["gameData"]["curTheme"], battle["gameData"]["curLevel"]), (1, 3))
        self.assertFalse(battle["gameData"]["needNovice"])
        # The map's loading screen ran: its shared atlas stays for the battle.
        self.assertIn("MapGame.plist", battle["resources"]["atlases"])
        self.assertIn("Music/flagok.mp3", battle["audio"]["effects"])

        # From the battle back through the level map.
        r = sim("level 1 1\nrun 3\ndump\nmenu\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        battle, menu = dumps(r)
        self.assertEqual(battle["scene"], "GameScene")
        self.assertIsNotNone(battle["battle"])
        self.assertEqual(menu["scene"], "MainScene")
        self.assertIsNone(menu["battle"])
        self.assertNotIn("MapGame.plist", menu["resources"]["atlases"])  # the map's loading ran

    def test_menu_from_the_level_map_and_the_map_in_the_dump(self):
        r = sim("set needNovice false\nmenu\ntapon Main/Ma_play.png\nrun 2.5\ndump\n"
                "menu\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        on_map, back = dumps(r)
        self.assertEqual(on_map["scene"], "CheckMapScene")
        front = on_map["frontEnd"]
        self.assertEqual(front["screen"], "levelMap")
        self.assertEqual([(f["label"], f["state"]) for f in front["flags"]],
                         [("1-1", "current"), ("1-2", "locked")])
        self.assertEqual(front["regionShown"], 1)
        self.assertEqual(back["scene"], "MainScene")
        self.assertTrue(back["frontEnd"]["panelArrived"])
        self.assertIsNone(back["frontEnd"]["options"])

    def test_workshop_dump_says_the_page_and_the_carousel_offset(self):
        r = sim("set needNovice false\nmenu\ntapon Main/Ma_play.png\nrun 2.5\n"
                "tapon Check/Ch_factory.png\nframes 1\ndown 700 400\nmove 650 400\nmove 600 400\n"
                "dump\nup 420 400\nrun 0.5\ndump\nmenu\ndump\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        dragging, turned, menu = [d["frontEnd"] for d in dumps(r)]
        self.assertEqual(dragging["screen"], "workshop")
        self.assertEqual(dragging["page"], 0)
        self.assertLess(dragging["offset"], 0)
        self.assertLess(dragging["frontScale"], 1)
        self.assertEqual((turned["page"], turned["offset"], turned["towerType"]), (1, 0, 5))
        self.assertEqual(menu["screen"], "mainMenu")

    def test_exit_ends_the_run(self):
        r = sim("run 3\ntapon Check/Fa_exit.png\ndump\ntapon TS_ok.png\ndump\nbogus\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(len(dumps(r)), 1)  # nothing runs after the game has ended
        self.assertTrue(dumps(r)[0]["frontEnd"]["exitDialogOpen"])


class SetKey(unittest.TestCase):
    def test_game_reads_hand_edited_values_into_range(self):
        with tempfile.TemporaryDirectory() as store:
            r = sim(f"settings {store}\nset maxTheme 99\nset MusicVolume 0.25\n"
                    "set needNovice false\nset starcount5 9\nrun 3\ndump\n")
            self.assertEqual(r.returncode, 0, r.stderr)
            data = dumps(r)[0]["gameData"]
            self.assertEqual(data["MusicVolume"], 0.25)
            self.assertFalse(data["needNovice"])
            self.assertTrue(1 <= data["maxTheme"] < 99, data["maxTheme"])
            self.assertTrue(0 <= data["starcount5"] <= 3, data["starcount5"])
            log = "\n".join(dumps(r)[0]["log"])
            self.assertIn("maxTheme", log)
            self.assertIn("starcount5", log)
            self.assertTrue(os.path.exists(os.path.join(store, "settings.txt")))


if __name__ == "__main__":
    SIM, RESOURCES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
