// The routes between the screens: every screen code a screen can switch to through the
// loading screen has a scene builder, and that builder shows the screen of that code.
#include "FrontEndFixture.h"
#include "SceneBuilders.h"

using namespace engine;

namespace {

class ScreenFlow : public FrontEnd {};

// The main menu switches to 2 (Play) and 3 (the first run's Play), the level map to 1
// (return) and 3 (a flag); the battle's menus and result to 2 and 3.
TEST_F(ScreenFlow, EveryTargetAScreenCanSwitchToHasItsBuilder) {
    struct Target {
        int code;
        const char* screen;
    };
    std::vector<Target> targets = {{1, "MainScene"}, {2, "CheckMapScene"}};
#if __has_include("GameScene.h")
    targets.push_back({3, "GameScene"});
#else
    // Until the battle is built its loading screen says so and stays (the screens tests check it).
    EXPECT_FALSE(SceneBuilders::builder(3)) << "a builder for the battle, but no GameScene";
#endif
    for (const Target& t : targets) {
        SCOPED_TRACE(t.code);
        SceneBuilders::Builder build = SceneBuilders::builder(t.code);
        ASSERT_TRUE(build) << "no scene builder for screen code " << t.code;
        data->currentScreen = -1;
        Director::instance().replaceScene(build().get());
        frames(1);
        EXPECT_EQ(screen(), t.screen);
        EXPECT_EQ(data->currentScreen, t.code);
    }
}

}  // namespace
