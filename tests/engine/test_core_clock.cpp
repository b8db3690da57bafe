// The director's fixed-step clock: real frame times become whole 1/60 s steps, a stall
// catches up only so far, the time scale stretches every kind of game time alike, and long
// waits end on their frame.
#include <cmath>
#include <limits>

#include "core_test_util.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "schedule/Scheduler.h"

namespace coretest {
namespace {

// Feeds chosen real times or whole host frames into the shared director and compares step counts,
// tick lengths, timers and actions with worked-out values. A test hangs a node under the running
// scene, lets frames pass, then reads what the node or its callbacks recorded. The step and frame
// counters keep running, so the count for one stretch is the difference from an earlier reading.
// Tests that change the time scale set it back to 1 at their end.
class ClockTest : public CoreTest {
protected:
    // A node that records the dt of every tick it gets.
    struct Probe : Node {
        static RefPtr<Probe> create() { return RefPtr<Probe>(new Probe()); }
        void update(float dt) override { dts.push_back(dt); }
        std::vector<float> dts;
    };

    RefPtr<Probe> probe() {
        RefPtr<Probe> p = Probe::create();
        scene()->addChild(p.get());
        p->scheduleUpdate();
        return p;
    }
    // Calls the main loop directly, not through the host, so a test picks the real time a frame
    // claims to have taken.
    static void frame(double realSeconds) { Director::instance().mainLoop(realSeconds); }
    static unsigned long steps() { return Director::instance().stepCount(); }
};

TEST_F(ClockTest, FrameTimesBecomeWholeStepsWithinTheCatchUpBound) {
    const double step = Director::kStep;
    struct Case { const char* what; std::vector<double> frames; unsigned long steps; };
    const Case cases[] = {
        {"60 Hz", {step, step, step}, 3},
        {"60 Hz with jitter", {0.0166, 0.0168, 0.01665, 0.01668}, 4},
        {"120 Hz: a step every other frame", {step / 2, step / 2, step / 2, step / 2}, 2},
        {"30 Hz", {2 * step, 2 * step}, 4},
        {"a 5 s stall", {5.0}, Director::kMaxStepsPerFrame},
        {"the stall is dropped, not owed", {5.0, step}, Director::kMaxStepsPerFrame + 1},
        {"a frame of no time draws only", {0, 0}, 0},
        {"bad frame times count as none", {-1.0, std::nan(""), std::numeric_limits<double>::infinity()},
         Director::kMaxStepsPerFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(1.0);  // a stall empties the bank: each case starts from nothing owed
        const unsigned long before = steps();
        // Frames are counted apart from steps: the case with two frames of no time adds 2 here and
        // 0 to the steps.
        const unsigned long framesBefore = Director::instance().frameCount();
        for (double f : c.frames) frame(f);
        EXPECT_EQ(steps() - before, c.steps);
        EXPECT_EQ(Director::instance().frameCount() - framesBefore, c.frames.size()) << "every frame draws";
    }
}

// Passed on whole, 5 s would fire a 0.1 s timer 50 times or make one 5 s tick. With the bound
// there are kMaxStepsPerFrame ticks, each still one kStep long.
TEST_F(ClockTest, AStallCannotFireATimerManyTimesOrStretchATick) {
    RefPtr<Probe> p = probe();
    int fires = 0;
    p->schedule("shoot", [&](float) { ++fires; }, 0.1f);
    frame(5.0);
    EXPECT_EQ(fires, 1) << "0.1 s of catch-up at most";
    ASSERT_EQ(p->dts.size(), size_t(Director::kMaxStepsPerFrame));
    for (float dt : p->dts) EXPECT_FLOAT_EQ(dt, float(Director::kStep));
    p->removeFromParent();
}

TEST_F(ClockTest, TheHeadlessHostRunsOneStepPerFrame) {
    const unsigned long before = steps();
    host().runFrames(10000);
    EXPECT_EQ(steps() - before, 10000u);
    // Compared with the full step count, not just these 10000 frames. EXPECT_DOUBLE_EQ allows four
    // units in the last place, so rounding drift would show.
    EXPECT_DOUBLE_EQ(host().time(), double(steps()) * Director::kStep);
}

TEST_F(ClockTest, TimeScaleStretchesTicksTimersAndActionsAlike) {
    Director::instance().scheduler().setTimeScale(2);
    RefPtr<Probe> p = probe();
    int timerFires = 0;
    p->schedule("t", [&](float) { ++timerFires; }, 0.5f);
    p->runAction(MoveBy::create(1.0f, {60, 0}).get());
    // 30 steps of 2/60 s add up to 1.0 s, so the 0.5 s timer fires twice and the 1 s move covers
    // its full 60.
    host().runFrames(30);  // half a second of real time: one second of game time
    float ticked = 0;
    for (float dt : p->dts) ticked += dt;
    EXPECT_NEAR(ticked, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p->dts.front(), float(2 * Director::kStep));
    EXPECT_EQ(timerFires, 2);
    EXPECT_EQ(p->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(p->position().x, 60);
    p->removeFromParent();
    Director::instance().scheduler().setTimeScale(1);
}

TEST_F(ClockTest, LongWaitsEndOnTheirFrame) {
    // Summed in float, 1/60 s steps put these a frame or more off their frame.
    struct Case { float seconds; float scale; };
    const Case cases[] = {{100, 1}, {100, 2}, {1000, 1}, {1000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at x" << c.scale);
        Director::instance().scheduler().setTimeScale(c.scale);
        RefPtr<Node> n = Node::create();
        scene()->addChild(n.get());
        const unsigned long start = steps();
        unsigned long timerAt = 0, actionAt = 0;
        // The step counter moves on after a step's callbacks, so during the first frame steps() -
        // start is still 0; the + 1 makes that frame number 1.
        n->scheduleOnce("wait", [&](float) { timerAt = steps() - start + 1; }, c.seconds);
        n->runAction(Sequence::create({DelayTime::create(c.seconds),
                                       CallFunc::create([&] { actionAt = steps() - start + 1; })}).get());
        // The wait in frames: 100 s at x1 is 6000, 1000 s at x2 is 30000. Rounding to nearest
        // keeps a quotient just under a whole number from losing a frame.
        const auto due = static_cast<unsigned long>(std::lround(c.seconds / c.scale / Director::kStep));
        // Stops one frame short, so an early end shows as a nonzero mark; the single frame that
        // follows must set both.
        host().runFrames(unsigned(due - 1));
        EXPECT_EQ(timerAt, 0u) << "early";
        EXPECT_EQ(actionAt, 0u) << "early";
        host().runFrames(1);
        EXPECT_EQ(timerAt, due);
        EXPECT_EQ(actionAt, due);
        n->removeFromParent();
    }
    Director::instance().scheduler().setTimeScale(1);
}

}  // namespace
}  // namespace coretest
