// The wave director played on the fixture levels: the start signal, groups spawned in order
// at their interval, how each level kind ends, the boss clock, the attack levels' waves, and
// the time scale.
#include <climits>
#include <functional>

#include "BattleFixture.h"
#include "battle/GameScene.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "scene/Node.h"

using namespace engine;

namespace {

struct Seen {
    double at;  // seconds after the start touch
    int type;
};

}  // namespace

class BattleWaves : public BattleFixture {
protected:
    // Runs `seconds` after the start touch and notes every unit that enters the field.
    std::vector<Seen> spawnsOver(double seconds) {
        std::vector<Seen> seen;
        const double t0 = host->time();
        startBattle();
        size_t known = 0;
        while (host->time() - t0 < seconds) {
            host->runFrames(1);
            const auto& units = battle()->enemies;
            for (; known < units.size(); ++known) seen.push_back({host->time() - t0, units[known]->type});
        }
        return seen;
    }
    void killAll() {
        RefPtr<Tower> gun = hitter(1, 1, 100000);
        auto units = battle()->enemies;
        for (auto& u : units) u->getDamaged(gun.get());
    }
    void tapPeople(int n) {
        const Rect box = battle()->peopleIcons[n]->boundingBox();
        host->tap(box.midX(), box.midY());
    }
};

TEST_F(BattleWaves, GroupsSpawnInOrderAtTheWaveInterval) {
    ASSERT_TRUE(enterBattle(1, 1));  // group 1 empty, 3 of enemy 1, 2 of enemy 3, R_T 1.5
    effects();
    const std::vector<Seen> seen = spawnsOver(14);
    ASSERT_EQ(seen.size(), 5u);
    const int types[5] = {1, 1, 1, 3, 3};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].type, types[k]);
        // The wave starts 5.1 s after the touch and spawns one unit every R_T from then on.
        EXPECT_NEAR(seen[k].at, 5.1 + 1.5 * double(k + 1), 1.5 / 60);
    }
    EXPECT_EQ(battle()->waves[0].R_EN2, 0);
    EXPECT_EQ(battle()->waves[0].R_EN3, 0);
    EXPECT_EQ(played("Music/hadenemy.mp3"), 5u);
}

TEST_F(BattleWaves, TheStartTouchShowsTheSignalOnce) {
    ASSERT_TRUE(enterBattle(1, 2));
    effects();
    startBattle();
    EXPECT_TRUE(battle()->battleStarted);
    EXPECT_TRUE(battle()->startShown);
    ASSERT_NE(battle()->startArrow1, nullptr);
    EXPECT_EQ(played("Music/begin.mp3"), 1u);
    startBattle();  // a second touch during the signal changes nothing
    run(5.0);
    EXPECT_EQ(battle()->waveIndex, -1);
    run(0.15);
    EXPECT_EQ(battle()->waveIndex, 0);
    EXPECT_EQ(battle()->startArrow1, nullptr);
    EXPECT_EQ(battle()->waveCounter->value, 1);
}

TEST_F(BattleWaves, ACancelledStartTouchStillStartsTheBattleOnlyOnce) {
    for (int level : {2, 5}) {  // defence, attack
        SCOPED_TRACE(level);
        ASSERT_TRUE(enterBattle(1, level));
        GameScene* b = battle();
        effects();
        host->touchDown(1100, 20);
        host->runFrames(1);
        Director::instance().touchDispatcher().touchCancelled();
        EXPECT_TRUE(b->battleStarted);
        run(0.5);
        const std::vector<RefPtr<Tower>> guards = b->towers;
        startBattle();
        run(0.5);
        EXPECT_EQ(played("Music/begin.mp3"), 1u);
        EXPECT_EQ(b->towers, guards);  // the attack wave's towers are built once
    }
}

