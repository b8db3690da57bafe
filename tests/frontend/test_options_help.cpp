// The options dialog and the help screen through touches on the headless host: the sliders
// at both phone shapes, the reset with its confirmation, the Back key, the help tabs.
#include "FrontEndFixture.h"
#include "data/ScreenState.h"
#include "screens/HelpScene.h"
#include "screens/MainScene.h"
#include "screens/OptionLayer.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "scene/Sprite.h"
#include "store/Settings.h"

using namespace engine;

namespace {

class Options : public FrontEnd {
protected:
    void open() {
        tapOn("Main/Ma_huodong.png");
        ASSERT_NE(options(), nullptr);
        effects();
    }
    OptionLayer* options() const {
        MainScene* menu = layer<MainScene>();
        return menu ? dynamic_cast<OptionLayer*>(menu->getChildByTag(1)) : nullptr;
    }
    float trackLeft() const { return VisibleRect::center().x - 157 * VisibleRect::screenScale(); }
    float trackRight() const { return VisibleRect::center().x + 157 * VisibleRect::screenScale(); }
    float musicRow() const { return VisibleRect::center().y + 53 * VisibleRect::screenScale(); }
    float soundRow() const { return VisibleRect::center().y - 82 * VisibleRect::screenScale(); }
};

// Each slider at both phone shapes: dragged past either end it gives exactly 1 and 0, a
// touch on the track's centre gives one half at once, and the store gets it at touch end.
TEST_F(Options, KnobsClampToTheTrackEndsAndATouchOnTheCentreGivesOneHalf) {
    for (Size frame : {Size(1136, 800), Size(2340, 1080)}) {
        SCOPED_TRACE(frame.width);
        launch(frame);
        open();
        for (bool music : {true, false}) {
            SCOPED_TRACE(music ? "music" : "sound");
            Sprite* knob = music ? options()->musicKnob : options()->soundKnob;
            float& volume = music ? data->MusicVolume : data->SoundVolume;
            auto engineVolume = [music] {
                return music ? Audio::instance().backgroundMusicVolume() : Audio::instance().effectsVolume();
            };
            const Vec2 start = knob->position();
            EXPECT_FLOAT_EQ(start.x, OptionLayer::knobX(0.7f));
            drag(start, start + Vec2(900, 30));
            EXPECT_EQ(volume, 1.0f);
            EXPECT_EQ(engineVolume(), 1.0f);
            EXPECT_FLOAT_EQ(knob->position().x, trackRight());
            Settings::instance().reload();
            EXPECT_EQ(Settings::instance().getFloat(music ? "MusicVolume" : "SoundVolume", -1), 1.0f);

            drag(knob->position(), knob->position() - Vec2(2000, 0));
            EXPECT_EQ(volume, 0.0f);
            EXPECT_EQ(engineVolume(), 0.0f);
            EXPECT_FLOAT_EQ(knob->position().x, trackLeft());

            const Vec2 centre(VisibleRect::center().x, music ? musicRow() : soundRow());
            down(centre);
            EXPECT_NEAR(volume, 0.5f, 1e-6);  // at once, before the touch ends
            EXPECT_NEAR(engineVolume(), 0.5f, 1e-6);
            EXPECT_FLOAT_EQ(knob->position().x, centre.x);
            up(centre);
            Settings::instance().reload();
            EXPECT_NEAR(Settings::instance().getFloat(music ? "MusicVolume" : "SoundVolume", -1), 0.5f, 1e-6);
        }
        EXPECT_EQ(effects().size(), 6u);  // a click for every press on a knob or a track
    }
}

TEST_F(Options, CloseAndBackCloseTheDialogAndGiveTheMenuItsInputBack) {
    open();
    EXPECT_FALSE(ScreenState::shared().mainMenuFront);
    EXPECT_TRUE(ScreenState::shared().optionsOpen);
    tapOn("Check/Fa_exit.png", 0);  // the dialog's close button lies over the menu's exit button
    EXPECT_EQ(options(), nullptr);
    EXPECT_TRUE(ScreenState::shared().mainMenuFront);
    EXPECT_FALSE(ScreenState::shared().optionsOpen);
    EXPECT_FALSE(layer<MainScene>()->exitDialogOpen);

    open();
    host->backKey();
    EXPECT_EQ(options(), nullptr);
    EXPECT_TRUE(ScreenState::shared().mainMenuFront);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    host->backKey();  // the menu has the input again: Back asks to exit
    EXPECT_TRUE(layer<MainScene>()->exitDialogOpen);
}

// Back closes the dialog under a finger that is dragging a knob: the volume it reached is
// kept in the store, and the finger's release afterwards moves nothing.
TEST_F(Options, BackDuringADragKeepsTheVolumeItReached) {
    open();
    const Vec2 knob = options()->musicKnob->position();
    down(knob);
    frames(1);
    move(knob + Vec2(-2000, 0));
    frames(1);
    host->backKey();
    frames(1);
    EXPECT_EQ(options(), nullptr);
    up(knob + Vec2(-2000, 0));
    frames(1);
    EXPECT_EQ(data->MusicVolume, 0.0f);
    Settings::instance().reload();
    EXPECT_EQ(Settings::instance().getFloat("MusicVolume", -1), 0.0f);
    EXPECT_EQ(screen(), "MainScene");
}

TEST_F(Options, ResetAsksFirstKeepsTheVolumesAndUnlocksTowerTypesTwoAndFiveOnly) {
    data->needNovice = false;
    data->maxTheme = 4;
    data->maxLevel = 8;
    data->MusicVolume = 0.2f;
    data->SoundVolume = 0.9f;
    data->Material[4] = 7;
    data->buyshop = 3;
    data->mapNovice4 = true;
    for (bool& t : data->isTower) t = true;
    data->saveData();
    open();

    tapOn("Main/Op_reset.png");
    ASSERT_TRUE(ScreenState::shared().confirmDialogOpen);
    EXPECT_EQ(find("TS_framec2.png").size(), 1u);
    // While the confirmation is open only its buttons react, and Back does nothing.
    const Vec2 knob = options()->musicKnob->position();
    drag(knob, knob + Vec2(100, 0));
    EXPECT_FLOAT_EQ(data->MusicVolume, 0.2f);
    host->backKey();
    EXPECT_NE(options(), nullptr);
    EXPECT_TRUE(ScreenState::shared().confirmDialogOpen);
    tapOn("TS_cancel.png");
    EXPECT_FALSE(ScreenState::shared().confirmDialogOpen);
    EXPECT_EQ(data->maxTheme, 4);

    tapOn("Main/Op_reset.png");
    down(centreOf("TS_ok.png"));
    up(centreOf("TS_cancel.png"));  // released elsewhere: nothing
    frames(1);
    EXPECT_TRUE(ScreenState::shared().confirmDialogOpen);
    tapOn("TS_ok.png");
    EXPECT_FALSE(ScreenState::shared().confirmDialogOpen);
    EXPECT_TRUE(find("TS_frame.png").empty());
    EXPECT_NE(options(), nullptr);  // the dialog stays

    Settings& store = Settings::instance();
    store.reload();
    EXPECT_FLOAT_EQ(store.getFloat("MusicVolume", -1), 0.2f);
    EXPECT_FLOAT_EQ(store.getFloat("SoundVolume", -1), 0.9f);
    EXPECT_TRUE(store.getBool("needNovice", false));
    EXPECT_EQ(store.getInt("maxTheme", -1), 1);
    EXPECT_EQ(store.getInt("maxLevel", -1), 1);
    EXPECT_EQ(store.getInt("Material4", -1), 0);
    EXPECT_EQ(store.getInt("buyshop", -1), 0);
    EXPECT_FALSE(store.getBool("mapNovice4", true));
    for (int t = 0; t < 10; ++t) EXPECT_EQ(store.getBool("isTower" + std::to_string(t), false), t == 1 || t == 4) << t;
}

class Help : public FrontEnd {
protected:
    void SetUp() override {
        FrontEnd::SetUp();
        tapOn("Main/Ma_info.png");
        ASSERT_TRUE(waitForScreen("HelpScene", 0.1));
        effects();
    }
    HelpScene* help() const { return layer<HelpScene>(); }
};

TEST_F(Help, TabsShowTheirPagesAndTheSelectedTabIsSilent) {
    EXPECT_EQ(Audio::recording()->currentMusic(), "Music/checkmap.mp3");
    EXPECT_EQ(help()->currentTab, 1);
    EXPECT_EQ(find("Main/He_putongF.png").size(), 1u);
    EXPECT_EQ(find("Main/He_2.png").size(), 1u);

    struct Step {
        const char* tab;
        int current;
        const char* page;
        bool clicks;
    };
    const Step steps[] = {
        {"Main/He_putongF.png", 1, "Main/He_2.png", false},  // already selected
        {"Main/He_tuji.png", 2, "Main/He_1.png", true},
        {"Main/He_boos.png", 3, "Main/He_3.png", true},
        {"Main/He_boosF.png", 3, "Main/He_3.png", false},
        {"Main/He_putong.png", 1, "Main/He_2.png", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        down(centreOf(s.tab));  // tabs switch as the touch begins
        EXPECT_EQ(help()->currentTab, s.current);
        up(centreOf(s.page));
        frames(1);
        EXPECT_EQ(find(s.page).size(), 1u);
        EXPECT_EQ(effects().size(), s.clicks ? 1u : 0u);
    }
    EXPECT_EQ(find("Main/He_putongF.png").size() + find("Main/He_tujiF.png").size() + find("Main/He_boosF.png").size(), 1u);
}

TEST_F(Help, CloseActsOnlyWhenReleasedOnIt) {
    down(centreOf("Check/Fa_exit.png"));
    EXPECT_EQ(find("Check/Fa_exitF.png").size(), 1u);
    EXPECT_EQ(effects(), std::vector<std::string>{"Music/click.mp3"});
    up(centreOf("Main/He_2.png"));
    frames(2);
    EXPECT_EQ(screen(), "HelpScene");
    EXPECT_EQ(find("Check/Fa_exit.png").size(), 1u);
    EXPECT_EQ(HelpScene::buttonid3, -1);
    tapOn("Check/Fa_exit.png");
    EXPECT_EQ(screen(), "MainScene");
}

}  // namespace
