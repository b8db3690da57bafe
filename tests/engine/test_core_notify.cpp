// Notification centre: delivery order and changes made from inside a callback.
#include "core_test_util.h"
#include "notify/NotificationCenter.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace coretest {
namespace {

class NotifyTest : public CoreTest {};

TEST_F(NotifyTest, PostReachesObserversOfThatNameInOrderAndSurvivesChangesInside) {
    NotificationCenter& nc = NotificationCenter::instance();
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    nc.addObserver(&a, "won", [&](Ref*) {
        heard.push_back("a");
        nc.removeObserver(&a, "won");                                // itself
        nc.removeAllObservers(&b);                                   // one not yet called
        nc.addObserver(&c, "won", [&](Ref*) { heard.push_back("c"); });  // hears the next post
    });
    nc.addObserver(&b, "won", [&](Ref*) { heard.push_back("b"); });
    nc.addObserver(&b, "lost", [&](Ref*) { heard.push_back("lost"); });
    nc.post("won");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    nc.post("won");
    nc.post("lost");  // b was removed from every name
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(nc.observerCount("won"), 1u);
    RefPtr<Node> payload = Node::create();
    Ref* got = nullptr;
    nc.addObserver(&a, "drop", [&](Ref* r) { got = r; });
    nc.post("drop", payload.get());
    EXPECT_EQ(got, payload.get());
}

TEST_F(NotifyTest, AnObserverGoesWithItsOwner) {
    NotificationCenter& nc = NotificationCenter::instance();
    struct Screen : Layer {
        int heard = 0;
    };
    RefPtr<Screen> screen(new Screen());
    screen->init();
    auto payload = std::make_shared<int>(0);  // what the closure holds
    nc.addObserver(screen.get(), "event_come_to_foreground", [s = screen.get(), payload](Ref*) { ++s->heard; });
    nc.post("event_come_to_foreground");
    EXPECT_EQ(screen->heard, 1);
    screen.reset();  // destroyed without removing its observer
    EXPECT_EQ(nc.observerCount("event_come_to_foreground"), 0u);
    nc.post("event_come_to_foreground");  // would run a closure on a freed screen
    nc.post("anything");
    EXPECT_EQ(payload.use_count(), 1) << "the dead owner's closure is gone";
}

TEST_F(NotifyTest, AnOwnerMayLeaveTheStageFromItsOwnCallback) {
    NotificationCenter& nc = NotificationCenter::instance();
    struct Banner : Node {
        std::vector<int> lines = std::vector<int>(32, 3);
    };
    Banner* banner = new Banner();
    scene()->addChild(banner);  // the scene holds the only reference
    int read = 0;
    nc.addObserver(banner, "won", [banner, &read](Ref*) {
        banner->removeFromParent();
        read = banner->lines[31];  // still alive until the callback returns
    });
    nc.post("won");
    EXPECT_EQ(read, 3);
    EXPECT_EQ(nc.observerCount("won"), 0u);
}

}  // namespace
}  // namespace coretest
