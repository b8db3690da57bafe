// Obstacles (footprints, radii, the cells they free, their counters), the home's stages and
// alarm, material drops (the two-drop limit, bosses, the stock) and the first-time hints.
#include "BattleFixture.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"
#include "schedule/Scheduler.h"
#include "store/Settings.h"

using namespace engine;

namespace {

using Cells = std::vector<std::pair<int, int>>;  // (column, row)

}  // namespace

class ObstaclesAndHome : public BattleFixture {
protected:
    Enemy* obstacle(int number) const {
        for (const auto& o : battle()->obstaclesR)
            if (o->number == number) return o.get();
        return nullptr;
    }
    void kill(Enemy* e) { e->getDamaged(hitter(1, 1, 100000).get()); }
    bool onScreen(const char* picture) const {
        return !findSprites(Director::instance().runningScene(), picture).empty();
    }
};

TEST_F(ObstaclesAndHome, DestroyedObstaclesFreeTheirFootprint) {
    ASSERT_TRUE(enterBattle(1, 7));
    struct Case {
        int number;
        Vec2 offset;  // of the position from the centre of the map's cell
        float radius;
        bool wide;
        Cells freed;
        Cells untouched;
    };
    const Case cases[] = {
        {1, {0, 0}, 35, false, {{2, 3}}, {{3, 3}}},
        {2, {40, 0}, 35, true, {{5, 3}, {6, 3}}, {{5, 4}}},
        {4, {40, 40}, 70, false, {{8, 3}, {9, 3}, {8, 4}, {9, 4}}, {{10, 3}}},
        // 2 x 2 in the top row: only its lower row.
        {8, {40, 40}, 70, false, {{11, 6}, {12, 6}}, {{11, 7}, {12, 7}}},
        {17, {40, 40}, 70, false, {{0, 6}, {1, 6}}, {{0, 7}, {1, 7}}},  // read as kind 16
    };
    const int cells[5][2] = {{2, 3}, {5, 3}, {8, 3}, {11, 6}, {0, 6}};
    int gold = battle()->gold;
    for (size_t i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.number);
        Enemy* o = obstacle(c.number);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->position, battle()->cellCentre(cells[i][0], cells[i][1]) + c.offset);
        EXPECT_FLOAT_EQ(o->getMyRadius(), c.radius);
        EXPECT_EQ(o->isWideObstacle(), c.wide);
        EXPECT_EQ(o->coveredCells(), c.freed);
        EXPECT_EQ(battle()->buildGrid[cells[i][1]][cells[i][0]], 4);
        const int reward = o->reward;
        kill(o);
        for (auto [column, row] : c.freed) EXPECT_EQ(battle()->buildGrid[row][column], 1) << column << "," << row;
        for (auto [column, row] : c.untouched) EXPECT_EQ(battle()->buildGrid[row][column], 0) << column << "," << row;
        gold += reward;
        EXPECT_EQ(battle()->gold, gold);
        EXPECT_EQ(data->isAchieve[2], i == 4 ? 1 : 0);  // the last destructible one
    }
    EXPECT_EQ(battle()->gold, 300 + 16 + 30 + 50 + 50 + 50);
    EXPECT_TRUE(battle()->obstaclesR.empty());
    EXPECT_EQ(battle()->obstaclesY.size(), 1u);  // shadows stay
    EXPECT_EQ(data->deadob, 5);
    EXPECT_EQ(data->isAchieve[1], 1);
    EXPECT_EQ(played("Music/deadb.mp3"), 5u);
    EXPECT_TRUE(onScreen("Check/AC/Ac_d3.png"));  // achievement 2's prompt
    // Obstacles are never slowed or stopped and have no death animation.
    EXPECT_EQ(battle()->enemies.size(), 0u);
}

TEST_F(ObstaclesAndHome, HomeStagesFollowItsPoints) {
    ASSERT_TRUE(enterBattle(1, 4));  // a unit that takes three points
    Home* home = battle()->home;
    startBattle();
    effects();
    ASSERT_TRUE(runUntil([&] { return home->hp < 10; }, 15.0));
    run(0.05);
    EXPECT_EQ(home->hp, 7);
    for (int j = 0; j < 10; ++j) EXPECT_EQ(home->stageShown[j], j >= 7) << j;
    EXPECT_EQ(home->hpBar->childCount(), 7u);
    EXPECT_EQ(home->hpBar->getChildByTag(7), nullptr);
    EXPECT_NE(home->hpBar->getChildByTag(6), nullptr);
    EXPECT_EQ(played("Music/home.mp3"), 3u);
    EXPECT_EQ(home->image->spriteFrame()->name(), "Game/Ga_home4.png");
    EXPECT_FALSE(battle()->alarmPlaying);
}

TEST_F(ObstaclesAndHome, TheAlarmStartsOnceAtTwoPoints) {
    ASSERT_TRUE(enterBattle(1, 2));
    effects();
    battle()->home->hp = 3;
    run(0.1);
    EXPECT_FALSE(battle()->alarmPlaying);
    battle()->home->hp = 2;
    run(0.1);
    battle()->home->hp = 1;
    run(0.1);
    EXPECT_TRUE(battle()->alarmPlaying);
    EXPECT_EQ(played("Music/palpitation.mp3"), 1u);
    battle()->home->hp = 0;
    run(0.05);
    EXPECT_TRUE(battle()->battleLost);
    EXPECT_EQ(battle()->home->hpBar->childCount(), 0u);
}

