// The recorder on the headless host: the file on disk is the run so far at every moment, a
// process that dies of a fault inside a frame leaves the line that says where, and the hosts'
// folder keeps the newest three runs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "HeadlessHost.h"
#include "HostInput.h"
#include "ReplayFile.h"
#include "RunRecorder.h"
#include "base/Log.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

using namespace replay;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "towerdef-recorder-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(t.data()));
        dir = t;
    }
    void TearDown() override { fs::remove_all(dir); }

    RunRecorder::Options options() const {
        RunRecorder::Options o;
        o.path = (dir / "run.replay").string();
        o.version = "test";
        o.seed = 1000;
        o.width = 1136;
        o.height = 800;
        o.storeFolder = dir.string();
        o.settle = [this] { ++settled; };
        return o;
    }
    replay::Run read() const {
        replay::Run run;
        EXPECT_EQ(parse(readAll(dir / "run.replay"), run), "");
        return run;
    }

    fs::path dir;
    mutable int settled = 0;
};

}  // namespace

TEST_F(RunRecorderTest, TheFileIsTheRunSoFarAtEveryMoment) {
    engine::HeadlessHost host;
    std::ofstream(dir / "settings.txt") << "towerdef-settings 2\ni maxLevel 3\nend 1\n";
    auto rec = RunRecorder::start(options());
    ASSERT_TRUE(rec);
    auto frame = [&](double seconds) {
        host.runFrame(seconds);
        rec->frameRan();
    };
    rec->input({InputKind::down, 100, 200});
    frame(engine::Director::kStep);
    rec->input({InputKind::up, 100, 200});
    replay::Run so = read();  // before a frame has finished: the inputs are there
    EXPECT_EQ(so.inputs.size(), 2u);
    EXPECT_EQ(so.frames, 1u);
    frame(0.004);  // no step
    frame(0.03);   // two
    frame(5.0);    // a stall: at most six
    for (int i = 0; i < 60; ++i) frame(engine::Director::kStep);
    EXPECT_EQ(engine::wallClockNow(), 1000 + 1) << "the seed plus the whole game seconds";
    rec->input({InputKind::background});
    rec->input({InputKind::foreground});
    replay::Run run = read();
    EXPECT_EQ(run.version, "test");
    EXPECT_EQ(run.seed, 1000);
    EXPECT_EQ(run.width, 1136);
    EXPECT_EQ(*run.store, "towerdef-settings 2\ni maxLevel 3\nend 1\n");
    EXPECT_EQ(run.steps, (std::vector<std::pair<uint64_t, int>>{{1, 0}, {2, 2}, {3, 6}}));
    EXPECT_EQ(run.frames, 64u);
    EXPECT_EQ(run.ending, Run::Ending::cut);
    EXPECT_EQ(run.inputs.back(), (TimedInput{64, {InputKind::foreground}}));
    EXPECT_EQ(settled, 1 + 2 + 6 + 60) << "every step starts with the background work settled";
    rec->end();
    rec->input({InputKind::back});  // nothing after the end
    EXPECT_EQ(read().ending, Run::Ending::ended);
    EXPECT_EQ(read().frames, 64u);
    EXPECT_EQ(read().inputs.size(), 4u);
}

TEST_F(RunRecorderTest, AFileThatCannotBeWrittenStartsNoRecording) {
    engine::HeadlessHost host;
    RunRecorder::Options o = options();
    o.path = (dir / "no" / "such" / "run.replay").string();
    engine::LogCapture logs;
    EXPECT_FALSE(RunRecorder::start(o));
    EXPECT_TRUE(logs.contains("Replay: cannot record into"));
}

TEST_F(RunRecorderTest, TheHostsFolderKeepsTheNewestThreeRuns) {
    const fs::path runs = dir / "replays";
    for (int i = 1; i <= 5; ++i) {
        const std::string path = RunRecorder::rotate(runs.string());
        EXPECT_EQ(path, (runs / "run-1.replay").string());
        std::ofstream(path) << "run " << i;
    }
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(runs)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"run-1.replay", "run-2.replay", "run-3.replay"}));
    EXPECT_EQ(readAll(runs / "run-1.replay"), "run 5");
    EXPECT_EQ(readAll(runs / "run-3.replay"), "run 3");
}

namespace {

// A layer whose update faults in the given step, the way a game's bug would.
struct Faulty : engine::Layer {
    int stepsLeft = 0;
    int how = SIGSEGV;
    void update(float) override {
        if (--stepsLeft > 0) return;
        if (how == SIGABRT) std::abort();
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
};

// In a child: the headless host, the recorder and its signal handlers, and a run whose 122nd
// step faults: frames 0 ... 118 take a step each, frame 119 two, so it is the first step of
// frame 120. Returns the child's wait status.
int runFaultyChild(const RunRecorder::Options& o, int how) {
    const pid_t pid = fork();
    if (pid == 0) {
        engine::HeadlessHost host;
        auto scene = engine::Scene::create();
        auto layer = engine::RefPtr<Faulty>(new Faulty());
        layer->stepsLeft = 120 + 2;
        layer->how = how;
        scene->addChild(layer.get());
        layer->scheduleUpdate();
        engine::Director::instance().runWithScene(scene.get());
        auto rec = RunRecorder::start(o);
        if (!rec) _exit(90);
        RunRecorder::installCrashHandlers();
        for (int i = 0; i < 200; ++i) {
            if (i == 50) {
                rec->input({InputKind::down, 5, 5});
                replay::deliver({InputKind::down, 5, 5}, nullptr);
            }
            host.runFrame(i == 119 ? 0.034 : engine::Director::kStep);
            rec->frameRan();
        }
        _exit(91);  // the fault did not come
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST_F(RunRecorderTest, AProcessThatDiesOfAFaultLeavesTheLineThatSaysWhere) {
    for (int how : {SIGSEGV, SIGABRT}) {
        const int status = runFaultyChild(options(), how);
        // The signal ends the process as it would have; under a sanitizer, its report does.
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == how) || (WIFEXITED(status) && WEXITSTATUS(status) == 1))
            << how << ": status " << status;
        replay::Run run = read();
        EXPECT_EQ(run.ending, Run::Ending::crashed) << how;
        EXPECT_EQ(run.signal, how);
        EXPECT_EQ(run.frames, 120u) << how;
        EXPECT_EQ(run.crashStep, 1) << how;
        EXPECT_EQ(run.inputs, (std::vector<TimedInput>{{50, {InputKind::down, 5, 5}}}));
        EXPECT_EQ(run.steps, (std::vector<std::pair<uint64_t, int>>{{119, 2}}));
    }
}
