// The upgrade menu played through touches: what the upgrade button shows for the level and
// the gold, the range, the upgrade to exactly nothing left, the sale that frees the spot,
// its achievements, and where the sell button goes.
#include "ControlsFixture.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "store/Settings.h"

using namespace engine;

class UpgradeMenu : public ControlsFixture {};

TEST_F(UpgradeMenu, TheButtonShowsWhatTheLevelAndTheGoldAllow) {
    struct Case {
        int level, gold;
        const char* button;
        size_t prices;  // coins shown: the upgrade's (unless at the top) and the refund's
    };
    // Type 2 costs 100 L and refunds 50 L at level L.
    const Case cases[] = {{1, 200, "Game/Ga_Up.png", 2},
                          {1, 199, "Game/Ga_NoUp.png", 2},
                          {2, 300, "Game/Ga_Up.png", 2},
                          {3, 5000, "Game/Ga_MAX.png", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", gold " << c.gold);
        ASSERT_TRUE(playLevel(1, 2));
        Tower* tower = buildAt(5, 3, 2, c.level);
        battle()->gold = c.gold;
        TowerUpdate* menu = openUpgradeMenu(5, 3);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->zOrder(), 11);
        EXPECT_EQ(shown(c.button), 1u);
        EXPECT_EQ(shown("Game/Ga_NoUps.png"), c.prices);
        EXPECT_EQ(shown("Game/Ga_deleteT.png"), 1u);
        EXPECT_EQ(tower->zOrder(), 13);
        EXPECT_FALSE(tower->upgradeMarkOn);
        EXPECT_EQ(centreOf(c.button), cell(5, 3) + Vec2(0, 80));
        // A button that cannot upgrade is a miss: the menu closes and nothing changes.
        tapOn(c.button);
        run(0.15);
        EXPECT_FALSE(battle()->towerUpdateOpen);
        EXPECT_EQ(tower->zOrder(), 4);
        EXPECT_TRUE(tower->upgradeMarkOn);
        const bool upgraded = std::string(c.button) == "Game/Ga_Up.png";
        EXPECT_EQ(tower->level, c.level + (upgraded ? 1 : 0));
    }
}

TEST_F(UpgradeMenu, TheRangeCircleShowsTheLevelsRange) {
    ASSERT_TRUE(playLevel(1, 2));
    data->towers[1].range[1] = 2.5f;  // type 2 at level 2
    buildAt(5, 3, 2, 2);
    ASSERT_NE(openUpgradeMenu(5, 3), nullptr);
    const std::vector<FoundSprite> circle = findSprites(Director::instance().runningScene(), "Game/Ga_blackframe.png");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_NEAR(circle[0].rect.size.width, 240 * (2.5 + 0.5) / 1.5, 0.5);
    EXPECT_NEAR(circle[0].rect.midX(), cell(5, 3).x, 0.5);
}

TEST_F(UpgradeMenu, AnUpgradeWithExactlyThePriceLeavesNoGold) {
    ASSERT_TRUE(playLevel(1, 2));
    Tower* tower = buildAt(5, 3);
    battle()->gold = 200;
    ASSERT_NE(openUpgradeMenu(5, 3), nullptr);
    effects();
    tapOn("Game/Ga_Up.png");
    EXPECT_EQ(battle()->gold, 0);
    EXPECT_EQ(battle()->goldCounter->value, 0);
    EXPECT_EQ(tower->level, 2);
    EXPECT_EQ(tower->damage, 2);
    EXPECT_TRUE(tower->upgradeMarkOn);
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    EXPECT_EQ(shown("Game/Ga_jianta1.png"), 1u);
    EXPECT_FALSE(battle()->spotMarker->isVisible());
    run(0.15);
    EXPECT_FALSE(battle()->towerUpdateOpen);
    EXPECT_EQ(tower->zOrder(), 4);
    // Two taps on the upgrade in one frame take the price once.
    battle()->gold = 300;
    ASSERT_NE(openUpgradeMenu(5, 3), nullptr);
    const Vec2 up = centreOf("Game/Ga_Up.png");
    for (int k = 0; k < 2; ++k) {
        host->touchDown(up.x, up.y);
        host->touchUp(up.x, up.y);
    }
    run(0.2);
    EXPECT_EQ(tower->level, 3);
    EXPECT_EQ(battle()->gold, 0);
}

