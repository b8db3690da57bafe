// Notification centre: delivery order and changes made from inside a callback.
#include "core_test_util.h"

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

}  // namespace
}  // namespace coretest
