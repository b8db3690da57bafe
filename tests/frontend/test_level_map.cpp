// The level map through touches on the headless host: the flags' states and looks for the
// frontiers that matter, what a press may start, the drag bounds, the regions, the hints,
// the guided first play's pointer and the ways out.
#include "screens/CheckMapScene.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "FrontEndFixture.h"
#include "screens/LoadingScene.h"
#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "scene/Sprite.h"
#include "store/Settings.h"

using namespace engine;

namespace {

using State = CheckMapScene::FlagState;

class LevelMap : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        toLevelMap();
    }
    CheckMapScene* map() const { return layer<CheckMapScene>(); }
    // The map built again for the progress in GameData, as its loading screen would show it.
    void rebuild() {
        Director::instance().replaceScene(CheckMapScene::CheckMap().get());
        frames(1);
        ASSERT_NE(map(), nullptr);
        effects();
    }
    void progress(int theme, int level) {
        data->maxTheme = theme;
        data->maxLevel = level;
        rebuild();
    }
    // One letter per slot of a theme: P passed, C current, O open, L locked, - hidden.
    std::string states(int theme) const {
        std::string out;
        for (int s = 1; s <= 10; ++s) out += "-LOCP"[int(map()->flags[(theme - 1) * 10 + s - 1].state)];
        return out;
    }
    Sprite* flag(int index) const { return map()->flags[index - 1].flag; }
    Vec2 flagAt(int index) const { return flag(index)->position(); }
    // Drags the map from the top frame (which presses nothing) so that flag `index` comes as
    // near the screen's centre as the bounds allow.
    void bringIntoView(int index) {
        const Vec2 wanted = CheckMapScene::clampMapPosition(map()->mapPosition + (VisibleRect::center() - flagAt(index)));
        const Vec2 from(VisibleRect::center().x, VisibleRect::top().y - 10);
        drag(from, from + (wanted - map()->mapPosition), 4);
    }
    // What a touch beginning here presses (then let go where nothing is: nothing starts).
    int pressAt(Vec2 p) {
        down(p);
        const int pressed = CheckMapScene::buttonid;
        up(Vec2(VisibleRect::center().x, VisibleRect::top().y - 10));
        frames(1);
        return pressed;
    }
};

TEST(LevelGrid, LabelsAndTheFrontierTable) {
    const char* theme1[] = {"1-1", "1-2", "1-3", "1-4", "T-1", "B-1", "1-5", "1-6", "T-2", "B-2"};
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(CheckMapScene::flagLabel(1, s), theme1[s - 1]);
    EXPECT_EQ(CheckMapScene::flagLabel(4, 9), "T-8");
    EXPECT_EQ(CheckMapScene::flagLabel(4, 10), "B-8");
    EXPECT_EQ(CheckMapScene::flagLabel(3, 8), "3-6");
}

TEST_F(LevelMap, FlagStatesAndLooksForEachFrontier) {
    struct Case {
        int theme, level;
        const char* theme1;
        const char* theme2;
        int regionShown;  // 1-based
    };
    const Case cases[] = {
        {1, 1, "CL--------", "----------", 1},
        {1, 4, "PPPCLLL---", "----------", 1},
        {1, 7, "PPPPOOCL--", "----------", 1},
        {1, 8, "PPPPOOPCLL", "L---------", 1},
        {2, 1, "PPPPOOPPOO", "CL--------", 2},  // "1-6" won
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + "," + std::to_string(c.level));
        progress(c.theme, c.level);
        EXPECT_EQ(states(1), c.theme1);
        EXPECT_EQ(states(2), c.theme2);
        EXPECT_EQ(states(3), "----------");
        for (int t = 1; t <= 4; ++t) {
            Sprite* region = map()->regions[t - 1];
            EXPECT_EQ(region != nullptr && region->isVisible(), t == c.regionShown) << "region " << t;
        }
        for (int i = 1; i <= 40; ++i) {
            const CheckMapScene::Flag& f = map()->flags[i - 1];
            static const char* kLook[] = {"", "Check/Ch_qi3.png", "Check/Ch_qi2.png", "Check/Ch_qi2.png", "Check/Ch_qi1.png"};
            EXPECT_EQ(f.flag != nullptr, f.state != State::Hidden) << i;
            if (f.flag) {
                EXPECT_EQ(Picture::nameOf(f.flag), kLook[int(f.state)]) << i;
            }
            EXPECT_EQ(f.base != nullptr, f.state == State::Current) << i;
            EXPECT_EQ(f.stars[0] != nullptr, f.state == State::Passed) << i;
        }
    }
    // The current flag's look: the base under it, the open emblem, the label in its place.
    progress(1, 1);
    EXPECT_EQ(find("Check/Ch_qi2di.png").size(), 1u);
    EXPECT_EQ(find("Check/Ch_qi2_putong.png").size(), 1u);
    EXPECT_EQ(find("Check/Ch_qi3_putong.png").size(), 1u);  // "1-2", locked
    EXPECT_TRUE(find("Check/Ch_qi1.png").empty());
}

