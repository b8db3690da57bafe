// Clean-up that runs game code: a callback freed by the engine may hold the last reference
// to a node whose destructor changes the very list being cleaned. Each case here is the
// battle's shape (a unit whose destructor takes its HP bar off the stage, held by a shot's
// closure); AddressSanitizer reports the faults these guard against.
#include "core_test_util.h"
#include "actions/Actions.h"
#include "notify/NotificationCenter.h"
#include "scene/Node.h"

namespace coretest {
namespace {

class ReentryTest : public CoreTest {
protected:
    // A unit that, when destroyed, takes its HP bar off the stage and starts an action on
    // it (new records in the scheduler and the action manager).
    struct Unit : Node {
        RefPtr<Node> bar;
        ~Unit() override {
            if (!bar) return;
            bar->runAction(FadeOut::create(0.1f).get());
            bar->removeFromParent();
        }
    };
    // Units with bars on the stage, held only by what the caller does with them.
    std::vector<RefPtr<Unit>> units(int n) {
        std::vector<RefPtr<Unit>> out;
        for (int i = 0; i < n; ++i) {
            RefPtr<Unit> u(new Unit());
            u->bar = Node::create();
            scene()->addChild(u->bar.get());
            out.push_back(u);
        }
        return out;
    }
};

TEST_F(ReentryTest, FreeingFinishedTimersMayDestroyNodesThatChangeTheSchedule) {
    // Many shots, each holding the last reference to its unit in a one-shot timer: when
    // the timers are freed, every unit's bar asks the scheduler for a new record.
    std::vector<RefPtr<Node>> shots;
    for (auto& u : units(64)) {
        RefPtr<Node> shot = Node::create();
        scene()->addChild(shot.get());
        shot->scheduleOnce("hit", [keep = u](float) {}, 0.05f);
        shots.push_back(shot);
    }
    host().runFrames(10);
    EXPECT_EQ(scene()->childCount(), shots.size()) << "every bar left with its unit";
    for (auto& s : shots) s->removeFromParent();
    shots.clear();
    host().runFrames(10);
}

TEST_F(ReentryTest, ForgettingADestroyedNodesActionsMayDestroyNodesThatAddActions) {
    RefPtr<Node> shooter = Node::create();
    scene()->addChild(shooter.get());
    for (auto& u : units(64))
        shooter->runAction(Sequence::create({DelayTime::create(10), CallFunc::create([keep = u] {})}).get());
    host().runFrames(1);
    // The shooter goes with its actions still running: each action's closure frees a unit.
    shooter->removeFromParent(false);
    shooter.reset();
    host().runFrames(5);
    EXPECT_EQ(scene()->childCount(), 0u);
}

TEST_F(ReentryTest, FreeingRemovedObserversMayDestroyOwnersThatRemoveTheirObservers) {
    NotificationCenter& nc = NotificationCenter::instance();
    struct Owner : Node {
        ~Owner() override { NotificationCenter::instance().removeAllObservers(this); }
    };
    int heard = 0;
    std::vector<const void*> tokens;
    for (int i = 0; i < 16; ++i) {
        RefPtr<Owner> o(new Owner());
        nc.addObserver(o.get(), "tick", [&heard](Ref*) { ++heard; });
        // A second observer, not owned by o, holds o's last reference.
        tokens.push_back(new int(i));
        nc.addObserver(tokens.back(), "tick", [keep = o](Ref*) {});
    }
    nc.post("tick");
    EXPECT_EQ(heard, 16);
    for (const void* t : tokens) nc.removeAllObservers(t);
    EXPECT_EQ(nc.observerCount("tick"), 0u);
    for (const void* t : tokens) delete static_cast<const int*>(t);
}

}  // namespace
}  // namespace coretest
