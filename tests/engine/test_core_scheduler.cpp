// Per-frame updates, interval timers, pausing one target and the global time scale.
#include "core_test_util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "schedule/Scheduler.h"

namespace coretest {
namespace {

class SchedulerTest : public CoreTest {};

class Ticker : public Node {
public:
    static RefPtr<Ticker> create() { return RefPtr<Ticker>(new Ticker()); }
    void update(float dt) override {
        ++updates;
        time += dt;
    }
    int updates = 0;
    float time = 0;
};

TEST_F(SchedulerTest, TimersFireByIntervalRepeatAndDelay) {
    struct Case { float interval; unsigned repeat; float delay; unsigned frames; int fires; };
    const Case cases[] = {
        {0, Node::kRepeatForever, 0, 10, 10},    // every frame
        {0.1f, Node::kRepeatForever, 0, 60, 10}, // every 6 frames
        {0.1f, 2, 0, 60, 3},                     // 1 + repeat fires
        {0.1f, 2, 0.5f, 48, 3},                  // first at 0.5 s, then 0.6 and 0.7
        {0.1f, 2, 0.5f, 41, 2},
        {0, 0, 0.25f, 14, 0},                    // once after the delay
        {0, 0, 0.25f, 15, 1},
        {0, 0, 0.25f, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.repeat << " " << c.delay << " " << c.frames);
        RefPtr<Node> n = Node::create();
        scene()->addChild(n.get());
        int fires = 0;
        n->schedule("t", [&](float) { ++fires; }, c.interval, c.repeat, c.delay);
        host().runFrames(c.frames);
        EXPECT_EQ(fires, c.fires);
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimerMayUnscheduleItselfAndOthersInsideItsCallback) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    int a = 0, b = 0;
    n->schedule("a", [&](float) {
        ++a;
        n->unschedule("a");
        n->unschedule("b");
        n->schedule("c", [&](float) { n->unscheduleAllCallbacks(); });
    });
    n->schedule("b", [&](float) { ++b; });
    host().runFrames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(n->isScheduled("a"));
    EXPECT_FALSE(n->isScheduled("c"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainRestartsItWithTheNewSettings) {
    // Frames are counted from the first schedule; the second comes after `again` frames.
    struct Case {
        const char* what;
        float interval; unsigned repeat; float delay;
        unsigned again;
        float interval2; unsigned repeat2; float delay2;
        std::vector<unsigned> oldFires, newFires;
    };
    const Case cases[] = {
        {"a one-shot pushed back (the HP bar)", 0, 0, 1.0f, 30, 0, 0, 1.0f, {}, {90}},
        {"an interval starts over", 0.5f, Node::kRepeatForever, 0, 20, 0.5f, Node::kRepeatForever, 0, {}, {50, 80}},
        {"the repeat count starts over", 0.1f, 1, 0, 6, 0.1f, 1, 0, {6}, {12, 18}},
        {"a new delay and interval", 0.1f, Node::kRepeatForever, 0, 12, 0.25f, 1, 0.5f, {6, 12}, {42, 57}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> n = Node::create();
        scene()->addChild(n.get());
        const unsigned long start = host().frames();
        std::vector<unsigned> oldFires, newFires;
        auto at = [&] { return unsigned(host().frames() - start + 1); };
        n->schedule("t", [&](float) { oldFires.push_back(at()); }, c.interval, c.repeat, c.delay);
        host().runFrames(c.again);
        n->schedule("t", [&](float) { newFires.push_back(at()); }, c.interval2, c.repeat2, c.delay2);
        host().runFrames(90 - c.again);
        EXPECT_EQ(oldFires, c.oldFires);
        EXPECT_EQ(newFires, c.newFires);
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, ATimerMayRestartItselfFromItsOwnCallback) {
    // The hit flash: each fire schedules the same key again, with a capture that must
    // outlive the callback running it.
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    std::vector<unsigned long> fires;
    std::function<void(float)> flash = [&](float) {
        fires.push_back(host().frames());
        auto big = std::make_shared<std::vector<int>>(1000, 1);
        n->scheduleOnce("flash", [&, big](float dt) { flash(dt); }, 0.1f);
    };
    const unsigned long start = host().frames();
    n->scheduleOnce("flash", flash, 0.1f);
    host().runFrames(30);
    ASSERT_EQ(fires.size(), 5u);
    for (size_t i = 0; i < fires.size(); ++i) EXPECT_EQ(fires[i] - start, 6 * i + 5) << i;
    n->removeFromParent();
}

// A restart counts its time from the phase of the frame it happens in, wherever that is:
// a timer restarted before its target's timers run this frame is advanced this frame, one
// restarted by a timer of its own target (or after them) from the next frame. Among its
// target's timers a restarted one comes last, as a new one would.
TEST_F(SchedulerTest, ARestartCountsFromThePhaseOfTheFrameItHappensIn) {
    struct Case {
        const char* what;
        int from;  // 0 the node's update, 1 a timer of a node before it, 2 of a node after
                   // it, 3 another timer of the node itself
        unsigned fires;
    };
    const Case cases[] = {{"from an update", 0, 15}, {"from an earlier node's timer", 1, 15},
                          {"from a later node's timer", 2, 16}, {"from its own node's timer", 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Host : Node {
            std::function<void()> onUpdate;
            void update(float) override { if (onUpdate) onUpdate(); }
        };
        RefPtr<Node> before = Node::create();
        RefPtr<Host> n(new Host());
        RefPtr<Node> after = Node::create();
        for (Node* x : {before.get(), static_cast<Node*>(n.get()), after.get()}) scene()->addChild(x);
        // Timers run node by node in the order the nodes were first scheduled.
        before->schedule("idle", [](float) {});
        n->scheduleUpdate();
        const unsigned long start = host().frames();
        std::vector<unsigned long> fires;
        auto restart = [&] {
            n->scheduleOnce("t", [&](float) { fires.push_back(host().frames() - start); }, 0.1f);
        };
        // "t" first, then "other": restarted, "t" runs after "other" in a frame.
        n->scheduleOnce("t", [&](float) { fires.push_back(1000); }, 0.5f);
        n->schedule("other", [](float) {});
        after->schedule("idle", [](float) {});
        Node* by[3] = {before.get(), after.get(), n.get()};
        host().runFrames(10);
        if (c.from == 0) n->onUpdate = [&] { restart(); n->onUpdate = nullptr; };
        else by[c.from - 1]->scheduleOnce("restart", [&](float) { restart(); }, 0);
        host().runFrames(20);
        EXPECT_EQ(fires, std::vector<unsigned long>{c.fires});
        EXPECT_TRUE(n->isScheduled("other"));
        for (Node* x : {before.get(), static_cast<Node*>(n.get()), after.get()}) x->removeFromParent();
    }
}

// Off the stage nothing of a node runs: what it had stands still, and what it schedules
// or runs meanwhile starts once it is back.
TEST_F(SchedulerTest, OffTheStageANodesTimersAndActionsWaitForItsReturn) {
    for (bool hadTimer : {false, true}) {
        SCOPED_TRACE(hadTimer ? "with a timer before it left" : "with nothing before it left");
        RefPtr<Node> n = Node::create();
        scene()->addChild(n.get());
        int before = 0, meanwhile = 0;
        if (hadTimer) n->schedule("before", [&](float) { ++before; });
        host().runFrames(2);
        n->removeFromParent(false);
        const int ran = before;
        n->schedule("meanwhile", [&](float) { ++meanwhile; });
        n->runAction(MoveBy::create(1, {60, 0}).get());
        host().runFrames(10);
        EXPECT_EQ(before, ran);
        EXPECT_EQ(meanwhile, 0);
        EXPECT_EQ(n->position(), Vec2(0, 0));
        scene()->addChild(n.get());
        host().runFrames(30);
        EXPECT_EQ(meanwhile, 30);
        EXPECT_NEAR(n->position().x, 30, 1e-3);
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, ANodeRemovingItselfFromItsTimerIsSafe) {
    Node* n = Node::create().detach();
    scene()->addChild(n);
    n->release();  // the scene holds the only reference
    int fires = 0;
    n->scheduleOnce("bye", [&, n](float) {
        ++fires;
        n->removeFromParent();
    }, 0.1f);
    host().runFrames(20);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(scene()->childCount(), 0u);
}

TEST_F(SchedulerTest, PauseFreezesUpdateTimersAndActionsAndResumeContinues) {
    RefPtr<Ticker> t = Ticker::create();
    scene()->addChild(t.get());
    t->scheduleUpdate();
    int fires = 0;
    t->schedule("t", [&](float) { ++fires; }, 0.1f);
    t->runAction(MoveBy::create(1.0f, {60, 0}).get());
    host().runFrames(30);
    t->pauseSchedulerAndActions();
    host().runFrames(100);
    EXPECT_EQ(t->updates, 30);
    EXPECT_EQ(fires, 5);
    EXPECT_NEAR(t->position().x, 30, 0.01f);
    // Timers and actions started while paused wait too.
    t->runAction(MoveBy::create(0.5f, {0, 30}).get());
    t->scheduleOnce("o", [&](float) { ++fires; }, 0);
    host().runFrames(10);
    EXPECT_EQ(t->position().y, 0);
    t->resumeSchedulerAndActions();
    host().runFrames(30);
    EXPECT_EQ(t->updates, 60);
    EXPECT_EQ(fires, 11);  // 5 more interval fires and the one-shot
    EXPECT_NEAR(t->position().x, 60, 0.01f);
    EXPECT_NEAR(t->position().y, 30, 0.01f);
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpdatesTimersAndActionsAlike) {
    RefPtr<Ticker> t = Ticker::create();
    scene()->addChild(t.get());
    t->scheduleUpdate();
    int fires = 0;
    t->schedule("t", [&](float) { ++fires; }, 0.5f);
    t->runAction(MoveBy::create(2.0f, {100, 0}).get());
    Director::instance().scheduler().setTimeScale(2);
    host().runFrames(30);  // half a second of wall time, a second of game time
    EXPECT_NEAR(t->time, 1.0f, 1e-3f);
    EXPECT_EQ(fires, 2);
    EXPECT_NEAR(t->position().x, 50, 0.05f);
}

TEST_F(SchedulerTest, TimeScaleOfZeroOrBelowIsRefusedWithALogLine) {
    Scheduler& s = Director::instance().scheduler();
    s.setTimeScale(2);
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        LogCapture log;
        s.setTimeScale(bad);
        EXPECT_TRUE(log.contains("time scale")) << bad;
        EXPECT_EQ(s.timeScale(), 2);
    }
}

TEST_F(SchedulerTest, UpdatesRunInTheOrderTheyWereScheduled) {
    std::vector<int> order;
    struct Rec : Node {
        std::vector<int>* out; int id;
        Rec(std::vector<int>* o, int i) : out(o), id(i) {}
        void update(float) override { out->push_back(id); }
    };
    RefPtr<Rec> a(new Rec(&order, 1)), b(new Rec(&order, 2)), c(new Rec(&order, 3));
    for (Rec* r : {c.get(), a.get(), b.get()}) scene()->addChild(r);
    b->scheduleUpdate();
    c->scheduleUpdate();
    a->scheduleUpdate();
    host().runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

// The late-update hooks judge a step after every node has moved: after the updates, before
// the timers and the actions, with the step's exact scaled time; one may remove itself or
// another while they run.
TEST_F(SchedulerTest, LateUpdateHooksRunBetweenTheUpdatesAndTheTimers) {
    std::vector<std::string> order;
    struct Rec : Node {
        std::vector<std::string>* out;
        explicit Rec(std::vector<std::string>* o) : out(o) {}
        void update(float) override { out->push_back("update"); }
    };
    RefPtr<Rec> node(new Rec(&order));
    scene()->addChild(node.get());
    node->scheduleUpdate();
    node->schedule("timer", [&](float) { order.push_back("timer"); }, 0);
    node->runAction(CallFunc::create([&] { order.push_back("action"); }).get());
    Scheduler& s = Director::instance().scheduler();
    s.setTimeScale(2);
    double seen = 0;
    s.setLateUpdateHook("a", [&](double dt) {
        order.push_back("late a");
        seen = dt;
        s.removeLateUpdateHook("a");
        s.removeLateUpdateHook("b");
    });
    s.setLateUpdateHook("b", [&](double) { order.push_back("late b"); });
    host().runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "late a", "timer", "action"}));
    EXPECT_EQ(seen, 2.0 / 60);
    order.clear();
    host().runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}));
}

}  // namespace
}  // namespace coretest
