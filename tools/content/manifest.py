# Every image of the game: name as the game passes it, size in pixels, where it lives and
# how it looks. Read by generate.py (which draws and packs it) and written out as
# Resources/manifest.txt for the content check. ATLASES.md explains the "home" column.
#
# home: an atlas name ("Game/Game1" -> Resources/Game/Game1.png + .plist) or FILE (a
# standalone image under Resources/ with exactly that name). A few names live in two
# homes; see ATLASES.md for why.
#
# look: (kind, args...) interpreted by generate.py's painters.

FILE = "file"

TOWER_NAMES = {1: "Bolt", 2: "Missile", 3: "Frost", 4: "Spark", 5: "Gun",
               6: "Stopper", 7: "Ring", 8: "Chill", 9: "Pulse", 10: "Storm"}
TURRETS = (1, 2, 3, 5)
IDLE_LOOPS = (6, 9)

# Walk groups of the unit types.
FOUR_FRAME = (3, 4, 6, 7, 8, 9, 10, 11, 27, 28, 30, 31, 32)
THREE_FRAME = (1, 2, 5, 12, 24, 25, 26, 29)
SINGLE = tuple(range(13, 24))
SIDE_FACES_LEFT = (14, 16, 18)

MATERIALS = {1: ("huoyao", "Powder", (200, 60, 40), "flask"),
             2: ("jingtie", "Steel", (150, 160, 175), "ingot"),
             3: ("kuangshi", "Ore", (120, 90, 200), "gem"),
             4: ("mutou", "Wood", (150, 100, 50), "log"),
             5: ("tuzhi", "Plan", (60, 120, 210), "scroll")}

ACHIEVEMENTS = [
    "Sell a tower", "Break an obstacle", "Clear a map", "Kill a boss",
    "Win a defence", "Lose a battle", "First material", "500 kills",
    "Make a tower", "First purchase", "Sell 50 towers", "Break 50 obstacles",
    "Reach a base", "1500 kills", "20 bosses", "Build 100",
    "Build 800", "Build 8000", "Buy 10 packs", "All ten towers",
    "Finish theme 4", "Theme master", "Three stars", "All bosses",
]

TIPS = [
    "Towers fire faster when upgraded", "Tap an enemy to mark it first",
    "Area towers hit obstacles too", "Frost towers slow enemies down",
    "Sell towers you no longer need", "Bosses walk in circles - be quick",
    "Materials unlock new towers", "The shop hands out free packs",
    "Double speed saves time", "Missiles hit a whole group",
    "Stopper towers freeze a unit", "Broken obstacles free build spots",
    "Send strong units first in attacks", "Stars grow with the home's health",
    "Bolts pierce every enemy in line", "Upgrade before the big waves",
]

# The briefing texts by picture number: 1-4 theme 1's levels 1-4, 5 and 6 its levels 7 and
# 8, 7 and 8 its first attack and boss level, 9 and 10 the other attack and boss levels, 11
# every other level. Each speaks of its map (maps/mapN.txt) or of the tower it brings.
BRIEFINGS = [
    "Build towers on the slabs beside the road",      # map 1: a gentle S
    "The road turns back: the middle sees it twice",  # map 2: there and back
    "New: frost towers slow the enemy down",          # map 3: type 3 first offered
    "The road winds round: the centre reaches it all",  # map 4: a spiral
    "Upgrade towers when gold allows",                # map 7
    "Little road, few spots: choose them well",       # map 8: the theme's end
    "Attack! Send units to the enemy base",
    "Boss! Defeat it before time runs out",
    "Attack! Break through the towers",
    "Boss! Beat the clock",
    "Defend the home",
]

GUIDE = {1: "Welcome, commander! Let me show you around.",
         2: "Tap the glowing spot to build a tower.",
         3: "Well done! Here they come - defend the home!",
         4: "A boss! Kill it before the clock runs out.",
         5: "Obstacles block spots. Mark them to shoot them down.",
         6: "A material! Use materials in the workshop.",
         7: "This is the workshop. Swipe to browse towers.",
         8: "Make this tower with your materials.",
         9: "Great! New towers can now be built in battle."}

# What the workshop's stock page says above the five materials.
MATERIALS_PAGE_TEXT = ["Enemies drop materials in battle.", "The shop hands out free packs.",
                       "Swipe on to make towers with them."]

# A little darker and a little smaller than the normal picture: the pressed look.
PRESSED = "F"


