// The pause menu played through touches: opening over a still battle, press and release,
// resume with the deferred wave and the first waiting hint, the game speed on each way out,
// restart and return (with the guided first play's progress), and the workshop pushed over
// the battle and back.
#include "ControlsFixture.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "screens/LoadingScene.h"
#include "data/SceneBuilders.h"
#include "battle/GameScene.h"
#include "audio/Audio.h"
#include "base/WeakPtr.h"
#include "director/Director.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "schedule/Scheduler.h"
#include "store/Settings.h"

using namespace engine;

// The item points are read from the open menu on each call. pauseMenu() is null once resume has
// closed it, so these helpers may be called only while the menu is up.
class PauseMenu : public ControlsFixture {
public:
    // The wait matters: right after the tap the menu still sits below its final place, and 0.3 s
    // later it is at (0, 0), where its items can be tapped.
    void openMenu() {
        tapAt(middle(battle()->menuButton.get()));
        run(0.3);  // slid in
    }
    Vec2 resume() const { return middle(pauseMenu()->resumeFrame.get()); }
    Vec2 again() const { return middle(pauseMenu()->againFrame.get()); }
    Vec2 workshop() const { return middle(pauseMenu()->workshopFrame.get()); }
    Vec2 leave() const { return middle(pauseMenu()->returnFrame.get()); }
    // Both conditions are needed. Scenetype is static and can still hold the target of an earlier
    // load, so the running layer must be the loading scene as well.
    bool loadingTowards(int target) const {
        return runningLayerName() == "LoadingScene" && LoadingScene::Scenetype == target;
    }
};

TEST_F(PauseMenu, TheMenuButtonStopsTheBattleUnderAVeilAndTheMenuSlidesIn) {
    ASSERT_TRUE(playLevel(1, 2));
    tapAt(middle(battle()->menuButton.get()));
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_TRUE(battle()->menuOpen);
    // An open menu and a paused battle are separate states. The menu halts the battle through the
    // scheduler while `paused` stays false, and that is how resume can tell whether the player had
    // paused it before.
    EXPECT_FALSE(battle()->paused);
    EXPECT_EQ(pauseMenu()->zOrder(), 30);
    EXPECT_EQ(pauseMenu()->dimLayer->zOrder(), 19);
    EXPECT_EQ(pauseMenu()->dimLayer->parent(), battle());
    EXPECT_EQ(pauseMenu()->dimLayer->opacity(), 200);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(battle()));
    EXPECT_LT(pauseMenu()->position().y, 0);
    run(0.3);
    EXPECT_EQ(pauseMenu()->position(), Vec2(0, 0));
    for (const char* label : {"Game/Ga_resume.png", "Game/Ga_again.png", "Game/Ga_option.png", "Game/Ga_return.png"})
        EXPECT_EQ(shown(label), 1u) << label;
    // The items descend in y as resume, restart, workshop, return. The tests that press one item
    // and release on another need these points to be apart.
    EXPECT_GT(resume().y, again().y);
    EXPECT_GT(again().y, workshop().y);
    EXPECT_GT(workshop().y, leave().y);
    // The battle under it takes no touch: the field's spots stay shut.
    tapAt(cell(5, 3));
    EXPECT_FALSE(battle()->towerMenuOpen);
    EXPECT_EQ(GameScene::buttonid, -1);
}

