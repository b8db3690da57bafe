// Bullet: where each kind starts, homing flight on the y axis, the piercing bolt, the
// lightning, the area pulses and their lifetimes, the explosion and its damage change, and
// shots that outlive their target or their tower.
#include <cmath>

#include "TowerFixture.h"
#include "base/WeakPtr.h"
#include "director/Director.h"
#include "schedule/Scheduler.h"

using namespace engine;

class BulletOnField : public TowerFixture {
protected:
    // Runs frames until the tower has a shot out (at most 2 s); the shot or null.
    Bullet* firstShot(int kind) {
        for (int i = 0; i < 120; ++i) {
            for (Bullet* b : shots())
                if (b->kind == kind) return b;
            frames(1);
        }
        return nullptr;
    }
    // One shot per tower: a reload far longer than any test.
    void fireOnce(int type) {
        for (float& seconds : data->towers[size_t(type - 1)].speed) seconds = 100;
    }
    int shotsOfKind(int kind) {
        int n = 0;
        for (Bullet* b : shots()) n += b->kind == kind;
        return n;
    }
};

// The target stands straight above, so no turret has to turn. Actions take their first
// step in the frame they start: the ring has spun 24 degrees and the kind-9 swirl has
// grown for 1/60 of its 0.8 s.
TEST_F(BulletOnField, EachKindStartsWhereItsTableSaysOneDepthAboveItsTower) {
    constexpr float kSwirl = 0.6f / 1.1f + (1.5f - 0.6f) / 1.1f / 48;
    struct Case {
        int kind;
        Vec2 start;  // from the tower
        float scaleX, scaleY, rotation;
    };
    const Case cases[] = {
        {1, {0, 0}, 0.6f, 0.6f, 0},   {2, {0, 40}, 1, 1, 0},    {3, {0, 30}, 1, 1, 0},
        {4, {1, 22}, 1, 0.5f, -0.7346f}, {5, {0, 30}, 1, 1, 0}, {6, {0, 0}, 1, 1, 0},
        {7, {0, 10}, 3, 3, 24},       {8, {0, 0}, 1.5f / 1.1f, 1.5f / 1.1f, 0},
        {9, {0, 0}, kSwirl, kSwirl, 15}, {10, {0, 0}, 1.5f / 1.3f, 1.5f / 1.3f, 0},
    };
    for (const Case& c : cases) {
        Tower* t = build(c.kind, 6, 1);
        Enemy* u = unitAt(t->position + Vec2(0, 100));
        frames(2);
        const std::vector<Bullet*> out = shots();
        ASSERT_EQ(out.size(), 1u) << "kind " << c.kind;
        const Bullet* b = out[0];
        EXPECT_EQ(b->kind, c.kind);
        EXPECT_EQ(b->target.get(), u);
        EXPECT_EQ(b->zOrder(), t->zOrder() + 1);
        EXPECT_NEAR(b->position.x, t->position.x + c.start.x, 1e-3) << "kind " << c.kind;
        EXPECT_NEAR(b->position.y, t->position.y + c.start.y, 1e-3) << "kind " << c.kind;
        EXPECT_EQ(b->sprite->position(), b->position);
        EXPECT_NEAR(b->sprite->scaleX(), c.scaleX, 1e-4) << "kind " << c.kind;
        EXPECT_NEAR(b->sprite->scaleY(), c.scaleY, 1e-4) << "kind " << c.kind;
        EXPECT_NEAR(b->sprite->rotation(), c.rotation, 1e-2) << "kind " << c.kind;
        t->removeTower();
        u->getDamaged(hitter(7, 1, 100000).get());
        frames(1);
        ASSERT_TRUE(shots().empty()) << "kind " << c.kind;
    }
}

TEST_F(BulletOnField, AHomingShotFiredStraightUpOrDownFliesOnTheYAxis) {
    for (float dy : {150.0f, -150.0f}) {
        fireOnce(3);
        Tower* t = build(3, 6, 3);
        Enemy* u = unitAt(t->position + Vec2(0, dy));
        Bullet* b = firstShot(3);
        ASSERT_NE(b, nullptr);
        const WeakPtr<Bullet> shot(b);
        while (shot) {
            EXPECT_TRUE(b->vertical);
            EXPECT_EQ(b->goingDown, dy < 0);
            EXPECT_EQ(b->position.x, t->position.x);
            EXPECT_FLOAT_EQ(u->hp, 500);
            frames(1);
        }
        EXPECT_FLOAT_EQ(u->hp, 499);
        t->removeTower();
        u->getDamaged(hitter(7, 1, 100000).get());
    }
}

