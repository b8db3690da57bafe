// Enemy on the field: spawning on its route and walking it, hits with their effects and
// timers (slow, stop and their interplay), destruction with its counters and gold, and
// leaving the lists.
#include <climits>

#include "BattleFixture.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"
#include "store/Settings.h"

using namespace engine;

class EnemyOnField : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Every tower atlas, so that the shock and slow effects exist.
        for (bool& unlocked : data->isTower) unlocked = true;
        ASSERT_TRUE(enterBattle(1, 7));  // route A along row 0, 1040 units long
    }
};

TEST_F(EnemyOnField, EntersAtTheEntranceFacingItsWayAndWalksTheRoute) {
    Enemy* u = spawn(4);  // speed 2
    const auto& route = battle()->waypointsA;
    EXPECT_EQ(u->position, route.back()->position);
    EXPECT_EQ(u->nextWaypoint, route.front().get());
    EXPECT_EQ(u->direction, 4);  // right
    EXPECT_EQ(u->heading, Vec2(1, 0));
    EXPECT_FLOAT_EQ(u->maxHp, 500);
    EXPECT_EQ(u->zOrder(), 1);
    run(1.0);
    // Two design units per 1/60 s at map scale 1.
    EXPECT_NEAR(u->position.x, route.back()->position.x + 120, 0.01);
    EXPECT_EQ(u->body->position(), u->position);
    EXPECT_EQ(u->hitFlash->position(), u->position);
    EXPECT_EQ(u->hpBar->position(), u->position + Vec2(0, 45));
}

TEST_F(EnemyOnField, SlowFactorsComeFromTheBaseSpeedAndWearOff) {
    Enemy* u = spawn(4);  // E_SP 2
    u->getDamaged(hitter(3, 3, 1).get());
    EXPECT_FLOAT_EQ(u->speed, 0.8f);
    EXPECT_TRUE(u->slowMark->isVisible());
    run(1.0);
    u->getDamaged(hitter(8, 1, 1).get());
    EXPECT_FLOAT_EQ(u->speed, 1.6f);  // not 0.64
    run(1.45);
    EXPECT_FLOAT_EQ(u->speed, 1.6f);  // the second hit restarted the 1.5 s
    run(0.1);
    EXPECT_FLOAT_EQ(u->speed, 2.0f);
    EXPECT_FALSE(u->slowMark->isVisible());
}

TEST_F(EnemyOnField, AStopHoldsTheUnitForItsAnimationsAndTimer) {
    Enemy* u = spawn(4);
    run(0.5);
    u->getDamaged(hitter(6, 1, 1).get());
    EXPECT_EQ(u->speed, 0);
    EXPECT_TRUE(u->frozen);
    ASSERT_TRUE(u->freezeMarkMade);
    EXPECT_EQ(u->freezeMark->position(), u->position);
    const Vec2 at = u->position;
    u->getDamaged(hitter(6, 3, 1).get());  // a second stop changes nothing
    // 16 frames of 0.05 s, a 0.8 s timer, 7 frames of 0.05 s.
    run(1.9);
    EXPECT_TRUE(u->frozen);
    EXPECT_EQ(u->position, at);
    run(0.1);
    EXPECT_FALSE(u->frozen);
    EXPECT_FLOAT_EQ(u->speed, 2.0f);
    EXPECT_FALSE(u->freezeMark->isVisible());
}

TEST_F(EnemyOnField, ASlowDuringAStopIsNotAppliedButItsTimerStillRestoresTheSpeed) {
    Enemy* u = spawn(4);
    u->getDamaged(hitter(6, 1, 1).get());
    run(0.1);
    u->getDamaged(hitter(10, 3, 1).get());
    EXPECT_EQ(u->speed, 0);  // not slowed further
    run(1.55);
    // The slow timer (1.5 s) has fired while the stop still runs: base speed, still frozen.
    EXPECT_TRUE(u->frozen);
    EXPECT_FLOAT_EQ(u->speed, 2.0f);
    run(0.4);
    EXPECT_FALSE(u->frozen);
    EXPECT_FLOAT_EQ(u->speed, 2.0f);
}

