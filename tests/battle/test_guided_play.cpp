// The guided first play on the real map 41, played through touches from the greeting to the
// touch on the result that ends it: the two touches on the greeting, the build menu cancelled
// and the build from slot 1, the upgrade menu cancelled and the upgrade, message 3, the
// battle, the closing images, and the towers and materials the guided play leaves.
#include "GuideFixture.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LoadedResources.h"
#include "battle/GameEndLayer.h"
#include "screens/LoadingScene.h"
#include "widgets/VisibleRect.h"
#include "store/Settings.h"

using namespace engine;

class GuidedPlay : public GuideFixture {};

TEST_F(GuidedPlay, FromTheGreetingToTheTouchThatEndsIt) {
    ASSERT_TRUE(enterGuidedBattle());
    GameScene* b = battle();
    const float s = VisibleRect::mapScale();
    const Vec2 origin((1136 - 1120 * s) / 2, (800 - 640 * s) / 2);  // the map's
    const Vec2 C = origin + Vec2(440, 360) * s;
    ASSERT_TRUE(near(spot(), C));
    EXPECT_TRUE(b->noviceActive);
    EXPECT_EQ(b->guideMessageShown(), 1);
    EXPECT_EQ(shown("Novice/No_girl1.png"), 1u);
    EXPECT_EQ(shown("Game/Ga_beginning.png"), 0u);  // no briefing in guided play

    // The first touch changes the message and starts nothing.
    effects();
    tapAt({600, 20});
    EXPECT_EQ(shown("Novice/No_girl2.png"), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    EXPECT_FALSE(b->battleStarted);
    EXPECT_STREQ(b->guideStep(), "intro2");
    // The second removes the greeting and points at the guided spot; the waves wait.
    host->touchDown(600, 20);
    EXPECT_EQ(b->hintPopup, nullptr);
    EXPECT_TRUE(near(pointer(), C));
    EXPECT_TRUE(near(b->guideHand->position(), C + Vec2(15, -15) * s));
    host->runFrames(1);
    host->touchUp(600, 20);
    EXPECT_TRUE(b->battleStarted);
    run(6);
    EXPECT_EQ(b->waveIndex, -1);
    EXPECT_FALSE(b->startShown);
    // Only the guided spot answers, and the pause and menu buttons do not.
    tapAt(b->cellCentre(3, 4));
    tapAt(b->menuButton->position());
    EXPECT_FALSE(b->towerMenuOpen);
    EXPECT_FALSE(b->menuOpen);

    // The build menu opens on the spot; the guide points at slot 1 once it has popped in.
    tapAt(C);
    ASSERT_TRUE(b->towerMenuOpen);
    EXPECT_TRUE(near(pointer(), Vec2(-1, -1)));
    run(0.35);
    EXPECT_TRUE(near(pointer(), origin + Vec2(320, 240) * s));
    EXPECT_STREQ(b->guideStep(), "buildMenu");
    // Slot 0 cancels: the menu goes, nothing is built and the guide points at the spot again.
    host->touchDown(b->towerMenu->slotCentre(0).x, b->towerMenu->slotCentre(0).y);
    EXPECT_TRUE(near(pointer(), C));
    EXPECT_TRUE(near(b->guideHand->position(), C + Vec2(-5, 5) * s));  // starts close after a cancel
    host->runFrames(1);
    host->touchUp(0, 0);
    run(0.15);
    EXPECT_FALSE(b->towerMenuOpen);
    EXPECT_TRUE(b->towers.empty());
    EXPECT_STREQ(b->guideStep(), "build");
    // Again, and slot 1 builds.
    buildOnTheSpot();
    ASSERT_EQ(b->towers.size(), 1u);
    EXPECT_EQ(b->towers[0]->type, 2);
    EXPECT_EQ(b->gold, 500 - 120);
    EXPECT_TRUE(near(pointer(), C));
    EXPECT_STREQ(b->guideStep(), "upgrade");

    // The upgrade menu: a touch on the sell button only cancels it.
    tapAt(C);
    ASSERT_TRUE(b->towerUpdateOpen);
    run(0.35);
    EXPECT_TRUE(near(pointer(), origin + Vec2(440, 440) * s));
    const Rect sell = b->towerUpdate->sellButton->boundingBox();
    tapAt({sell.midX(), sell.midY()});
    run(0.15);
    EXPECT_FALSE(b->towerUpdateOpen);
    ASSERT_EQ(b->towers.size(), 1u);
    EXPECT_EQ(b->towers[0]->level, 1);
    EXPECT_TRUE(near(pointer(), C));
    // Again, and the upgrade: message 3, the start sound, and the waves start.
    effects();
    upgradeOnTheSpot();
    EXPECT_EQ(b->towers[0]->level, 2);
    EXPECT_EQ(b->gold, 500 - 120 - 100);
    EXPECT_EQ(b->guideHighlight, nullptr);
    EXPECT_EQ(b->guideMessageShown(), 3);
    EXPECT_TRUE(b->closingMessageShown);
    EXPECT_TRUE(b->startShown);
    const std::vector<std::string> played = effects();
    EXPECT_NE(std::find(played.begin(), played.end(), "Music/begin.mp3"), played.end());
    // Message 3 closes itself after 4 s; from then on the battle is like any other.
    run(3.9);
    EXPECT_EQ(b->guideMessageShown(), 3);
    EXPECT_TRUE(b->noviceActive);
    run(0.2);
    EXPECT_EQ(b->guideMessageShown(), 0);
    EXPECT_FALSE(b->noviceActive);
    EXPECT_TRUE(data->needNovice);
    EXPECT_STREQ(b->guideStep(), "done");
    tapAt(b->speedButton->position());
    EXPECT_TRUE(b->fastSpeed);

    // The battle runs to its end (the player closes the first-time hints on the way); the
    // result shows the guide's closing images.
    for (int second = 0; second < 400 && !b->battleOver(); ++second) {
        runUntil([&] { return b->battleOver() || b->shownHint(); }, 1);
        if (b->shownHint()) tapAt({568, 400});
    }
    ASSERT_TRUE(b->battleOver());
    EXPECT_GE(b->waveIndex, 0);
    run(0.6);
    GameEndLayer* end = GameEndLayer::current();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->guided);
    for (const char* image : {"Novice/End_framei.png", "Novice/End_framei2.png", "Novice/End_framei3.png"})
        EXPECT_EQ(shown(image), 1u) << image;
    EXPECT_EQ(shown("Game/End_diban.png"), 0u);
    EXPECT_EQ(shown("Game/End_guanqia.png"), 0u);
    for (int k = 0; k < 40; ++k) EXPECT_EQ(data->maxfencount[k], 0) << k;
    for (int k = 0; k < 40; ++k) EXPECT_EQ(data->starcount[k], 0) << k;
    EXPECT_FALSE(end->adviceShown);

    // The touch that ends it: no tower unlocked, two more of each of the first three
    // materials, saved, and the level map next.
    const std::vector<int> stock(data->Material, data->Material + 5);
    LoadedResources::shared().battleMusicOn = LoadedResources::shared().mapMusicOn = true;
    tapAt({568, 400});
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(data->isTower[k]) << k;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(data->Material[k], stock[size_t(k)] + (k < 3 ? 2 : 0)) << k;
    EXPECT_FALSE(LoadedResources::shared().battleMusicOn || LoadedResources::shared().mapMusicOn);
    EXPECT_TRUE(data->needNovice);
    ASSERT_TRUE(Settings::instance().sync());
    Settings disk;
    disk.setDirectory(settings.string());
    EXPECT_FALSE(disk.getBool("isTower1", true));
    EXPECT_EQ(disk.getInt("Material0", -1), stock[0] + 2);
    run(0.1);
    EXPECT_EQ(runningLayerName(), "LoadingScene");
    EXPECT_EQ(LoadingScene::Scenetype, 2);
}

