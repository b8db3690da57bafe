// The battle layer's controls played through touches: the display buttons, pause and
// double speed, picking up drops, the priority mark, the refusal marks, closing hints and
// their waiting order, the Back key, and the per-frame display.
#include "ControlsFixture.h"
#include "battle/GameScene.h"
#include "director/Director.h"
#include "schedule/Scheduler.h"

using namespace engine;

namespace {

// Touch points as plain values, so a table can name a button by pointer to member before the
// level, and with it the button's sprite, exists.
struct Buttons {
    Vec2 menu, pause, speed;
};

}  // namespace

class BattleControls : public ControlsFixture {
protected:
    // Reads the sprites of the battle now running, so call it after playLevel and again after each
    // new level.
    Buttons buttons() const {
        return {middle(battle()->menuButton.get()), middle(battle()->pauseButton.get()),
                middle(battle()->speedButton.get())};
    }
};

// Each row presses at one point and lifts at another. The first four rows lift away from the
// button pressed, three of them over a different button, and expect no change; the last three lift
// on the same button and expect just its own effect.
TEST_F(BattleControls, ADisplayButtonActsOnlyWhenTheTouchEndsWhereItBegan) {
    struct Case {
        const char* name;
        Vec2 Buttons::*from;
        Vec2 Buttons::*to;  // null: an empty cell of the field
        bool paused, fast, menu;
    };
    const Case cases[] = {
        {"pause to speed", &Buttons::pause, &Buttons::speed, false, false, false},
        {"speed to pause", &Buttons::speed, &Buttons::pause, false, false, false},
        {"menu to pause", &Buttons::menu, &Buttons::pause, false, false, false},
        {"pause off onto the field", &Buttons::pause, nullptr, false, false, false},
        {"pause", &Buttons::pause, &Buttons::pause, true, false, false},
        {"speed", &Buttons::speed, &Buttons::speed, false, true, false},
        {"menu", &Buttons::menu, &Buttons::menu, false, false, true},
    };
    // A new level for each row keeps a pause or an open menu from leaking into the next. The menu
    // row comes after the speed row, so it also shows that a new level starts at normal speed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(playLevel(1, 2));
        const Buttons b = buttons();
        const Vec2 field = cell(9, 0);
        // played() counts from the last effects() call, so this drops the sounds made while the
        // level was starting.
        effects();
        host->touchDown((b.*c.from).x, (b.*c.from).y);
        host->runFrames(1);
        // A null member pointer must not be applied to b, so the empty cell stands in for it here.
        const Vec2 to = c.to ? b.*c.to : field;
        host->touchUp(to.x, to.y);
        run(0.1);
        EXPECT_EQ(battle()->paused, c.paused);
        EXPECT_EQ(battle()->pausedByButton, c.paused);
        EXPECT_EQ(battle()->fastSpeed, c.fast);
        EXPECT_EQ(GameScene::gameTimeScale(), c.fast ? 2 : 1);
        EXPECT_EQ(battle()->menuOpen, c.menu);
        EXPECT_EQ(played("Music/stopl.mp3"), 0u);  // no refusal mark where the finger lifted
        EXPECT_EQ(shown("Game/Ga_NO.png"), 0u);
        // -1 means that no button is held. The id is static and outlives a battle, so a stale one
        // would reach the next level.
        EXPECT_EQ(GameScene::buttonid, -1);
        EXPECT_EQ(picture(battle()->menuButton.get()), "Game/Ga_menu.png");
        EXPECT_EQ(picture(battle()->pauseButton.get()), c.paused ? "Game/Ga_bofang.png" : "Game/Ga_pause.png");
        // The fast picture is also the pressed picture of the speed button, so it can't tell a
        // held button from double speed; the fastSpeed check above does that.
        EXPECT_EQ(picture(battle()->speedButton.get()), c.fast ? "Game/Ga_quicklyF.png" : "Game/Ga_quickly.png");
    }
}