TEST_F(BattleWaves, DefenceEnds) {
    struct Case {
        int level;
        bool killFirst;
        bool won;
    };
    // Map 2: one unit, killed: won. Map 3: the one unit takes all ten points: lost, not won.
    for (Case c : {Case{2, true, true}, Case{3, false, false}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(enterBattle(1, c.level));
        startBattle();
        ASSERT_TRUE(runUntil([&] { return !battle()->enemies.empty(); }, 7.0));
        if (c.killFirst) killAll();
        ASSERT_TRUE(runUntil([&] { return battle()->battleOver(); }, 10.0));
        run(3.0);  // nothing starts afterwards
        EXPECT_EQ(battle()->battleWon, c.won);
        EXPECT_EQ(battle()->battleLost, !c.won);
        EXPECT_EQ(battle()->waveIndex, 0);
        EXPECT_EQ(loggedSince(c.won ? "is won" : "is lost"), 1u);
        EXPECT_FALSE(battle()->isScheduled("MakeWave"));
    }
}

// The last unit felled in the middle of a step decides nothing while others still move: a
// node that ticks after the blow still sees the battle running, and the end of that very
// step has it won.
TEST_F(BattleWaves, TheBattleEndsOnceTheStepThatFelledTheLastUnitIsOver) {
    ASSERT_TRUE(enterBattle(1, 2));  // one unit
    startBattle();
    ASSERT_TRUE(runUntil([&] { return !battle()->enemies.empty(); }, 7.0));
    struct Probe : Node {
        std::function<void()> tick;
        void update(float) override {
            tick();
            unscheduleUpdate();
        }
    };
    RefPtr<Probe> blow(new Probe), after(new Probe);
    bool overDuringTheStep = true;
    blow->tick = [&] { killAll(); };
    after->tick = [&] { overDuringTheStep = battle()->battleOver(); };
    for (Probe* p : {blow.get(), after.get()}) {
        battle()->addChild(p);
        p->scheduleUpdate();
    }
    markLog();
    host->runFrames(1);
    EXPECT_FALSE(overDuringTheStep);
    EXPECT_TRUE(battle()->battleWon);
    EXPECT_EQ(loggedSince("is won"), 1u);
}

TEST_F(BattleWaves, TheNextWaveComesTwoSecondsAfterTheFieldEmpties) {
    ASSERT_TRUE(enterBattle(1, 4));  // two waves
    startBattle();
    ASSERT_TRUE(runUntil([&] { return !battle()->enemies.empty(); }, 8.0));
    killAll();
    const double emptied = host->time();
    ASSERT_TRUE(runUntil([&] { return battle()->waveIndex == 1; }, 3.0));
    EXPECT_NEAR(host->time() - emptied, 2.0, 1.5 / 60);
    // Units of the second wave carry its hit-point factor.
    ASSERT_TRUE(runUntil([&] { return !battle()->enemies.empty(); }, 3.0));
    EXPECT_FLOAT_EQ(battle()->enemies[0]->maxHp, 300);
    EXPECT_EQ(battle()->waveCounter->value, 2);
}

TEST_F(BattleWaves, BossClockCountsDownRingsAtTenAndLosesBelowOne) {
    ASSERT_TRUE(enterBattle(1, 6));  // L_T 60
    effects();
    const double t0 = host->time();
    startBattle();
    ASSERT_TRUE(runUntil([&] { return battle()->timeLeft == 59; }, 6.0));
    EXPECT_NEAR(host->time() - t0, 5.1, 1.5 / 60);
    run(0.1);
    EXPECT_EQ(battle()->timeCounter->value, 59);
    ASSERT_TRUE(runUntil([&] { return battle()->alarmPlaying; }, 60.0));
    EXPECT_EQ(battle()->timeLeft, 10);
    EXPECT_EQ(played("Music/palpitation.mp3"), 1u);
    EXPECT_NE(battle()->alarmSoundId, -1);
    ASSERT_TRUE(runUntil([&] { return battle()->battleOver(); }, 11.0));
    EXPECT_TRUE(battle()->battleLost);
    EXPECT_FALSE(battle()->battleWon);
    EXPECT_EQ(battle()->timeLeft, 0);
    EXPECT_NEAR(host->time() - t0, 5.1 + 59, 1.5 / 60);
    // The unit was circling the closed route all along.
    EXPECT_EQ(battle()->enemies.size(), 1u);
}

TEST_F(BattleWaves, ABossClockStartedAtOneOrLessIsLostAtItsFirstSecond) {
    for (int limit : {1, 0, -5, INT_MIN}) {
        SCOPED_TRACE(limit);
        data->levels[5].L_T = limit;
        ASSERT_TRUE(enterBattle(1, 6));
        const double t0 = host->time();
        startBattle();
        ASSERT_TRUE(runUntil([&] { return battle()->battleOver(); }, 8.0));
        EXPECT_TRUE(battle()->battleLost);
        EXPECT_NEAR(host->time() - t0, 5.1 + 1, 1.5 / 60);
        run(0.1);
        EXPECT_EQ(battle()->timeLeft, 0);
        EXPECT_EQ(battle()->timeCounter->value, 0);
    }
}

TEST_F(BattleWaves, TimeScaleTwoHalvesEveryInterval) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(enterBattle(1, 1));
        GameScene::setGameTimeScale(scale);
        const std::vector<Seen> seen = spawnsOver(14.0 / scale);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_NEAR(seen[0].at, (5.1 + 1.5) / scale, 1.5 / 60);
        EXPECT_NEAR(seen[1].at - seen[0].at, 1.5 / scale, 1.5 / 60);

        ASSERT_TRUE(enterBattle(1, 6));
        GameScene::setGameTimeScale(scale);
        const double t0 = host->time();
        startBattle();
        ASSERT_TRUE(runUntil([&] { return battle()->timeLeft == 50; }, 20));
        EXPECT_NEAR(host->time() - t0, (5.1 + 9) / scale, 1.5 / 60);
    }
}

TEST_F(BattleWaves, AWaveDueWhilePausedIsDeferred) {
    ASSERT_TRUE(enterBattle(1, 2));
    startBattle();
    run(1.0);
    battle()->paused = true;
    battle()->pauseLayer();
    run(5.0);  // the signal runs on and ends
    EXPECT_TRUE(battle()->waveDeferred);
    EXPECT_EQ(battle()->waveIndex, -1);
    EXPECT_FALSE(battle()->isScheduled("MakeWave"));
}