TEST_F(PauseMenu, PressingResumeAndReleasingOnReturnDoesNothing) {
    ASSERT_TRUE(playLevel(1, 2));
    openMenu();
    // Empties the record of sounds, so that the single click counted below can come only from the
    // press.
    effects();
    // Down and up are sent separately because tapAt would do both at one point. The press already
    // marks the item and changes its picture; acting on it is left to a release over the same
    // item.
    host->touchDown(resume().x, resume().y);
    EXPECT_EQ(MenuLayer::buttonid2, 1);
    EXPECT_EQ(picture(pauseMenu()->resumeFrame.get()), "Game/Ga_MeframeF.png");
    EXPECT_EQ(played("Music/click.mp3"), 1u);
    host->runFrames(1);
    host->touchUp(leave().x, leave().y);
    // Half a second is enough for a wrongly started scene change to show in the running layer's
    // name.
    run(0.5);
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_TRUE(battle()->menuOpen);
    EXPECT_EQ(runningLayerName(), "GameScene");
    EXPECT_EQ(MenuLayer::buttonid2, -1);
    EXPECT_EQ(picture(pauseMenu()->resumeFrame.get()), "Game/Ga_Meframe.png");
    EXPECT_EQ(picture(pauseMenu()->returnFrame.get()), "Game/Ga_Meframe.png");
    // A press on resume cancelled by a second finger does not resume either.
    host->touchDown(resume().x, resume().y);
    // A second touchDown without a touchUp in between acts as another finger and drops the press.
    // The later release does land on resume, but with no press held it must do nothing.
    host->touchDown(leave().x + 1000, leave().y);
    EXPECT_EQ(MenuLayer::buttonid2, -1);
    EXPECT_EQ(picture(pauseMenu()->resumeFrame.get()), "Game/Ga_Meframe.png");
    host->touchUp(resume().x, resume().y);
    EXPECT_TRUE(battle()->menuOpen);
}

TEST_F(PauseMenu, ResumeKeepsDoubleSpeedWhileRestartAndReturnGoBackToNormal) {
    struct Case {
        const char* name;
        // A pointer to the helper, not a point: the table is built before any menu is open, so the
        // place can be worked out only inside the loop.
        Vec2 (PauseMenu::*item)() const;
        int scaleAfter;
        int loadingTarget;  // 0: the battle runs on
    };
    // With double speed on, the scale goes 2, then 1 under the menu, then 2 again on resume.
    // Restart and return leave it at 1 and load towards 3 and 2.
    const Case cases[] = {{"resume", &PauseMenu::resume, 2, 0},
                          {"restart", &PauseMenu::again, 1, 3},
                          {"return", &PauseMenu::leave, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(playLevel(1, 2));
        // Set by hand, so that finding it false after restart or return shows that the item
        // cleared it.
        LoadedResources::shared().battleMusicOn = true;
        tapAt(middle(battle()->speedButton.get()));
        ASSERT_EQ(GameScene::gameTimeScale(), 2);
        openMenu();
        EXPECT_EQ(GameScene::gameTimeScale(), 1);  // normal speed while the menu is up
        // The choice of double speed outlives the drop to scale 1; resume needs it to get back to
        // 2.
        EXPECT_TRUE(battle()->fastSpeed);
        tapAt((this->*c.item)());
        EXPECT_EQ(GameScene::gameTimeScale(), c.scaleAfter);
        // The game's own scale and the scheduler's must agree. Both are checked straight after the
        // tap, before any scene change.
        EXPECT_EQ(Director::instance().scheduler().timeScale(), float(c.scaleAfter));
        run(0.1);
        if (c.loadingTarget) {
            EXPECT_TRUE(loadingTowards(c.loadingTarget));
            EXPECT_FALSE(LoadedResources::shared().battleMusicOn);
        } else {
            EXPECT_EQ(pauseMenu(), nullptr);
            EXPECT_FALSE(battle()->menuOpen);
            EXPECT_EQ(battle()->getChildByTag(MenuLayer::kTag), nullptr);
            EXPECT_FALSE(Director::instance().scheduler().isTargetPaused(battle()));
        }
    }
}

TEST_F(PauseMenu, ResumeStartsTheDeferredWaveAndShowsOnlyTheFirstWaitingHint) {
    ASSERT_TRUE(playLevel(1, 2));
    openMenu();
    run(6);  // the start signal ends under the menu: its wave waits
    EXPECT_TRUE(battle()->waveDeferred);
    // The material hint (6) falls due before the boss hint (4), yet resume shows 4. The choice
    // follows a fixed order, not the order of arrival.
    battle()->hintDue(6);
    battle()->hintDue(4);
    EXPECT_TRUE(battle()->bossHintPending);
    EXPECT_TRUE(battle()->materialHintPending);
    tapAt(resume());
    EXPECT_EQ(battle()->waveIndex, 0);
    EXPECT_FALSE(battle()->waveDeferred);
    EXPECT_EQ(battle()->shownHint(), 4);
    EXPECT_TRUE(battle()->materialHintPending);
    // The deferred wave has started (index -1 to 0), but the hint stops the battle again at once.
    // The scheduler therefore stays paused although the menu is gone.
    EXPECT_TRUE(battle()->paused);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(battle()));
    EXPECT_TRUE(data->boosNovice);
}

