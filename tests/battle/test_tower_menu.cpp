// The build menu played through touches: the offer and its slot order, where the icons sit
// (one or two rows, the sideways shift, the flip below high spots) and that a tap on a drawn
// icon builds it, the colour refresh, locked types, the build with its counter and
// achievements, and gold that no order of touches can overdraw.
#include "ControlsFixture.h"
#include "store/Settings.h"

using namespace engine;

class BuildMenu : public ControlsFixture {
protected:
    std::string icon(int type) const { return formatName("Object/tubiao/T%d.png", type); }
    std::string greyIcon(int type) const { return formatName("Object/tubiao/T%dNO.png", type); }
};

TEST_F(BuildMenu, SlotOrderFollowsTheOfferWithItsTwoExceptions) {
    struct Case {
        std::vector<int> offered;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {5, 2, 3, 4, 1}},
        {{1, 3, 5}, {5, 3, 5}},  // as the rule stands; the content check keeps such rows out
        {{2, 5}, {2, 5}},
        {{1}, {5}},
        {{2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {5, 2, 3, 4, 1, 6, 7, 8, 9, 10}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        LevelInfo row;
        row.L_T1 = 0;
        int LevelInfo::*const flags[10] = {&LevelInfo::L_T1, &LevelInfo::L_T2, &LevelInfo::L_T3, &LevelInfo::L_T4,
                                           &LevelInfo::L_T5, &LevelInfo::L_T6, &LevelInfo::L_T7, &LevelInfo::L_T8,
                                           &LevelInfo::L_T9, &LevelInfo::L_T10};
        for (int type : c.offered) row.*flags[type - 1] = 1;
        EXPECT_EQ(TowerMenu::offeredTypes(row), c.shown) << testing::PrintToString(c.offered);
    }
}

TEST_F(BuildMenu, ATapOnAFreeSpotShowsTheOfferLeftToRight) {
    ASSERT_TRUE(playLevel(1, 2, {1, 2, 3, 4, 5}));
    effects();
    TowerMenu* menu = openBuildMenu(5, 3);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(battle()->towerMenuOpen);
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    EXPECT_EQ(menu->zOrder(), 15);
    EXPECT_TRUE(battle()->spotMarker->isVisible());
    EXPECT_EQ(battle()->spotMarker->position(), cell(5, 3));
    const int order[5] = {5, 2, 3, 4, 1};
    float lastX = -1;
    for (int type : order) {
        SCOPED_TRACE(type);
        ASSERT_EQ(shown(icon(type)), 1u);
        EXPECT_GT(centreOf(icon(type)).x, lastX);
        lastX = centreOf(icon(type)).x;
    }
    EXPECT_EQ(shown("Game/Ga_NoUps.png"), 5u);  // each with its price
}

TEST_F(BuildMenu, IconsSitInOneOrTwoRowsShiftedOntoTheScreenAndFlippedBelowHighSpots) {
    struct Case {
        const char* name;
        std::initializer_list<int> offer;
        int column, row;
        Vec2 first;  // centre of slot 0 and of the last slot, from the spot's centre
        Vec2 last;
    };
    const float s = 1;  // 1120 x 640
    const Case cases[] = {
        {"five at column 0 move right by 260 s", {1, 2, 3, 4, 5}, 0, 0, {20 * s, 120 * s}, {500 * s, 120 * s}},
        {"three at column 0 move right by 140 s", {2, 3, 4}, 0, 0, {20 * s, 120 * s}, {260 * s, 120 * s}},
        {"five in row 3 above the spot", {1, 2, 3, 4, 5}, 5, 3, {-240 * s, 120 * s}, {240 * s, 120 * s}},
        {"five in row 4 below the spot", {1, 2, 3, 4, 5}, 5, 4, {-240 * s, -120 * s}, {240 * s, -120 * s}},
        {"five at column 13 move left by 260 s, and below", {1, 2, 3, 4, 5}, 13, 6, {-500 * s, -120 * s},
         {-20 * s, -120 * s}},
        {"seven in row 3: two rows above, the second left-aligned", {1, 2, 3, 4, 5, 6, 7}, 5, 3,
         {-240 * s, 240 * s}, {-120 * s, 120 * s}},
        {"seven in row 4: two rows below", {1, 2, 3, 4, 5, 6, 7}, 5, 4, {-240 * s, -120 * s},
         {-120 * s, -240 * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(playLevel(1, 2, c.offer));
        TowerMenu* menu = openBuildMenu(c.column, c.row);
        ASSERT_NE(menu, nullptr);
        const int n = menu->slotCount;
        const Vec2 spot = cell(c.column, c.row);
        const Vec2 first = centreOf(icon(menu->slots[0].type));
        const Vec2 last = centreOf(icon(menu->slots[n - 1].type));
        EXPECT_NEAR(first.x, spot.x + c.first.x, 0.5);
        EXPECT_NEAR(first.y, spot.y + c.first.y, 0.5);
        EXPECT_NEAR(last.x, spot.x + c.last.x, 0.5);
        EXPECT_NEAR(last.y, spot.y + c.last.y, 0.5);
        // A tap on the last icon where it is drawn builds that type on the spot.
        const int type = menu->slots[n - 1].type;
        tapAt(last);
        ASSERT_NE(battle()->towerAt(c.column, c.row), nullptr);
        EXPECT_EQ(battle()->towerAt(c.column, c.row)->type, type);
    }
}

TEST_F(BuildMenu, AnIconTurnsToColourTheFrameAfterTheGoldCoversIt) {
    ASSERT_TRUE(playLevel(1, 2, {2}, 99));  // type 2 costs 100
    ASSERT_NE(openBuildMenu(5, 3), nullptr);
    EXPECT_EQ(shown(greyIcon(2)), 1u);
    EXPECT_EQ(shown(icon(2)), 0u);
    battle()->gold = 100;
    run(1.0 / 60);
    EXPECT_EQ(shown(icon(2)), 1u);
    battle()->gold = 99;
    run(1.0 / 60);
    EXPECT_EQ(shown(greyIcon(2)), 1u);
    // A grey icon is a miss: the menu closes and nothing is built.
    effects();
    tapOn(greyIcon(2));
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    run(0.15);
    EXPECT_FALSE(battle()->towerMenuOpen);
    EXPECT_EQ(battle()->towerMenu, nullptr);
    EXPECT_TRUE(battle()->towers.empty());
    EXPECT_EQ(battle()->gold, 99);
    EXPECT_EQ(battle()->buildGrid[3][5], 1);
    EXPECT_FALSE(battle()->spotMarker->isVisible());

    battle()->gold = 100;
    ASSERT_NE(openBuildMenu(5, 3), nullptr);
    tapOn(icon(2));
    EXPECT_EQ(battle()->gold, 0);
    ASSERT_EQ(battle()->towers.size(), 1u);
}

TEST_F(BuildMenu, ALockedTypeShowsItsLockAndStaysGrey) {
    data->isTower[2] = false;  // type 3 not made in the workshop
    ASSERT_TRUE(playLevel(1, 2, {2, 3}));
    TowerMenu* menu = openBuildMenu(5, 3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shown("Object/tubiao/tubiaonobuild.png"), 1u);
    EXPECT_EQ(shown("Game/Ga_NoUps.png"), 1u);  // the price only on the type that can be built
    EXPECT_EQ(shown(greyIcon(3)), 1u);
    EXPECT_EQ(shown(icon(2)), 1u);
    tapOn(greyIcon(3));
    run(0.15);
    EXPECT_TRUE(battle()->towers.empty());
    EXPECT_FALSE(battle()->towerMenuOpen);
}

TEST_F(BuildMenu, ABuildCountsSavesMarksTheCellAndClosesTheMenu) {
    ASSERT_TRUE(playLevel(1, 2, {2}, 300));
    data->buildtower = 41;
    ASSERT_NE(openBuildMenu(5, 3), nullptr);
    effects();
    tapOn(icon(2));
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    EXPECT_EQ(shown("Game/Ga_jianta1.png"), 1u);  // the build flash
    EXPECT_EQ(data->buildtower, 42);
    EXPECT_EQ(Settings::instance().getInt("buildtower", 0), 42);
    ASSERT_EQ(battle()->towers.size(), 1u);
    EXPECT_EQ(battle()->towers[0]->position, cell(5, 3));
    EXPECT_EQ(battle()->gold, 200);
    EXPECT_EQ(battle()->buildGrid[3][5], 2);
    EXPECT_FALSE(battle()->spotMarker->isVisible());
    EXPECT_TRUE(battle()->towerMenuOpen);  // shrinking
    run(0.15);
    EXPECT_FALSE(battle()->towerMenuOpen);
    EXPECT_EQ(shown(icon(2)), 0u);
    run(0.5);
    EXPECT_EQ(shown("Game/Ga_jianta4.png"), 0u);
}

TEST_F(BuildMenu, TowerCountAchievementsComeOnceAtTheirBuild) {
    struct Case {
        int before;
        std::vector<int> granted;
    };
    const Case cases[] = {{98, {}}, {99, {15}}, {799, {15, 16}}, {7999, {15, 16, 17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(playLevel(1, 2, {2}));
        std::fill(std::begin(data->isAchieve), std::end(data->isAchieve), 0);
        data->buildtower = c.before;
        ASSERT_NE(openBuildMenu(5, 3), nullptr);
        tapOn(icon(2));
        for (int k : {15, 16, 17}) {
            const bool granted = std::count(c.granted.begin(), c.granted.end(), k) > 0;
            EXPECT_EQ(data->isAchieve[k], granted ? 1 : 0) << k;
            EXPECT_EQ(shown(formatName("Check/AC/Ac_d%d.png", k + 1)), granted ? 1u : 0u) << k;
        }
        run(5);  // the prompts rise (one at a time) and go
        if (c.granted.empty()) continue;
        const std::string last = formatName("Check/AC/Ac_d%d.png", c.granted.back() + 1);
        const size_t before = shown(last);  // it may still wait its turn
        ASSERT_NE(openBuildMenu(5, 4), nullptr);  // the next build shows none again
        tapOn(icon(2));
        EXPECT_EQ(shown(last), before);
    }
}

TEST_F(BuildMenu, NoOrderOfTouchesInOneFrameBuildsOnGoldAlreadySpent) {
    ASSERT_TRUE(playLevel(1, 2, {2}, 150));  // one tower's worth and a half
    ASSERT_NE(openBuildMenu(7, 5), nullptr);
    const Vec2 first = centreOf(icon(2));
    // All in one frame: build, open the next spot, tap where its icon will be, and again.
    auto touch = [&](Vec2 at) {
        host->touchDown(at.x, at.y);
        host->touchUp(at.x, at.y);
    };
    touch(first);
    touch(cell(8, 5));
    touch(first + Vec2{80, 0});
    touch(cell(8, 5));
    touch(first + Vec2{80, 0});
    run(0.5);
    EXPECT_EQ(battle()->towers.size(), 1u);
    EXPECT_EQ(battle()->gold, 50);
    EXPECT_EQ(battle()->buildGrid[5][8], 1);
    // Opened with too little gold, the next menu never turns the icon to colour.
    if (TowerMenu* menu = openBuildMenu(8, 5)) {
        EXPECT_FALSE(menu->slotEnabled[0]);
        tapOn(greyIcon(2));
    }
    run(0.5);
    EXPECT_EQ(battle()->towers.size(), 1u);
    EXPECT_GE(battle()->gold, 0);
}

TEST_F(BuildMenu, ALevelOfferingNothingGivesAnEmptyMenuThatClosesOnTheFirstTouch) {
    ASSERT_TRUE(playLevel(1, 2, {}));
    TowerMenu* menu = openBuildMenu(5, 3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->slotCount, 0);
    tapAt(cell(5, 3));
    run(0.15);
    EXPECT_FALSE(battle()->towerMenuOpen);
    EXPECT_TRUE(battle()->towers.empty());
}

TEST_F(BuildMenu, InGuidedPlayOnlySlotOneBuildsAndOnlyOnce) {
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(playLevel(1, 2, {1, 2, 3, 4, 5}));
        battle()->noviceActive = true;
        tapAt(cell(5, 4));
        TowerMenu* menu = battle()->towerMenu;
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isTouchEnabled());  // the guide points first, when it has popped in
        run(0.35);
        EXPECT_TRUE(menu->isTouchEnabled());
        EXPECT_EQ(menu->slotCentre(1), (Vec2{320, 240}));  // where the guide points
        tapAt(menu->slotCentre(slot));
        EXPECT_TRUE(menu->guideStepDone);
        run(0.15);
        EXPECT_FALSE(battle()->towerMenuOpen);
        if (slot == 1) {
            ASSERT_EQ(battle()->towers.size(), 1u);
            EXPECT_EQ(battle()->towers[0]->type, 2);
        } else {
            EXPECT_TRUE(battle()->towers.empty());
        }
    }
}
