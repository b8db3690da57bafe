// Sprites: which part of the texture a quad shows, trimmed and rotated frames, mirroring,
// placeholders for bad data, colour layers.
#include "core_test_util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/SpriteFrame.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace coretest {
namespace {

// For the length of a test the Director draws into a recorder instead of the host's renderer, so
// the tests read corners, texture coordinates and colours as numbers and need no pixels.
class SpriteTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Director::instance().setRenderer(&rec_);
    }
    void TearDown() override {
        // The Director was given a bare pointer to a member of this fixture. The host's renderer
        // goes back before the fixture dies, or a later frame would draw into a destroyed
        // recorder.
        Director::instance().setRenderer(&host().renderer());
        CoreTest::TearDown();
    }
    // Draws `n` alone and returns its one quad.
    RecordingRenderer::Quad drawOne(Node* n) {
        // A node is drawn only as part of the scene, so it joins for one frame and leaves again.
        // The caller must hold its own reference, because the scene's goes with the removal.
        scene()->addChild(n);
        host().runFrames(1);
        n->removeFromParent();
        // This must hold on repeated calls within one test too, so the recorder has to begin each
        // frame with an empty list. It is EXPECT and not ASSERT because a fatal check cannot be
        // used in a function that returns a value.
        EXPECT_EQ(rec_.quads.size(), 1u);
        return rec_.quads.empty() ? RecordingRenderer::Quad{} : rec_.quads[0];
    }
    RecordingRenderer rec_;
};

// Corners are compared in the order bottom-left, bottom-right, top-left, top-right. The array
// reference keeps the length of four and lets a caller pass a braced list directly.
void expectUV(const RecordingRenderer::Quad& q, const Vec2 (&uv)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.v[i].u, uv[i].x, 1e-5f) << "corner " << i;
        EXPECT_NEAR(q.v[i].v, uv[i].y, 1e-5f) << "corner " << i;
    }
}

