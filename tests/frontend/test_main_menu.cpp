// The main menu through touches and the Back key on the headless host: its entry, the
// press-and-release rule, play for a returning and a first-time player, the exit dialog and
// the end of the application.
#include "FrontEndFixture.h"
#include "data/ScreenState.h"
#include "screens/LoadingScene.h"
#include "screens/MainScene.h"
#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "store/Settings.h"

using namespace engine;

namespace {

class MainMenu : public FrontEnd {
protected:
    MainScene* menu() const { return layer<MainScene>(); }
    // A fresh main menu, as the level map's loading screen would show it.
    void reenter() {
        Director::instance().replaceScene(MainScene::Main().get());
        ASSERT_TRUE(runUntil([&] { return menu() != nullptr; }, 0.1));
    }
};

TEST_F(MainMenu, EntryPlaysTheMusicAtTheSavedVolumesAndTakesNoInputBeforeThePanelHasArrived) {
    data->MusicVolume = 0.25f;
    data->SoundVolume = 0.5f;
    data->needNovice = false;
    data->saveData();
    reenter();
    EXPECT_EQ(Audio::recording()->currentMusic(), "Music/main.mp3");
    EXPECT_FLOAT_EQ(Audio::instance().backgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Audio::instance().effectsVolume(), 0.5f);
    EXPECT_EQ(ScreenState::shared().currentScreen, 1);
    EXPECT_TRUE(ScreenState::shared().mainMenuFront);

    // The panel is about to bounce into place: play is under the touch already, but the exit
    // button is still hidden and neither the touch nor the Back key does anything.
    const float S = VisibleRect::screenScale();
    const Vec2 playAt = VisibleRect::center() + Vec2(0, -273) * S;
    frames(26);  // 0.43 s: at its place, before the 5-unit overshoot and the return
    ASSERT_EQ(find("Main/Ma_play.png").size(), 1u);
    ASSERT_TRUE(find("Main/Ma_play.png")[0].rect.containsPoint(playAt));
    EXPECT_TRUE(find("Check/Fa_exit.png").empty());
    tap(playAt);
    host->backKey();
    frames(1);
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(menu()->exitDialogOpen);
    EXPECT_EQ(screen(), "MainScene");

    ASSERT_TRUE(runUntil([&] { return menu()->panelArrived; }, 0.3));
    EXPECT_EQ(centreOf("Main/Ma_play.png"), playAt);
    EXPECT_EQ(find("Check/Fa_exit.png").size(), 1u);
    // The title has dropped to its place with the bounce.
    EXPECT_EQ(menu()->logo->position(), VisibleRect::top() + Vec2(0, -56) * S);
}

// A press counts only where it began: play pressed, released on help, does nothing.
TEST_F(MainMenu, APressReleasedOnAnotherButtonDoesNothingAndRestoresThePictures) {
    const Vec2 play = centreOf("Main/Ma_play.png"), help = centreOf("Main/Ma_info.png");
    down(play);
    frames(1);
    EXPECT_EQ(MainScene::buttonid, 1);
    EXPECT_EQ(find("Main/Ma_playF.png").size(), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    up(help);
    frames(3);
    EXPECT_EQ(MainScene::buttonid, -1);
    EXPECT_EQ(screen(), "MainScene");
    EXPECT_EQ(find("Main/Ma_play.png").size(), 1u);
    EXPECT_TRUE(find("Main/Ma_playF.png").empty());
    EXPECT_TRUE(effects().empty());
}

TEST_F(MainMenu, ACancelledPressStartsNothing) {
    data->needNovice = false;
    down(centreOf("Main/Ma_play.png"));
    Director::instance().touchDispatcher().touchCancelled();
    frames(2);
    EXPECT_EQ(screen(), "MainScene");
    EXPECT_EQ(MainScene::buttonid, -1);
    EXPECT_EQ(find("Main/Ma_play.png").size(), 1u);
}

TEST_F(MainMenu, PlayGoesToTheLevelMapThroughTheLoadingScreen) {
    data->needNovice = false;
    tapOn("Main/Ma_play.png");
    EXPECT_EQ(screen(), "LoadingScene");
    EXPECT_EQ(LoadingScene::Scenetype, 2);
    ASSERT_TRUE(waitForScreen("CheckMapScene"));
    EXPECT_EQ(ScreenState::shared().currentScreen, 2);
}

// A first run resets whatever the store holds and goes straight to the guided battle.
TEST_F(MainMenu, FirstRunPlayStartsTheGuidedBattleWithANewGameEvenWithSavedValues) {
    ASSERT_TRUE(data->needNovice);
    data->maxTheme = 3;
    data->maxLevel = 7;
    data->starcount[4] = 3;
    data->Material[2] = 12;
    data->isAchieve[8] = 2;
    data->deadenemy = 900;
    data->mapNovice2 = data->firstfail = true;
    data->failcount = 1;
    data->MusicVolume = 0.3f;
    data->saveData();
    tapOn("Main/Ma_play.png");
    EXPECT_EQ(screen(), "LoadingScene");
    EXPECT_EQ(LoadingScene::Scenetype, 3);
    EXPECT_EQ(data->curTheme, 5);
    EXPECT_EQ(data->curLevel, 1);

    Settings& store = Settings::instance();
    store.reload();
    EXPECT_EQ(store.getInt("maxTheme", -1), 1);
    EXPECT_EQ(store.getInt("maxLevel", -1), 1);
    EXPECT_EQ(store.getInt("starcount4", -1), 0);
    EXPECT_EQ(store.getInt("Material2", -1), 0);
    EXPECT_EQ(store.getInt("isAchieve8", -1), 0);
    EXPECT_EQ(store.getInt("deadenemy", -1), 0);
    EXPECT_FALSE(store.getBool("mapNovice2", true));
    EXPECT_FALSE(store.getBool("firstfail", true));
    EXPECT_EQ(store.getInt("failcount", -1), 0);
    for (int t = 0; t < 10; ++t) EXPECT_TRUE(store.getBool("isTower" + std::to_string(t), false)) << t;
    EXPECT_TRUE(store.getBool("needNovice", false));
    EXPECT_FLOAT_EQ(store.getFloat("MusicVolume", -1), 0.3f);  // the volumes are the player's
    // It never shows the level map.
    runUntil([&] { return screen() != "LoadingScene"; }, 4);
    EXPECT_NE(screen(), "CheckMapScene");
}

TEST_F(MainMenu, HelpOpensTheHelpScreenAndItsCloseComesBack) {
    tapOn("Main/Ma_info.png");
    ASSERT_TRUE(waitForScreen("HelpScene", 0.1));
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(waitForScreen("MainScene", 0.1));
    EXPECT_EQ(Audio::recording()->currentMusic(), "Music/main.mp3");
}

// Exit and Back ask first; Cancel keeps the game, OK saves and ends it.
TEST_F(MainMenu, ExitAsksFirstAndOkSavesAndEndsTheApplication) {
    tapOn("Check/Fa_exit.png");
    ASSERT_TRUE(menu()->exitDialogOpen);
    EXPECT_EQ(find("TS_framec4.png").size(), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    // While it is open the menu's buttons do nothing and Back is ignored.
    tapOn("Main/Ma_play.png");
    host->backKey();
    frames(1);
    EXPECT_EQ(screen(), "MainScene");
    EXPECT_TRUE(menu()->exitDialogOpen);
    EXPECT_EQ(find("TS_frame.png").size(), 1u);  // one dialog, not two
    tapOn("TS_cancel.png");
    EXPECT_FALSE(menu()->exitDialogOpen);
    EXPECT_TRUE(find("TS_frame.png").empty());

    // Back opens it too, with the click.
    effects();
    host->backKey();
    EXPECT_TRUE(menu()->exitDialogOpen);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    data->deadenemy = 41;  // reached since the last save
    down(centreOf("TS_ok.png"));
    frames(1);
    EXPECT_EQ(find("TS_okF.png").size(), 1u);
    up(centreOf("TS_okF.png"));
    EXPECT_TRUE(Director::instance().hasEnded());
    Settings::instance().reload();
    EXPECT_EQ(Settings::instance().getInt("deadenemy", -1), 41);
    const unsigned long at = host->frames();
    host->runFrames(10);
    EXPECT_EQ(host->frames(), at);  // the host has stopped
}

}  // namespace
