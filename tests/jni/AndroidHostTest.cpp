// What the Java renderer's natives do to the engine, without a JVM in between.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "AndroidHost.h"
#include "ReplayFile.h"
#include "Simulator.h"
#include "StateDump.h"
#include "app/Controller.h"
#include "base/Log.h"
#include "data/GameData.h"
#include "director/Director.h"
#include "director/ResetEngine.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "notify/NotificationCenter.h"
#include "render/NullRenderer.h"
#include "scene/Scene.h"
#include "store/Settings.h"

using namespace engine;

namespace {

struct Recorder : TouchDelegate {
    std::vector<std::pair<char, Vec2>> events;
    bool onTouchBegan(Touch* t) override { return events.push_back({'b', t->location}), true; }
    void onTouchMoved(Touch* t) override { events.push_back({'m', t->location}); }
    void onTouchEnded(Touch* t) override { events.push_back({'e', t->location}); }
    void onTouchCancelled(Touch* t) override { events.push_back({'c', t->location}); }
};

struct CountingRenderer : NullRenderer {
    int reloads = 0;
    void reloadState() override { ++reloads; }
};

class AndroidHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        Director::instance().setFrameSize({1136, 800});
        Director::instance().touchDispatcher().addTargetedDelegate(&recorder, 0, true);
    }
    void TearDown() override { resetEngine(); }

    Recorder recorder;
    AndroidHost host;
};

}  // namespace

TEST_F(AndroidHostTest, TouchesFlipToBottomLeftAndFollowTheFirstFinger) {
    host.touchDown(3, 100, 700);
    host.touchDown(4, 500, 500);  // a second finger is not the game's
    host.touchMove(4, 510, 510);
    host.touchMove(3, 120, 650);
    host.touchUp(4, 510, 510);
    host.touchUp(3, 130, 0);
    host.touchDown(4, 1136, 800);  // now it may start a touch
    host.touchCancel(3);
    host.touchCancel(4);
    const std::vector<std::pair<char, Vec2>> want = {
        {'b', {100, 100}}, {'m', {120, 150}}, {'e', {130, 800}}, {'b', {1136, 0}}, {'c', {1136, 0}}};
    ASSERT_EQ(recorder.events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(recorder.events[i].first, want[i].first) << i;
        EXPECT_FLOAT_EQ(recorder.events[i].second.x, want[i].second.x) << i;
        EXPECT_FLOAT_EQ(recorder.events[i].second.y, want[i].second.y) << i;
    }
}

TEST_F(AndroidHostTest, OnlyTheBackKeyIsTheGames) {
    struct Keys : KeypadDelegate {
        int backs = 0;
        void onBackKey() override { ++backs; }
    } keys;
    Director::instance().touchDispatcher().addKeypadDelegate(&keys);
    EXPECT_TRUE(host.keyDown(AndroidHost::kKeyCodeBack));
    EXPECT_FALSE(host.keyDown(82));  // menu
    EXPECT_FALSE(host.keyDown(24));  // volume up
    EXPECT_EQ(keys.backs, 1);
    Director::instance().touchDispatcher().removeKeypadDelegate(&keys);
}

