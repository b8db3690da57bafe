// The node tree: depth order, transforms and space conversion, cascading look, removal.
#include <functional>
#include <utility>

#include "core_test_util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "director/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace coretest {
namespace {

// Builds small trees of nodes and checks them through what a caller can observe: the order of
// children(), converted points, recorded quads, and running state. Tests of drawing swap a
// RecordingRenderer into the director, run a frame so that the scene is walked, and compare its
// quads with expected values. That recorder is a local variable, so the host's renderer goes back
// in before the test ends. Tables of edits work on one tree and build on each other, so the order
// of their rows matters.
class NodeTest : public CoreTest {};

// Lists the tags in walk order, which lets a test state a whole expected order as one row of
// numbers.
std::vector<int> tagsOf(const Node& n) {
    std::vector<int> out;
    for (const auto& c : n.children()) out.push_back(c->tag());
    return out;
}

TEST_F(NodeTest, ChildrenSortByDepthAndKeepArrivalOrderAmongEquals) {
    RefPtr<Node> p = Node::create();
    const int depths[] = {5, 0, 5, -1, 0, 10};
    // The tag is the arrival number, so equal depths can be told apart: the two nodes at depth 0
    // carry tags 1 and 4 and must come out in that order.
    for (int i = 0; i < 6; ++i) p->addChild(Node::create().get(), depths[i], i);
    EXPECT_EQ(tagsOf(*p), (std::vector<int>{3, 1, 4, 0, 2, 5}));
    p->getChildByTag(1)->setZOrder(5);  // goes after those already at 5
    EXPECT_EQ(tagsOf(*p), (std::vector<int>{3, 4, 0, 2, 1, 5}));
    p->removeChildByTag(0);
    EXPECT_EQ(tagsOf(*p), (std::vector<int>{3, 4, 2, 1, 5}));
    EXPECT_EQ(p->getChildByTag(42), nullptr);
}

// Arrivals, removals and depth changes in every mix, settled by walks in between, as a
// battle layer sees them: the walk order is always depth, then arrival (a depth change is
// an arrival), and every child can still be removed by its own slot.
TEST_F(NodeTest, ChildrenStayInDepthThenArrivalOrderThroughAnyMixOfChanges) {
    // One child as the test believes it to be. The pointer owns nothing: the parent keeps the node
    // alive, so an entry must go when its node is removed.
    struct Entry {
        Node* node;
        int depth;
        long seq;
    };
    RefPtr<Node> p = Node::create();
    std::vector<Entry> model;
    long seq = 0;
    // A fixed seed makes the run repeatable, so a failing round number leads back to the same
    // sequence of changes.
    uint32_t rng = 12345;
    // Gives a number from 0 to n - 1; n must not be 0. The multiplication wraps modulo 2^32, which
    // is defined for unsigned values, and the shift drops the low bits, which repeat soonest in
    // such a generator.
    auto roll = [&](uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    // Works out the right order from scratch on a copy, leaving the model's own order alone.
    // Sequence numbers are unique, so no two entries compare equal and the unstable std::sort
    // still gives one answer.
    auto expected = [&] {
        std::vector<Entry> e = model;
        std::sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.seq < b.seq;
        });
        std::vector<Node*> out;
        for (const Entry& x : e) out.push_back(x.node);
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        // Now and then a burst, as when a wave arrives: many arrivals to place at once.
        const uint32_t ops = roll(10) == 0 ? 60 + roll(200) : 1 + roll(12);
        for (uint32_t o = 0; o < ops; ++o) {
            // An empty model forces an arrival, so the rolls over model.size() below never get 0.
            // Otherwise 0 to 4 adds, 5 to 7 removes, and 8 or 9 changes a depth.
            const uint32_t what = model.empty() ? 0 : roll(10);
            if (what < 5) {
                RefPtr<Node> c = Node::create();
                // Only seven depths, -1 to 5, so equal depths are common and the arrival rule is
                // put to work.
                const int depth = int(roll(7)) - 1;
                p->addChild(c.get(), depth);
                model.push_back({c.get(), depth, seq++});
            } else if (what < 8) {
                const size_t i = roll(uint32_t(model.size()));
                // The removal may free the node, so the entry is dropped straight after and its
                // pointer is not read again.
                model[i].node->removeFromParent();
                model.erase(model.begin() + long(i));
            } else {
                Entry& e = model[roll(uint32_t(model.size()))];
                e.depth = int(roll(7)) - 1;
                // A new number is given even when the roll repeats the old depth: setting the same
                // depth again also moves a node behind its equals.
                e.seq = seq++;
                e.node->setZOrder(e.depth);
            }
        }
        if (roll(3) == 0) continue;  // changes pile up over several rounds too
        std::vector<Node*> walked;
        // Reading children() is what makes the parent settle its order, so rounds that skip this
        // leave their changes pending for a later walk.
        for (Node* c : p->children()) walked.push_back(c);
        ASSERT_EQ(walked, expected()) << "round " << round;
    }
    EXPECT_EQ(p->childCount(), model.size());
}