TEST_F(ObstaclesAndHome, OrdinaryUnitsDropTwiceAtMostWhileBossesKeepDropping) {
    ASSERT_TRUE(enterBattle(1, 8));  // four that always drop (kind 2), then two bosses (kind 4)
    startBattle();
    int killed = 0;
    runUntil([&] {
        auto units = battle()->enemies;
        for (auto& u : units) {
            kill(u.get());
            ++killed;
        }
        return killed == 6;
    }, 15.0);
    ASSERT_EQ(killed, 6);
    std::vector<int> kinds;
    for (const auto& m : battle()->materials) kinds.push_back(m->kind);
    EXPECT_EQ(kinds, (std::vector<int>{2, 2, 4, 4}));
    EXPECT_EQ(battle()->materialsDropped, 2);
    EXPECT_EQ(data->Material[1], 2);  // credited as they drop
    EXPECT_EQ(data->Material[3], 2);
    EXPECT_EQ(Settings::instance().getInt("Material1", -1), 2);
    EXPECT_EQ(data->isAchieve[6], 1);
    EXPECT_EQ(data->deadboos, 2);
    EXPECT_EQ(data->isAchieve[3], 1);
}

TEST_F(ObstaclesAndHome, BossDropsByLevelKindAndTheMaterialHint) {
    struct Case {
        int level;
        bool materialNovice;
        bool pausedByButton;
        size_t drops;
        bool hintShown, hintPending;
    };
    const Case cases[] = {
        {6, true, false, 1, false, false},   // boss levels: always
        {2, true, false, 0, false, false},   // elsewhere by its chance (0)
        {2, false, false, 1, true, false},   // always until the first material was explained
        {2, false, true, 1, false, true},    // paused by the button: the hint waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.materialNovice * 2 + c.pausedByButton);
        ASSERT_TRUE(enterBattle(1, c.level));
        data->MaterialNovice = c.materialNovice;
        battle()->pausedByButton = c.pausedByButton;
        Enemy* boss = spawn(25);  // E_PR1 0
        kill(boss);
        EXPECT_EQ(battle()->materials.size(), c.drops);
        EXPECT_EQ(battle()->materialHintShown, c.hintShown);
        EXPECT_EQ(battle()->materialHintPending, c.hintPending);
        EXPECT_EQ(battle()->paused, c.hintShown);
        EXPECT_EQ(Director::instance().scheduler().isTargetPaused(battle()), c.hintShown);
        EXPECT_EQ(data->MaterialNovice, c.materialNovice || c.hintShown);
        EXPECT_EQ(onScreen("Novice/No_girl6.png"), c.hintShown);
    }
}

// The result takes every touch ahead of the battle: a hint brought by the last blow gives way
// to it instead of staying where no touch reaches it.
TEST_F(ObstaclesAndHome, TheMaterialHintOfTheLastBlowGivesWayToTheResult) {
    struct Case {
        int level;
        const char* how;
    };
    for (Case c : {Case{2, "the last unit drops its material"}, Case{9, "the base drops one below 8"}}) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(enterBattle(1, c.level));
        GameScene* b = battle();
        data->MaterialNovice = false;
        data->enemies[0].E_PR1 = 1;  // a sure drop
        data->enemies[0].E_HU = 3;   // 10 -> 7 points
        startBattle();
        run(0.5);
        if (b->isAttackLevel()) {
            const Rect button = b->peopleIcons[0]->boundingBox();
            host->tap(button.midX(), button.midY());
        }
        ASSERT_TRUE(runUntil([&] { return !b->enemies.empty(); }, 8.0));
        if (!b->isAttackLevel()) kill(b->enemies[0].get());
        ASSERT_TRUE(runUntil([&] { return b->battleOver(); }, 30.0));
        run(0.5);
        EXPECT_FALSE(b->materialHintShown);
        EXPECT_FALSE(onScreen("Novice/No_girl6.png"));
        EXPECT_TRUE(data->MaterialNovice);
        EXPECT_TRUE(b->battleWon);
    }
}

TEST_F(ObstaclesAndHome, HintsPauseTheBattleOnce) {
    data->boosNovice = false;
    data->ObNovice = false;
    ASSERT_TRUE(enterBattle(1, 4));  // two waves
    startBattle();
    ASSERT_TRUE(runUntil([&] { return !battle()->enemies.empty(); }, 8.0));
    battle()->enemies[0]->getDamaged(hitter(1, 1, 1000).get());
    // The second wave brings the obstacle hint: the battle stands still under it.
    ASSERT_TRUE(runUntil([&] { return battle()->obstacleHintShown; }, 3.0));
    EXPECT_EQ(battle()->waveIndex, 1);
    EXPECT_TRUE(battle()->paused);
    EXPECT_TRUE(data->ObNovice);
    EXPECT_TRUE(Settings::instance().getBool("ObNovice", false));
    EXPECT_TRUE(onScreen("Novice/No_girl5.png"));
    // A boss due under it waits.
    Enemy* boss = spawn(25);
    EXPECT_TRUE(battle()->bossHintPending);
    EXPECT_FALSE(battle()->bossHintShown);
    const Vec2 at = boss->position;
    run(1.0);
    EXPECT_EQ(boss->position, at);
    EXPECT_EQ(battle()->enemies.size(), 1u);  // no spawn while paused
}