TEST_F(BattleWaves, AttackLevelPlaysItsWavesAgainstTheBase) {
    ASSERT_TRUE(enterBattle(1, 5));
    GameScene* b = battle();
    startBattle();
    run(0.35);
    // Wave 1's enemy towers stand on their pads (column A_CX - 1, row 8 - A_CY).
    ASSERT_EQ(b->towers.size(), 2u);
    EXPECT_EQ(b->towerAt(5, 7)->type, 1);
    EXPECT_EQ(b->towerAt(8, 7)->type, 7);
    EXPECT_EQ(battle()->buildGrid[7][5], 2);
    EXPECT_EQ(battle()->buildGrid[7][8], 2);
    EXPECT_EQ(b->towerAt(5, 7)->body->spriteFrame()->name(), "Object/T1/T1_4.png");  // facing up
    EXPECT_EQ(b->towerAt(8, 7)->body->spriteFrame()->name(), "Object/T7/T7_1.png");
    EXPECT_EQ(b->gold, 450);

    tapPeople(0);
    tapPeople(0);
    EXPECT_FALSE(b->peopleReady[0]);
    EXPECT_EQ(b->peopleIcons[0]->spriteFrame()->name(), "Object/Gtubiao/G1NO.png");
    EXPECT_EQ(b->peopleCounters[0]->value, 0);
    EXPECT_EQ(b->pendingPeople, (std::vector<int>{1, 1}));
    // Both walk the 1040 units and arrive; slot 2 has not sent its unit, so the wave stays.
    ASSERT_TRUE(runUntil([&] { return b->home->hp == 8; }, 25.0));
    run(0.5);
    EXPECT_TRUE(b->enemies.empty());
    EXPECT_EQ(b->waveIndex, 0);
    EXPECT_TRUE(b->materials.empty());

    tapPeople(1);
    ASSERT_TRUE(runUntil([&] { return b->waveIndex == 1; }, 10.0));
    // The base gave up its first material below 8 points.
    EXPECT_EQ(b->home->hp, 7);
    ASSERT_EQ(b->materials.size(), 1u);
    EXPECT_EQ(b->materials[0]->kind, data->homeMaterial[0][0]);
    EXPECT_EQ(data->Material[data->homeMaterial[0][0] - 1], 1);
    EXPECT_EQ(data->isAchieve[12], 1);
    // Wave 2: the type-1 tower re-levelled in place, the other pad's tower replaced.
    EXPECT_EQ(b->towers.size(), 2u);
    EXPECT_EQ(b->towerAt(5, 7)->level, 2);
    EXPECT_EQ(b->towerAt(8, 7)->type, 4);
    EXPECT_EQ(b->towerAt(8, 7)->level, 3);
    EXPECT_EQ(b->towerAt(5, 7)->body->spriteFrame()->name(), "Object/T1/T1_2_4.png");
    EXPECT_EQ(b->towerAt(8, 7)->body->spriteFrame()->name(), "Object/T4/T4_3.png");
    EXPECT_EQ(b->towerAt(8, 7)->damage, 3);
    EXPECT_EQ((std::vector<bool>{b->peopleReady[0], b->peopleReady[1], b->peopleReady[2]}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(b->peopleSent[0], 0);

    tapPeople(0);
    tapPeople(2);
    ASSERT_TRUE(runUntil([&] { return b->battleOver(); }, 30.0));
    EXPECT_TRUE(b->battleWon);
    EXPECT_EQ(b->home->hp, 3);
    EXPECT_EQ(b->materials.size(), 2u);  // below 5 as well
}

TEST_F(BattleWaves, EnemyTowerRowsOffTheGridAreSkippedWithALogLine) {
    struct Case {
        int column, row;  // A_CX, A_CY
    };
    const Case cases[] = {{0, 1}, {15, 1}, {6, 0}, {6, 9}, {INT_MIN, 1}, {6, INT_MIN}, {INT_MAX, INT_MAX}};
    for (Case c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string(c.row));
        ASSERT_TRUE(enterBattle(1, 9));  // one enemy tower in wave 1
        ASSERT_EQ(data->attackings.size(), 1u);
        data->attackings[0].A_CX = c.column;
        data->attackings[0].A_CY = c.row;
        markLog();
        startBattle();
        run(0.5);
        EXPECT_TRUE(battle()->towers.empty());
        EXPECT_EQ(loggedSince("(columns 1 ... 14, rows 1 ... 8); no tower"), 1u);
    }
}

TEST_F(BattleWaves, AttackLevelSentInFullWithoutAHitIsLost) {
    ASSERT_TRUE(enterBattle(1, 9));  // one wave, one unit
    GameScene* b = battle();
    startBattle();
    run(0.5);
    tapPeople(0);
    ASSERT_TRUE(runUntil([&] { return !b->enemies.empty(); }, 3.0));
    killAll();
    run(0.1);
    EXPECT_TRUE(b->battleLost);
    EXPECT_FALSE(b->battleWon);
    EXPECT_EQ(b->home->hp, 10);
    EXPECT_EQ(b->gold, 450);  // no gold in attack levels
    EXPECT_EQ(data->deadenemy, 0);
}