TEST_F(NodeTest, TransformsPlaceTheContentRectangle) {
    struct Case {
        const char* what;
        Vec2 anchor; bool anchorCounts; float sx, sy, rotation;
        Vec2 local, world;
        Rect box;
    };
    // A 100 x 50 node at (200, 100).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {150, 75}, {150, 75, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, true, 2, 1, 0, {100, 50}, {300, 125}, {100, 75, 200, 50}},
        {"mirrored by a negative scale", {0, 0}, true, -1, 1, 0, {100, 0}, {100, 100}, {100, 100, 100, 50}},
        {"turned 90 degrees clockwise", {0.5f, 0.5f}, true, 1, 1, 90, {100, 25}, {200, 50}, {175, 50, 50, 100}},
        {"anchor not counted", {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {200, 100}, {200, 100, 100, 50}},
        {"anchor not counted, still the pivot", {0.5f, 0.5f}, false, 1, 1, 180, {0, 0}, {300, 150}, {200, 100, 100, 50}},
    };
    // The node has no parent, so its parent space and world space are the same and one set of
    // numbers serves both checks. In the clockwise case, local (100, 25) lies 50 to the right of
    // the pivot, turns to 50 below it, and lands at (200, 50).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 100);
        n->setAnchorPoint(c.anchor);
        n->setAnchorCountsForPosition(c.anchorCounts);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        Rect b = n->boundingBox();
        EXPECT_NEAR(b.minX(), c.box.minX(), 1e-3f);
        EXPECT_NEAR(b.minY(), c.box.minY(), 1e-3f);
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3f);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertBothWaysThroughParents) {
    RefPtr<Layer> layer = Layer::create();
    layer->setPosition(100, 50);
    layer->setScale(0.5f);  // about the layer's centre
    RefPtr<Node> n = Node::create();
    n->setContentSize({40, 40});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(568, 400);  // the layer's centre
    n->setRotation(30);
    layer->addChild(n.get());
    scene()->addChild(layer.get());
    // Scaling and turning about a centre leave that centre in place, so only the layer's offset of
    // (100, 50) is added to (568, 400).
    Vec2 centreWorld = n->convertToWorldSpace({20, 20});
    EXPECT_NEAR(centreWorld.x, 100 + 568, 1e-3f);
    EXPECT_NEAR(centreWorld.y, 50 + 400, 1e-3f);
    // These are world points. Going to node space and back passes through the 30 degree turn and
    // the half scale both ways, so a wrong inverse would not return the same point.
    for (Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{640, 10}}) {
        Vec2 back = n->convertToWorldSpace(n->convertToNodeSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    layer->setPosition(0, 0);  // a change of the parent shows at once
    EXPECT_NEAR(n->convertToWorldSpace({20, 20}).x, 568, 1e-3f);
}

// The walk keeps a parent's transform to the screen from frame to frame: whatever moves,
// at whatever depth, the quads must land where the node's own world transform says.
TEST_F(NodeTest, DrawnQuadsFollowEveryMoveAboveThemFromFrameToFrame) {
    RecordingRenderer r;
    Director::instance().setRenderer(&r);
    RefPtr<Texture2D> tex = solidTexture(8, 4);
    RefPtr<Node> layer = Node::create(), mid = Node::create(), other = Node::create();
    RefPtr<Sprite> holder = Sprite::createWithTexture(tex.get()), leaf = Sprite::createWithTexture(tex.get());
    scene()->addChild(layer.get());
    scene()->addChild(other.get());
    other->setPosition(300, 20);
    layer->addChild(mid.get());
    mid->addChild(holder.get());
    holder->addChild(leaf.get());
    holder->setPosition(40, 30);
    leaf->setPosition(5, 6);
    // The edits pile up: each case starts from the tree and the positions the one before it left.
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"first frame", [] {}},
        {"nothing moved", [] {}},
        {"the top moved", [&] { layer->setPosition(100, 50); }},
        {"the middle scaled", [&] { mid->setScale(2, 0.5f); }},
        {"the middle turned", [&] { mid->setRotation(30); }},
        {"the middle straight again", [&] { mid->setRotation(0); }},
        {"the holder moved", [&] { holder->setPosition(-7, 9); }},
        {"the holder's anchor", [&] { holder->setAnchorPoint({0, 1}); }},
        {"the holder elsewhere", [&] {
             // The holder must leave its old parent first, since addChild refuses a node that has
             // one. The leaf stays under it and moves along.
             RefPtr<Node> keep = holder;
             holder->removeFromParent();
             other->addChild(holder.get());
         }},
        {"the new parent moved", [&] { other->setPosition(10, 400); }},
        {"moved back where it was", [&] { other->setPosition(300, 20); }},
        {"the leaf moved", [&] { leaf->setPosition(1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        host().runFrames(1);
        // Two quads are needed before indexing: the holder's, then the leaf's, because a child at
        // depth 0 draws after its parent.
        ASSERT_EQ(r.quads.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const Sprite* s = i == 0 ? holder.get() : leaf.get();
            // The recorded corner v[0] belongs to the sprite's local origin, so converting (0, 0)
            // gives an expected value worked out apart from the walk.
            const Vec2 corner = s->convertToWorldSpace({0, 0});
            EXPECT_NEAR(r.quads[i].v[0].x, corner.x, 1e-3f) << i;
            EXPECT_NEAR(r.quads[i].v[0].y, corner.y, 1e-3f) << i;
        }
    }
    // Drawn from outside a walk, under a transform of the caller's.
    for (float x : {0.0f, 50.0f, 50.0f}) {
        SCOPED_TRACE(x);
        r.beginFrame({1136, 800}, {0, 0, 0, 255});
        // The transform passed in takes the place of the parent's, so the (300, 20) of the real
        // parent must not appear. The offset 50 comes twice to cover both a changed and an
        // unchanged outer transform.
        holder->visit(r, AffineTransform{1, 0, 0, 1, x, 0}, 255, {255, 255, 255});
        r.endFrame();
        ASSERT_EQ(r.quads.size(), 2u);
        // Goes up by hand from the leaf to the holder to the holder's parent space, then the test
        // adds the caller's x, without using the world transform.
        const Vec2 local = leaf->nodeToParentTransform().apply({0, 0});
        const Vec2 own = holder->nodeToParentTransform().apply(local);
        EXPECT_NEAR(r.quads[1].v[0].x, own.x + x, 1e-3f);
        EXPECT_NEAR(r.quads[1].v[0].y, own.y, 1e-3f);
    }
    Director::instance().setRenderer(&host().renderer());
}

// Opacities multiply: 128 * 128 / 255 gives 64 for the child. Colour is then multiplied by that
// opacity, so the blue of 100 becomes 50 in the parent and 25 in the child.
TEST_F(NodeTest, OpacityAndColourCascadeIntoWhatIsDrawn) {
    RecordingRenderer r;
    Director::instance().setRenderer(&r);
    RefPtr<Texture2D> tex = solidTexture(4, 4);
    RefPtr<Sprite> parent = Sprite::createWithTexture(tex.get());
    RefPtr<Sprite> child = Sprite::createWithTexture(tex.get());
    parent->addChild(child.get());
    scene()->addChild(parent.get());
    parent->setOpacity(128);
    parent->setColor({255, 0, 100});
    child->setOpacity(128);
    host().runFrames(1);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[0].v[0].color, (Color4B{128, 0, 50, 128}));  // premultiplied
    EXPECT_EQ(r.quads[1].v[0].color, (Color4B{64, 0, 25, 64}));
    // With the cascade off, the child falls back to its own white at opacity 128, which
    // premultiplied is 128 in each channel.
    parent->setCascadesOpacity(false);
    parent->setCascadesColor(false);
    host().runFrames(1);
    EXPECT_EQ(r.quads[1].v[0].color, (Color4B{128, 128, 128, 128}));
    parent->setVisible(false);  // hides the subtree
    host().runFrames(1);
    EXPECT_TRUE(r.quads.empty());
    Director::instance().setRenderer(&host().renderer());
}

TEST_F(NodeTest, ChildrenBelowZeroDrawBeforeTheirParent) {
    RecordingRenderer r;
    Director::instance().setRenderer(&r);
    // Three separate textures serve as labels for the quads, and also keep neighbouring quads from
    // sharing a draw call, hence the count of 3.
    RefPtr<Texture2D> a = solidTexture(1, 1), b = solidTexture(1, 1), c = solidTexture(1, 1);
    RefPtr<Sprite> parent = Sprite::createWithTexture(b.get());
    // The upper child is added first, so arrival order alone would give the wrong result.
    parent->addChild(Sprite::createWithTexture(c.get()).get(), 1);
    parent->addChild(Sprite::createWithTexture(a.get()).get(), -1);
    scene()->addChild(parent.get());
    host().runFrames(1);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].texture, a.get());
    EXPECT_EQ(r.quads[1].texture, b.get());
    EXPECT_EQ(r.quads[2].texture, c.get());
    EXPECT_EQ(r.lastFrameStats().drawCalls, 3);
    Director::instance().setRenderer(&host().renderer());
}