TEST_F(SpriteTest, QuadShowsTheFramesPartOfTheTexture) {
    // The sides differ so that dividing by the wrong one shows up in the numbers.
    RefPtr<Texture2D> tex = solidTexture(100, 50);
    // Texture coordinates are pixels divided by the texture's size, with v growing downwards.
    // Upright, u runs from 10/100 = 0.1 to 30/100 = 0.3 and v from 5/50 = 0.1 to 15/50 = 0.3, the
    // bottom corners having the larger v. Rotated, the area is 10 wide and 20 high, so u ends at
    // 20/100 = 0.2 and v at 25/50 = 0.5, and going right along the quad means going down the
    // texture.
    struct Case {
        const char* what;
        bool rotated, flipX, flipY;
        Vec2 uv[4];  // bottom-left, bottom-right, top-left, top-right
    };
    // The frame is the 20 x 10 rectangle at (10, 5); rotated, it lies as 10 x 20 there.
    const Case cases[] = {
        {"upright", false, false, false, {{0.1f, 0.3f}, {0.3f, 0.3f}, {0.1f, 0.1f}, {0.3f, 0.1f}}},
        {"mirrored across", false, true, false, {{0.3f, 0.3f}, {0.1f, 0.3f}, {0.3f, 0.1f}, {0.1f, 0.1f}}},
        {"mirrored upside down", false, false, true, {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.1f, 0.3f}, {0.3f, 0.3f}}},
        {"rotated", true, false, false, {{0.1f, 0.1f}, {0.1f, 0.5f}, {0.2f, 0.1f}, {0.2f, 0.5f}}},
        {"rotated and mirrored", true, true, false, {{0.1f, 0.5f}, {0.1f, 0.1f}, {0.2f, 0.5f}, {0.2f, 0.1f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rectangle is given in upright size even for a rotated frame, which is why the
        // content size below is 20 x 10 in every case.
        RefPtr<SpriteFrame> f = SpriteFrame::create(tex.get(), Rect(10, 5, 20, 10), c.rotated);
        RefPtr<Sprite> s = Sprite::createWithSpriteFrame(f.get());
        // A flip swaps texture coordinates between corners. For the rotated frame a flip across
        // swaps v and not u, because the quad's horizontal direction lies along v there.
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        EXPECT_EQ(s->contentSize(), Size(20, 10));
        expectUV(drawOne(s.get()), c.uv);
    }
}

// An HP bar's cover is cut again whenever the unit's points change: a frame that only the
// sprite holds takes the new rectangle in place; one that others hold stays as it is.
TEST_F(SpriteTest, ReCuttingShowsTheNewRectangleAndLeavesSharedFramesAlone) {
    RefPtr<Texture2D> tex = solidTexture(100, 50);
    RefPtr<Sprite> cover = Sprite::createWithTexture(tex.get(), Rect(0, 0, 50, 10));
    // A bare pointer, kept only to tell later whether the sprite still shows the same frame
    // object.
    SpriteFrame* own = cover->spriteFrame();
    cover->setTextureRect(Rect(10, 5, 20, 10));
    EXPECT_EQ(cover->spriteFrame(), own) << "cut again in place";
    EXPECT_EQ(cover->contentSize(), Size(20, 10));
    expectUV(drawOne(cover.get()), {{0.1f, 0.3f}, {0.3f, 0.3f}, {0.1f, 0.1f}, {0.3f, 0.1f}});

    // From here the frame has two holders, so the next cut has to give the cover a new frame.
    // Changing it in place would alter what the other sprite shows.
    RefPtr<Sprite> other = Sprite::createWithSpriteFrame(cover->spriteFrame());
    cover->setTextureRect(Rect(0, 0, 10, 50));
    EXPECT_NE(cover->spriteFrame(), own) << "a shared frame is not changed";
    EXPECT_EQ(other->spriteFrame()->rect(), Rect(10, 5, 20, 10));
    EXPECT_EQ(other->contentSize(), Size(20, 10));
    EXPECT_EQ(cover->contentSize(), Size(10, 50));

    // This frame is rotated, has an offset and has a larger original box. Cutting again must drop
    // all three: the new frame is upright and the size is the plain 20 x 10, not 30 x 20.
    RefPtr<SpriteFrame> trimmed = SpriteFrame::create(tex.get(), Rect(0, 0, 20, 10), true, {3, 1}, Size(30, 20));
    RefPtr<Sprite> fromAtlas = Sprite::createWithSpriteFrame(trimmed.get());
    fromAtlas->setTextureRect(Rect(10, 5, 20, 10));
    EXPECT_EQ(trimmed->rect(), Rect(0, 0, 20, 10)) << "the frame its maker holds stays";
    EXPECT_FALSE(fromAtlas->spriteFrame()->isRotated());
    EXPECT_EQ(fromAtlas->contentSize(), Size(20, 10));
}

TEST_F(SpriteTest, TrimmedFrameSitsInItsOriginalBoxAndMirrorsWithinIt) {
    RefPtr<Texture2D> tex = solidTexture(64, 64);
    // A 20 x 10 picture cut from a 30 x 20 original, its centre 2 right and 1 down.
    RefPtr<SpriteFrame> f = SpriteFrame::create(tex.get(), Rect(0, 0, 20, 10), false, {2, -1}, {30, 20});
    RefPtr<Sprite> s = Sprite::createWithSpriteFrame(f.get());
    s->setPosition(100, 100);  // anchor in the middle of the 30 x 20 box
    EXPECT_EQ(s->contentSize(), Size(30, 20));
    RecordingRenderer::Quad q = drawOne(s.get());
    // The box starts at 100 - 15 = 85 across and 100 - 10 = 90 up. The picture's margin is (30 -
    // 20) / 2 = 5 plus the offset 2, so 7 from the left, and (20 - 10) / 2 = 5 minus 1, so 4 from
    // the bottom.
    EXPECT_FLOAT_EQ(q.v[0].x, 100 - 15 + 7);
    EXPECT_FLOAT_EQ(q.v[0].y, 100 - 10 + 4);
    EXPECT_FLOAT_EQ(q.v[3].x, 100 - 15 + 27);
    EXPECT_FLOAT_EQ(q.v[3].y, 100 - 10 + 14);
    // The picture ends at 27 of 30, leaving 3 on the right. Mirrored, that 3 becomes the left
    // margin, so the quad's corner moves from 92 to 88.
    s->setFlipX(true);
    q = drawOne(s.get());
    EXPECT_FLOAT_EQ(q.v[0].x, 100 - 15 + 3);  // the picture's place mirrors too
}

TEST_F(SpriteTest, QuadCarriesTheFullTransform) {
    // The test's own reference to the texture ends with this statement, so the sprite has to keep
    // the texture alive until it is drawn.
    RefPtr<Sprite> s = Sprite::createWithTexture(solidTexture(10, 20).get());
    s->setPosition(50, 60);
    s->setRotation(90);  // clockwise: the top edge turns to the right
    RecordingRenderer::Quad q = drawOne(s.get());
    // Before the turn the top-left corner is at (-5, 10) from the middle. A clockwise quarter turn
    // takes (x, y) to (y, -x), which gives (10, 5) and so (60, 65). The opposite corner goes from
    // (5, -10) to (-10, -5).
    EXPECT_NEAR(q.v[2].x, 60, 1e-4f);  // top-left corner
    EXPECT_NEAR(q.v[2].y, 65, 1e-4f);
    EXPECT_NEAR(q.v[1].x, 40, 1e-4f);  // bottom-right corner
    EXPECT_NEAR(q.v[1].y, 55, 1e-4f);
}

TEST_F(SpriteTest, SwappingThePictureKeepsPlaceFlipsAndChildren) {
    RefPtr<Texture2D> tex = solidTexture(64, 64);
    RefPtr<Sprite> s = Sprite::createWithTexture(tex.get(), Rect(0, 0, 10, 10));
    s->setPosition(5, 6);
    s->setFlipX(true);
    s->addChild(Node::create().get());
    RefPtr<SpriteFrame> f = SpriteFrame::create(tex.get(), Rect(10, 10, 30, 20));
    s->setSpriteFrame(f.get());
    EXPECT_TRUE(s->isFrameDisplayed(f.get()));
    EXPECT_EQ(s->contentSize(), Size(30, 20));
    EXPECT_EQ(s->position(), Vec2(5, 6));
    EXPECT_TRUE(s->isFlipX());
    EXPECT_EQ(s->childCount(), 1u);
    // The test still holds the frame set above, so this cut replaces the sprite's frame while the
    // texture stays the same.
    s->setTextureRect(Rect(0, 0, 7, 8));  // re-cut, as the HP bar does every frame
    EXPECT_EQ(s->contentSize(), Size(7, 8));
    EXPECT_EQ(s->texture(), tex.get());
}

TEST_F(SpriteTest, BadPicturesGiveThePlaceholderAndALogLine) {
    Texture2D* placeholder = TextureCache::instance().placeholder();
    // Creation is wrapped in a function so that it happens inside the loop, after the log capture
    // has started.
    struct Case { const char* what; std::function<RefPtr<Sprite>()> make; };
    const Case cases[] = {
        {"missing file", [] { return Sprite::create("no/such/image.png"); }},
        {"unknown frame name", [] { return Sprite::createWithSpriteFrameName("no_such_frame.png"); }},
        {"null texture", [] { return Sprite::createWithTexture(nullptr); }},
        {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps an earlier case's line from satisfying this one's
        // check.
        LogCapture log;
        RefPtr<Sprite> s = c.make();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->texture(), placeholder);
        EXPECT_FALSE(log.lines().empty());
        // The placeholder must be drawable as well: drawOne itself fails unless exactly one quad
        // comes out.
        drawOne(s.get());
    }
}

TEST_F(SpriteTest, ColorLayerDrawsASolidQuadOfItsSize) {
    RefPtr<ColorLayer> veil = ColorLayer::create({0, 0, 0, 200});
    // Without a size the layer covers the whole frame.
    EXPECT_EQ(veil->contentSize(), Director::instance().frameSize());
    EXPECT_EQ(veil->opacity(), 200);
    RefPtr<ColorLayer> box = ColorLayer::create({255, 255, 0, 100}, 30, 40);
    box->setPosition(5, 5);
    RecordingRenderer::Quad q = drawOne(box.get());
    EXPECT_EQ(q.texture, nullptr);
    // The colour arrives multiplied by its opacity: 255 * 100 / 255 = 100 for red and green, while
    // blue stays 0.
    EXPECT_EQ(q.v[0].color, (Color4B{100, 100, 0, 100}));
    // The position is the layer's bottom-left corner and not its middle, so the far corner is at 5
    // + 30 and 5 + 40.
    EXPECT_FLOAT_EQ(q.v[3].x, 35);
    EXPECT_FLOAT_EQ(q.v[3].y, 45);
    // The fade is started while the box is outside the scene, since drawOne has removed it, and
    // must still run once the box is added.
    box->runAction(FadeOut::create(0.1f).get());  // a colour layer fades like any node
    scene()->addChild(box.get());
    host().runFrames(10);
    EXPECT_EQ(box->opacity(), 0);
}

}  // namespace
}  // namespace coretest
