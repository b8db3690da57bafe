// Changing the tree and the schedule from inside the engine's own loops: removal from
// every kind of callback, and walks of the children that neither skip nor repeat whatever
// their body does to the list.
#include "core_test_util.h"
#include "actions/Actions.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace coretest {
namespace {

class RemovalTest : public CoreTest {
protected:
    // A node whose only owner is its parent, with a tag to tell it apart and a payload to
    // touch after it has left (AddressSanitizer sees a use after free).
    struct Victim : Layer {
        std::vector<int> payload = std::vector<int>(64, 7);
        std::function<void()> onUpdate, onTouch;
        void update(float) override { if (onUpdate) onUpdate(); }
        bool onTouchBegan(Touch*) override {
            if (onTouch) onTouch();
            return true;
        }
    };
    Victim* victim() {
        auto* v = new Victim();
        v->init();
        scene()->addChild(v);
        return v;
    }
    // Leaves its parent, then reads itself: the engine must keep it alive until the
    // callback returns.
    static int leaveAndTouch(Node* n) {
        n->removeFromParent();
        return static_cast<Victim*>(n)->payload[63];
    }
};

TEST_F(RemovalTest, ANodeMayLeaveItsParentFromInsideAnyOfItsCallbacks) {
    struct Case {
        const char* what;
        std::function<void(Victim*, int&)> arm;
        std::function<void(HeadlessHost&)> trigger;
    };
    auto frames = [](HeadlessHost& h) { h.runFrames(3); };
    const Case cases[] = {
        {"per-frame update",
         [](Victim* v, int& seen) { v->onUpdate = [v, &seen] { seen = leaveAndTouch(v); }; v->scheduleUpdate(); },
         frames},
        {"timer", [](Victim* v, int& seen) { v->schedule("t", [v, &seen](float) { seen = leaveAndTouch(v); }); }, frames},
        {"action callback",
         [](Victim* v, int& seen) {
             v->runAction(CallFunc::create([&seen](Node* n) { seen = leaveAndTouch(n); }).get());
         },
         frames},
        {"touch handler",
         [](Victim* v, int& seen) {
             v->onTouch = [v, &seen] { seen = leaveAndTouch(v); };
             v->setTouchEnabled(true);
         },
         [](HeadlessHost& h) { h.tap(5, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long live = Ref::liveObjects();
        int seen = 0;
        Victim* v = victim();
        c.arm(v, seen);
        c.trigger(host());
        EXPECT_EQ(seen, 7);
        EXPECT_EQ(scene()->childCount(), 0u);
        host().runFrames(1);
        EXPECT_EQ(Ref::liveObjects(), live) << "the node went once its callback was over";
    }
}

std::vector<int> tagsOf(const Node& n) {
    std::vector<int> out;
    for (Node* c : n.children()) out.push_back(c->tag());
    return out;
}

RefPtr<Node> parentOf(int count) {
    RefPtr<Node> p = Node::create();
    for (int i = 0; i < count; ++i) p->addChild(Node::create().get(), 0, i);
    return p;
}

TEST_F(RemovalTest, AWalkNeitherSkipsNorRepeatsWhateverItsBodyDoesToTheList) {
    // Each body runs on the child just reached; the walk must reach each of the six
    // children still there when reached, exactly once.
    struct Case {
        const char* what;
        std::function<void(Node* parent, Node* child)> body;
        std::vector<int> walked, after;
    };
    const Case cases[] = {
        {"removes the child reached", [](Node*, Node* c) { c->removeFromParent(); }, {0, 1, 2, 3, 4, 5}, {}},
        {"removes the next one",
         [](Node* p, Node* c) { p->removeChildByTag(c->tag() + 1); },
         {0, 2, 4}, {0, 2, 4}},
        {"removes the one before", [](Node* p, Node* c) { p->removeChildByTag(c->tag() - 1); }, {0, 1, 2, 3, 4, 5}, {5}},
        {"reverses the depths (the setZOrder fault)",
         [](Node*, Node* c) { c->setZOrder(-c->tag()); },
         {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}},
        {"moves each to the back of its depth", [](Node*, Node* c) { c->setZOrder(0); }, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"adds a child each time",
         [](Node* p, Node* c) { p->addChild(Node::create().get(), -1, 10 + c->tag()); },
         {0, 1, 2, 3, 4, 5}, {10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5}},
        {"clears the list at the third",
         [](Node* p, Node* c) { if (c->tag() == 2) p->removeAllChildren(); },
         {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> p = parentOf(6);
        std::vector<int> walked;
        for (Node* child : p->children()) {
            walked.push_back(child->tag());
            c.body(p.get(), child);
            EXPECT_GE(child->tag(), 0) << "the child reached stays alive for the body";
        }
        EXPECT_EQ(walked, c.walked);
        EXPECT_EQ(tagsOf(*p), c.after);
        EXPECT_EQ(p->childCount(), c.after.size());
    }
}

TEST_F(RemovalTest, ChildrenRemovedDuringAWalkAreFreedWhenItEnds) {
    RefPtr<Node> p = parentOf(4);
    const long live = Ref::liveObjects();
    {
        auto kids = p->children();
        for (Node* c : kids) c->removeFromParent();
        EXPECT_EQ(p->childCount(), 0u);
        EXPECT_EQ(Ref::liveObjects(), live) << "kept for the walk";
        EXPECT_EQ(kids.size(), 0u);
    }
    EXPECT_EQ(Ref::liveObjects(), live - 4);
}

// The drawing walk holds its list as any walk does: a removal and a new depth made while a
// frame draws take effect when that walk ends, and the next frame draws the list they left.
TEST_F(RemovalTest, ChangesMadeWhileAFrameDrawsTakeEffectWhenItsWalkEnds) {
    struct Meddler : Node {
        std::function<void()> onDraw;
        void draw(Renderer&, const AffineTransform&, uint8_t, Color3B) override {
            if (auto f = std::exchange(onDraw, nullptr)) f();
        }
    };
    RecordingRenderer r;
    Director::instance().setRenderer(&r);
    RefPtr<Texture2D> ta = solidTexture(2, 2), tb = solidTexture(2, 2), tc = solidTexture(2, 2);
    RefPtr<Sprite> a = Sprite::createWithTexture(ta.get()), b = Sprite::createWithTexture(tb.get()),
                   c = Sprite::createWithTexture(tc.get());
    auto* meddler = new Meddler();
    meddler->init();
    scene()->addChild(meddler, 0);
    scene()->addChild(a.get(), 1);
    scene()->addChild(b.get(), 2);
    scene()->addChild(c.get(), 3);
    auto drawn = [&] {
        std::vector<const Texture2D*> t;
        for (const auto& q : r.quads) t.push_back(q.texture);
        return t;
    };
    // One change a frame: each alone must be let through when the walk ends.
    meddler->onDraw = [&] { a->setZOrder(5); };
    host().runFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Texture2D*>{ta.get(), tb.get(), tc.get()})) << "the old order";
    host().runFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Texture2D*>{tb.get(), tc.get(), ta.get()})) << "the new depth";
    meddler->onDraw = [&] { b->removeFromParent(); };
    host().runFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Texture2D*>{tc.get(), ta.get()})) << "the one gone, passed by";
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->referenceCount(), 1) << "freed by the list when the walk ended";
    host().runFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Texture2D*>{tc.get(), ta.get()}));
    Director::instance().setRenderer(&host().renderer());
}

