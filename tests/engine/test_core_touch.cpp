// Targeted touch dispatch: priority, swallowing, changes during a dispatch, the Back key.
#include <map>

#include "core_test_util.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/Layer.h"

namespace coretest {
namespace {

// Adds nothing to CoreTest; TEST_F needs a type of this name to group the tests.
class TouchTest : public CoreTest {};

// A layer that logs every touch call as "<name>:<phase>".
class Probe : public Layer {
public:
    // The log is borrowed and must outlive the probe. Touch is switched on while the probe has no
    // parent yet, so calls start only once it is in the running scene. By default a probe claims
    // each touch it is offered.
    static RefPtr<Probe> create(std::vector<std::string>* log, std::string name, int priority, bool swallows,
                                bool claims = true) {
        RefPtr<Probe> p(new Probe());
        p->init();
        p->log_ = log;
        p->name_ = std::move(name);
        p->claims_ = claims;
        p->setTouchMode(priority, swallows);
        p->setTouchEnabled(true);
        return p;
    }
    // The hook may remove the probe from the scene, yet claims_ is read after it returns. The
    // object must therefore stay alive until this handler is done, even when the scene held the
    // last reference.
    bool onTouchBegan(Touch*) override {
        note("began");
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch*) override { note("moved"); }
    void onTouchEnded(Touch*) override {
        note("ended");
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch*) override { note("cancelled"); }
    void onBackKey() override { note("back"); }
    // Hooks for changing the scene in the middle of a dispatch. They run after the call has been
    // logged, so the log shows the call even if the hook removes the probe.
    std::function<void()> onBegan, onEnded;

private:
    void note(const char* what) { log_->push_back(name_ + ":" + what); }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
    // What onTouchBegan answers. After false, the moves and the end of that touch do not reach
    // this probe.
    bool claims_ = true;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, LowerPriorityIsServedFirstAndSwallowingStopsTheRest) {
    Log log;
    // Added out of order on purpose; of equal priorities the one drawn on top comes first:
    // b1, a depth above b2 (the first registered would have been b2, which swallows).
    RefPtr<Probe> c = Probe::create(&log, "c", 5, true);
    // Claims without swallowing: it follows the touch to its end, and the touch still goes on to
    // the next in line.
    RefPtr<Probe> a = Probe::create(&log, "a", -7, false);
    // Refuses the touch, so the log has its began and nothing more.
    RefPtr<Probe> b1 = Probe::create(&log, "b1", -6, false, false);
    // Claims and swallows, so c, with the highest priority number, gets no call at all.
    RefPtr<Probe> b2 = Probe::create(&log, "b2", -6, true);
    for (Probe* p : {c.get(), a.get(), b2.get()}) scene()->addChild(p);
    scene()->addChild(b1.get(), 1);
    host().touchDown(10, 10);
    host().touchMove(12, 10);
    host().touchUp(12, 10);
    // With a at -7, then b1 and b2 at -6, the touch is offered three times and stops at b2. The
    // move and the end then visit only the two that claimed it, in the same order.
    EXPECT_EQ(log, (Log{"a:began", "b1:began", "b2:began", "a:moved", "b2:moved", "a:ended", "b2:ended"}));
}

TEST_F(TouchTest, DelegatesChangedDuringADispatchTakeEffectAfterIt) {
    Log log;
    RefPtr<Probe> first = Probe::create(&log, "first", 1, false);
    RefPtr<Probe> second = Probe::create(&log, "second", 2, false);
    RefPtr<Probe> third = Probe::create(&log, "third", 3, false);
    for (Probe* p : {first.get(), second.get(), third.get()}) scene()->addChild(p);
    // Priority 0 puts it ahead of all the others, so on the second tap it must be served first.
    // During the first tap it must stay silent, even for the end of the touch.
    RefPtr<Probe> late = Probe::create(&log, "late", 0, false);
    first->onBegan = [&] {
        third->setTouchEnabled(false);  // removed: no further calls, this touch included
        scene()->addChild(late.get());   // added: from the next touch on
    };
    // The reference held by this test keeps the probe alive. What is checked is that leaving in
    // the last phase does not disturb the dispatch and that the next tap passes it by.
    second->onEnded = [&] { second->removeFromParent(); };  // a delegate removing itself
    host().tap(1, 1);
    EXPECT_EQ(log, (Log{"first:began", "second:began", "first:ended", "second:ended"}));
    log.clear();
    host().tap(1, 1);
    EXPECT_EQ(log, (Log{"late:began", "first:began", "late:ended", "first:ended"}));
}

TEST_F(TouchTest, ADelegateDestroyedInsideItsOwnHandlerIsSafe) {
    Log log;
    // A bare pointer is used because a RefPtr in the test would keep the probe alive and the case
    // would not arise. Detaching leaves one count to the caller, adding gives the scene another,
    // and the release below gives up the first.
    Probe* p = Probe::create(&log, "p", 0, true).detach();
    scene()->addChild(p);
    p->release();  // the scene holds the only reference
    RefPtr<Probe> after = Probe::create(&log, "after", 1, false);
    scene()->addChild(after.get());
    // The hook holds the bare pointer too; a counted one would make the probe own itself. After
    // the first tap the pointer must not be used again.
    p->onBegan = [p] { p->removeFromParent(); };
    host().tap(3, 3);
    // The second probe sees nothing of this touch, not even its end: a swallowed touch is not
    // passed on when its owner leaves.
    EXPECT_EQ(log, (Log{"p:began"}));  // it swallowed the touch, then left
    log.clear();
    host().tap(3, 3);
    EXPECT_EQ(log, (Log{"after:began", "after:ended"}));
}

TEST_F(TouchTest, OnlyRunningEnabledLayersGetTouchesAndANewTouchCancelsTheOld) {
    Log log;
    RefPtr<Probe> off = Probe::create(&log, "off", 0, false);  // never added to the scene
    RefPtr<Probe> on = Probe::create(&log, "on", 1, false);
    scene()->addChild(on.get());
    host().touchDown(1, 1);
    // A second press without a release in between. The first touch has to be closed with a cancel
    // before the new one begins, so a layer does not hold two touches at once.
    host().touchDown(2, 2);
    EXPECT_EQ(log, (Log{"on:began", "on:cancelled", "on:began"}));
}

TEST_F(TouchTest, TouchCarriesScreenPointsAndTheBackKeyReachesLayersThatAsk) {
    Log log;
    RefPtr<Probe> p = Probe::create(&log, "p", 0, true);
    // Takes touches like the other probe but has no keypad switched on, so the Back key must pass
    // it by.
    RefPtr<Probe> deaf = Probe::create(&log, "deaf", 0, true);
    p->setKeypadEnabled(true);
    scene()->addChild(p.get());
    scene()->addChild(deaf.get());
    Vec2 start, prev, now;
    // Writes what each touch carries into locals of this test. The three pointers must be set
    // before the first touch arrives.
    struct Grab : Layer {
        Vec2 *s, *p, *n;
        bool onTouchBegan(Touch* t) override { *s = t->startLocation; return true; }
        void onTouchMoved(Touch* t) override { *p = t->previousLocation; *n = t->location; }
    };
    RefPtr<Grab> g(new Grab());
    g->init();
    g->s = &start; g->p = &prev; g->n = &now;
    // It has to come before the probe at priority 0, which swallows touches and would leave
    // nothing to record.
    g->setTouchMode(-100, false);
    g->setTouchEnabled(true);
    scene()->addChild(g.get());
    host().touchDown(5, 6);
    host().touchMove(7, 8);
    host().touchMove(9, 10);
    EXPECT_EQ(start, Vec2(5, 6));
    // The previous point is that of the last move and not of the start: after (5, 6), (7, 8) and
    // (9, 10) it is (7, 8).
    EXPECT_EQ(prev, Vec2(7, 8));
    EXPECT_EQ(now, Vec2(9, 10));
    // The probe has logged the touches above, which would otherwise stand before the key's entry.
    log.clear();
    host().backKey();
    EXPECT_EQ(log, (Log{"p:back"}));
}

TEST_F(TouchTest, ChangingThePriorityOfARegisteredLayerReordersIt) {
    Log log;
    RefPtr<Probe> a = Probe::create(&log, "a", 1, false);
    RefPtr<Probe> b = Probe::create(&log, "b", 2, false);
    scene()->addChild(a.get());
    scene()->addChild(b.get());
    // The layer is already registered, so the new priority and the swallowing must take effect
    // without switching touch off and on. At 0 it goes before a at 1, and a gets nothing.
    b->setTouchMode(0, true);  // now first, and it swallows
    host().tap(1, 1);
    EXPECT_EQ(log, (Log{"b:began", "b:ended"}));
}

TEST_F(TouchTest, BackKeyDelegatesMayLeaveOrJoinWhileTheKeyIsDelivered) {
    Log log;
    RefPtr<Probe> first = Probe::create(&log, "first", 0, true);
    RefPtr<Probe> second = Probe::create(&log, "second", 0, true);
    RefPtr<Probe> late = Probe::create(&log, "late", 0, true);
    // The probe named late asks for keys here but has no parent, so it is not served until the
    // hook below adds it.
    for (Probe* p : {first.get(), second.get(), late.get()}) p->setKeypadEnabled(true);
    scene()->addChild(first.get());
    struct Closer : Layer {
        std::function<void()> fn;
        void onBackKey() override { fn(); }
    };
    RefPtr<Closer> closer(new Closer());
    closer->init();
    closer->setKeypadEnabled(true);
    // The local reference keeps the closer alive while its own function runs, even after it has
    // left the scene.
    closer->fn = [&] {
        second->removeFromParent();     // not called any more, this key included
        closer->removeFromParent();     // itself
        scene()->addChild(late.get());  // from the next key on
    };
    scene()->addChild(closer.get());
    // Registration order is first, closer, second. If depth decided, this one at -1 would come
    // before the others and its entry would be in the log.
    scene()->addChild(second.get(), -1);  // the key follows registration order, not depth
    host().backKey();
    EXPECT_EQ(log, (Log{"first:back"}));
    log.clear();
    host().backKey();
    EXPECT_EQ(log, (Log{"first:back", "late:back"}));
}

// The dispatcher alone, as the input module has it: ties of priority go in the order the
// delegates came unless a draw ranking says which is on top.
TEST(TouchDispatcherTest, TiesFollowTheDrawRankingOrElseTheOrderAdded) {
    // A delegate that is not a node. It answers false after logging, so the touch is neither
    // claimed nor swallowed and one touch shows the complete order.
    struct Plain : TouchDelegate {
        Plain(Log* log, std::string name) : log(log), name(std::move(name)) {}
        bool onTouchBegan(Touch*) override { return log->push_back(name), false; }
        void onTouchMoved(Touch*) override {}
        void onTouchEnded(Touch*) override {}
        void onTouchCancelled(Touch*) override {}
        Log* log;
        std::string name;
    };
    struct Case {
        const char* what;
        TouchDispatcher::DrawRanking ranking;
        Log served;
    };
    const Case cases[] = {
        {"no ranking", nullptr, {"first", "second", "third", "alone"}},
        {"second on top, third not drawn",
         [](const std::vector<const TouchDelegate*>& ds, std::vector<int>& ranks) {
             // A higher rank means drawn later, so nearer the top. The one without an entry keeps
             // the rank it came with and is expected after both drawn ones.
             const std::map<std::string, int> drawn{{"first", 1}, {"second", 2}};
             for (size_t i = 0; i < ds.size(); ++i) {
                 // The cast holds because only Plain delegates are registered with this
                 // dispatcher.
                 auto it = drawn.find(static_cast<const Plain*>(ds[i])->name);
                 if (it != drawn.end()) ranks[i] = it->second;
             }
         },
         {"second", "first", "third", "alone"}},
    };
    for (const Case& c : cases) {
        Log log;
        // Declared before the dispatcher, so they are destroyed after it and its pointers to them
        // stay valid.
        Plain first(&log, "first"), second(&log, "second"), third(&log, "third"), alone(&log, "alone");
        TouchDispatcher touch;
        touch.setDrawRanking(c.ranking);
        touch.addTargetedDelegate(&first, 0, false);
        // Added second but with the larger priority number, so it is served last in both cases:
        // the ranking settles ties and does not outweigh priority.
        touch.addTargetedDelegate(&alone, 1, false);
        touch.addTargetedDelegate(&second, 0, false);
        touch.addTargetedDelegate(&third, 0, false);
        touch.touchBegan({1, 1});
        EXPECT_EQ(log, c.served) << c.what;
    }
}

}  // namespace
}  // namespace coretest