TEST_F(BattleControls, PressedButtonsShowTheirPressedPictures) {
    ASSERT_TRUE(playLevel(1, 2));
    const Buttons b = buttons();
    struct Case {
        Vec2 at;
        Sprite* button;
        const char* pressed;
    };
    const Case cases[] = {{b.menu, battle()->menuButton.get(), "Game/Ga_menuF.png"},
                          {b.pause, battle()->pauseButton.get(), "Game/Ga_pauseF.png"},
                          {b.speed, battle()->speedButton.get(), "Game/Ga_quicklyF.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        effects();
        host->touchDown(c.at.x, c.at.y);
        EXPECT_EQ(picture(c.button), c.pressed);
        EXPECT_EQ(played("Music/click.mp3"), 1u);
        // Lifting over an empty cell lets go without acting, so the battle is still unpaused, at
        // normal speed and without a menu for the next row.
        host->touchUp(cell(9, 0).x, cell(9, 0).y);
    }
    // Paused, the pause button is the play button, pressed or not.
    tapAt(b.pause);
    EXPECT_EQ(picture(battle()->pauseButton.get()), "Game/Ga_bofang.png");
    // Pressing while paused must show the pressed play picture, not the pressed pause one. The
    // finger then lifts off the button, so the battle stays paused.
    host->touchDown(b.pause.x, b.pause.y);
    EXPECT_EQ(picture(battle()->pauseButton.get()), "Game/Ga_bofangF.png");
    host->touchUp(cell(9, 0).x, cell(9, 0).y);
    EXPECT_EQ(picture(battle()->pauseButton.get()), "Game/Ga_bofang.png");
    // A press that is cancelled (a second finger comes down) lets go without acting.
    host->touchDown(b.pause.x, b.pause.y);
    host->touchDown(cell(9, 0).x, cell(9, 0).y);
    EXPECT_EQ(picture(battle()->pauseButton.get()), "Game/Ga_bofang.png");
    EXPECT_EQ(GameScene::buttonid, -1);
    // The first finger lifts right on the button it pressed, which would normally resume the
    // battle. The second finger has already cancelled that press, so the battle has to stay
    // paused.
    host->touchUp(b.pause.x, b.pause.y);
    EXPECT_TRUE(battle()->paused);
}

// A wave that falls due during a pause is neither lost nor started: waveDeferred remembers it, and
// the press that resumes the battle starts it.
TEST_F(BattleControls, PausedByTheButtonADueWaveWaitsForTheSecondPress) {
    ASSERT_TRUE(playLevel(1, 2));
    tapAt(buttons().pause);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(battle()));
    run(8);  // the start signal's arrows run on their own; the wave they end with waits
    EXPECT_TRUE(battle()->waveDeferred);
    // The index is -1 until the first wave begins and 0 during it, so the held wave has not been
    // counted yet.
    EXPECT_EQ(battle()->waveIndex, -1);
    EXPECT_TRUE(battle()->enemies.empty());
    tapAt(buttons().pause);
    EXPECT_FALSE(battle()->paused);
    EXPECT_FALSE(battle()->waveDeferred);
    // The held wave begins with the resuming tap itself; only its first unit may take a little
    // longer, up to 1.5 s.
    EXPECT_EQ(battle()->waveIndex, 0);
    EXPECT_FALSE(Director::instance().scheduler().isTargetPaused(battle()));
    EXPECT_TRUE(runUntil([&] { return !battle()->enemies.empty(); }, 1.5));
}

TEST_F(BattleControls, DoubleSpeedDoublesTheGameAndComesBack) {
    ASSERT_TRUE(playLevel(1, 2));
    tapAt(buttons().speed);
    EXPECT_EQ(GameScene::gameTimeScale(), 2);
    EXPECT_EQ(Director::instance().scheduler().timeScale(), 2);
    const double t0 = host->time();
    ASSERT_TRUE(runUntil([&] { return battle()->waveIndex == 0; }, 6));
    // The host's clock is not scaled, so the 5.1 s of game time before the first wave pass in 2.55
    // s. At normal speed the difference would be far outside the 0.1 s allowed.
    EXPECT_NEAR(host->time() - t0, 5.1 / 2, 0.1);
    tapAt(buttons().speed);
    EXPECT_EQ(Director::instance().scheduler().timeScale(), 1);
}