TEST_F(LevelMap, StarsShowWhatEachPassedLevelEarned) {
    data->starcount[0] = 3;
    data->starcount[1] = 1;
    data->starcount[2] = 0;
    progress(1, 4);
    auto lit = [&](int index) {
        int n = 0;
        for (Sprite* s : map()->flags[index - 1].stars) n += Picture::nameOf(s) == "Check/Ch_star.png";
        return n;
    };
    EXPECT_EQ(lit(1), 3);
    EXPECT_EQ(lit(2), 1);
    EXPECT_EQ(lit(3), 0);
    const float S = VisibleRect::screenScale();
    EXPECT_EQ(map()->flags[1].stars[1]->position(), flagAt(2) + Vec2(2, 60) * S);
}

// Only flags up to the frontier can be pressed: new progress presses "1-1" alone.
TEST_F(LevelMap, NewProgressPressesOnlyTheFirstFlag) {
    progress(1, 1);
    EXPECT_EQ(pressAt(flagAt(1)), 1);
    EXPECT_EQ(pressAt(flagAt(2)), -1);  // "1-2" is locked
    EXPECT_EQ(screen(), "CheckMapScene");
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
}

// A finished campaign: all 40 passed, the map centred on "4-6" as far as the bounds allow,
// and every flag can be pressed once it is dragged into view.
TEST_F(LevelMap, FinishedCampaignCentresOnFourSixAndEveryFlagCanBePressed) {
    for (int& e : data->maxAttacking) e = 1;
    for (int& e : data->maxboos) e = 1;
    progress(5, 1);
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(states(t), "PPPPPPPPPP") << t;
    const Vec2 fourSix = CheckMapScene::flagPosition(VisibleRect::center(), 4, 8);
    const Vec2 centred = CheckMapScene::clampMapPosition(VisibleRect::center() + (VisibleRect::center() - fourSix));
    EXPECT_EQ(map()->mapPosition, centred);
    EXPECT_NE(centred, VisibleRect::center() + (VisibleRect::center() - fourSix));  // the bounds did act
    EXPECT_TRUE(map()->regions[3]->isVisible());
    EXPECT_FALSE(map()->regions[0]->isVisible());
    for (int i = 1; i <= 40; ++i) {
        bringIntoView(i);
        EXPECT_EQ(pressAt(flagAt(i)), i) << CheckMapScene::flagLabel((i - 1) / 10 + 1, (i - 1) % 10 + 1);
    }
    EXPECT_EQ(screen(), "CheckMapScene");
}