TEST_F(RemovalTest, NestedWalksAndWalksOfOtherNodesKeepTheirOrder) {
    RefPtr<Node> p = parentOf(3);
    RefPtr<Node> q = parentOf(3);
    std::vector<int> outer, inner;
    for (Node* a : p->children()) {
        outer.push_back(a->tag());
        a->setZOrder(-a->tag());  // waits for the outer walk
        for (Node* b : p->children()) inner.push_back(b->tag());
        if (a->tag() != 0) continue;
        q->getChildByTag(0)->setZOrder(5);  // q is not walked: re-sorted at once
        EXPECT_EQ(q->children().back()->tag(), 0);
        EXPECT_EQ(q->children().front()->tag(), 1);
        q->getChildByTag(1)->setZOrder(5);
        EXPECT_EQ(q->children()[1]->tag(), 0);
    }
    EXPECT_EQ(outer, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(inner, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(tagsOf(*p), (std::vector<int>{2, 1, 0}));
}

TEST_F(RemovalTest, ADrawnListIsCompactedAndSortedAndTagsFindTheFirstInDrawingOrder) {
    RefPtr<Node> layer = Node::create();
    scene()->addChild(layer.get());
    for (int i = 0; i < 200; ++i) layer->addChild(Node::create().get(), i % 7, i % 50);
    for (Node* c : layer->children())
        if (c->tag() % 3 == 0) c->removeFromParent();
    for (Node* c : layer->children()) c->setZOrder(-c->zOrder());
    // Before any draw: found without sorting, still the first in drawing order.
    Node* found = layer->getChildByTag(49);
    host().runFrames(1);
    EXPECT_EQ(found, layer->getChildByTag(49));
    EXPECT_EQ(layer->children().front(), layer->getChildByTag(layer->children().front()->tag()));
    int lastZ = -100;
    size_t n = 0;
    for (Node* c : layer->children()) {
        EXPECT_GE(c->zOrder(), lastZ);
        lastZ = c->zOrder();
        ++n;
    }
    EXPECT_EQ(n, layer->childCount());
    EXPECT_EQ(n, 200u - 68u);
}

TEST_F(RemovalTest, UpdatesChangedDuringTheUpdateLoopNeitherSkipNorRepeat) {
    struct Ticker : Node {
        std::function<void()> body;
        int ticks = 0;
        void update(float) override {
            ++ticks;
            if (body) body();
        }
    };
    std::vector<RefPtr<Ticker>> t;
    for (int i = 0; i < 5; ++i) {
        t.emplace_back(new Ticker());
        scene()->addChild(t.back().get());
        t.back()->scheduleUpdate();
    }
    RefPtr<Ticker> late(new Ticker());
    scene()->addChild(late.get());
    t[1]->body = [&] {
        t[3]->unscheduleUpdate();  // not yet run this frame: it must not run
        t[0]->unscheduleUpdate();  // already run
        t[4]->unscheduleUpdate();  // leaves and comes back: runs once, in its place
        t[4]->scheduleUpdate();
        late->scheduleUpdate();    // from the next frame
        t[1]->body = nullptr;
    };
    host().runFrames(1);
    EXPECT_EQ(t[0]->ticks, 1);
    EXPECT_EQ(t[1]->ticks, 1);
    EXPECT_EQ(t[2]->ticks, 1);
    EXPECT_EQ(t[3]->ticks, 0);
    EXPECT_EQ(t[4]->ticks, 1);
    EXPECT_EQ(late->ticks, 0);
    host().runFrames(1);
    EXPECT_EQ(t[0]->ticks, 1);
    EXPECT_EQ(t[4]->ticks, 2);
    EXPECT_EQ(late->ticks, 1);
    for (auto& x : t) x->removeFromParent();
    late->removeFromParent();
}

}  // namespace
}  // namespace coretest