TEST_F(PauseMenu, ResumingABattlePausedByTheButtonKeepsItPausedWithoutHints) {
    ASSERT_TRUE(playLevel(1, 2));
    tapAt(middle(battle()->pauseButton.get()));
    openMenu();
    // Due under both the menu and the button's pause. Closing the menu lifts just one of the two,
    // so the hint has to wait for the pause button.
    battle()->hintDue(6);
    tapAt(resume());
    EXPECT_FALSE(battle()->menuOpen);
    EXPECT_TRUE(battle()->paused);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(battle()));
    EXPECT_EQ(battle()->shownHint(), 0);
    EXPECT_TRUE(battle()->materialHintPending);
    tapAt(middle(battle()->pauseButton.get()));  // the second press shows it
    EXPECT_EQ(battle()->shownHint(), 6);
}

TEST_F(PauseMenu, RestartStopsTheAlarmAndPlaysTheLevelAgain) {
    ASSERT_TRUE(playLevel(1, 2));
    // Recognises the old battle without keeping it alive. A plain pointer could match a new scene
    // built at the same address.
    const WeakPtr<GameScene> first(battle());
    // Puts the alarm on directly instead of bringing the home down to two points; restart has to
    // silence it before the new battle begins.
    battle()->alarmSoundId = int(Audio::instance().playEffect("Music/palpitation.mp3", true));
    battle()->alarmPlaying = true;
    openMenu();
    tapAt(again());
    EXPECT_FALSE(battle()->alarmPlaying);
    // battle() is null while the loading scene runs, so the condition tests it before comparing.
    ASSERT_TRUE(runUntil([&] { return battle() && battle() != first.get(); }, 5));
    EXPECT_EQ(data->curTheme, 1);
    EXPECT_EQ(data->curLevel, 2);
    EXPECT_FALSE(battle()->battleStarted);
}

