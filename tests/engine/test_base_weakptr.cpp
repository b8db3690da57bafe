// Weak links: null once the object is gone (whatever reuses its memory), no effect on the
// object's life, and no blocks left behind.
#include "core_test_util.h"

#include "base/WeakPtr.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace coretest {
namespace {

// A link may be declared to a type that is only named so far.
struct Later;
struct Holder {
    WeakPtr<Later> link;
};
struct Later : Node {};

class WeakPtrTest : public CoreTest {
protected:
    void TearDown() override {
        CoreTest::TearDown();
        EXPECT_EQ(WeakLinks::liveBlocks(), blocksBefore_) << "weak blocks leaked";
    }
    size_t blocksBefore_ = WeakLinks::liveBlocks();
};

TEST_F(WeakPtrTest, ReadsTheObjectWhileItLivesAndNullAfter) {
    RefPtr<Node> n = Node::create();
    WeakPtr<Node> w(n.get());
    WeakPtr<Node> fromRef(n);
    EXPECT_EQ(w.get(), n.get());
    EXPECT_TRUE(w);
    EXPECT_EQ(n->referenceCount(), 1) << "a weak link does not own";
    EXPECT_EQ(w, fromRef);
    n.reset();
    EXPECT_EQ(w.get(), nullptr);
    EXPECT_FALSE(w);
    EXPECT_FALSE(fromRef);
    EXPECT_FALSE(w.lock());
}

TEST_F(WeakPtrTest, AReusedBlockDoesNotRevive) {
    // Objects of one size take freed pool blocks back; a raw pointer to the dead one would
    // then look valid and point at the newcomer.
    std::vector<WeakPtr<Node>> links;
    std::vector<Node*> addresses;
    for (int i = 0; i < 64; ++i) {
        RefPtr<Node> n = Node::create();
        links.emplace_back(n.get());
        addresses.push_back(n.get());
    }
    std::vector<RefPtr<Node>> newcomers;
    for (int i = 0; i < 64; ++i) newcomers.push_back(Node::create());
    size_t reused = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].get(), nullptr) << i;
        for (auto& c : newcomers) reused += c.get() == addresses[i];
    }
    // Linking a newcomer at a reused address is a new link, not the old one.
    WeakPtr<Node> fresh(newcomers[0].get());
    EXPECT_EQ(fresh.get(), newcomers[0].get());
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_GT(reused, 0u) << "the pool should have handed dead nodes' blocks to newcomers";
#endif
}

TEST_F(WeakPtrTest, LockKeepsTheObjectAliveAsLongAsTheRefPtr) {
    RefPtr<Node> n = Node::create();
    WeakPtr<Node> w(n);
    RefPtr<Node> locked = w.lock();
    n.reset();
    ASSERT_TRUE(w);
    EXPECT_EQ(locked->referenceCount(), 1);
    locked.reset();
    EXPECT_FALSE(w);
}

TEST_F(WeakPtrTest, CopiesMovesResetsAndConversionsShareOneRecord) {
    RefPtr<Layer> layer = Layer::create();
    WeakPtr<Layer> a(layer.get());
    WeakPtr<Layer> copy = a;
    WeakPtr<Node> base = a;  // a link to a layer is a link to a node
    WeakPtr<Layer> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(WeakLinks::liveBlocks(), blocksBefore_ + 1) << "one block per object";
    EXPECT_EQ(base.get(), static_cast<Node*>(layer.get()));
    EXPECT_EQ(moved.get(), layer.get());
    a.reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(moved);
    base = nullptr;
    moved = WeakPtr<Layer>();
    EXPECT_EQ(WeakLinks::liveBlocks(), blocksBefore_) << "the block goes with the last link";
    // Linked again later, the layer gets a fresh record and the count is untouched.
    WeakPtr<Layer> again(layer.get());
    EXPECT_EQ(again.get(), layer.get());
    EXPECT_EQ(layer->referenceCount(), 1);
}

TEST_F(WeakPtrTest, LinksOutlivingTheirObjectAreFreedWithTheLastLink) {
    WeakPtr<Node> w;
    {
        RefPtr<Node> n = Node::create();
        w = n;
        WeakPtr<Node> second(n.get());
    }
    EXPECT_EQ(WeakLinks::liveBlocks(), blocksBefore_ + 1);
    w.reset();
    EXPECT_EQ(WeakLinks::liveBlocks(), blocksBefore_);
}

TEST_F(WeakPtrTest, ALinkDeclaredBeforeItsTypeWorksOnceTheTypeIsKnown) {
    RefPtr<Later> later(new Later());
    Holder h;
    h.link = later.get();
    EXPECT_EQ(h.link.get(), later.get());
    later.reset();
    EXPECT_FALSE(h.link);
}

TEST_F(WeakPtrTest, ALinkToAChildReadsNullWhenItsParentLetsGo) {
    // The battle's shape: the layer holds the unit; the tower's target is a weak link.
    RefPtr<Node> unit = Node::create();
    scene()->addChild(unit.get());
    WeakPtr<Node> target(unit.get());
    unit.reset();
    host().runFrames(1);
    ASSERT_TRUE(target);
    target.get()->removeFromParent();
    EXPECT_FALSE(target);
}

}  // namespace
}  // namespace coretest
