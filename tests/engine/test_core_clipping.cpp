// A clipping node: what a frame keeps of its subtree (the null renderer's clips, counts and
// draw calls), what the sprite finder sees of it, and that windows inside windows intersect.
#include "core_test_util.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"
#include "scene/SpriteFinder.h"

using namespace engine;

namespace {

// Records the clip in force for every quad, as the scissor would have it.
class ClipRecorder : public coretest::RecordingRenderer {
public:
    void beginFrame(Size s, Color4B c) override {
        RecordingRenderer::beginFrame(s, c);
        building_.clear();
    }
    void drawQuad(const Texture2D* t, const QuadVertex corners[4]) override {
        RecordingRenderer::drawQuad(t, corners);
        const Rect* c = currentClip();
        building_.push_back(c ? *c : Rect());
    }
    void endFrame() override {
        RecordingRenderer::endFrame();
        clips = building_;
    }
    std::vector<Rect> clips;  // by quad; an empty rectangle where none was in force

private:
    std::vector<Rect> building_;
};

class ClippingTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Director::instance().setRenderer(&r);
        tex = coretest::solidTexture(20, 20, "clip-test");
    }
    void TearDown() override {
        Director::instance().setRenderer(&host().renderer());
        tex.reset();
        CoreTest::TearDown();
    }
    Sprite* add(Node* parent, Vec2 at) {
        RefPtr<Sprite> s = Sprite::createWithTexture(tex.get());
        s->setPosition(at);
        parent->addChild(s.get());
        return s.get();
    }
    ClipRecorder r;
    RefPtr<Texture2D> tex;
};

TEST_F(ClippingTest, TheSubtreeDrawsInsideTheWindowAndWhatLiesOutIsCountedAndUnseen) {
    add(scene(), {10, 10});  // before the window, unclipped
    RefPtr<ClippingNode> window = ClippingNode::create({100, 60});
    window->setPosition(200, 100);  // the corner, whatever the anchor
    window->setAnchorPoint({0.5f, 0.5f});
    scene()->addChild(window.get());
    Sprite* inside = add(window.get(), {50, 30});
    Sprite* straddling = add(window.get(), {100, 30});  // half beyond the right edge
    add(window.get(), {300, 30});                        // wholly beyond it
    add(scene(), {900, 10});                             // after the window, unclipped
    host().runFrames(1);

    ASSERT_EQ(r.quads.size(), 5u);
    const Rect box(200, 100, 100, 60), none;
    EXPECT_EQ(r.clips, (std::vector<Rect>{none, box, box, box, none}));
    EXPECT_EQ(r.lastFrameQuadsClippedAway(), 1);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 3) << "one texture, but the batch ends where the clip changes";
    EXPECT_EQ(r.currentClip(), nullptr) << "every clip pushed is popped";

    std::vector<FoundSprite> found = findSprites(scene(), "clip-test");
    ASSERT_EQ(found.size(), 4u) << "the sprite beyond the window is seen nowhere";
    auto rectOf = [&](const Sprite* s) {
        for (const FoundSprite& f : found)
            if (f.sprite == s) return f.rect;
        return Rect();
    };
    EXPECT_EQ(rectOf(inside), Rect(240, 120, 20, 20));
    EXPECT_EQ(rectOf(straddling), Rect(290, 120, 10, 20));

    window->setVisible(false);
    host().runFrames(1);
    EXPECT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.lastFrameQuadsClippedAway(), 0);
}

TEST_F(ClippingTest, WindowsInsideWindowsIntersectAndFollowTheirParentsTransform) {
    RefPtr<Node> holder = Node::create();
    holder->setPosition(100, 100);
    holder->setScale(2);
    scene()->addChild(holder.get());
    RefPtr<ClippingNode> outer = ClippingNode::create({100, 100});  // 200 x 200 on the screen at (100, 100)
    holder->addChild(outer.get());
    RefPtr<ClippingNode> inner = ClippingNode::create({100, 100});
    inner->setPosition(50, 50);  // on the screen from (200, 200), cut to the outer's (300, 300)
    outer->addChild(inner.get());
    add(inner.get(), {10, 10});
    host().runFrames(1);
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], Rect(200, 200, 100, 100));

    // A window wholly outside its parent's shows nothing, to the finder too.
    inner->setPosition(150, 0);
    host().runFrames(1);
    EXPECT_EQ(r.lastFrameQuadsClippedAway(), 1);
    EXPECT_TRUE(findSprites(scene(), "clip-test").empty());
}

TEST_F(ClippingTest, AWindowOverItsParentsSpaceMovesWithoutMovingItsContents) {
    RefPtr<ClippingNode> window = ClippingNode::create(Rect(100, 100, 200, 100));
    scene()->addChild(window.get());
    Sprite* left = add(window->contents(), {150, 150});  // in the scene's coordinates
    Sprite* right = add(window->contents(), {350, 150});
    host().runFrames(1);
    EXPECT_EQ(r.lastFrameQuadsClippedAway(), 1) << "only the left one is in the window";
    std::vector<FoundSprite> found = findSprites(scene(), "clip-test");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sprite, left);
    EXPECT_EQ(found[0].rect, Rect(140, 140, 20, 20));

    window->setWindow(Rect(300, 100, 200, 100));
    EXPECT_EQ(window->window(), Rect(300, 100, 200, 100));
    host().runFrames(1);
    found = findSprites(scene(), "clip-test");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sprite, right);
    EXPECT_EQ(found[0].rect, Rect(340, 140, 20, 20)) << "the contents stayed where they were";
}

}  // namespace