// With a view already attached, a renderer start is a lost GL context coming back.
TEST_F(AndroidHostTest, RestartWithAViewReloadsGlStateAndPostsForeground) {
    CountingRenderer renderer;
    Director::instance().setRenderer(&renderer);
    int posts = 0;
    NotificationCenter::instance().addObserver(this, "event_come_to_foreground", [&](Ref*) { ++posts; });
    ASSERT_TRUE(Director::instance().hasView());
    host.rendererStarted(1136, 800);
    EXPECT_EQ(renderer.reloads, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(Director::instance().runningScene());  // no second game was launched
    NotificationCenter::instance().removeAllObservers(this);
    Director::instance().setRenderer(nullptr);
}

TEST_F(AndroidHostTest, FramesUseTheRealElapsedTime) {
    host.drawFrame();
    host.drawFrame();
    EXPECT_EQ(Director::instance().frameCount(), 2u);
    // The first frame after a start counts one animation interval, the next the real gap.
    EXPECT_GE(Director::instance().totalTime(), Director::instance().animationInterval());
    EXPECT_LT(Director::instance().totalTime(), Director::instance().animationInterval() + 1.0);
}

// nativeInit may come before nativeSetPaths: the game starts, but its store writes nowhere
// (above all not into the process's working folder) until it is told where, and says so.
TEST_F(AndroidHostTest, AStartBeforeThePathsWritesNoStore) {
    namespace fs = std::filesystem;
    resetEngine();  // no view yet: a cold start
    const fs::path cwd = fs::current_path();
    std::string scratch = (fs::temp_directory_path() / "towerdef-jni-cwd-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(scratch.data()));
    fs::current_path(scratch);
    LogCapture logs;
    host.setResourceRoot(TOWERDEF_SOURCE_DIR "/Resources");
    host.rendererStarted(1136, 800);
    for (int i = 0; i < 3000 && !logs.contains("not saved: no folder is set"); ++i) {
        host.drawFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(logs.contains("Settings: no folder is set yet"));
    EXPECT_TRUE(logs.contains("not saved: no folder is set")) << "the logo screen saved";
    Settings::instance().sync();
    EXPECT_TRUE(fs::is_empty(scratch));
    fs::current_path(cwd);
    fs::remove_all(scratch);
}

// The exit dialog saves and ends the game in one go; the activity finishes (and the process
// may end) as soon as it hears of the end, so the save is on disk by then.
TEST_F(AndroidHostTest, TheEndIsAnsweredOnlyOnceTheLastSaveIsOnDisk) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "towerdef-jni-end-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(dir.data()));
    host.setWritableDir(dir);
    Settings::instance().setInt("deadenemy", 12);
    Settings::instance().flush();
    Director::instance().end();
    EXPECT_FALSE(fs::exists(fs::path(dir) / "settings.txt"));
    ASSERT_TRUE(host.hasEnded());
    std::ifstream in(fs::path(dir) / "settings.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("i deadenemy 12\n"), std::string::npos);
    fs::remove_all(dir);
}

// Every run on the device is recorded in the app's files folder: what the player did, the
// store as it was, frames of real, uneven time. Played back by the simulator, the run comes
// to the same state, frame for frame; the newest three runs are kept.
TEST(AndroidHostRecording, ARunOnTheDeviceReplaysToTheSameState) {
    namespace fs = std::filesystem;
    std::string made = (fs::temp_directory_path() / "towerdef-jni-rec-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(made.data()));
    const fs::path dir = made;
    const std::string store = "towerdef-settings 2\nb needNovice 0\ni maxLevel 3\nend 2\n";
    std::ofstream(dir / "settings.txt") << store;
    struct Seen {
        std::string scene;
        unsigned long frames, steps;
        int maxLevel;
        float volume;
    } device{}, replayed{};
    std::string path;
    for (int run = 1; run <= 4; ++run) {  // the last run is the one looked at
        resetEngine();
        Controller::resetGame();
        {
            AndroidHost host;
            host.setResourceRoot(TOWERDEF_SOURCE_DIR "/Resources");
            host.setWritableDir(dir.string());
            if (run == 4) std::ofstream(dir / "settings.txt") << store;
            host.rendererStarted(1280, 720);
            path = host.recordingPath();
            ASSERT_EQ(path, (dir / "replays" / "run-1.replay").string());
            for (int frame = 0; frame < (run == 4 ? 420 : 5); ++frame) {
                if (frame == 200) host.touchDown(7, 640, 300);   // somewhere on the main menu
                if (frame == 202) host.touchDown(8, 10, 10);     // a second finger: not the game's
                if (frame == 204) host.touchMove(7, 700, 310);
                if (frame == 206) host.touchUp(7, 700, 310);
                if (frame == 250) host.keyDown(AndroidHost::kKeyCodeBack);  // the exit dialog
                if (frame == 300) host.keyDown(AndroidHost::kKeyCodeBack);
                if (frame == 320) host.pause();
                if (frame == 321) host.resume();
                if (frame == 330) host.rendererStarted(1280, 720);  // a lost context
                host.drawFrame();
                std::this_thread::sleep_for(std::chrono::microseconds(4000 + (frame * 7919) % 14000));
            }
            device = {StateDump::sceneName(), Director::instance().frameCount(), Director::instance().stepCount(),
                      GameData::sharedDate()->maxLevel, GameData::sharedDate()->MusicVolume};
            Director::instance().end();
            ASSERT_TRUE(host.hasEnded());
        }
    }
    size_t kept = 0;
    for (auto& e : fs::directory_iterator(dir / "replays")) kept += e.path().extension() == ".replay";
    EXPECT_EQ(kept, 3u);

    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replay::Run recorded;
    ASSERT_EQ(replay::parse(text, recorded), "");
    EXPECT_EQ(recorded.width, 1280);
    EXPECT_EQ(*recorded.store, store);
    EXPECT_EQ(recorded.ending, replay::Run::Ending::ended);
    EXPECT_EQ(recorded.frames, device.frames);
    EXPECT_FALSE(recorded.steps.empty()) << "real time gave frames of other than one step";
    std::vector<std::string> kinds;
    for (const replay::TimedInput& t : recorded.inputs) kinds.push_back(replay::kindName(t.input.kind));
    EXPECT_EQ(kinds, (std::vector<std::string>{"down", "move", "up", "back", "back", "background", "foreground", "context"}));
    EXPECT_EQ(recorded.inputs[0].input, (replay::Input{replay::InputKind::down, 640, 420})) << "flipped to the bottom-left";
    EXPECT_GT(device.steps, device.frames / 2) << "the game ran";

    {
        std::ostringstream out;
        Simulator sim(TOWERDEF_SOURCE_DIR "/Resources", out);
        ASSERT_EQ(sim.replayFrom(path), "");
        ASSERT_EQ(sim.execute("frames " + std::to_string(sim.replayFramesLeft())), "");
        replayed = {StateDump::sceneName(), Director::instance().frameCount(), Director::instance().stepCount(),
                    GameData::sharedDate()->maxLevel, GameData::sharedDate()->MusicVolume};
    }
    EXPECT_EQ(replayed.scene, device.scene);
    EXPECT_EQ(replayed.frames, device.frames);
    EXPECT_EQ(replayed.steps, device.steps);
    EXPECT_EQ(replayed.maxLevel, 3);
    EXPECT_EQ(replayed.maxLevel, device.maxLevel);
    EXPECT_EQ(replayed.volume, device.volume);
    fs::remove_all(dir);
}