TEST_F(BattleControls, AMaterialOverAFreeSpotIsPickedUpAndNoMenuOpens) {
    ASSERT_TRUE(playLevel(1, 2));
    // The test holds its own reference, so the drop can still be asked for its parent after the
    // battle has let it go.
    RefPtr<Material> drop = Material::create();
    drop->initMaterial(battle(), 3, cell(5, 3));
    battle()->materials.push_back(drop);
    effects();
    tapAt(cell(5, 3));
    EXPECT_TRUE(battle()->materials.empty());
    EXPECT_EQ(drop->parent(), nullptr);
    EXPECT_FALSE(battle()->towerMenuOpen);
    EXPECT_EQ(played("Music/material.mp3"), 1u);
    // The sign with the kind's icon rises from the drop and goes.
    ASSERT_EQ(shown("Game/Ga_hadmaterial.png"), 1u);
    EXPECT_EQ(shown("Check/Sh_kuangshi2.png"), 1u);
    const float y0 = centreOf("Game/Ga_hadmaterial.png").y;
    run(0.4);
    EXPECT_GT(centreOf("Game/Ga_hadmaterial.png").y, y0);
    run(0.3);
    EXPECT_EQ(shown("Game/Ga_hadmaterial.png"), 0u);
    // The spot is free again for the next tap.
    tapAt(cell(5, 3));
    // The same tap on the same cell now opens the build menu, which shows that it was the drop
    // that took the first tap and not a spot unable to open one.
    EXPECT_TRUE(battle()->towerMenuOpen);
}

TEST_F(BattleControls, TappingUnitsMarksUnmarksAndMovesThePriorityTarget) {
    ASSERT_TRUE(playLevel(1, 2));
    GameScene* b = battle();
    Enemy* first = spawn(1);
    Enemy* second = spawn(4);
    second->position += Vec2{0, 200};  // apart, so that one tap hits one of them
    // The taps below aim at the middle of the body sprite, so it has to move at once with the
    // position.
    second->body->setPosition(second->position);
    // Aimed at the first unit before any mark is set, so that a null target later shows that
    // unmarking reached the tower.
    RefPtr<Tower> gun = hitter(2, 1, 1);
    gun->ForAttackEnemy(first);
    effects();

    tapAt(middle(first->body.get()));
    EXPECT_EQ(b->focusTarget.get(), first);
    EXPECT_TRUE(b->tagMarker->isVisible());
    EXPECT_EQ(played("Music/tag.mp3"), 1u);
    run(0.5);
    // The unit walks on while the mark follows, so a small gap is allowed here. Right after a tap,
    // as with the second unit below, the two positions must be equal.
    EXPECT_LT(b->tagMarker->position().distance(first->position), 2.0f);  // it follows its unit

    tapAt(middle(first->body.get()));  // again: let go
    EXPECT_EQ(b->focusTarget.get(), nullptr);
    EXPECT_FALSE(b->tagMarker->isVisible());
    EXPECT_EQ(gun->target, nullptr);  // the towers aiming at it choose again
    // Still the one sound from marking, as the count was not restarted: letting go is silent.
    EXPECT_EQ(played("Music/tag.mp3"), 1u);

    // The first unit is marked again so that the next tap meets an existing mark and has to move
    // it, not just set one.
    tapAt(middle(first->body.get()));
    tapAt(middle(second->body.get()));  // another unit: the mark moves
    EXPECT_EQ(b->focusTarget.get(), second);
    EXPECT_TRUE(b->tagMarker->isVisible());
    EXPECT_EQ(b->tagMarker->position(), second->position);

    Enemy* rock = b->obstaclesR.at(0).get();
    tapAt(middle(rock->body.get()));  // kind-R obstacles can be marked too
    EXPECT_EQ(b->focusTarget.get(), rock);
    EXPECT_FALSE(b->towerMenuOpen);
}

class BattleControlsOnAPhone : public ControlsFixture {
protected:
    // Set in the constructor because googletest runs it before SetUp.
    BattleControlsOnAPhone() { frameSize = {1136, 800}; }  // the field leaves bands above and below
};