TEST_F(PauseMenu, InGuidedPlayRestartResetsTheProgressAndReturnEndsIt) {
    ASSERT_TRUE(playLevel(1, 2));
    // Set after the level is entered, so this is an ordinary battle without the guide's steps, but
    // before the menu opens, because the menu shows another workshop label in guided play.
    data->needNovice = true;
    // Every value here differs from what a restart must leave, so an untouched field shows up. The
    // towers start false because restart makes all ten available.
    std::fill(std::begin(data->isAchieve), std::end(data->isAchieve), 1);
    std::fill(std::begin(data->starcount), std::end(data->starcount), 3);
    std::fill(std::begin(data->Material), std::end(data->Material), 4);
    std::fill(std::begin(data->isTower), std::end(data->isTower), false);
    data->buildtower = data->selltower = data->deadenemy = 9;
    data->maxLevel = 7;
    data->maxTheme = 3;
    data->ObNovice = data->mapNovice2 = data->firstfail = true;
    data->failcount = 1;
    openMenu();
    // The workshop cannot be opened in guided play.
    EXPECT_EQ(shown("Game/Ga_nopaota.png"), 1u);
    EXPECT_EQ(shown("Game/Ga_option.png"), 0u);
    effects();
    tapAt(workshop());
    EXPECT_EQ(played("Music/stopl.mp3"), 1u);
    EXPECT_EQ(picture(pauseMenu()->workshopFrame.get()), "Game/Ga_Meframe.png");
    EXPECT_TRUE(battle()->menuOpen);

    tapAt(again());
    EXPECT_EQ(data->curTheme, 5);
    EXPECT_EQ(data->curLevel, 1);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(data->isAchieve[k], 0) << k;
    for (int k = 0; k < 40; ++k) EXPECT_EQ(data->starcount[k], 0) << k;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(data->Material[k], 0) << k;
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(data->isTower[k]) << k;
    EXPECT_EQ(data->buildtower + data->selltower + data->deadenemy, 0);
    EXPECT_EQ(data->maxLevel, 1);
    EXPECT_EQ(data->maxTheme, 1);
    EXPECT_FALSE(data->ObNovice || data->mapNovice2 || data->firstfail);
    EXPECT_EQ(data->failcount, 0);
    EXPECT_TRUE(data->needNovice);
    // The fallbacks -1 and false differ from the expected 0 and true, so a value that was not
    // written would fail here.
    EXPECT_EQ(Settings::instance().getInt("isAchieve3", -1), 0);  // saved
    EXPECT_TRUE(Settings::instance().getBool("isTower9", false));
    run(0.1);
    EXPECT_TRUE(loadingTowards(3));

    // Back in a battle of the guided play, past the guide's steps, return: the towers go back
    // into the workshop and the player keeps two of each of the first three materials.
    data->needNovice = false;
    ASSERT_TRUE(playLevel(1, 2));
    data->needNovice = true;
    openMenu();
    tapAt(leave());
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(data->isTower[k]) << k;
    // Restart emptied the stock, so two more of each of the first three materials gives 2, 2, 2,
    // 0, 0.
    EXPECT_EQ((std::vector<int>(data->Material, data->Material + 5)), (std::vector<int>{2, 2, 2, 0, 0}));
    EXPECT_FALSE(LoadedResources::shared().mapMusicOn);
    run(0.1);
    EXPECT_TRUE(loadingTowards(2));
}

TEST_F(PauseMenu, WithoutAWorkshopScreenTheItemSaysSoAndTheMenuStays) {
    // An empty builder gives the item nothing to open: it must log that, leave factoryFromBattle
    // false and keep the menu working.
    SceneBuilders::setWorkshop({});
    ASSERT_TRUE(playLevel(1, 2));
    openMenu();
    markLog();
    tapAt(workshop());
    EXPECT_EQ(loggedSince("the tower workshop screen is not there yet"), 1u);
    EXPECT_FALSE(ScreenState::shared().factoryFromBattle);
    ASSERT_NE(pauseMenu(), nullptr);
    tapAt(resume());  // the menu still answers
    EXPECT_FALSE(battle()->menuOpen);
}

TEST_F(PauseMenu, TheWorkshopIsPushedOverTheBattleWhichComesBackPausedUnderTheMenu) {
    SceneBuilders::setWorkshop([] { return Scene::create(); });
    ASSERT_TRUE(playLevel(1, 2));
    // Kept because battle() gives null while another scene runs. The battle stays on the scene
    // stack under the workshop, so the same object must come back.
    GameScene* b = battle();
    openMenu();
    tapAt(workshop());
    run(0.1);
    EXPECT_TRUE(ScreenState::shared().factoryFromBattle);
    EXPECT_EQ(Director::instance().sceneStackDepth(), 2u);
    EXPECT_EQ(battle(), nullptr);  // the workshop is the running scene
    EXPECT_EQ(atlases("Check/Check2").size(), 1u);
    Director::instance().popScene();
    run(0.1);
    ASSERT_EQ(battle(), b);
    EXPECT_FALSE(ScreenState::shared().factoryFromBattle);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(b));  // the menu is still up
    EXPECT_TRUE(b->menuOpen);
    // Longer than the start signal. Coming back must not set the battle going under the open menu,
    // so the first wave waits for resume.
    run(6);
    EXPECT_EQ(b->waveIndex, -1);
    tapAt(resume());  // and takes touches again
    EXPECT_FALSE(b->menuOpen);
    EXPECT_FALSE(Director::instance().scheduler().isTargetPaused(b));
    EXPECT_EQ(b->waveIndex, 0);
}

