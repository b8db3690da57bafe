// Owning handles: no silent conversion to a raw pointer, comparisons without one.
#include <gtest/gtest.h>

#include <type_traits>

#include "actions/Actions.h"
#include "base/WeakPtr.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "schedule/Action.h"

namespace {

using namespace engine;

// `Node* n = Node::create();` would free the node at the end of the line.
static_assert(!std::is_convertible_v<RefPtr<Node>, Node*>);
static_assert(!std::is_convertible_v<RefPtr<Sprite>, Node*>);
static_assert(std::is_constructible_v<Node*, RefPtr<Node>>, "an explicit conversion is still there");
static_assert(std::is_convertible_v<RefPtr<Sprite>, RefPtr<Node>>);

TEST(RefPtr, ComparesWithHandlesRawPointersAndNull) {
    RefPtr<Sprite> s = Sprite::create();
    RefPtr<Node> n = s;
    EXPECT_TRUE(n == s);
    EXPECT_TRUE(n == static_cast<const Node*>(s.get()));
    EXPECT_FALSE(n == nullptr);
    EXPECT_TRUE(n != nullptr);
    n.reset();
    EXPECT_TRUE(n == nullptr);
    EXPECT_FALSE(n == s);
}

TEST(RefPtr, FlagsInTheCountWordLeaveTheCountAlone) {
    // An action keeps its tag and done marks in the count's spare bits, beside the weak bit.
    const long live = Ref::liveObjects();
    {
        RefPtr<DelayTime> a = DelayTime::create(0);
        a->setTag(5);
        WeakPtr<Action> w(a);
        RefPtr<Action> b = a;
        EXPECT_EQ(a->referenceCount(), 2);
        a->step(1);
        EXPECT_TRUE(a->isDone());
        EXPECT_EQ(a->tag(), 5);
        b.reset();
        EXPECT_EQ(a->referenceCount(), 1);
        a->setTag(-1);
        EXPECT_EQ(a->tag(), -1);
        EXPECT_TRUE(a->isDone());
        a.reset();
        EXPECT_FALSE(w) << "freed at a count of 0 whatever the flags";
    }
    EXPECT_EQ(Ref::liveObjects(), live);
}

}  // namespace