TEST_F(LevelMap, APressReleasedOnAnotherFlagOrAfterADragStartsNothing) {
    progress(1, 7);
    const float S = VisibleRect::screenScale();
    const Vec2 first = flagAt(4), second = flagAt(7);  // "1-4" (passed) and "1-5" (current)
    down(first);
    frames(1);
    EXPECT_FLOAT_EQ(flag(4)->scale(), 1.2f * S);  // the press look
    EXPECT_TRUE(map()->pressedFlags[3]);
    EXPECT_EQ(map()->flags[3].stars[1]->position(), first + Vec2(2, 60 + 11.6f) * S);
    move(first + Vec2(5, -4));  // a wobble keeps the press
    EXPECT_EQ(map()->mapPosition, map()->dragStartPosition);
    EXPECT_TRUE(map()->pressedFlags[3]);
    // Moved on, the press is a drag of the map: the flag lets go and the map follows the
    // whole way from where the touch began.
    const Vec2 startedAt = map()->mapPosition;
    move(first + Vec2(-60, 40));
    const Vec2 dragged = CheckMapScene::clampMapPosition(startedAt + Vec2(-60, 40));
    EXPECT_NEAR(map()->mapPosition.x, dragged.x, 1e-3f);
    EXPECT_NEAR(map()->mapPosition.y, dragged.y, 1e-3f);
    EXPECT_FLOAT_EQ(flag(4)->scale(), S);
    EXPECT_FALSE(map()->pressedFlags[3]);
    EXPECT_EQ(CheckMapScene::buttonid, -1);
    up(first + Vec2(-60, 40));
    frames(2);
    EXPECT_EQ(screen(), "CheckMapScene");
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    // Stars are where they belong again, and a press ended on another flag starts nothing.
    const Vec2 moved = flagAt(4);
    EXPECT_EQ(map()->flags[3].stars[1]->position(), moved + Vec2(2, 60) * S);
    down(moved);
    up(flagAt(7));
    frames(2);
    EXPECT_EQ(screen(), "CheckMapScene");
    EXPECT_FALSE(map()->pressedFlags[3]);
    // The current flag's base under its pole, dropping with the press.
    const float M = CheckMapScene::placeScale();
    const Vec2 place = map()->mapPosition + CheckMapScene::flagOffset(1, 7) * M;
    down(flagAt(7));
    EXPECT_EQ(map()->flags[6].base->position(), place + Vec2(-31, -22 - 11) * S);
    up(flagAt(4));
    frames(1);
    EXPECT_EQ(map()->flags[6].base->position(), place + Vec2(-31, -22) * S);
    EXPECT_EQ(screen(), "CheckMapScene");

    // A touch that starts on the map drags it; ending on a flag starts nothing.
    const Vec2 empty(VisibleRect::center().x, VisibleRect::top().y - 10);
    drag(empty, flagAt(3), 4);
    EXPECT_EQ(screen(), "CheckMapScene");
}

TEST_F(LevelMap, TappingAnOpenFlagStartsThatLevelThroughTheLoadingScreen) {
    progress(1, 7);
    bringIntoView(6);
    tap(flagAt(6));  // "B-1"
    EXPECT_EQ(screen(), "LoadingScene");
    EXPECT_EQ(LoadingScene::Scenetype, 3);
    EXPECT_EQ(data->curTheme, 1);
    EXPECT_EQ(data->curLevel, 6);
    EXPECT_FALSE(LoadedResources::shared().mapMusicOn);
    Settings::instance().reload();
    EXPECT_TRUE(Settings::instance().getBool("mapNovice4", false));
    const std::vector<std::string> played = effects();
    EXPECT_EQ(played.back(), "Music/flagok.mp3");
}

// Dragged far in every direction, the map stops at its bounds, at both phone shapes.
TEST_F(LevelMap, DraggingStaysWithinTheBounds) {
    for (Size frame : {Size(1136, 800), Size(2340, 1080)}) {
        SCOPED_TRACE(frame.width);
        launch(frame);
        toLevelMap();
        const float S = VisibleRect::screenScale(), M = CheckMapScene::placeScale();
        const Vec2 c = VisibleRect::center();
        const Vec2 from(c.x, VisibleRect::top().y - 10);  // on the top frame: presses nothing
        struct Way {
            Vec2 by;
            float x, y;  // NAN: not checked
        };
        const Way ways[] = {
            {{5000, 5000}, 648 * M, 663 * M},
            {{-5000, -5000}, 2 * c.x - 648 * M, 2 * c.y - 633 * M},
            {{5000, -5000}, 648 * M, 2 * c.y - 633 * M},
        };
        for (const Way& w : ways) {
            drag(from, from + w.by, 6);
            EXPECT_FLOAT_EQ(map()->mapPosition.x, w.x);
            EXPECT_FLOAT_EQ(map()->mapPosition.y, w.y);
            EXPECT_EQ(map()->map->position(), map()->mapPosition);
            EXPECT_EQ(flagAt(1), CheckMapScene::flagPosition(map()->mapPosition, 1, 1));
            EXPECT_EQ(map()->mapHintBubble->position(),
                      map()->mapPosition + CheckMapScene::flagOffset(1, 1) * M + Vec2(93, 127) * S);
            // The map covers the screen wherever it stands.
            const Rect shown = map()->map->boundingBox();
            EXPECT_LE(shown.minX(), 0);
            EXPECT_GE(shown.maxX(), VisibleRect::right().x);
        }
        // A drag picks up where the last one ended.
        const Vec2 before = map()->mapPosition;
        drag(from, from + Vec2(-30, 40), 3);
        EXPECT_EQ(map()->mapPosition, CheckMapScene::clampMapPosition(before + Vec2(-30, 40)));
        EXPECT_FLOAT_EQ(map()->mapPosition.y, 2 * c.y - 633 * M + 40);
    }
}