TEST_F(UpgradeMenu, GoldEarnedWhileOpenOffersTheUpgradeTheNextFrame) {
    ASSERT_TRUE(playLevel(1, 2));
    buildAt(5, 3);
    battle()->gold = 150;
    TowerUpdate* menu = openUpgradeMenu(5, 3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->upgradeState, 1);
    battle()->gold = 200;
    run(1.0 / 60);
    EXPECT_EQ(menu->upgradeState, 2);
    EXPECT_EQ(shown("Game/Ga_Up.png"), 1u);
}

TEST_F(UpgradeMenu, ASaleRefundsFreesTheSpotAndCountsOnce) {
    ASSERT_TRUE(playLevel(1, 2));
    buildAt(5, 3, 2, 2);
    battle()->gold = 10;
    ASSERT_NE(openUpgradeMenu(5, 3), nullptr);
    effects();
    tapOn("Game/Ga_deleteT.png");
    EXPECT_EQ(battle()->gold, 110);  // T_IG of level 2
    EXPECT_EQ(battle()->goldCounter->value, 110);
    EXPECT_TRUE(battle()->towers.empty());
    EXPECT_EQ(battle()->buildGrid[3][5], 1);
    EXPECT_EQ(data->selltower, 1);
    EXPECT_EQ(Settings::instance().getInt("selltower", 0), 1);
    EXPECT_EQ(data->isAchieve[0], 1);  // the first sale ever
    EXPECT_EQ(shown("Check/AC/Ac_d1.png"), 1u);
    EXPECT_EQ(data->isAchieve[10], 0);
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    run(0.15);
    EXPECT_FALSE(battle()->towerUpdateOpen);
    // The spot takes a new tower.
    ASSERT_NE(openBuildMenu(5, 3), nullptr);
    EXPECT_TRUE(battle()->towerMenuOpen);
}

TEST_F(UpgradeMenu, TheFiftiethSaleGrantsItsAchievementOnce) {
    ASSERT_TRUE(playLevel(1, 2));
    data->isAchieve[0] = 2;
    data->selltower = 49;
    for (int sale = 50; sale <= 51; ++sale) {
        SCOPED_TRACE(sale);
        buildAt(5, 3);
        ASSERT_NE(openUpgradeMenu(5, 3), nullptr);
        tapOn("Game/Ga_deleteT.png");
        EXPECT_EQ(data->selltower, sale);
        EXPECT_EQ(data->isAchieve[10], 1);
        EXPECT_EQ(shown("Check/AC/Ac_d11.png"), sale == 50 ? 1u : 0u);
        run(5);
    }
}

TEST_F(UpgradeMenu, TheSellButtonGoesBesideTheTowerOnlyAtTheBottomOfTheScreen) {
    struct Case {
        int column, row;
        Vec2 offset;
    };
    // In the last column the right is off the screen: the button goes left, where it can be
    // touched.
    const Case cases[] = {{0, 0, {80, 0}}, {13, 0, {-80, 0}}, {5, 3, {0, -80}}, {13, 6, {0, -80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << ", " << c.row);
        ASSERT_TRUE(playLevel(1, 2));
        buildAt(c.column, c.row);
        ASSERT_NE(openUpgradeMenu(c.column, c.row), nullptr);
        const Vec2 sell = centreOf("Game/Ga_deleteT.png");
        EXPECT_NEAR(sell.x, cell(c.column, c.row).x + c.offset.x, 0.5);
        EXPECT_NEAR(sell.y, cell(c.column, c.row).y + c.offset.y, 0.5);
        tapAt(sell);
        EXPECT_EQ(battle()->towerAt(c.column, c.row), nullptr);
    }
}