// The walk passes empty plain nodes by without visiting them: whatever makes one draw
// again (a child arriving, even from a draw earlier in the same walk) must show at once, in
// its place, and an empty node of a type that draws itself is still drawn.
TEST_F(NodeTest, EmptyHoldersDrawWhatTheyGainInTheirPlace) {
    RecordingRenderer r;
    Director::instance().setRenderer(&r);
    RefPtr<Texture2D> a = solidTexture(1, 1), b = solidTexture(1, 1), c = solidTexture(1, 1);
    // Draws a quad of its own, and may hand a sprite to a holder the walk reaches later.
    struct Drawer : Node {
        const Texture2D* tex = nullptr;
        std::function<void()> onDraw;
        void draw(Renderer& rr, const AffineTransform& t, uint8_t, Color3B) override {
            const QuadVertex v[4] = {{t.tx, t.ty, 0, 0, {255, 255, 255, 255}}, {t.tx + 1, t.ty, 1, 0, {255, 255, 255, 255}},
                                     {t.tx, t.ty + 1, 0, 1, {255, 255, 255, 255}}, {t.tx + 1, t.ty + 1, 1, 1, {255, 255, 255, 255}}};
            rr.drawQuad(tex, v);
            // The callback is taken out before it runs, so it acts in one frame only. It runs
            // after the drawer's own quad and in the middle of the walk.
            if (onDraw) std::exchange(onDraw, nullptr)();
        }
    };
    RefPtr<Node> layer = Node::create();
    RefPtr<Sprite> first = Sprite::createWithTexture(a.get());
    RefPtr<Node> holder = Node::create();
    RefPtr<Drawer> drawer(new Drawer);
    drawer->tex = c.get();
    // All three stand at depth 0, so arrival order is draw order: the sprite, the drawer, then the
    // holder. The drawer can therefore fill the holder before the walk gets there.
    layer->addChild(first.get());
    layer->addChild(drawer.get());
    layer->addChild(holder.get());
    scene()->addChild(layer.get());
    holder->setPosition(30, 40);
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<const Texture2D*> drawn;
    };
    const Case cases[] = {
        {"the holder empty", [] {}, {a.get(), c.get()}},
        {"a sprite arrives in it", [&] { holder->addChild(Sprite::createWithTexture(b.get()).get()); }, {a.get(), c.get(), b.get()}},
        {"it is emptied again", [&] { holder->removeAllChildren(); }, {a.get(), c.get()}},
        {"filled from a draw before it", [&] {
             // The edit only arms the drawer; the sprite arrives during the frame that follows,
             // and must be drawn in that same frame.
             drawer->onDraw = [&] { holder->addChild(Sprite::createWithTexture(b.get()).get()); };
         }, {a.get(), c.get(), b.get()}},
        {"emptied and the drawer moved after it", [&] {
             holder->removeAllChildren();
             // From here on the drawer comes after the holder, which is why the next case expects
             // the new sprite between the other two.
             drawer->setZOrder(1);
         }, {a.get(), c.get()}},
        {"a sprite below the holder's depth", [&] { holder->addChild(Sprite::createWithTexture(b.get()).get(), -1); },
         {a.get(), b.get(), c.get()}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.edit();
        host().runFrames(1);
        std::vector<const Texture2D*> got;
        for (const auto& q : r.quads) got.push_back(q.texture);
        EXPECT_EQ(got, k.drawn);
    }
    // What the holder gained is drawn where it stands.
    ASSERT_EQ(r.quads.size(), 3u);
    // The last case leaves one child in the holder, and its quad is the middle one. The holder
    // stands at (30, 40), so a quad drawn without its transform would miss.
    const Vec2 at = holder->children()[0]->convertToWorldSpace({0, 0});
    EXPECT_NEAR(r.quads[1].v[0].x, at.x, 1e-3f);
    EXPECT_NEAR(r.quads[1].v[0].y, at.y, 1e-3f);
    Director::instance().setRenderer(&host().renderer());
}