TEST_F(BulletOnField, ABoltHitsEveryUnitOnItsLineOnceThoughItPassesThemForManyFrames) {
    fireOnce(1);
    Tower* t = build(1, 6, 1);                       // (520, 120), facing up
    Enemy* target = unitAt(t->position + Vec2(0, 100));
    Enemy* behind = unitAt(t->position + Vec2(0, 180));
    Enemy* aside = unitAt(t->position + Vec2(60, 140));  // 60 off the line: more than 35 - 10
    Bullet* b = firstShot(1);
    ASSERT_NE(b, nullptr);
    const WeakPtr<Bullet> bolt(b);
    int framesOverTarget = 0;
    while (bolt) {
        framesOverTarget += Bullet::pointlineCollision(target->position, b->position,
                                                       b->position + b->heading * 130, 25);
        frames(1);
    }
    EXPECT_EQ(framesOverTarget, 21);  // 100 units at 5 a frame
    EXPECT_FLOAT_EQ(target->hp, 499);
    EXPECT_FLOAT_EQ(behind->hp, 499);
    EXPECT_FLOAT_EQ(aside->hp, 500);
}

// The hit lists of bolts gone serve the next bolts: the next one starts with none hit.
TEST_F(BulletOnField, ABoltAfterOneThatCrossedACrowdHitsTheSameUnitsAfresh) {
    fireOnce(1);
    Tower* t = build(1, 6, 1);
    std::vector<Enemy*> column;  // more than a small list holds
    for (int i = 0; i < 20; ++i) column.push_back(unitAt(t->position + Vec2(0, 100 + 12 * i)));
    for (int round = 1; round <= 2; ++round) {
        Bullet* b = firstShot(1);
        ASSERT_NE(b, nullptr) << "round " << round;
        const WeakPtr<Bullet> bolt(b);
        while (bolt) frames(1);
        for (Enemy* u : column) EXPECT_FLOAT_EQ(u->hp, 500 - round) << "round " << round;
        t->removeTower();
        t = build(1, 6, 1);
    }
}

TEST_F(BulletOnField, ABoltFiredAtAUnitOnTheTowersSpotStillLeavesTheScreen) {
    fireOnce(1);
    Tower* t = build(1, 6, 1);
    unitAt(t->position);
    Bullet* b = firstShot(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->heading, Vec2(1, 0));
    const WeakPtr<Bullet> bolt(b);
    frames(200);  // 600 screen units at 300 a second, more than the way out
    EXPECT_FALSE(bolt);
}

TEST(BulletSegment, PointLineCollision) {
    struct Case {
        Vec2 p, a, b;
        float r;
        bool hit;
    };
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3, true},      // on the edge of the band
        {{5, 3.1f}, {0, 0}, {10, 0}, 3, false},
        {{11, 0}, {0, 0}, {10, 0}, 3, false},    // beyond the end along x
        {{10, 0}, {0, 0}, {10, 0}, 0, true},     // the end counts
        {{2, 5}, {0, 0}, {0, 10}, 2, true},      // upright: judged along y
        {{0, 11}, {0, 0}, {0, 10}, 5, false},
        {{3, 4}, {0, 0}, {0, 0}, 5, true},       // a segment of no length is its point
        {{3, 4}, {0, 0}, {0, 0}, 4.9f, false},
        {{5, 5}, {0, 0}, {10, 10}, 0.01f, true}, // on a slanted line
        {{10, 16}, {0, 0}, {10, 10}, 4.3f, true},  // at 45 degrees judged along x: beside the end
        // Nearly upright: judged along y, so the line far beyond either end reaches nothing.
        {{0.05f, 2000}, {0, 0}, {0.13f, 130}, 25, false},
        {{0.05f, -500}, {0, 0}, {0.13f, 130}, 25, false},
        {{20, 65}, {0, 0}, {0.13f, 130}, 25, true},
        {{26, 65}, {0, 0}, {0.13f, 130}, 25, false},
        {{0, 131}, {0, 0}, {0.13f, 130}, 25, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bullet::pointlineCollision(c.p, c.a, c.b, c.r), c.hit) << c.p.x << "," << c.p.y;
}