TEST_F(EnemyOnField, HitsShowTheBarAndTheTowerTypesEffect) {
    struct Case {
        int towerType;
        bool flash, shock;
        double lasts;
    };
    for (Case c : {Case{1, true, false, 0.3}, Case{2, false, false, 0}, Case{4, false, true, 0.6}}) {
        SCOPED_TRACE(c.towerType);
        Enemy* u = spawn(4);
        u->getDamaged(hitter(c.towerType, 1, 7).get());
        EXPECT_FLOAT_EQ(u->hp, 493);
        EXPECT_TRUE(u->hpBar->isVisible());
        EXPECT_TRUE(u->hpLost->isVisible());
        EXPECT_EQ(u->hitFlash->isVisible(), c.flash);
        EXPECT_EQ(u->shockMark->isVisible(), c.shock);
        if (c.lasts > 0) {
            run(c.lasts - 0.05);
            EXPECT_TRUE(u->hitFlash->isVisible() || u->shockMark->isVisible());
            run(0.1);
            EXPECT_FALSE(u->hitFlash->isVisible() || u->shockMark->isVisible());
        }
        run(2.0);
        u->getDamaged(hitter(c.towerType, 1, 1).get());  // the bar's 3 s start again
        run(2.95);
        EXPECT_TRUE(u->hpBar->isVisible());
        run(0.1);
        EXPECT_FALSE(u->hpBar->isVisible());
        EXPECT_FALSE(u->hpLost->isVisible());
    }
}

TEST_F(EnemyOnField, ADestroyedUnitPaysCountsLeavesTheListsAndDiesOnce) {
    Enemy* marked = spawn(1);
    Enemy* other = spawn(1);
    GameScene* b = battle();
    b->focusTarget = marked;
    b->tagMarker->setVisible(true);
    RefPtr<Tower> aiming = Tower::create();
    aiming->ForAttackEnemy(marked);
    ASSERT_EQ(marked->attackers.size(), 1u);
    effects();
    const RefPtr<Enemy> hold(marked);

    other->getDamaged(hitter(1, 1, 100).get());
    EXPECT_EQ(b->focusTarget.get(), marked);  // killing another leaves the mark
    marked->getDamaged(hitter(1, 1, 1000).get());
    marked->getDamaged(hitter(1, 1, 1000).get());  // already destroyed: ignored
    EXPECT_TRUE(b->enemies.empty());
    EXPECT_EQ(b->focusTarget.get(), nullptr);
    EXPECT_FALSE(b->tagMarker->isVisible());
    EXPECT_EQ(aiming->target, nullptr);
    EXPECT_TRUE(marked->attackers.empty());
    EXPECT_EQ(b->gold, 300 + 10 + 10);
    EXPECT_EQ(b->goldCounter->value, 320);
    EXPECT_EQ(data->deadenemy, 2);
    EXPECT_EQ(Settings::instance().getInt("deadenemy", -1), 2);
    EXPECT_TRUE(b->unitDestroyed);
    int deathSounds = 0;
    for (const std::string& e : effects()) deathSounds += e.rfind("Music/dead", 0) == 0 && e != "Music/deadb.mp3";
    EXPECT_EQ(deathSounds, 2);
    // Still on the layer for its death animation (11 frames of 0.1 s), then gone.
    EXPECT_EQ(marked->parent(), b);
    EXPECT_EQ(marked->zOrder(), 6);
    EXPECT_EQ(marked->hpBar->parent(), nullptr);
    EXPECT_EQ(engine::findSprites(Director::instance().runningScene(), "Game/Ga_hadmoney.png").size(), 2u);
    run(1.15);
    EXPECT_EQ(marked->parent(), nullptr);
    EXPECT_EQ(marked->referenceCount(), 1);
}

TEST_F(EnemyOnField, GoldStaysWithinItsRangeWhateverAKillPays) {
    struct Case {
        int gold, pays, after;
    };
    const Case cases[] = {
        {INT_MAX - 5, INT_MAX, INT_MAX},
        {-10, INT_MIN, INT_MIN},
        {300, -20, 280},  // a table may take gold for a kill
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pays);
        battle()->gold = c.gold;
        data->enemies[0].E_MO = c.pays;
        spawn(1)->getDamaged(hitter(1, 1, 1000).get());
        EXPECT_EQ(battle()->gold, c.after);
        EXPECT_EQ(battle()->goldCounter->value, c.after);
    }
}