TEST_F(LevelMap, PressingAFlagShowsItsThemeRegion) {
    progress(2, 1);
    ASSERT_TRUE(map()->regions[1]->isVisible());
    bringIntoView(3);
    down(flagAt(3));
    EXPECT_TRUE(map()->regions[0]->isVisible());
    EXPECT_FALSE(map()->regions[1]->isVisible());
    up(Vec2(VisibleRect::center().x, VisibleRect::top().y - 10));
}

TEST_F(LevelMap, HintsShowUntilTheirScreensHaveBeenVisited) {
    EXPECT_EQ(find("Novice/Ch_instructionframe.png").size(), 4u);
    for (const char* text : {"Novice/Ch_instruction1.png", "Novice/Ch_instruction2.png", "Novice/Ch_instruction3.png",
                             "Novice/Ch_instruction4.png"})
        EXPECT_EQ(find(text).size(), 1u) << text;
    data->mapNovice1 = data->mapNovice3 = data->mapNovice4 = true;
    rebuild();
    EXPECT_EQ(find("Novice/Ch_instructionframe.png").size(), 1u);
    EXPECT_EQ(find("Novice/Ch_instruction2.png").size(), 1u);
    EXPECT_EQ(map()->mapHintBubble, nullptr);
}

TEST_F(LevelMap, TheButtonsOpenTheirScreensAndReturnGoesBackToTheMainMenu) {
    const std::pair<const char*, const char*> ways[] = {
        {"Check/Ch_acha.png", "AchieveScene"}, {"Check/Ch_shop.png", "ShopScene"}, {"Check/Ch_factory.png", "FactoryScene"}};
    for (auto [button, screenName] : ways) {
        tapOn(button);
        EXPECT_EQ(screen(), screenName) << button;
        EXPECT_EQ(Audio::recording()->currentMusic(), "Music/checkmap.mp3");  // the map's music plays on
        tapOn("Check/Fa_exit.png");
        ASSERT_EQ(screen(), "CheckMapScene") << button;
    }
    tapOn("Check/Ch_return.png");
    EXPECT_FALSE(LoadedResources::shared().mapMusicOn);
    EXPECT_EQ(LoadingScene::Scenetype, 1);
    ASSERT_TRUE(waitForScreen("MainScene"));
    EXPECT_EQ(ScreenState::shared().currentScreen, 1);
}

// The bottom frame strip covers the buttons' lower edge: a touch that begins there presses
// nothing, but a press that began higher on a button still acts when released there.
TEST_F(LevelMap, AButtonActsWhenReleasedOnItsPartOverTheFrame) {
    const std::pair<const char*, const char*> ways[] = {
        {"Check/Ch_acha.png", "AchieveScene"}, {"Check/Ch_shop.png", "ShopScene"}, {"Check/Ch_factory.png", "FactoryScene"}};
    for (auto [button, screenName] : ways) {
        SCOPED_TRACE(button);
        const Vec2 middle = centreOf(button);
        const Vec2 overFrame(middle.x, 40 * VisibleRect::screenScale());
        ASSERT_TRUE(find(button).front().rect.containsPoint(overFrame));
        EXPECT_EQ(pressAt(overFrame), -1);
        down(middle);
        frames(1);
        up(overFrame);
        frames(1);
        EXPECT_EQ(screen(), screenName);
        tapOn("Check/Fa_exit.png");
        ASSERT_EQ(screen(), "CheckMapScene");
    }
}

// During the guided first play only the workshop button reacts, and the map stays put.
TEST_F(LevelMap, GuidedFirstPlayPointsAtTheWorkshopAndNothingElseReacts) {
    data->needNovice = true;
    progress(1, 1);
    EXPECT_EQ(find("Novice/Ga_shou.png").size(), 1u);
    ASSERT_NE(map()->guideButton, nullptr);
    frames(40);  // the pointer's button blinks between its two pictures
    EXPECT_EQ(Picture::nameOf(map()->guideButton), "Check/Ch_factoryF.png");
    const Vec2 before = map()->mapPosition;
    drag(VisibleRect::center(), VisibleRect::center() + Vec2(-200, 100));
    EXPECT_EQ(map()->mapPosition, before);
    tap(flagAt(1));
    tapOn("Check/Ch_return.png");
    EXPECT_EQ(screen(), "CheckMapScene");
    EXPECT_TRUE(effects().empty());
    down(map()->factoryButton->position());
    EXPECT_EQ(CheckMapScene::buttonid, 43);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    up(map()->factoryButton->position());
    frames(1);
    EXPECT_EQ(screen(), "FactoryScene");
}

}  // namespace
