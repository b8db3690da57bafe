// Tower: targeting (list order, the priority mark, leaving the range, the wide obstacle's
// halves), the turn frame sequences and angles, the reload clock, the upgrade mark, levels,
// and removal while units still list the tower.
#include <cmath>

#include "TowerFixture.h"
#include "data/FrameCaches.h"
#include "battle/GameScene.h"
#include "base/WeakPtr.h"
#include "render/SpriteFrame.h"

using namespace engine;

class TowerOnField : public TowerFixture {};

// Every tower has R = (1 + 0.5) x 80 = 120 at map scale 1; a unit counts 35 more.
TEST_F(TowerOnField, TakesTheFirstUnitInListOrderThatIsInRange) {
    Tower* t = build(4, 6, 1);  // (520, 120)
    unitAt(t->position + Vec2(156, 0));              // just out of range
    Enemy* first = unitAt(t->position + Vec2(155, 0));  // touching the range
    unitAt(t->position + Vec2(0, 30));               // nearer, but later in the list
    frames(1);
    EXPECT_EQ(t->target.get(), first);
    ASSERT_EQ(first->attackers.size(), 1u);
    EXPECT_EQ(first->attackers[0], t);
}

TEST_F(TowerOnField, NeverPicksAnObstacleThatIsNotMarked) {
    Tower* t = build(4, 2, 2);  // below the one-cell obstacle at (200, 280)
    frames(3);
    EXPECT_EQ(t->target.get(), nullptr);
}

TEST_F(TowerOnField, EveryTowerInRangeSwitchesToTheMarkedUnit) {
    Enemy* first = unitAt(cell(6, 1) - Vec2(40, 0));
    Tower* near1 = build(7, 5, 1);
    Tower* near2 = build(4, 7, 1);
    Tower* far = build(8, 4, 1);  // 200 from the marked unit
    Enemy* marked = unitAt(cell(6, 1) + Vec2(40, 0));
    frames(1);
    for (Tower* t : {near1, near2, far}) EXPECT_EQ(t->target.get(), first);
    battle()->focusTarget = marked;
    frames(1);
    EXPECT_EQ(near1->target.get(), marked);
    EXPECT_EQ(near2->target.get(), marked);
    EXPECT_EQ(far->target.get(), first);
    EXPECT_EQ(marked->attackers.size(), 2u);
    ASSERT_EQ(first->attackers.size(), 1u);
    EXPECT_EQ(first->attackers[0], far);
}

TEST_F(TowerOnField, DropsATargetInTheTickItLeavesAndPicksTheNextOneTickLater) {
    Tower* t = build(7, 6, 1);
    Enemy* a = unitAt(t->position + Vec2(100, 0));
    Enemy* b = unitAt(t->position + Vec2(-100, 0));
    frames(1);
    ASSERT_EQ(t->target.get(), a);
    place(a, t->position + Vec2(200, 0));
    frames(1);
    EXPECT_EQ(t->target.get(), nullptr);
    EXPECT_TRUE(a->attackers.empty());
    frames(1);
    EXPECT_EQ(t->target.get(), b);
}

// The wide obstacle (kind 2) stands at (480, 280); its left half at (440, 280).
TEST_F(TowerOnField, AMarkedWideObstacleIsTakenByAHalfAndKeptOnlyByItsCentre) {
    Enemy* wide = nullptr;
    for (const auto& o : battle()->obstaclesR)
        if (o->isWideObstacle()) wide = o.get();
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->position, Vec2(480, 280));
    data->towers[3].range[0] = 1.5f;   // type 4: R 160, so 195 with the obstacle's 35
    Tower* byHalf = build(4, 3, 3);    // (280, 280): 160 from the left half, 200 from the centre
    Tower* byCentre = build(7, 6, 2);  // (520, 200): 89 from the centre
    battle()->focusTarget = wide;
    frames(1);
    EXPECT_EQ(byHalf->target.get(), wide);
    EXPECT_EQ(byCentre->target.get(), wide);
    frames(1);  // the plain test keeps a target: the half does not count
    EXPECT_EQ(byHalf->target.get(), nullptr);
    EXPECT_EQ(byCentre->target.get(), wide);
    frames(1);
    EXPECT_EQ(byHalf->target.get(), wide);
    // Unmarked, it is only an obstacle again: no single-target tower takes it.
    wide->removeAttacked();
    battle()->focusTarget = nullptr;
    frames(2);
    EXPECT_EQ(byHalf->target.get(), nullptr);
    EXPECT_EQ(byCentre->target.get(), nullptr);
}