def entries():
    out = []

    def add(name, w, h, home, look):
        out.append((name, w, h, home, look))

    def button(name, w, h, home, text, rgb, pressed_too=True):
        add(name, w, h, home, ("button", text, rgb, False))
        if pressed_too:
            add(name[:-4] + PRESSED + ".png", w, h, home, ("button", text, rgb, True))

    # ---- loading screens (Ex/, image files) ----
    add("Ex/logo.png", 600, 300, FILE, ("logo", "TOWER DEFENCE", (40, 90, 170)))
    add("Ex/Ex_logo.png", 560, 180, FILE, ("logo", "TOWER DEFENCE", (230, 180, 40)))
    add("Ex/Loading1.png", 450, 56, FILE, ("barframe",))
    add("Ex/Loading3.png", 96, 28, FILE, ("stripe", (80, 200, 90)))
    add("Ex/Ex_Prompt.png", 110, 36, FILE, ("label", "Tip", (250, 220, 90)))
    for i, tip in enumerate(TIPS, 1):
        add("Ex/Ex_Prompt%d.png" % i, 700, 40, FILE, ("label", tip, (235, 235, 235)))

    # ---- main menu, options, help: Main/Main ----
    M = "Main/Main"
    add("Main/Ma_background.png", 1136, 800, FILE, ("bg", (40, 80, 140), (90, 150, 210), "hills"))
    add("Main/Ma_ban.png", 1136, 60, FILE, ("bar", (30, 45, 70)))
    add("Main/Ma_logoUp.png", 100, 70, M, ("tile", (120, 70, 40)))
    add("Main/Ma_logoUp2.png", 30, 40, M, ("bolt_joint", (200, 170, 60)))
    add("Main/Ma_logo.png", 700, 160, M, ("logo", "TOWER DEFENCE", (230, 180, 40)))
    add("Main/Ma_frameALL.png", 1136, 180, M, ("panel", (60, 45, 35), None))
    add("Main/Ma_frameALL2.png", 1200, 30, M, ("chevrons", (230, 180, 40), 120))
    button("Main/Ma_play.png", 260, 110, M, "Play", (60, 170, 70))
    button("Main/Ma_huodong.png", 160, 110, M, "Options", (70, 110, 190))
    button("Main/Ma_info.png", 160, 110, M, "Help", (190, 120, 50))
    button("Check/Fa_exit.png", 80, 80, M, "X", (200, 50, 50))
    add("Main/Op_frame.png", 480, 440, M, ("options_frame",))
    add("Main/Op_menu.png", 50, 50, M, ("knob",))
    button("Main/Op_reset.png", 200, 60, M, "Reset", (200, 70, 60))
    add("Main/He_help.png", 240, 70, M, ("label", "Help", (250, 230, 120)))
    add("Main/He_background1.png", 568, 400, M, ("bg", (35, 60, 90), (50, 80, 115), "plain"))
    add("Main/He_background2.png", 568, 400, M, ("bg", (50, 80, 115), (35, 60, 90), "plain"))
    add("Main/He_1.png", 760, 460, M, ("help_page", "Attack levels",
        ["Send your units down the road.", "Enemy towers guard the base.",
         "Hurt the base to win.", "A base left at full health is a loss."]))
    add("Main/He_2.png", 760, 460, M, ("help_page", "Defence levels",
        ["Build towers on the free spots.", "Kills pay gold for more towers.",
         "Upgrade or sell a tower by tapping it.", "Units that reach the home cost it points."]))
    add("Main/He_3.png", 760, 460, M, ("help_page", "Boss levels",
        ["Bosses circle the map.", "Kill every wave before time runs out.",
         "The clock is top left.", "Bosses always drop materials."]))
    for base, text, rgb in (("He_putong", "Defence", (60, 140, 200)),
                            ("He_tuji", "Attack", (200, 90, 60)),
                            ("He_boos", "Boss", (150, 70, 180))):
        add("Main/%s.png" % base, 200, 170, M, ("tab", text, rgb, False))
        add("Main/%sF.png" % base, 200, 170, M, ("tab", text, rgb, True))

    # ---- confirmation dialogs (TS_*, image files) ----
    add("TS_frame.png", 598, 332, FILE, ("panel", (60, 50, 40), None))
    for name, text in (("TS_framec.png", "Not enough materials.|Get some in the shop?"),
                       ("TS_framec2.png", "Reset all progress?"),
                       ("TS_framec3.png", "Stronger towers help.|Visit the workshop?"),
                       ("TS_framec4.png", "Quit the game?")):
        add(name, 520, 140, FILE, ("dialoglabel", text, (245, 240, 220)))
    button("TS_ok.png", 180, 70, FILE, "OK", (60, 170, 70))
    button("TS_cancel.png", 180, 70, FILE, "Cancel", (190, 70, 60))

    # ---- guide (Novice/, image files) ----
    add("Novice/No_girlframe.png", 1136, 220, FILE, ("panel", (250, 240, 215), None))
    add("Novice/No_girl.png", 300, 380, FILE, ("girl",))
    for n, text in GUIDE.items():
        add("Novice/No_girl%d.png" % n, 720, 120, FILE, ("label", text.replace(". ", ".|").replace("! ", "!|"), (60, 40, 30)))
    add("Novice/Ga_click.png", 100, 100, FILE, ("glow", (255, 240, 90)))
    add("Novice/Ga_shou.png", 70, 90, FILE, ("hand",))
    add("Novice/Ch_instructionframe.png", 260, 120, FILE, ("bubble",))
    for n, text in ((1, "Free packs|in the shop"), (2, "Claim rewards|here"),
                    (3, "Make towers|here"), (4, "Start here!")):
        add("Novice/Ch_instruction%d.png" % n, 230, 70, FILE, ("bubblelabel", text, (60, 40, 30)))
    add("Novice/End_framei.png", 520, 120, FILE, ("panel", (250, 240, 215), None))
    add("Novice/End_framei2.png", 480, 60, FILE, ("label", "Training complete!", (60, 40, 30)))
    add("Novice/End_framei3.png", 420, 44, FILE, ("label", "Touch to continue", (200, 60, 40)))

    # ---- level map: Check/Check1 (+ Ch_map image) ----
    C1 = "Check/Check1"
    # 1300 x 1330 of the table's units, drawn 1.4 times larger (CheckMapScene's kZoom)
    add("Check/Ch_map.png", 1820, 1862, FILE, ("worldmap", 1.4))
    add("Check/Ch_frameT.png", 1136, 94, C1, ("frame_band", (90, 60, 35), "top"))
    add("Check/Ch_frameB.png", 1136, 60, C1, ("frame_band", (90, 60, 35), "bottom"))
    button("Check/Ch_acha.png", 200, 200, C1, "Goals", (210, 170, 40))
    button("Check/Ch_shop.png", 200, 200, C1, "Shop", (60, 160, 90))
    button("Check/Ch_factory.png", 200, 200, C1, "Work|shop", (170, 90, 50))
    button("Check/Ch_return.png", 200, 120, C1, "Back", (90, 90, 150))
    for st in (1, 2, 3):
        add("Check/Ch_qi%d.png" % st, 84, 104, C1, ("flag", st))
        for kind in ("putong", "tuji", "boss"):
            add("Check/Ch_qi%d_%s.png" % (st, kind), 30, 30, C1, ("emblem", st, kind))
    add("Check/Ch_qi2di.png", 70, 30, C1, ("flagbase",))
    add("Check/Ch_star.png", 30, 30, C1, ("star", True))
    add("Check/Ch_starNO.png", 30, 30, C1, ("star", False))
    for t, (w, h, rgb) in enumerate(((500, 900, (90, 200, 90)), (600, 700, (220, 190, 90)),
                                     (760, 300, (120, 170, 230)), (320, 920, (230, 120, 110))), 1):
        add("Check/Ch_bankuai%d.png" % t, w, h, C1, ("region", rgb, t))
    # ---- shared by the map-side screens and the battle: MapGame ----
    MG = "MapGame"
    for kind, (word, text, rgb, shape) in MATERIALS.items():
        add("Check/Sh_%s2.png" % word, 80, 80, MG, ("material", kind, False))
    add("Game/Ga_Promptbox.png", 760, 90, MG, ("panel", (250, 240, 215), None))
    add("Check/AC/Ac_d.png", 260, 60, MG, ("label", "Achievement!", (200, 60, 40)))

    # ---- workshop and shop: Check/Check2 ----
    C2 = "Check/Check2"
    # achievements screen (only entered from the level map): on the workshop's atlas, whose
    # frame and backdrop it shares, so that the map's own atlas need not stay on the GPU there
    add("Check/chengjiu.png", 300, 80, C2, ("ribbon", "Achievements", (200, 150, 40)))
    add("Check/Ac_diban.png", 892, 112, C2, ("panel", (70, 55, 40), None))
    add("Check/AC/Ac_tubiao.png", 90, 90, C2, ("iconframe", True))
    add("Check/AC/Ac_tubiaoNO.png", 90, 90, C2, ("iconframe", False))
    add("Check/AC/Ac_jiangli.png", 100, 36, C2, ("label", "Reward", (250, 230, 120)))
    add("Check/AC/Ac_cglq.png", 240, 50, C2, ("label", "Reward claimed!", (60, 40, 30)))
    button("Check/Ac_lingqu.png", 150, 60, C2, "Claim", (60, 170, 70))
    add("Check/Ac_lingquNO.png", 150, 60, C2, ("button", "Claim", (120, 120, 120), False))
    add("Check/Ac_yilingqu.png", 150, 60, C2, ("button", "Claimed", (90, 90, 90), False))
    for k, text in enumerate(ACHIEVEMENTS, 1):
        add("Check/AC/Ac_%d.png" % k, 70, 70, C2, ("medal", k))
        # the row's "Reward" starts 284 right of this picture's left edge: the words keep to
        # the first 270 of its 320
        add("Check/AC/Ac_c%d.png" % k, 320, 90, C2, ("label", text, (245, 240, 220), 50))
        add("Check/AC/Ac_d%d.png" % k, 320, 70, FILE, ("badge", k, text))

    add("Check/Fa_frame.png", 1000, 600, C2, ("window", (90, 65, 45)))
    # the backdrop in the frame's open middle, no wider or taller than the frame around it
    add("Check/Fa_frame2.png", 980, 548, C2, ("panel", (50, 40, 30), None))
    add("Check/Fa_title.png", 300, 80, C2, ("ribbon", "Workshop", (170, 90, 50)))
    add("Check/shop.png", 300, 80, C2, ("ribbon", "Shop", (60, 160, 90)))
    add("Check/Fa_zhuangL.png", 80, 300, C2, ("ornament", False))
    add("Check/Fa_zhuangR.png", 80, 300, C2, ("ornament", True))
    button("Check/Fa_exit.png", 80, 80, C2, "X", (200, 50, 50))
    add("Check/Fa_yema.png", 24, 24, C2, ("dot", (120, 110, 100)))
    add("Check/Fa_yemaF.png", 24, 24, C2, ("dot", (250, 210, 60)))
    add("Check/Fa_tubiao2.png", 720, 420, C2, ("page", "Materials", MATERIALS_PAGE_TEXT))
    add("Check/Fa_tubiao.png", 720, 420, C2, ("page", None))
    button("Check/Fa_zhizao.png", 180, 70, C2, "Make", (60, 170, 70))
    add("Check/Fa_nobuild.png", 180, 70, C2, ("button", "Made", (110, 110, 110), False))
    add("Check/Fa_build.png", 300, 60, C2, ("label", "Tower made!", (60, 40, 30)))
    add("Check/FA/Fa_diban.png", 200, 200, C2, ("plate",))
    add("Check/FA/Fa_mh.png", 20, 30, C2, ("label", "/", (245, 240, 220)))
    for t in range(1, 11):
        add("Check/FA/Fa_T%d.png" % t, 160, 160, C2, ("towerpicture", t))
        add("Check/FA/Fa_Tc%d.png" % t, 200, 40, C2, ("label", TOWER_NAMES[t], (250, 230, 120)))
        add("Check/FA/Fa_Tt%d.png" % t, 300, 80, C2, ("label", TOWER_BLURB[t], (245, 240, 220)))
    add("Check/Sh_tubiao.png", 600, 400, C2, ("page", None))
    button("Check/Sh_buy.png", 180, 70, C2, "Take", (60, 170, 70))
    add("Check/Sh_gmcg.png", 200, 50, C2, ("label", "Got it!", (60, 40, 30)))
    for kind, (word, text, rgb, shape) in MATERIALS.items():
        add("Check/Sh_%s.png" % word, 200, 200, C2, ("material", kind, True))
        add("Check/AC/Ac_%s.png" % word, 60, 60, C2, ("material", kind, False))
    for n in (1, 2, 3, 5, 10):
        add("Check/AC/Ac_x%d.png" % n, 60, 40, C2, ("label", "x%d" % n, (250, 230, 120)))

    # ---- digit strips (loaded through the texture cache: image files) ----
    for name, w, h, rgb in (("Game/Ga_num.png", 200, 28, (255, 255, 255)),
                            ("Game/Ga_Upnum.png", 100, 16, (255, 240, 150)),
                            ("Game/End_scorenum.png", 300, 36, (255, 255, 255)),
                            ("Check/Sh_num.png", 250, 40, (250, 230, 120))):
        add(name, w, h, FILE, ("strip", rgb))
    # the workshop packs its digits 2 pixels closer on each side
    add("Check/Fa_num.png", 200, 30, FILE, ("strip", (255, 255, 255), 3))
    # the captions' digits stand 20 (result) or 70 (briefing) apart, beside narrow pictures
    add("Game/End_checknum.png", 240, 32, FILE, ("strip", (250, 230, 120), 4))
    add("Game/Ga_beginning_gknum.png", 300, 40, FILE, ("strip", (250, 230, 120), 5))

    # ---- battle, every level: Game/Game1 ----
    G = "Game/Game1"
    button("Game/Ga_menu.png", 110, 70, G, "Menu", (90, 90, 150))
    button("Game/Ga_pause.png", 110, 70, G, "Pause", (90, 90, 150))
    button("Game/Ga_bofang.png", 110, 70, G, "Play", (60, 150, 70))
    button("Game/Ga_quickly.png", 110, 70, G, "x2", (190, 120, 50))
    add("Game/Ga_titleframe.png", 780, 64, G, ("titleframe", "Gold"))
    add("Game/Ga_titleframet.png", 780, 64, G, ("titleframe", "Units"))
    add("Game/Ga_start.png", 80, 64, G, ("signpost",))
    for i in (1, 2, 3):
        add("Game/Ga_start%d.png" % i, 30, 30, G, ("arrow", "right", (255, 230 - 40 * i, 60)))
    for k in range(1, 11):
        add("Game/Ga_home%d.png" % k, 96, 96, G, ("home", k))
    add("Game/Ga_homeHp.png", 77, 15, G, ("bar", (40, 30, 30)))
    add("Game/Ga_homeHpc.png", 6, 9, G, ("bar", (80, 220, 80)))
    for i in range(1, 5):
        add("Game/Ga_jinbi%d.png" % i, 40, 40, G, ("coin", i))
    add("Game/Ga_HP.png", 35, 8, G, ("bar", (60, 220, 60)))
    add("Game/Ga_HPframe.png", 35, 8, FILE, ("bar", (200, 40, 40)))
    add("Game/Ga_NO.png", 50, 50, G, ("cross", (230, 40, 40)))
    add("Game/Ga_hadmaterial.png", 64, 26, G, ("pill", (250, 240, 215)))
    for i in range(1, 5):
        add("Game/Ga_jianta%d.png" % i, 100, 100, G, ("flash", i, 4))
    add("Game/Ga_Meframe.png", 640, 146, G, ("panel", (90, 65, 45), None))
    add("Game/Ga_MeframeF.png", 640, 146, G, ("panel", (60, 43, 30), None))
    # the pause menu's items share one letter size: the one at which "Workshop" fits
    for name, text in (("Game/Ga_resume.png", "Resume"), ("Game/Ga_again.png", "Again"),
                       ("Game/Ga_option.png", "Workshop"), ("Game/Ga_return.png", "Map")):
        add(name, 300, 70, G, ("label", text, (250, 230, 120), 0, 48))
    add("Game/Ga_nopaota.png", 300, 70, FILE, ("label", "Workshop", (120, 110, 100), 0, 48))
    add("Game/Ga_beginningframe.png", 420, 440, G, ("halfpanel",))
    add("Game/ying.png", 80, 80, G, ("standing_stone",))
    for i in range(1, 12):
        add("Object/Gdead/Gd_%d.png" % i, 80, 80, G, ("puff", i, 11))
    for i in (1, 2, 3):
        add("Object/jizhong%d.png" % i, 60, 60, G, ("spark", i))
    # result layer
    add("Game/End_frame.png", 640, 620, G, ("endframe",))
    add("Game/End_rowScore.png", 400, 40, G, ("endrow", "Score"))
    add("Game/End_rowBest.png", 400, 40, G, ("endrow", "Best"))
    add("Game/End_guanqia.png", 90, 36, G, ("label", "Level", (250, 230, 120), 12))
    # the caption's parts stand 20 apart: each keeps clear of the next
    add("Game/End_guanqiaT.png", 30, 36, G, ("label", "T", (250, 230, 120), 6))
    add("Game/End_guanqiaB.png", 30, 36, G, ("label", "B", (250, 230, 120), 6))
    add("Game/End_guanqiaH.png", 20, 36, G, ("label", "-", (250, 230, 120)))
    add("Game/End_win.png", 400, 100, G, ("banner", "Victory!", (60, 170, 70)))
    add("Game/End_lose.png", 400, 100, G, ("banner", "Defeat", (190, 60, 50)))
    add("Game/End_Newrecord.png", 140, 50, G, ("label", "New record!", (255, 90, 60)))
    add("Game/End_again.png", 200, 70, G, ("label", "Again", (255, 255, 255)))
    add("Game/End_next.png", 200, 70, G, ("label", "Next", (255, 255, 255)))
    add("Game/End_return.png", 200, 70, G, ("label", "Map", (255, 255, 255)))
    add("Game/End_diban.png", 220, 84, G, ("button", "", (60, 130, 190), False))
    add("Game/End_dibanF.png", 220, 84, G, ("button", "", (60, 130, 190), True))
    add("Game/End_star.png", 100, 100, G, ("star", True))
    add("Game/End_Unlocking.png", 400, 90, G, ("banner", "New levels open!", (210, 150, 40)))
    # obstacles, glow, briefing: image files
    for k in range(1, 17):
        fp = 4 if k % 4 == 0 else 2 if k % 4 == 2 else 1
        w, h = {1: (80, 80), 2: (160, 80), 4: (160, 160)}[fp]
        add("Game/Ga_obR%d.png" % k, w, h, FILE, ("obstacle", k, fp))
    add("Game/Ga_cailiao.png", 150, 150, FILE, ("glow", (255, 220, 90)))
    for i, text in enumerate(BRIEFINGS, 1):
        add("Game/Ga_beginning%d.png" % i, 640, 90, FILE, ("label", text, (245, 240, 220)))
    add("Game/Ga_beginning_gk.png", 100, 40, FILE, ("label", "Level", (250, 230, 120), 14))
    add("Game/Ga_beginning_gkh.png", 30, 40, FILE, ("label", "-", (250, 230, 120)))
    add("Game/Ga_beginning_T.png", 40, 40, FILE, ("label", "T", (250, 230, 120)))
    add("Game/Ga_beginning_B.png", 40, 40, FILE, ("label", "B", (250, 230, 120)))
    add("Game/Ga_beginning.png", 360, 44, FILE, ("label", "Touch to start", (255, 255, 255)))
    # theme backgrounds (image files)
    add("Game/Ga_map.png", 120, 80, FILE, ("groundtile", 1))
    add("Game/Ga_map2.png", 1136, 800, FILE, ("bg", (70, 60, 45), (110, 95, 70), "stones"))
    add("Game/Ga_map4.png", 1136, 800, FILE, ("bg", (40, 50, 80), (70, 90, 130), "snow"))

    # ---- defence and boss battles: Game/putong ----
    P = "Game/putong"
    add("Game/Ga_tag1.png", 90, 90, P, ("target", 1))
    add("Game/Ga_tag2.png", 90, 90, P, ("target", 2))
    add("Game/Ga_addtower1.png", 80, 80, P, ("spotmark", 1))
    add("Game/Ga_addtower2.png", 80, 80, P, ("spotmark", 2))
    add("Game/Ga_beginningT.png", 80, 80, P, ("spotmark", 1))
    for t in range(1, 11):
        add("Object/tubiao/T%d.png" % t, 80, 80, P, ("towericon", t, True))
        add("Object/tubiao/T%dNO.png" % t, 80, 80, P, ("towericon", t, False))
    add("Object/tubiao/tubiaonobuild.png", 76, 24, P, ("lockplate",))
    add("Game/Ga_ban.png", 76, 24, P, ("pill", (40, 30, 25)))
    add("Game/Ga_NoUps.png", 18, 18, P, ("coin", 1))
    add("Game/Ga_canUp1.png", 40, 40, P, ("arrow", "up", (80, 230, 80)))
    add("Game/Ga_canUp2.png", 40, 40, P, ("arrow", "up", (200, 255, 200)))
    add("Game/Ga_blackframe.png", 240, 240, P, ("rangecircle",))
    add("Game/Ga_Up.png", 80, 80, P, ("roundbutton", "Up", (60, 170, 70)))
    add("Game/Ga_NoUp.png", 80, 80, P, ("roundbutton", "Up", (120, 120, 120)))
    add("Game/Ga_MAX.png", 80, 80, P, ("roundbutton", "Max", (210, 160, 40)))
    add("Game/Ga_deleteT.png", 80, 80, P, ("roundbutton", "Sell", (190, 70, 60)))
    add("Game/Ga_time.png", 60, 60, P, ("clock",))
    add("Game/Ga_hadmoney.png", 60, 24, P, ("pill", (250, 210, 60)))

    # ---- attack battles: Game/Gtubiao ----
    GT = "Game/Gtubiao"
    for g in list(range(1, 13)) + [24]:
        add("Object/Gtubiao/G%d.png" % g, 80, 80, GT, ("unitbutton", g, True))
        add("Object/Gtubiao/G%dNO.png" % g, 80, 80, GT, ("unitbutton", g, False))
    add("Game/Ga_boos.png", 44, 22, GT, ("tag", "BOSS", (200, 40, 40)))
    add("Game/Ga_jinbiBIG.png", 50, 50, GT, ("coin", 1))
    add("Game/Ga_tujikuang.png", 500, 80, GT, ("banner", "Enemy towers ahead!", (190, 60, 50)))

    # ---- theme frames: Game/Theme1..4 (theme 5 uses theme 3's) ----
    add("Game/Ga_frameT.png", 1136, 100, "Game/Theme1", ("themeframe", 1, "top", 0))
    add("Game/Ga_frameB.png", 1136, 100, "Game/Theme1", ("themeframe", 1, "bottom", 0))
    add("Game/Ga_map.png", 120, 80, "Game/Theme1", ("groundtile", 1))
    add("Game/Ga_frameT3.png", 1136, 260, "Game/Theme2", ("themeframe", 2, "top", 0))
    add("Game/Ga_frameB3.png", 1136, 260, "Game/Theme2", ("themeframe", 2, "bottom", 160))
    add("Game/Ga_frameT2.png", 1136, 420, "Game/Theme3", ("themeframe", 3, "top", 0))
    add("Game/Ga_frameB2.png", 1136, 420, "Game/Theme3", ("themeframe", 3, "bottom", 0))
    add("Game/Ga_frameT4.png", 1136, 260, "Game/Theme4", ("themeframe", 4, "top", 0))
    add("Game/Ga_frameB4.png", 1136, 420, "Game/Theme4", ("themeframe", 4, "bottom", 320))
    add("Game/Ga_map4.png", 1136, 800, "Game/Theme4", ("bg", (40, 50, 80), (70, 90, 130), "snow"))

    # ---- towers: Game/T1..T10 ----
    for t in range(1, 11):
        home = "Game/T%d" % t
        if t in TURRETS:
            for level, pattern in ((1, "Object/T%d/T%d_%d.png"), (2, "Object/T%d/T%d_2_%d.png"),
                                   (3, "Object/T%d/T%d_3_%d.png")):
                for f in range(1, 13):
                    add(pattern % (t, t, f), 80, 80, home, ("tower", t, level, f))
        elif t in IDLE_LOOPS:
            for level, pattern in ((1, "Object/T%d/T%d_%d.png"), (2, "Object/T%d/T%d_2_%d.png"),
                                   (3, "Object/T%d/T%d_3_%d.png")):
                for f in range(1, 10):
                    add(pattern % (t, t, f), 80, 80, home, ("towerloop", t, level, f))
        else:
            for level in (1, 2, 3):
                add("Object/T%d/T%d_%d.png" % (t, t, level), 80, 80, home, ("tower", t, level, 0))
    add("Object/T1/TD.png", 80, 80, "Game/T1", ("towerbase",))
    for i in range(1, 5):
        add("Object/B1/B1_%d.png" % i, 28, 84, "Game/T1", ("boltshot", i))  # the shots read on a phone
    for i in range(1, 22):
        if i <= 3:
            add("Object/B2/B2_%d.png" % i, 22, 56, "Game/T2", ("missile", i))
        else:
            add("Object/B2/B2_%d.png" % i, 120, 120, "Game/T2", ("explosion", i - 3, 18))
    for i in range(1, 19):
        if i <= 4:
            add("Object/B4/B4_%d.png" % i, 24, 200, "Game/T4", ("lightning", i))
        elif i <= 8:
            add("Object/B4/B4_%d.png" % i, 80, 80, "Game/T4", ("coil", i - 4))
        else:
            add("Object/B4/B4_%d.png" % i, 70, 70, "Game/T4", ("shock", i - 8))
    add("Object/B5/B5_1.png", 40, 40, FILE, ("orb", (60, 180, 70)))
    for i in range(1, 25):
        if i == 1:
            add("Object/B6/B6_1.png", 28, 28, "Game/T6", ("orb", (40, 200, 210)))
        else:
            add("Object/B6/B6_%d.png" % i, 140, 140, "Game/T6", ("ice", i - 1, 23))
    for i in range(1, 8):
        add("Object/B8/B8_%d.png" % i, 176, 176, "Game/T8", ("wave", (30, 140, 120), i, 7))
    add("Object/B9/B9_1.png", 176, 176, "Game/T9", ("wave", (220, 60, 170), 3, 7))
    for i in range(1, 13):
        add("Object/B10/B10_%d.png" % i, 208, 208, "Game/T10", ("wave", (200, 200, 215), i, 12))
    # the slow effect and tower 3's shot: Game/B3
    add("Object/B3/B3_1.png", 28, 28, "Game/B3", ("orb", (60, 110, 230)))
    for i in range(2, 7):
        add("Object/B3/B3_%d.png" % i, 70, 70, "Game/B3", ("slowmark", i - 1))

    # ---- units: Game/G1..G32 ----
    for g in range(1, 33):
        home = "Game/G%d" % g
        size = 96 if g >= 25 else 64
        if g in SINGLE:
            for k, d in ((1, "up"), (2, "down"), (3, "side")):
                add("Object/G%d/G%d_%d.png" % (g, g, k), size, size, home, ("unit", g, d, 0, 1))
        else:
            n = 4 if g in FOUR_FRAME else 3
            for d_i, d in enumerate(("up", "down", "side")):
                for f in range(n):
                    add("Object/G%d/G%d_%d.png" % (g, g, d_i * n + f + 1), size, size, home,
                        ("unit", g, d, f, n))
    return out