// The bolt looks only at units near its test segment before the exact test: no unit the
// exact test would hit may be turned away first, in any direction and at any radius.
TEST(BulletSegment, TheBoltsFirstLookKeepsEveryUnitTheSegmentHits) {
    for (float s : {0.5f, 1.0f, 2.25f}) {
        for (const float radius : {25 * s, Bullet::largestRadius(s) - 10 * s}) {  // a unit's, the largest
            for (int step = 0; step < 720; ++step) {
                const float angle = float(step) * 0.5f * 3.14159265f / 180;
                const Vec2 heading{std::cos(angle), std::sin(angle)}, a{300, 200};
                const Vec2 b = a + heading * (130 * s), middle = a + heading * (65 * s);
                for (int u = -20; u <= 20; ++u) {
                    for (int v = -20; v <= 20; ++v) {
                        const Vec2 p = middle + Vec2{float(u), float(v)} * (9 * s);
                        if (!Bullet::pointlineCollision(p, a, b, radius)) continue;
                        ASSERT_TRUE(Bullet::roughlyWithin(middle, p, Bullet::boltReach(s, radius)))
                            << "scale " << s << ", radius " << radius << ", angle step " << step << ", point " << u
                            << "," << v;
                    }
                }
            }
        }
    }
}

TEST_F(BulletOnField, TheLightningStretchesToItsTargetStrikesOnceAndIsGone) {
    fireOnce(4);
    Tower* t = build(4, 6, 1);
    Enemy* u = unitAt(t->position + Vec2(100, 0));
    frames(2);
    ASSERT_EQ(shots().size(), 1u);
    Bullet* b = shots()[0];
    const WeakPtr<Bullet> bolt(b);
    EXPECT_NEAR(b->sprite->scaleY(), 0.5, 1e-5);
    place(u, t->position + Vec2(150, 0));
    frames(11);  // 0.18 s
    EXPECT_NEAR(b->sprite->scaleY(), 0.75, 1e-5);
    EXPECT_NEAR(b->sprite->rotation(), 90 - Tower::getenemyangle(u->position, b->position), 1e-3);
    EXPECT_FLOAT_EQ(u->hp, 500);
    frames(1);  // 0.2 s
    EXPECT_FLOAT_EQ(u->hp, 499);
    EXPECT_TRUE(u->shockMark->isVisible());
    frames(11);
    EXPECT_TRUE(bolt);
    frames(1);  // 0.4 s
    EXPECT_FALSE(bolt);
    EXPECT_FLOAT_EQ(u->hp, 499);
}

TEST_F(BulletOnField, AnAreaPulseHitsAUnitThatTouchesTheRangeWithItsRadius) {
    fireOnce(8);
    Tower* t = build(8, 6, 1);
    Enemy* centre = unitAt(t->position);
    Enemy* touching = unitAt(t->position + Vec2(155, 0));  // 120 + 35
    Enemy* outside = unitAt(t->position + Vec2(0, -155.5f));
    frames(2);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_FLOAT_EQ(centre->hp, 499);
    EXPECT_FLOAT_EQ(touching->hp, 499);
    EXPECT_FLOAT_EQ(outside->hp, 500);
}

// The one-cell obstacle at (200, 280), the wide one at (480, 280) (its left half 160 away).
TEST_F(BulletOnField, AreaShotsHitObstaclesInRangeWithoutAMarkOnceAPulse) {
    fireOnce(8);
    data->towers[7].range[0] = 1.5f;  // R 160
    Tower* t = build(8, 3, 3);        // (280, 280)
    unitAt(t->position + Vec2(0, 40));
    Enemy* small = battle()->obstaclesR[0].get();
    Enemy* wide = battle()->obstaclesR[1].get();
    Enemy* big = battle()->obstaclesR[2].get();
    ASSERT_TRUE(wide->isWideObstacle());
    frames(2);
    EXPECT_FLOAT_EQ(small->hp, small->maxHp - 1);
    EXPECT_FLOAT_EQ(wide->hp, wide->maxHp - 1);
    EXPECT_FLOAT_EQ(big->hp, big->maxHp);
}