TEST(TowerTurn, FrameSequencesForEveryCaseOfD) {
    struct Case {
        int from, to;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {1, 7, {2, 3, 4, 5, 6, 7}},       // d = 6: six frames counter-clockwise
        {7, 1, {6, 5, 4, 3, 2, 1}},       // d = -6: six frames clockwise
        {2, 9, {1, 12, 11, 10, 9}},       // d = 7: clockwise through 12
        {1, 8, {12, 11, 10, 9, 8}},       // d = 7 from frame 1
        {9, 2, {9, 10, 11, 12, 1, 2}},    // d = -7: starts on the frame shown
        {12, 1, {12, 1}},                 // d = -11
        {1, 12, {12}},                    // d = 11
        {4, 4, {}},                       // d = 0
    };
    for (const Case& c : cases) {
        const Tower::TurnFrames turn = Tower::turnFrames(c.from, c.to);
        EXPECT_EQ(std::vector<int>(turn.frames, turn.frames + turn.count), c.frames) << c.from << " -> " << c.to;
    }
}

TEST(TowerTurn, AngleTable) {
    struct Case {
        Vec2 to;
        float degrees;
    };
    const Case cases[] = {{{5, 0}, 0},     {{0, 5}, 90},     {{-5, 0}, 180},  {{0, -5}, 270},  {{5, 5}, 45},
                          {{-5, 5}, 135}, {{-5, -5}, 225}, {{5, -5}, 315}, {{0, 0}, 0},     {{-5, -0.0001f}, 180}};
    for (const Case& c : cases) EXPECT_NEAR(Tower::getenemyangle(c.to, {0, 0}), c.degrees, 0.01) << c.to.x << "," << c.to.y;
    for (float dy : {1e-7f, -1e-7f}) {
        const float a = Tower::getenemyangle({1000, dy}, {0, 0});
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
    }
}

TEST_F(TowerOnField, FacingTowardsTheTargetByThirtyDegreeSectors) {
    struct Case {
        float degrees;
        int facing;
    };
    const Case cases[] = {{0, 1},    {14, 1},   {16, 2},    {44, 2},   {46, 3},   {90, 4},  {179, 7},
                          {200, 8}, {226, 9}, {270, 10}, {316, 12}, {344, 12}, {346, 1}, {359, 1}};
    Tower* t = build(4, 6, 3);
    Enemy* u = unitAt(t->position);
    t->ForAttackEnemy(u);
    t->facing = 5;
    EXPECT_EQ(t->getframewithangle(), 5);  // on the tower itself: no way to face
    for (const Case& c : cases) {
        const float r = c.degrees * 3.14159265f / 180;
        place(u, t->position + Vec2(100 * std::cos(r), 100 * std::sin(r)));
        EXPECT_EQ(t->getframewithangle(), c.facing) << c.degrees;
    }
}