TOWER_BLURB = {1: "Bolts pierce|every enemy in line", 2: "Missiles burst|on a whole group",
               3: "Frost shots|slow enemies", 4: "Lightning|strikes at once",
               5: "A plain gun,|cheap and steady", 6: "Freezes a unit|in its tracks",
               7: "A spinning ring|hits all around", 8: "Cold pulses|slow a crowd",
               9: "Pulses hurt|all around", 10: "A storm that|hurts and slows"}

# Atlases in the order they are written; every home other than FILE must be listed.
ATLASES = (["Main/Main", "Check/Check1", "Check/Check2", "MapGame", "Game/Game1",
            "Game/putong", "Game/Gtubiao", "Game/B3"]
           + ["Game/Theme%d" % t for t in range(1, 5)]
           + ["Game/T%d" % t for t in range(1, 11)]
           + ["Game/G%d" % g for g in range(1, 33)])

# Every sound: the three music loops by their song, the effects by their kind (music.py).
SOUNDS = {
    "Music/main.mp3": ("music", "menu"), "Music/checkmap.mp3": ("music", "map"),
    "Music/game.mp3": ("music", "battle"),
    "Music/click.mp3": ("effect", "click"), "Music/flagok.mp3": ("effect", "flagok"),
    "Music/material.mp3": ("effect", "material"), "Music/win.mp3": ("effect", "win"),
    "Music/lose.mp3": ("effect", "lose"), "Music/hadenemy.mp3": ("effect", "hadenemy"),
    "Music/deadb.mp3": ("effect", "deadb"), "Music/palpitation.mp3": ("effect", "palpitation"),
    "Music/begin.mp3": ("effect", "begin"), "Music/home.mp3": ("effect", "home"),
    "Music/stopl.mp3": ("effect", "stopl"), "Music/tag.mp3": ("effect", "tag"),
    "Music/t1.mp3": ("effect", "twang"), "Music/t2.mp3": ("effect", "gun"),  # missiles and guns
    "Music/t2_1.mp3": ("effect", "boom"), "Music/t3.mp3": ("effect", "frost"),
    "Music/t4.mp3": ("effect", "zap"), "Music/t6.mp3": ("effect", "glass"),
    "Music/t7.mp3": ("effect", "whirl"), "Music/t8.mp3": ("effect", "coldpulse"),
    "Music/t9.mp3": ("effect", "wub"), "Music/t10.mp3": ("effect", "thunder"),
}
for _i in range(1, 7):
    SOUNDS["Music/dead%d.mp3" % _i] = ("effect", "dead", _i)