TEST_F(EnemyOnField, AnArrivingUnitTakesExactlyItsPointsFromTheHome) {
    const RefPtr<Enemy> u(spawn(8));  // speed 4, E_HU 1
    u->getDamaged(hitter(3, 3, 1).get());  // slowed on the way
    ASSERT_TRUE(runUntil([&] { return battle()->home->hp < 10; }, 20.0));
    EXPECT_EQ(battle()->home->hp, 9);
    EXPECT_TRUE(u->finished);
    run(0.15);
    EXPECT_TRUE(battle()->enemies.empty());
    EXPECT_EQ(u->parent(), nullptr);
    EXPECT_EQ(u->referenceCount(), 1);  // the test's own
}

namespace {

// Stands in for a shot: hits every unit from inside the engine's per-frame update.
class Sweeper : public Node {
public:
    static RefPtr<Sweeper> create() { return RefPtr<Sweeper>(new Sweeper()); }
    void update(float) override {
        auto units = scene->enemies;
        for (auto& u : units) u->getDamaged(gun.get());
    }
    GameScene* scene = nullptr;
    RefPtr<Tower> gun;
};

}  // namespace

TEST_F(EnemyOnField, UnitsDestroyedInsideUpdatesTimersAndActionsLeaveCleanly) {
    GameScene* b = battle();
    for (int i = 0; i < 3; ++i) spawn(1);
    RefPtr<Sweeper> sweeper = Sweeper::create();
    sweeper->scene = b;
    sweeper->gun = hitter(3, 1, 40);  // three hits each, slowed on the way
    b->addChild(sweeper.get());
    sweeper->scheduleUpdate();
    run(0.1);
    EXPECT_TRUE(b->enemies.empty());
    sweeper->unscheduleUpdate();

    spawn(1);
    b->scheduleOnce("test", [this, b](float) {
        auto units = b->enemies;
        for (auto& u : units) u->getDamaged(hitter(1, 1, 1000).get());
    }, 0.2f);
    Enemy* last = spawn(4);
    last->body->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([this, last] {
        last->getDamaged(hitter(1, 1, 1000).get());  // the unit's own action ends it
    })}).get());
    run(0.3);
    EXPECT_TRUE(b->enemies.empty());
    run(1.2);  // the death animations end and remove the units
    int onLayer = 0;
    for (const auto& child : b->children())
        if (auto* e = dynamic_cast<Enemy*>(child); e && !e->isObstacle) ++onLayer;
    EXPECT_EQ(onLayer, 0);
}

class EnemyFacing : public BattleFixture {};

TEST_F(EnemyFacing, TurnsAtEachWaypointAndWalksWithItsDirectionsFrames) {
    ASSERT_TRUE(enterBattle(1, 6));  // a square loop: right, up, left, down, round again
    const RefPtr<Enemy> u(spawn(1));  // three frames a direction: up 1-3, down 4-6, sideways 7-9
    struct Leg {
        int direction;
        bool mirrored;
        int firstFrame;
    };
    const Leg legs[] = {{4, false, 7}, {1, false, 1}, {3, true, 7}, {2, false, 4}, {4, false, 7}};
    std::vector<Leg> seen;
    auto frameNumber = [&] {
        const std::string name = u->body->spriteFrame()->name();  // "Object/G1/G1_7.png"
        return std::stoi(name.substr(name.rfind('_') + 1));
    };
    for (int frame = 0; frame < 60 * 40 && seen.size() < 5; ++frame) {
        if (seen.empty() || seen.back().direction != u->direction) {
            host->runFrames(1);  // the walk's first frame shows with the next step
            seen.push_back({u->direction, u->body->isFlipX(), frameNumber()});
        }
        host->runFrames(1);
    }
    ASSERT_EQ(seen.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].direction, legs[k].direction);
        EXPECT_EQ(seen[k].mirrored, legs[k].mirrored);
        EXPECT_GE(seen[k].firstFrame, legs[k].firstFrame);
        EXPECT_LE(seen[k].firstFrame, legs[k].firstFrame + 2);
    }
    EXPECT_TRUE(u->alive);  // a boss route never ends
}