// Facing up (4), a unit to the right (1): d = -3, frames 3, 2, 1 at 0.08 s, then the shot.
TEST_F(TowerOnField, ATurretShowsEveryFrameOfItsTurnAndFiresWhenItFacesTheTarget) {
    Tower* t = build(1, 6, 1);
    ASSERT_EQ(t->facing, 4);
    const FrameList* list = FrameCaches::shared().getTFrame(1, 1);
    ASSERT_NE(list, nullptr);
    unitAt(t->position + Vec2(100, 0));
    auto shown = [&] {
        for (int f = 1; f <= 12; ++f)
            if (t->body->isFrameDisplayed(list->at(size_t(f - 1)))) return f;
        return 0;
    };
    frames(1);  // targets
    frames(1);  // starts turning
    EXPECT_TRUE(t->turning);
    EXPECT_FALSE(t->aimed);
    EXPECT_EQ(t->facing, 1);
    std::vector<int> seen = {shown()};
    int turnFrames = 1;
    while (t->turning && turnFrames < 60) {
        EXPECT_TRUE(shots().empty());
        frames(1);
        ++turnFrames;
        if (shown() != seen.back()) seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(turnFrames, 15);  // 0.24 s
    frames(1);
    EXPECT_EQ(shots().size(), 1u);
}

// A turn runs on the tower's clock as its reload does: the paused battle holds it.
TEST_F(TowerOnField, ATurnStandsStillWhileTheBattleIsPaused) {
    Tower* t = build(2, 6, 1);
    unitAt(t->position + Vec2(-100, 0));  // facing 7: three frames from 4
    frames(3);
    ASSERT_TRUE(t->turning);
    SpriteFrame* shown = t->body->spriteFrame();
    battle()->paused = true;
    frames(30);
    EXPECT_TRUE(t->turning);
    EXPECT_EQ(t->body->spriteFrame(), shown);
    battle()->paused = false;
    frames(13);
    EXPECT_FALSE(t->turning);
    EXPECT_TRUE(t->body->isFrameDisplayed(FrameCaches::shared().getTFrame(2, 1)->at(6)));
}

TEST_F(TowerOnField, ReloadsOnItsOwnClockWhichTheGameSpeedScalesAndThePauseHolds) {
    data->towers[3].speed[0] = 0.5f;  // type 4 fires every 0.5 s
    Tower* t = build(4, 6, 1);
    unitAt(t->position + Vec2(60, 0));
    frames(2);  // targets, fires
    EXPECT_EQ(played("Music/t4.mp3"), 1u);
    frames(29);
    EXPECT_EQ(played("Music/t4.mp3"), 0u);
    frames(1);  // 30 frames after the first shot
    EXPECT_EQ(played("Music/t4.mp3"), 1u);
    battle()->paused = true;
    frames(40);
    EXPECT_EQ(played("Music/t4.mp3"), 0u);
    battle()->paused = false;
    GameScene::setGameTimeScale(2);  // 15 frames a shot
    frames(14);
    EXPECT_EQ(played("Music/t4.mp3"), 0u);
    frames(1);
    EXPECT_EQ(played("Music/t4.mp3"), 1u);
    frames(15);
    EXPECT_EQ(played("Music/t4.mp3"), 1u);
}

TEST_F(TowerOnField, NeverFiresWithoutATargetOrWhileTheBattleStandsStill) {
    Tower* t = build(4, 6, 1);
    frames(10);
    EXPECT_TRUE(shots().empty());
    Enemy* u = unitAt(t->position + Vec2(60, 0));
    battle()->menuOpen = true;
    frames(10);
    EXPECT_TRUE(shots().empty());
    EXPECT_EQ(t->target.get(), nullptr);
    battle()->menuOpen = false;
    battle()->battleWon = true;
    frames(10);
    EXPECT_TRUE(shots().empty());
    battle()->battleWon = false;
    frames(2);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(t->target.get(), u);
}

TEST_F(TowerOnField, TheUpgradeMarkShowsWhileTheNextLevelIsAffordable) {
    Tower* t = build(4, 6, 1);
    struct Case {
        int gold, level;
        bool markOn, shown;
    };
    const Case cases[] = {
        {200, 1, true, true},  {199, 1, true, false}, {200, 1, false, false},
        {300, 2, true, true},  {299, 2, true, false}, {5000, 3, true, false},
    };
    for (const Case& c : cases) {
        battle()->gold = c.gold;
        t->level = c.level;
        t->upgradeMarkOn = c.markOn;
        frames(1);
        EXPECT_EQ(t->upgradeMark->isVisible(), c.shown) << c.gold << " gold, level " << c.level;
    }
    // The mark follows the gold even while the battle is paused.
    battle()->paused = true;
    battle()->gold = 0;
    t->level = 1;
    t->upgradeMarkOn = true;
    frames(1);
    EXPECT_FALSE(t->upgradeMark->isVisible());
}

TEST_F(TowerOnField, ALevelChangeResetsDamageAndLookAndStopsATurn) {
    Tower* turret = build(5, 6, 1);
    unitAt(turret->position + Vec2(-100, 0));
    frames(2);
    ASSERT_TRUE(turret->turning);
    turret->level = 3;
    turret->updateTower();
    EXPECT_EQ(turret->damage, 3);
    EXPECT_TRUE(turret->aimed);
    EXPECT_FALSE(turret->turning);
    EXPECT_TRUE(turret->body->isFrameDisplayed(FrameCaches::shared().getTFrame(5, 3)->at(size_t(turret->facing - 1))));
    Tower* plain = build(8, 2, 0);
    plain->level = 2;
    plain->updateTower();
    EXPECT_EQ(plain->body->spriteFrame()->name(), "Object/T8/T8_2.png");
    Tower* idle = build(9, 4, 0);
    idle->level = 3;
    idle->updateTower();
    EXPECT_TRUE(idle->body->isFrameDisplayed(FrameCaches::shared().getTFrame(9, 3)->at(0)));
    EXPECT_EQ(idle->body->numberOfRunningActions(), 1u);
}

// The mark taken off an obstacle leaves the tower in its list of attackers; a tower sold
// afterwards must not be called when the obstacle goes.
TEST_F(TowerOnField, ARemovedTowerLeavesNoLinkInAnyUnit) {
    Enemy* obstacle = battle()->obstaclesR.front().get();  // kind 1 at (200, 280)
    ASSERT_EQ(obstacle->position, Vec2(200, 280));
    Tower* t = build(4, 2, 2);
    WeakPtr<Tower> watch(t);
    battle()->focusTarget = obstacle;
    frames(1);
    ASSERT_EQ(t->target.get(), obstacle);
    obstacle->removeAttacked();
    battle()->focusTarget = nullptr;
    ASSERT_EQ(obstacle->attackers.size(), 1u);
    t->removeTower();
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_TRUE(obstacle->attackers.empty());
    EXPECT_TRUE(battle()->towers.empty());
    const WeakPtr<Enemy> standing(obstacle);
    obstacle->getDamaged(hitter(7, 1, 5000).get());
    EXPECT_FALSE(standing);  // gone at once, calling no tower
}

// Odd tower rows: an attack beyond an int32 reads as the nearest one, and a build price
// beyond what the gold can lose or gain leaves the gold at its end instead of wrapping.
TEST_F(TowerOnField, OddTowerRowsKeepDamageAndGoldInRange) {
    struct Case {
        float attack;
        int price;
        int goldBefore;
        int32_t damage;
        int goldAfter;
    };
    const Case cases[] = {
        {1e20f, 100, 500, INT32_MAX, 400},
        {-1e20f, 100, 500, INT32_MIN, 400},
        {-7.9f, 100, 500, -7, 400},
        {5.9f, INT32_MIN, 500, 5, INT32_MAX},
        {5.9f, INT32_MAX, -500, 5, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack << ", price " << c.price);
        TowerInfo& row = data->towers[6];
        row.attack[0] = row.attack[1] = c.attack;
        row.cost[0] = c.price;
        battle()->gold = c.goldBefore;
        RefPtr<Tower> t = Tower::create();
        t->initTower(battle(), 7, cell(6, 1));
        EXPECT_EQ(t->damage, c.damage);
        EXPECT_EQ(battle()->gold, c.goldAfter);
        t->level = 2;
        t->updateTower();
        EXPECT_EQ(t->damage, c.damage);
        t->removeTower();
    }
}

// Tower rows with odd values (no reload, a negative one, a range no screen holds, a range
// below nothing, a huge attack) on every type: the towers fire and their shots end, and
// nothing breaks.
TEST_F(TowerOnField, EveryTypeLivesWithOddRows) {
    struct Case {
        float speed, range, attack;
    };
    const Case cases[] = {{0, 1, 1}, {-3, 1, 1}, {0.1f, 1e37f, 1}, {0.1f, -1e37f, 1}, {0.5f, 1, 3e9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T_SP " << c.speed << ", T_RA " << c.range << ", T_AP " << c.attack);
        for (TowerInfo& row : data->towers)
            for (int l = 0; l < 3; ++l) {
                row.speed[l] = c.speed;
                row.range[l] = c.range;
                row.attack[l] = c.attack;
            }
        std::vector<Tower*> built;
        for (int type = 1; type <= 10; ++type) built.push_back(build(type, type + 1, type % 2, 1 + type % 3));
        for (int k = 0; k < 6; ++k) unitAt(cell(2 * k + 2, 1) + Vec2(10, 20), 4);
        frames(90);
        for (Tower* t : built) t->removeTower();
        frames(2);
        EXPECT_TRUE(shots().empty());
    }
}

// In an attack level the shot that fells the last unit of a wave starts the next wave at
// once, and that may replace the very tower that fired: the tower and its shot finish
// their tick on a tower that has left the field. Map 5's wave 2 replaces wave 1's type-7
// tower on (8, 7) by a type 4; the ring pulses as it is made, the missile as it explodes.
TEST_F(TowerOnField, AShotThatEndsAnAttackWaveOutlivesTheTowerItReplaces) {
    struct Case {
        int type;
    };
    for (const Case c : {Case{7}, Case{2}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        ASSERT_TRUE(enterBattle(1, 5));
        GameScene* b = battle();
        data->towers[0].range[0] = -10;  // the type-1 tower on (5, 7) stays out of it
        for (AttackingInfo& row : data->attackings)
            if (row.A_CX == 9 && row.A_CY == 1 && row.A_TY == 7) row.A_TY = c.type, row.A_LE = 1;
        startBattle();
        run(0.35);
        Tower* shooter = b->towerAt(8, 7);
        ASSERT_NE(shooter, nullptr);
        ASSERT_EQ(shooter->type, c.type);
        const WeakPtr<Tower> watch(shooter);
        for (int n : {0, 0, 1}) {
            const Rect box = b->peopleIcons[n]->boundingBox();
            host->tap(box.midX(), box.midY());
        }
        ASSERT_TRUE(runUntil([&] { return b->pendingPeople.empty() && b->enemies.size() == 3; }, 10.0));
        RefPtr<Tower> gun = hitter(1, 1, 100000);
        b->enemies[0]->getDamaged(gun.get());
        b->enemies[0]->getDamaged(gun.get());
        Enemy* last = b->enemies[0].get();
        last->moving = false;
        last->hp = 1;
        TowerFixture::place(last, shooter->position + Vec2(0, 100));
        ASSERT_TRUE(runUntil([&] { return b->waveIndex == 1; }, 5.0));
        EXPECT_FALSE(watch);
        frames(3);
        EXPECT_TRUE(shots().empty());
        EXPECT_EQ(b->towerAt(8, 7)->type, 4);
    }
}