TEST_F(GuidedPlay, ATouchClosesMessageThreeEarlyAndActsOnNothingElse) {
    ASSERT_TRUE(enterGuidedBattle());
    passTheGreeting();
    buildOnTheSpot();
    upgradeOnTheSpot();
    GameScene* b = battle();
    ASSERT_TRUE(b->closingMessageShown);
    run(1);
    effects();
    // A touch on a free build spot: it closes the message, it opens no menu.
    tapAt(b->cellCentre(3, 4));
    EXPECT_EQ(b->guideMessageShown(), 0);
    EXPECT_FALSE(b->noviceActive);
    EXPECT_FALSE(b->closingMessageShown);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    EXPECT_FALSE(b->towerMenuOpen);
    // The next touch is the battle's.
    tapAt(b->cellCentre(3, 4));
    EXPECT_TRUE(b->towerMenuOpen);
}

TEST_F(GuidedPlay, WithTooLittleGoldTheGuideWaitsAndEveryTouchInTheMenuCancels) {
    ASSERT_TRUE(enterGuidedBattle());
    passTheGreeting();
    GameScene* b = battle();
    b->gold = 100;  // slot 1 costs 120
    for (int attempt = 0; attempt < 2; ++attempt) {
        tapAt(spot());
        run(0.35);
        ASSERT_NE(b->towerMenu, nullptr);
        EXPECT_FALSE(b->towerMenu->slotEnabled[1]);
        tapAt(b->towerMenu->slotCentre(1));
        run(0.15);
        EXPECT_TRUE(b->towers.empty());
        EXPECT_FALSE(b->towerMenuOpen);
        EXPECT_STREQ(b->guideStep(), "build");
    }
    b->gold = 120;
    buildOnTheSpot();
    EXPECT_EQ(b->towers.size(), 1u);
    // The upgrade (100) is short by one: the button stays grey and the guide waits.
    b->gold = 99;
    tapAt(spot());
    run(0.35);
    ASSERT_NE(b->towerUpdate, nullptr);
    EXPECT_EQ(b->towerUpdate->upgradeState, 1);
    const Rect button = b->towerUpdate->upgradeButton->boundingBox();
    tapAt({button.midX(), button.midY()});
    run(0.15);
    EXPECT_EQ(b->towers[0]->level, 1);
    EXPECT_STREQ(b->guideStep(), "upgrade");
    EXPECT_FALSE(b->startShown);
}

TEST_F(GuidedPlay, TheBackKeyAndThePauseMenuWaitForTheGuidedPartToEnd) {
    ASSERT_TRUE(enterGuidedBattle());
    passTheGreeting();
    GameScene* b = battle();
    host->backKey();
    EXPECT_FALSE(b->menuOpen);
    buildOnTheSpot();
    upgradeOnTheSpot();
    host->backKey();
    EXPECT_FALSE(b->menuOpen);
    run(4.1);
    host->backKey();
    EXPECT_TRUE(b->menuOpen);
}