// The three refused edits log one line each and leave the parents as they were. The removals after
// them, of a node already out or never a child, must simply do nothing.
TEST_F(NodeTest, BadTreeEditsAreRefusedOrHarmless) {
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    a->addChild(b.get());
    b->addChild(c.get());
    LogCapture log;
    a->addChild(c.get());  // already has a parent
    c->addChild(a.get());  // would make a loop
    a->addChild(nullptr);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(c->parent(), b.get());
    EXPECT_EQ(a->parent(), nullptr);
    c->removeFromParent();
    c->removeFromParent();
    b->removeChild(c.get());
    a->removeChild(c.get());
    EXPECT_EQ(b->childCount(), 0u);
}

// The timer has no interval and fires once in the single frame before the removal. The count must
// still be 1 after five more frames back on stage; the test's own references keep both nodes alive
// in between.
TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersOfTheWholeSubtree) {
    RefPtr<Node> parent = Node::create(), child = Node::create();
    parent->addChild(child.get());
    scene()->addChild(parent.get());
    int fires = 0;
    child->schedule("t", [&](float) { ++fires; });
    child->runAction(MoveBy::create(1, {10, 0}).get());
    host().runFrames(1);
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    scene()->addChild(parent.get());  // back on stage: nothing comes back to life
    host().runFrames(5);
    EXPECT_EQ(fires, 1);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    struct Watch : Node {
        int enters = 0, exits = 0;
        void onEnter() override { ++enters; Node::onEnter(); }
        void onExit() override { ++exits; Node::onExit(); }
    };
    RefPtr<Watch> w(new Watch());
    RefPtr<Node> holder = Node::create();
    // The holder is outside the running scene, so adding to it enters nothing; the enter call
    // comes when the holder itself joins the scene and passes it down.
    holder->addChild(w.get());  // not on stage yet
    EXPECT_EQ(w->enters, 0);
    scene()->addChild(holder.get());
    EXPECT_EQ(w->enters, 1);
    EXPECT_TRUE(w->isRunning());
    // The false turns cleanup off, and the node must still be told to exit. The test's own
    // reference keeps it alive for the checks.
    holder->removeChild(w.get(), false);
    EXPECT_EQ(w->exits, 1);
    EXPECT_FALSE(w->isRunning());
}

}  // namespace
}  // namespace coretest