TEST_F(PauseMenu, TowerTypesMadeInTheWorkshopBringTheirHitEffectsToWhatIsOnTheField) {
    // Types count from 1 and the array from 0. These four are the types that slow or shock;
    // locking them before the level loads leaves the unit and the obstacle without those marks.
    for (int type : {3, 4, 8, 10}) data->isTower[type - 1] = false;
    SceneBuilders::setWorkshop([] { return Scene::create(); });
    ASSERT_TRUE(playLevel(1, 2));
    GameScene* b = battle();
    ASSERT_FALSE(LoadedResources::shared().towerSheetLoaded[3]);
    ASSERT_FALSE(b->obstaclesR.empty());
    Enemy* unit = spawn(1);
    Enemy* obstacle = b->obstaclesR[0].get();
    EXPECT_FALSE(unit->shockMarkMade || unit->slowMarkMade || obstacle->shockMarkMade);
    openMenu();
    tapAt(workshop());
    run(0.1);
    // Types 3 and 4 made: the workshop loads their atlases for the battle as it closes.
    for (const char* atlas : {"Game/T3.plist", "Game/T4.plist", "Game/B3.plist"})
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(atlas)) << atlas;
    data->isTower[2] = data->isTower[3] = true;
    // Indexes 2 and 3 are types 3 and 4. The flags must be set before the scene is popped, because
    // the battle adds the marks on its return.
    LoadedResources::shared().towerSheetLoaded[2] = LoadedResources::shared().towerSheetLoaded[3] = LoadedResources::shared().effectSheetLoaded = true;
    Director::instance().popScene();
    run(0.1);
    ASSERT_EQ(battle(), b);
    // An assertion that ends the test on failure, since the mark is dereferenced further down.
    ASSERT_TRUE(unit->shockMarkMade);
    EXPECT_TRUE(unit->slowMarkMade);
    ASSERT_TRUE(obstacle->shockMarkMade);
    EXPECT_FALSE(obstacle->slowMarkMade);  // obstacles are never slowed
    tapAt(resume());
    // One point of damage leaves the unit alive, so its shock mark can be checked after the hit.
    RefPtr<Tower> shocker = hitter(4, 1, 1);
    unit->getDamaged(shocker.get());
    obstacle->getDamaged(shocker.get());
    EXPECT_TRUE(unit->shockMark->isVisible());
    EXPECT_TRUE(obstacle->shockMark->isVisible());
}

TEST_F(PauseMenu, TheRealWorkshopOpensOverTheBattleAndClosesBackToTheMenu) {
    ASSERT_TRUE(playLevel(1, 2));
    GameScene* b = battle();
    openMenu();
    tapAt(workshop());
    // Uses whichever workshop builder the fixture provides, so the running layer is recognised by
    // name and the way back is the screen's own exit button, not popScene.
    ASSERT_TRUE(runUntil([&] { return runningLayerName() == "FactoryScene"; }, 1));
    EXPECT_TRUE(ScreenState::shared().factoryFromBattle);
    run(0.5);
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(runUntil([&] { return battle() == b; }, 1));
    EXPECT_FALSE(ScreenState::shared().factoryFromBattle);
    EXPECT_TRUE(b->menuOpen);
    EXPECT_TRUE(Director::instance().scheduler().isTargetPaused(b));
    tapAt(resume());
    EXPECT_FALSE(b->menuOpen);
    EXPECT_FALSE(Director::instance().scheduler().isTargetPaused(b));
}
