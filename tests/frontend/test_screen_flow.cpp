// The routes between the screens: every screen code a screen can switch to through the
// loading screen has a scene builder, and that builder shows the screen of that code.
#include "FrontEndFixture.h"
#include "data/ScreenState.h"
#include "screens/LoadingScene.h"
#include "data/SceneBuilders.h"
#include "director/Director.h"
#include "resources/TextureCache.h"
#include "scene/SpriteFinder.h"
#include "widgets/VisibleRect.h"

using namespace engine;

namespace {

class ScreenFlow : public FrontEnd {};

// The main menu switches to 2 (Play) and 3 (the first run's Play), the level map to 1
// (return) and 3 (a flag); the battle's menus and result to 2 and 3. Each target has its
// builder, and the loading screen hands over to that screen with its code.
TEST_F(ScreenFlow, EveryTargetAScreenCanSwitchToHasItsBuilder) {
    struct Target {
        int code;
        int from;
        const char* screen;
    };
    const Target targets[] = {{2, 1, "CheckMapScene"}, {3, 2, "GameScene"}, {2, 3, "CheckMapScene"}, {1, 2, "MainScene"}};
    data->needNovice = false;
    data->curTheme = 1;
    data->curLevel = 1;
    for (const Target& t : targets) {
        SCOPED_TRACE(std::to_string(t.from) + " -> " + std::to_string(t.code));
        ASSERT_TRUE(SceneBuilders::builder(t.code)) << "no scene builder for screen code " << t.code;
        ASSERT_EQ(ScreenState::shared().currentScreen, t.from);
        Director::instance().replaceScene(LoadingScene::Loading(t.code).get());
        ASSERT_TRUE(waitForScreen(t.screen));
        EXPECT_EQ(ScreenState::shared().currentScreen, t.code);
    }
}

}  // namespace

namespace {

// Every button a player needs lies wholly on the screen at the usual phone shapes, the wide
// ones too.
TEST_F(ScreenFlow, EveryButtonLiesOnTheScreenAtEveryPhoneShape) {
    for (Size frame : {Size(1136, 800), Size(1136, 640), Size(1280, 720), Size(2340, 1080), Size(2400, 1080)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        launch(frame);
        auto onScreen = [&](const char* picture) {
            const std::vector<FoundSprite> all = findSprites(Director::instance().runningScene(), picture);
            ASSERT_FALSE(all.empty()) << picture;
            // The whole button, not only its middle: a button cut by the screen's edge reads
            // as broken even where its middle can still be tapped.
            const Rect& r = all.front().rect;
            EXPECT_TRUE(r.minX() >= -0.5f && r.minY() >= -0.5f && r.maxX() <= frame.width + 0.5f &&
                        r.maxY() <= frame.height + 0.5f)
                << picture << " at " << r.minX() << "," << r.minY() << " .. " << r.maxX() << "," << r.maxY();
        };
        for (const char* b : {"Main/Ma_play.png", "Main/Ma_huodong.png", "Main/Ma_info.png", "Check/Fa_exit.png"}) onScreen(b);
        tapOn("Main/Ma_huodong.png");
        for (const char* b : {"Main/Op_reset.png", "Main/Op_menu.png"}) onScreen(b);
        tapOn("Check/Fa_exit.png");
        tapOn("Main/Ma_info.png");
        frames(1);
        for (const char* b : {"Check/Fa_exit.png", "Main/He_putongF.png", "Main/He_tuji.png", "Main/He_boos.png"}) onScreen(b);
        tapOn("Check/Fa_exit.png");
        toMainMenu();
        toLevelMap();
        for (const char* b : {"Check/Ch_return.png", "Check/Ch_acha.png", "Check/Ch_factory.png", "Check/Ch_shop.png",
                              "Check/Ch_qi2.png"})
            onScreen(b);
    }
}

}  // namespace

namespace {

// The level map's screens are built anew on every visit: coming back to the map leaves no
// node, texture or atlas of the screen behind, however often the player goes.
TEST_F(ScreenFlow, VisitingTheMapsScreensAgainLeavesNothingBehind) {
    toLevelMap();
    auto visit = [&](const char* button) {
        tapOn(button);
        frames(2);
        tapOn("Check/Fa_exit.png");
        ASSERT_TRUE(waitForScreen("CheckMapScene"));
        frames(240);  // every prompt and pop-up action has run out
    };
    for (const char* button : {"Check/Ch_factory.png", "Check/Ch_shop.png", "Check/Ch_acha.png"}) {
        SCOPED_TRACE(button);
        visit(button);
        const long live = Ref::liveObjects();
        const std::vector<std::string> textures = TextureCache::instance().keys();
        visit(button);
        visit(button);
        EXPECT_EQ(Ref::liveObjects(), live);
        EXPECT_EQ(TextureCache::instance().keys(), textures);
    }
}

}  // namespace

namespace {

// The Back key where an Android player presses it: the level map goes back to the main
// menu, the workshop, shop, achievements and help close as their close buttons do, and the
// workshop's not-enough dialog closes first. The guided first play keeps its way.
TEST_F(ScreenFlow, TheBackKeyLeavesEveryFrontEndScreenAsItsCloseButtonDoes) {
    struct Case {
        const char* what;
        const char* opener;  // on the level map; none: the map itself
        const char* after;
    };
    auto toMap = [&] {
        if (screen() == "CheckMapScene") return;
        toMainMenu();
        toLevelMap();
    };
    const Case cases[] = {
        {"the level map", nullptr, "MainScene"},
        {"the workshop", "Check/Ch_factory.png", "CheckMapScene"},
        {"the shop", "Check/Ch_shop.png", "CheckMapScene"},
        {"the achievements", "Check/Ch_acha.png", "CheckMapScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toMap();
        if (c.opener) tapOn(c.opener);
        frames(2);
        effects();
        host->backKey();
        ASSERT_TRUE(waitForScreen(c.after)) << "now " << screen();
        EXPECT_EQ(effects().front(), "Music/click.mp3");
    }
    // Help, from the main menu (Back from the map leads there).
    host->backKey();
    toMainMenu();
    tapOn("Main/Ma_info.png");
    ASSERT_TRUE(waitForScreen("HelpScene"));
    host->backKey();
    EXPECT_TRUE(waitForScreen("MainScene"));

    // The workshop's not-enough dialog: Back closes it and the workshop stays.
    toMap();
    for (int& m : data->Material) m = 0;
    for (bool& t : data->isTower) t = false;
    tapOn("Check/Ch_factory.png");
    ASSERT_TRUE(waitForScreen("FactoryScene"));
    const Vec2 c = VisibleRect::center();
    drag(c + Vec2(200, 120), c + Vec2(-200, 120));  // on to the first tower page
    frames(30);
    tapOn("Check/Fa_zhizao.png");
    ASSERT_TRUE(ScreenState::shared().confirmDialogOpen);
    host->backKey();
    frames(2);
    EXPECT_FALSE(ScreenState::shared().confirmDialogOpen);
    EXPECT_EQ(screen(), "FactoryScene");
    EXPECT_TRUE(find("TS_framec.png").empty());
    host->backKey();
    EXPECT_TRUE(waitForScreen("CheckMapScene"));

    // While the guide leads the first play to the workshop, the map keeps its screen.
    data->needNovice = true;
    Director::instance().replaceScene(SceneBuilders::build(Screen::levelMap).get());
    frames(2);
    host->backKey();
    frames(30);
    EXPECT_EQ(screen(), "CheckMapScene");
}

}  // namespace