TEST_F(BulletOnField, AreaKindsPulseAndLiveAsLongAsTheirTableSays) {
    struct Case {
        int kind, column;
        int pulses;
        int lifeFrames;  // 0.2 s = 12 frames a pulse
    };
    const Case cases[] = {{7, 1, 1, 30}, {8, 5, 6, 72}, {9, 9, 5, 60}, {10, 13, 6, 72}};
    std::vector<Enemy*> units;
    for (const Case& c : cases) {
        fireOnce(c.kind);
        Tower* t = build(c.kind, c.column, 1);
        units.push_back(unitAt(t->position + Vec2(0, 50)));
    }
    frames(2);  // all four fire together
    for (const Case& c : cases) EXPECT_EQ(shotsOfKind(c.kind), 1) << "kind " << c.kind;
    for (int frame = 1; frame <= 80; ++frame) {
        frames(1);
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(shotsOfKind(cases[i].kind), frame < cases[i].lifeFrames ? 1 : 0)
                << "kind " << cases[i].kind << ", frame " << frame;
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FLOAT_EQ(units[i]->hp, 500 - cases[i].pulses) << "kind " << cases[i].kind;
}

TEST_F(BulletOnField, TwoOverlappingKind8ShotsBothPulse) {
    data->towers[7].speed[0] = 0.5f;  // shorter than a shot's 1.2 s
    Tower* t = build(8, 6, 1);
    Enemy* u = unitAt(t->position + Vec2(0, 50));
    frames(2 + 30 + 6);  // the second shot 0.1 s old
    std::vector<Bullet*> both = shots();
    ASSERT_EQ(both.size(), 2u);
    const int before[2] = {both[0]->pulses(), both[1]->pulses()};
    const float hp = u->hp;
    frames(12);
    EXPECT_EQ(both[0]->pulses(), before[0] + 1);
    EXPECT_EQ(both[1]->pulses(), before[1] + 1);
    EXPECT_FLOAT_EQ(u->hp, hp - 2);
}

TEST_F(BulletOnField, AMissileExplodesAndTheExplosionTicksSevenTimes) {
    fireOnce(2);
    Tower* t = build(2, 6, 1);
    Enemy* target = unitAt(t->position + Vec2(0, 120));
    Enemy* beside = unitAt(t->position + Vec2(20, 120));
    Enemy* far = unitAt(t->position + Vec2(0, 400));
    Bullet* b = firstShot(2);
    ASSERT_NE(b, nullptr);
    const WeakPtr<Bullet> missile(b);
    while (missile && !b->exploding()) frames(1);
    ASSERT_TRUE(missile);
    EXPECT_EQ(played("Music/t2_1.mp3"), 1u);
    EXPECT_FLOAT_EQ(target->hp, 499);  // the missile's own hit, at T_AP
    EXPECT_EQ(t->damage, 4);
    EXPECT_EQ(b->zOrder(), 1);
    EXPECT_EQ(b->sprite->position(), b->targetPoint);
    int explosionFrames = 0;
    int ticks = 0;
    while (missile) {
        ticks = b->pulses();
        frames(1);
        ++explosionFrames;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(explosionFrames, 87);  // 1.44 s
    EXPECT_FLOAT_EQ(target->hp, 499 - 7 * 4);
    EXPECT_FLOAT_EQ(beside->hp, 500 - 7 * 4);
    EXPECT_FLOAT_EQ(far->hp, 500);
}

// A long frame (a slow phone, or the fast speed on a busy one) that runs past a shot's end
// still makes the explosion ticks and pulses that fell due before it.
TEST_F(BulletOnField, LongFramesKeepEveryTickAndPulseDueBeforeTheShotEnds) {
    struct Case {
        int kind, column;
        float timeScale;
        float hpAfter;  // 500 less the hits, 1 each (a kind-2 tick takes 4)
    };
    const Case cases[] = {
        {2, 1, 1, 500 - 1 - 7 * 4}, {2, 4, 2.7f, 500 - 1 - 7 * 4},  // the last tick at 1.4 s, the end at 1.44
        {9, 7, 1, 500 - 5},         {9, 10, 15, 500 - 5},            // the last pulse at 0.8 s, the end at 1.0
        {8, 13, 15, 500 - 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", time scale " << c.timeScale);
        fireOnce(c.kind);
        Tower* t = build(c.kind, c.column, 1);
        Enemy* u = unitAt(t->position + Vec2(0, c.kind == 2 ? 120 : 50));
        Director::instance().scheduler().setTimeScale(c.timeScale);
        Bullet* b = firstShot(c.kind);
        ASSERT_NE(b, nullptr);
        const WeakPtr<Bullet> shot(b);
        for (int i = 0; i < 600 && shot; ++i) frames(1);
        Director::instance().scheduler().setTimeScale(1);
        EXPECT_FALSE(shot);
        EXPECT_FLOAT_EQ(u->hp, c.hpAfter);
        t->removeTower();
    }
}

TEST_F(BulletOnField, AnExplosionSetsTheTowersDamageByLevelUntilTheLevelChanges) {
    const int explosionDamage[3] = {4, 6, 9};
    for (int level = 1; level <= 3; ++level) {
        fireOnce(2);
        Tower* t = build(2, 6, 1, level);
        EXPECT_EQ(t->damage, level);
        Enemy* u = unitAt(t->position + Vec2(0, 120));
        Bullet* b = firstShot(2);
        ASSERT_NE(b, nullptr);
        const WeakPtr<Bullet> missile(b);
        for (int i = 0; i < 60 && missile && !b->exploding(); ++i) frames(1);
        ASSERT_TRUE(missile && b->exploding());
        EXPECT_EQ(t->damage, explosionDamage[level - 1]) << "level " << level;
        t->level = level % 3 + 1;
        t->updateTower();
        EXPECT_EQ(t->damage, t->level) << "upgraded from " << level;
        t->removeTower();
        u->getDamaged(hitter(7, 1, 100000).get());
        frames(1);
    }
}

// Each shot flies on to the point where its target fell and ends there; the unit object
// lives until the last shot lets it go.
TEST_F(BulletOnField, AUnitKilledWhileThreeShotsFlyAtItLeavesEveryShotToEndCleanly) {
    // Turrets already facing the unit all fire in the same frame.
    Enemy* u = unitAt({520, 330});
    std::vector<Tower*> towers;
    for (auto [type, column, facing] : {std::tuple{2, 5, 3}, {3, 6, 4}, {5, 7, 5}}) {
        fireOnce(type);
        towers.push_back(build(type, column, 2));
        towers.back()->facing = facing;
    }
    frames(2);
    ASSERT_EQ(shots().size(), 3u);
    const WeakPtr<Enemy> watch(u);
    const Vec2 fell = u->position;
    u->getDamaged(hitter(7, 1, 100000).get());
    EXPECT_FALSE(u->alive);
    for (Tower* t : towers) EXPECT_EQ(t->target.get(), nullptr);
    for (Bullet* b : shots()) EXPECT_EQ(b->target.get(), u);
    for (int i = 0; i < 240 && !shots().empty(); ++i) {
        for (Bullet* b : shots()) EXPECT_EQ(b->targetPoint, fell);
        frames(1);
    }
    EXPECT_TRUE(shots().empty());
    frames(60);  // the death animation is over
    EXPECT_FALSE(watch);
    EXPECT_TRUE(battle()->enemies.empty());
}

TEST_F(BulletOnField, ShotsOfARemovedTowerEndAtTheirNextTick) {
    data->towers[7].speed[0] = 0.5f;
    Tower* missiles = build(2, 6, 1);
    Tower* pulses = build(8, 2, 1);
    Enemy* a = unitAt(missiles->position + Vec2(0, 150));
    Enemy* b = unitAt(pulses->position + Vec2(0, 50));
    ASSERT_NE(firstShot(2), nullptr);
    ASSERT_NE(firstShot(8), nullptr);
    const float hpA = a->hp, hpB = b->hp;
    const WeakPtr<Tower> gone(missiles);
    missiles->removeTower();
    pulses->removeTower();
    EXPECT_FALSE(gone);
    EXPECT_EQ(shots().size(), 2u);
    frames(1);
    EXPECT_TRUE(shots().empty());
    frames(60);
    EXPECT_FLOAT_EQ(a->hp, hpA);
    EXPECT_FLOAT_EQ(b->hp, hpB);
}

TEST_F(BulletOnField, AShotStandsStillWithThePausedBattle) {
    fireOnce(8);
    Tower* t = build(8, 6, 1);
    Enemy* u = unitAt(t->position + Vec2(0, 50));
    frames(2 + 6);
    ASSERT_EQ(shots().size(), 1u);
    Bullet* b = shots()[0];
    const WeakPtr<Bullet> shot(b);
    battle()->paused = true;
    frames(120);
    EXPECT_TRUE(shot);
    EXPECT_EQ(b->pulses(), 1);
    EXPECT_FLOAT_EQ(u->hp, 499);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(b->sprite.get()));
    battle()->paused = false;
    frames(1);
    EXPECT_FALSE(Director::instance().scheduler().isTargetPaused(b->sprite.get()));
    frames(5);  // 0.2 s of the shot's own time
    EXPECT_EQ(b->pulses(), 2);
    frames(60);
    EXPECT_FALSE(shot);
    EXPECT_FLOAT_EQ(u->hp, 494);
}