// A refused tap inside the field puts the mark at the middle of its cell, but one in the band
// above puts it at the touch itself. Close to the top or bottom edge no mark appears: 10 s below
// the top is spared, 30 s below is refused.
TEST_F(BattleControlsOnAPhone, RefusalMarksSparedNearTheScreensEdges) {
    ASSERT_TRUE(playLevel(1, 2));
    const float s = battle()->mapScale();
    struct Case {
        const char* name;
        Vec2 at;
        bool refused;
        Vec2 markAt;
    };
    // y grows upwards, so 800 is the top edge. Distances carry the map scale s. A cell is 80 s
    // wide, so 38 s from the middle in both directions is still just inside the obstacle's corner.
    const Case cases[] = {
        {"10 s below the top, above the field", {400, 800 - 10 * s}, false, {}},
        {"30 s below the top, above the field", {400, 800 - 30 * s}, true, {400, 800 - 30 * s}},
        {"20 s above the bottom", {400, 20 * s}, false, {}},
        {"an empty cell of the field", cell(9, 1) + Vec2{20, -20}, true, cell(9, 1)},
        {"the obstacle's cell", cell(10, 6) + Vec2{38 * s, 38 * s}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects();
        tapAt(c.at);
        EXPECT_EQ(played("Music/stopl.mp3"), c.refused ? 1u : 0u);
        ASSERT_EQ(shown("Game/Ga_NO.png"), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NEAR(centreOf("Game/Ga_NO.png").x, c.markAt.x, 0.5);
            EXPECT_NEAR(centreOf("Game/Ga_NO.png").y, c.markAt.y, 0.5);
        }
        // The mark must be gone before the next row, which counts the marks on screen from zero.
        run(0.8);  // it fades in and out and goes
        EXPECT_EQ(shown("Game/Ga_NO.png"), 0u);
        EXPECT_FALSE(battle()->towerMenuOpen);
    }
}

// Whichever hint was closed, the lowest waiting number comes next: boss 4, obstacle 5, material 6.
// Closing 5 while boss and material wait goes back to 4, and closing 6 with boss and obstacle
// waiting also shows 4.
TEST_F(BattleControls, ClosingAHintShowsTheNextWaitingOneInItsOrder) {
    struct Case {
        int closed;
        bool boss, obstacle, material;  // waiting
        int next;                       // 0: the battle runs on
    };
    const Case cases[] = {
        {4, false, true, true, 5}, {4, false, false, true, 6}, {5, true, false, true, 4},
        {5, false, false, true, 6}, {6, true, true, false, 4}, {6, false, true, false, 5},
        {5, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "closing " << c.closed << " with " << c.boss << c.obstacle << c.material);
        ASSERT_TRUE(playLevel(1, 2));
        GameScene* b = battle();
        // The hint opens before the waiting flags are set, so the one to be closed is on screen
        // whatever else waits.
        b->showHint(c.closed);
        b->bossHintPending = c.boss;
        b->obstacleHintPending = c.obstacle;
        b->materialHintPending = c.material;
        effects();
        tapAt(cell(9, 0));
        EXPECT_EQ(played("Music/click.mp3"), 1u);
        EXPECT_EQ(b->shownHint(), c.next);
        EXPECT_EQ(b->paused, c.next != 0);
        // With another hint to show, the battle has to stay paused through the change; it runs on
        // only when none waits.
        EXPECT_EQ(Director::instance().scheduler().isTargetPaused(b), c.next != 0);
        EXPECT_EQ(shown(formatName("Novice/No_girl%d.png", c.closed)), 0u);
        if (c.next) {
            EXPECT_EQ(shown(formatName("Novice/No_girl%d.png", c.next)), 1u);
        }
        EXPECT_FALSE(b->towerMenuOpen);  // the tap only closed the hint
    }
}

// The finger is already down when the hint appears, so lifting it must not dismiss a hint the
// player has not seen. A full tap afterwards closes it and the battle runs on.
TEST_F(BattleControls, AHintClosesOnlyForATouchThatBeganOverIt) {
    ASSERT_TRUE(playLevel(1, 2));
    GameScene* b = battle();
    host->touchDown(cell(9, 0).x, cell(9, 0).y);
    b->showHint(6);
    host->touchUp(cell(9, 0).x, cell(9, 0).y);
    EXPECT_EQ(b->shownHint(), 6);
    tapAt(cell(9, 0));
    EXPECT_EQ(b->shownHint(), 0);
    EXPECT_FALSE(b->paused);
}

TEST_F(BattleControls, AHintOpeningClosesTheOpenMenus) {
    ASSERT_TRUE(playLevel(1, 2));
    Tower* tower = buildAt(5, 4);
    ASSERT_NE(openUpgradeMenu(5, 4), nullptr);
    // The upgrade mark is off while the tower's own menu is open. Closing that menu through the
    // hint must turn it back on, as an ordinary close would leave no other chance here.
    EXPECT_FALSE(tower->upgradeMarkOn);
    battle()->showHint(4);
    EXPECT_FALSE(battle()->towerUpdateOpen);
    EXPECT_EQ(battle()->towerUpdate, nullptr);
    EXPECT_TRUE(tower->upgradeMarkOn);
    EXPECT_EQ(tower->zOrder(), 4);
    EXPECT_FALSE(battle()->spotMarker->isVisible());
    // The first hint has to go before the build menu can open, since a tap while a hint is up only
    // closes the hint.
    tapAt(cell(9, 0));
    ASSERT_NE(openBuildMenu(5, 3), nullptr);
    battle()->showHint(5);
    EXPECT_FALSE(battle()->towerMenuOpen);
    EXPECT_EQ(shown("Object/tubiao/T5.png"), 0u);
}

TEST_F(BattleControls, TheBackKeyOpensAndClosesThePauseMenuOnlyWhenNothingElseIsUp) {
    // The level is prepared and entered in separate steps so that the battle is still waiting for
    // its start touch when the first Back key comes.
    prepareLevel(1, 2, {1, 2, 3, 4, 5});
    ASSERT_TRUE(enterBattle(1, 2));
    host->backKey();  // before the start touch
    EXPECT_FALSE(battle()->menuOpen);
    tapAt({1100, 20});
    ASSERT_TRUE(battle()->battleStarted);

    ASSERT_NE(openBuildMenu(5, 3), nullptr);
    host->backKey();
    EXPECT_FALSE(battle()->menuOpen);
    // Back does not close the build menu either; the key is ignored and the tap on an empty cell
    // closes it.
    EXPECT_TRUE(battle()->towerMenuOpen);
    tapAt(cell(9, 0));  // closes the build menu
    run(0.2);

    buildAt(5, 4);
    ASSERT_NE(openUpgradeMenu(5, 4), nullptr);
    host->backKey();
    EXPECT_FALSE(battle()->menuOpen);
    tapAt(cell(9, 0));
    run(0.2);

    battle()->showHint(6);
    host->backKey();
    EXPECT_FALSE(battle()->menuOpen);
    tapAt(cell(9, 0));

    effects();
    host->backKey();
    EXPECT_TRUE(battle()->menuOpen);
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(battle()));
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    host->backKey();  // resumes through the menu
    EXPECT_FALSE(battle()->menuOpen);
    EXPECT_EQ(pauseMenu(), nullptr);
    EXPECT_FALSE(Director::instance().scheduler().isTargetPaused(battle()));

    // Nothing else is up at this point, so the lost flag alone must keep the pause menu from
    // opening.
    battle()->battleLost = true;  // and nothing once the battle is over
    host->backKey();
    EXPECT_FALSE(battle()->menuOpen);
}

TEST_F(BattleControls, TheDisplayShowsGoldWaveAndClockEveryFrame) {
    ASSERT_TRUE(playLevel(1, 6));  // a boss level: the clock too
    GameScene* b = battle();
    // The values are written straight into the fields, so the counters can only follow if the
    // frame itself copies them.
    b->gold = 77;
    b->timeLeft = 31;
    b->waveIndex = 2;
    run(1.0 / 60);
    EXPECT_EQ(b->goldCounter->value, 77);
    EXPECT_EQ(b->timeCounter->value, 31);
    // Waves are indexed from 0 but shown from 1, so index 2 reads as 3.
    EXPECT_EQ(b->waveCounter->value, 3);
}

TEST(CircleCollision, CirclesThatTouchCollide) {
    struct Case {
        Vec2 a;
        float ra;
        Vec2 b;
        float rb;
        bool hit;
    };
    // Circles collide when the distance between centres is at most the sum of the radii: 5 against
    // 3 + 2 touches, 5.01 misses. In the last row the distance is 5, from 3 and 4 along the axes,
    // against 2 + 2.9 = 4.9.
    const Case cases[] = {
        {{0, 0}, 3, {5, 0}, 2, true},      // just touching
        {{0, 0}, 3, {5.01f, 0}, 2, false},
        {{0, 0}, 10, {1, 1}, 1, true},     // one inside the other
        {{0, 0}, 0, {0, 0}, 0, true},      // two points in one place
        {{-3, -4}, 2, {0, 0}, 2.9f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameScene::circleCollision(c.a, c.ra, c.b, c.rb), c.hit);
}
