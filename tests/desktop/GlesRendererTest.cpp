// The GL renderer against real pixels: placement, blending, texture upload and batching.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include <GLES2/gl2.h>

#include <iterator>

#include "base/Log.h"
#include "base/Ref.h"
#include "render/Texture2D.h"
#include "render/gles/GlesRenderer.h"
#include "render/gles/GlesTextures.h"

namespace engine::test {
namespace {

constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

std::vector<uint8_t> pixelsOf(Color4B straight, int count) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < count; ++i)
        rgba.insert(rgba.end(), {straight.r, straight.g, straight.b, straight.a});
    return rgba;
}

RefPtr<Texture2D> solidTexture(Color4B straight) {
    return Texture2D::createFromRGBA(4, 4, pixelsOf(straight, 16));
}

class GlesRendererTest : public OffscreenTest {
protected:
    void drawRect(const Texture2D* t, float x, float y, float w, float h, Color4B c = kWhite) {
        QuadVertex q[4];
        rectQuad(q, x, y, w, h, c);
        renderer().drawQuad(t, q);
    }
    Frame drawOne(const Texture2D* t, Color4B clear = kBlue) {
        renderer().beginFrame(frame(), clear);
        drawRect(t, 0, 0, kWidth, kHeight);
        renderer().endFrame();
        return readFrame(renderer());
    }
};

TEST_F(GlesRendererTest, QuadLandsWhereDrawnWithTheOriginAtTheBottomLeft) {
    renderer().beginFrame(frame(), kBlue);
    drawRect(nullptr, 0, 0, 16, 8, {255, 0, 0, 255});
    renderer().endFrame();
    Frame f = readFrame(renderer());
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    EXPECT_TRUE(near(f.at(2, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(15, 7), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(16, 2), kBlue));
    EXPECT_TRUE(near(f.at(2, 8), kBlue));
    // Rows come back from the top: the first row is the top of the frame.
    EXPECT_EQ(f.rgba[2], 255);
    EXPECT_EQ(f.rgba[0], 0);
}

TEST_F(GlesRendererTest, BlendsPremultipliedColourOverTheFrame) {
    struct Case {
        const char* what;
        Color4B textureStraight;
        Color4B vertex;  // premultiplied
        Color4B want;    // over opaque blue
    };
    const Case cases[] = {
        {"opaque texture", {255, 0, 0, 255}, kWhite, {255, 0, 0, 255}},
        {"half-transparent texture", {255, 0, 0, 128}, kWhite, {128, 0, 127, 255}},
        {"transparent texture", {255, 0, 0, 0}, kWhite, kBlue},
        {"half opacity", {255, 255, 255, 255}, {128, 128, 128, 128}, {128, 128, 255, 255}},
        {"tint", {255, 255, 255, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        auto texture = solidTexture(c.textureStraight);
        renderer().beginFrame(frame(), kBlue);
        drawRect(texture.get(), 0, 0, kWidth, kHeight, c.vertex);
        renderer().endFrame();
        EXPECT_TRUE(near(readFrame(renderer()).at(30, 20), c.want)) << c.what;
    }
}

TEST_F(GlesRendererTest, TextureRowsComeFromTheTopAndVGrowsDownward) {
    // Top row red, green; bottom row blue, white.
    auto texture = Texture2D::createFromRGBA(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    Frame f = drawOne(texture.get(), {0, 0, 0, 255});
    EXPECT_TRUE(near(f.at(0, kHeight - 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(kWidth - 1, kHeight - 1), {0, 255, 0, 255}));
    EXPECT_TRUE(near(f.at(0, 0), {0, 0, 255, 255}));
    EXPECT_TRUE(near(f.at(kWidth - 1, 0), kWhite));
}

TEST_F(GlesRendererTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    renderer().setTexturePageSize(0);  // each texture on its own, as one too large for a page
    auto a = solidTexture({255, 0, 0, 255});
    auto b = solidTexture({0, 255, 0, 255});
    const Texture2D* order[] = {a.get(), a.get(), a.get(), b.get(), b.get(), a.get(), nullptr, nullptr};
    renderer().beginFrame(frame(), kBlue);
    float x = 0;
    // Each quad reaches one pixel under the next, so none may be drawn out of turn.
    for (const Texture2D* t : order) drawRect(t, x++ * 8, 0, 9, 8);
    renderer().endFrame();
    EXPECT_EQ(renderer().lastFrameStats().quads, 8);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 4);
    Frame f = readFrame(renderer());
    EXPECT_TRUE(near(f.at(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(28, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(near(f.at(44, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(60, 4), kWhite));
}

// Each call picks its shader and blending from all its quads: a tinted or translucent quad
// late in a batch must not leave its neighbours wrong, nor state leak into the next call
// or the next frame.
TEST_F(GlesRendererTest, EveryQuadKeepsItsColourWhateverItsBatchNeeds) {
    renderer().setTexturePageSize(0);  // every texture a call of its own: state must not leak
    auto white = solidTexture(kWhite);
    auto halfRed = solidTexture({255, 0, 0, 128});
    struct Case {
        const Texture2D* texture;
        Color4B vertex;  // premultiplied
        Color4B want;    // over opaque blue
    };
    const Case cases[] = {
        {white.get(), kWhite, kWhite},                                   // call 1
        {white.get(), {0, 255, 0, 255}, {0, 255, 0, 255}},
        {white.get(), {128, 128, 128, 128}, {128, 128, 255, 255}},
        {nullptr, {255, 0, 0, 255}, {255, 0, 0, 255}},             // call 2
        {nullptr, {0, 0, 0, 128}, {0, 0, 127, 255}},
        {halfRed.get(), kWhite, {128, 0, 127, 255}},                     // call 3
        {white.get(), kWhite, kWhite},                                   // call 4
        {nullptr, {0, 255, 0, 255}, {0, 255, 0, 255}},             // call 5
        {white.get(), {255, 0, 0, 255}, {255, 0, 0, 255}},               // call 6
    };
    constexpr int kStep = 7;
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        renderer().beginFrame(frame(), kBlue);
        // One pixel over the next quad: drawn in turn, as they come.
        for (int i = 0; i < int(std::size(cases)); ++i)
            drawRect(cases[i].texture, float(i * kStep), 0, kStep + 1, 8, cases[i].vertex);
        renderer().endFrame();
        EXPECT_EQ(renderer().lastFrameStats().drawCalls, 6);
        Frame f = readFrame(renderer());
        for (int i = 0; i < int(std::size(cases)); ++i)
            EXPECT_TRUE(near(f.at(i * kStep + 3, 4), cases[i].want)) << "quad " << i << ", frame " << frameNo;
    }
}

// Quads of textures that take turns batch by texture when they cover nothing drawn in
// between; where they overlap, the one drawn later stays on top.
TEST_F(GlesRendererTest, QuadsThatCoverNothingBetweenJoinEarlierCallsOfTheirTexture) {
    renderer().setTexturePageSize(0);
    auto red = solidTexture({255, 0, 0, 255});
    auto green = solidTexture({0, 255, 0, 255});
    renderer().beginFrame(frame(), kBlue);
    for (int i = 0; i < 8; ++i) drawRect(i % 2 ? green.get() : red.get(), float(i * 8), 0, 8, 8);
    renderer().endFrame();
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 2) << "side by side: one call per texture";
    Frame f = readFrame(renderer());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(near(f.at(i * 8 + 4, 4), i % 2 ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255}));

    renderer().beginFrame(frame(), kBlue);
    drawRect(red.get(), 0, 0, 32, 32);
    drawRect(green.get(), 8, 8, 16, 16);   // over the red
    drawRect(red.get(), 12, 12, 8, 8);     // over the green: may not join the first call
    drawRect(green.get(), 40, 0, 8, 8);    // beside everything: joins the green call
    renderer().endFrame();
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 3);
    f = readFrame(renderer());
    EXPECT_TRUE(near(f.at(16, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(f.at(2, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(44, 4), {0, 255, 0, 255}));
}

// On shared pages the same quads need one call per page, the plain colours included, and
// each still shows its own picture, tinted, translucent or not. Opaque pictures share a
// 16-bit page of their own, the translucent one the other page.
TEST_F(GlesRendererTest, TexturesOnOnePageShareACallAndEachShowsItsOwnPicture) {
    auto red = solidTexture({255, 0, 0, 255});
    auto green = solidTexture({0, 255, 0, 255});
    auto halfRed = solidTexture({255, 0, 0, 128});
    struct Case {
        const Texture2D* texture;
        Color4B vertex, want;  // over opaque blue
    };
    const Case cases[] = {
        {red.get(), kWhite, {255, 0, 0, 255}},        {green.get(), kWhite, {0, 255, 0, 255}},
        {nullptr, {255, 255, 0, 255}, {255, 255, 0, 255}}, {red.get(), {0, 0, 0, 255}, {0, 0, 0, 255}},
        {halfRed.get(), kWhite, {128, 0, 127, 255}},  {green.get(), {128, 128, 128, 128}, {0, 128, 127, 255}},
        {nullptr, {0, 0, 0, 128}, {0, 0, 127, 255}},  {red.get(), kWhite, {255, 0, 0, 255}},
    };
    constexpr int kStep = 8;
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        renderer().beginFrame(frame(), kBlue);
        for (int i = 0; i < int(std::size(cases)); ++i)
            drawRect(cases[i].texture, float(i * kStep), 0, kStep, 8, cases[i].vertex);
        renderer().endFrame();
        // The first frame may break a call where a page grew under it.
        if (frameNo == 1) EXPECT_EQ(renderer().lastFrameStats().drawCalls, 2);
        EXPECT_EQ(renderer().texturePageCount(), 2u);
        Frame f = readFrame(renderer());
        for (int i = 0; i < int(std::size(cases)); ++i)
            EXPECT_TRUE(near(f.at(i * kStep + 4, 4), cases[i].want)) << "quad " << i << ", frame " << frameNo;
    }
}

// A picture magnified many times over, between neighbours of other colours on its page:
// its edges show its own edge pixels, as on a texture of its own.
TEST_F(GlesRendererTest, FilteringAtAPicturesEdgeNeverReachesItsNeighbours) {
    auto green = solidTexture({0, 255, 0, 255});
    auto red = solidTexture({255, 0, 0, 255});
    auto blue = solidTexture({0, 0, 255, 255});
    renderer().beginFrame(frame(), kWhite);
    drawRect(green.get(), 0, 0, 1, 1);  // placed on the page first, beside the red
    drawRect(blue.get(), 0, 0, 1, 1);
    drawRect(red.get(), 0, 0, kWidth, kHeight);
    renderer().endFrame();
    Frame f = readFrame(renderer());
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1},
                        {kWidth / 2, 0}, {0, kHeight / 2}, {kWidth - 1, kHeight / 2}, {kWidth / 2, kHeight - 1}})
        EXPECT_TRUE(near(f.at(x, y), {255, 0, 0, 255}, 0)) << x << "," << y;
}

TEST_F(GlesRendererTest, ATextureTooLargeForAPageGetsACallOfItsOwn) {
    renderer().setTexturePageSize(16);  // room for the white patch and three 4 x 4 pictures
    auto small = solidTexture({255, 0, 0, 255});
    auto big = Texture2D::createFromRGBA(14, 14, pixelsOf({0, 255, 0, 255}, 14 * 14));
    renderer().beginFrame(frame(), kBlue);
    drawRect(small.get(), 0, 0, 8, 8);
    drawRect(nullptr, 8, 0, 8, 8);
    drawRect(big.get(), 16, 0, 8, 8);
    drawRect(small.get(), 24, 0, 8, 8);  // beside the big one: joins the page's call
    renderer().endFrame();
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 2);
    EXPECT_EQ(renderer().texturePageCount(), 1u);
    Frame f = readFrame(renderer());
    EXPECT_TRUE(near(f.at(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(f.at(12, 4), kWhite));
    EXPECT_TRUE(near(f.at(20, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(near(f.at(28, 4), {255, 0, 0, 255}));
}

// Pages fill, new ones open, freed pictures leave room, and a page left empty goes.
TEST_F(GlesRendererTest, PagesOpenAsTheyFillAndGoOnceEmpty) {
    renderer().setTexturePageSize(16);
    std::vector<RefPtr<Texture2D>> held;
    auto drawAll = [&] {
        renderer().beginFrame(frame(), kBlue);
        for (size_t i = 0; i < held.size(); ++i) drawRect(held[i].get(), float(i) * 8, 0, 8, 8);
        renderer().endFrame();
    };
    for (int i = 0; i < 4; ++i) held.push_back(solidTexture({uint8_t(60 * i), 255, 0, 255}));
    drawAll();
    EXPECT_EQ(renderer().texturePageCount(), 2u) << "three pictures and the white patch fill a page";
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 2);
    held.erase(held.begin());  // the first page has room again
    renderer().releaseUnusedTextures();
    held.push_back(solidTexture({0, 0, 0, 255}));
    drawAll();
    EXPECT_EQ(renderer().texturePageCount(), 2u);
    Frame f = readFrame(renderer());
    for (size_t i = 0; i < held.size(); ++i)
        // Opaque: on a 16-bit page, each channel within a step of its 32 or 64 levels.
        EXPECT_TRUE(near(f.at(int(i) * 8 + 4, 4), {held[i]->pixels()[0], held[i]->pixels()[1], held[i]->pixels()[2], 255}, 9))
            << i;
    held.clear();
    renderer().releaseUnusedTextures();
    EXPECT_EQ(renderer().texturePageCount(), 0u);
    EXPECT_EQ(renderer().textureCount(), 0u);
}

// A page grows while a frame brings pictures: what was drawn before the move keeps its
// picture, and every page is as large as what it holds once the frame is over.
TEST_F(GlesRendererTest, APageGrowsInTheMiddleOfAFrameAndShrinksToWhatItHolds) {
    auto first = Texture2D::createFromRGBA(4, 4, pixelsOf({255, 0, 0, 128}, 16));
    std::vector<RefPtr<Texture2D>> more;
    for (int i = 0; i < 12; ++i)
        more.push_back(Texture2D::createFromRGBA(24, 24, pixelsOf({0, uint8_t(20 * i), 255, 128}, 24 * 24)));
    renderer().beginFrame(frame(), kBlue);
    drawRect(first.get(), 0, 0, 8, 8);
    for (size_t i = 0; i < more.size(); ++i) drawRect(more[i].get(), 8 + float(i % 6) * 8, float(i / 6) * 8, 8, 8);
    renderer().endFrame();
    Frame f = readFrame(renderer());
    EXPECT_TRUE(near(f.at(4, 4), {128, 0, 127, 255})) << "drawn before the page moved";
    for (size_t i = 0; i < more.size(); ++i)
        EXPECT_TRUE(near(f.at(12 + int(i % 6) * 8, 4 + int(i / 6) * 8), {0, uint8_t((20 * i * 128 + 127) / 255), 255, 255}))
            << i;
    EXPECT_EQ(renderer().texturePageCount(), 1u);
    // 12 pictures of 28 x 28 with their borders, one of 8 x 8 and the white patch: about
    // 9,600 pixels, far from a 4,096-pixel square page.
    EXPECT_LE(renderer().gpuTextureBytes(), size_t(12000) * 4);
    EXPECT_GE(renderer().gpuTextureBytes(), size_t(12 * 28 * 28) * 4);
    // Next frame, the same places.
    renderer().beginFrame(frame(), kBlue);
    drawRect(first.get(), 0, 0, 8, 8);
    renderer().endFrame();
    EXPECT_TRUE(near(readFrame(renderer()).at(4, 4), {128, 0, 127, 255}));
}

// Pictures leave, and the page gives their room back: it packs what is left into a smaller
// texture, each picture still where its quads find it.
TEST_F(GlesRendererTest, APageThatLosesPicturesShrinksAndKeepsTheRest) {
    std::vector<RefPtr<Texture2D>> held;
    for (int i = 0; i < 8; ++i)
        held.push_back(Texture2D::createFromRGBA(28, 28, pixelsOf({uint8_t(30 * i), 255, 0, 128}, 28 * 28)));
    auto drawAll = [&] {
        renderer().beginFrame(frame(), kBlue);
        for (size_t i = 0; i < held.size(); ++i) drawRect(held[i].get(), float(i) * 8, 0, 8, 8);
        renderer().endFrame();
    };
    drawAll();
    const size_t full = renderer().gpuTextureBytes();
    held.resize(2);
    renderer().releaseUnusedTextures();
    EXPECT_LT(renderer().gpuTextureBytes(), full / 2);
    drawAll();
    Frame f = readFrame(renderer());
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(near(f.at(int(i) * 8 + 4, 4), {uint8_t((30 * i * 128 + 127) / 255), 128, 127, 255})) << i;
}

// A picture without transparency takes two bytes a pixel on the GPU, and its colours stay
// within a level of 565 (the dither spreads the rest over the pixels).
TEST_F(GlesRendererTest, OpaquePicturesTakeHalfTheMemory) {
    auto opaque = Texture2D::createFromRGBA(60, 60, pixelsOf({200, 100, 50, 255}, 3600));
    drawOne(opaque.get());
    const size_t opaqueBytes = renderer().gpuTextureBytes();
    EXPECT_LT(opaqueBytes, size_t(70 * 70) * 2);
    EXPECT_TRUE(near(drawOne(opaque.get()).at(30, 20), {200, 100, 50, 255}, 9));
    renderer().setTexturePageSize(GlesTextures::kDefaultPageSize);
    auto translucent = Texture2D::createFromRGBA(60, 60, pixelsOf({200, 100, 50, 254}, 3600));
    drawOne(translucent.get());
    EXPECT_GT(renderer().gpuTextureBytes(), opaqueBytes * 3 / 2);
}

// A texture the game still holds but no longer shows (another screen's atlas) leaves the
// GPU after a while, and comes back when it is shown again.
TEST_F(GlesRendererTest, ATextureNotDrawnForAWhileLeavesTheGpuAndComesBack) {
    auto shown = solidTexture({255, 0, 0, 128});
    auto resting = solidTexture({0, 255, 0, 128});
    drawOne(resting.get());
    for (unsigned i = 0; i <= GlesTextures::kIdleFrames; ++i) drawOne(shown.get());
    renderer().releaseUnusedTextures();
    EXPECT_EQ(renderer().textureCount(), 1u);
    EXPECT_TRUE(near(drawOne(resting.get()).at(10, 10), {0, 128, 127, 255}));
    EXPECT_EQ(renderer().textureCount(), 2u);
}

TEST_F(GlesRendererTest, AnOpaqueTextureThatGainsTransparencyBlendsAgain) {
    auto t = solidTexture({255, 0, 0, 255});
    EXPECT_TRUE(near(drawOne(t.get()).at(10, 10), {255, 0, 0, 255}));
    t->setPixels(4, 4, pixelsOf({255, 0, 0, 128}, 16));
    EXPECT_TRUE(near(drawOne(t.get()).at(10, 10), {128, 0, 127, 255}));
}

TEST_F(GlesRendererTest, AFullBatchStartsAnotherCallAndEveryQuadIsDrawn) {
    auto t = solidTexture({255, 0, 0, 255});
    const int n = GlesRenderer::kMaxBatchQuads + 1;
    renderer().beginFrame(frame(), kBlue);
    for (int i = 0; i < n - 1; ++i) drawRect(t.get(), 0, 0, 1, 1);
    drawRect(t.get(), 40, 30, 10, 10);  // only the very last quad covers this spot
    renderer().endFrame();
    EXPECT_EQ(renderer().lastFrameStats().quads, n);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 2);
    EXPECT_TRUE(near(readFrame(renderer()).at(45, 35), {255, 0, 0, 255}));
}

TEST_F(GlesRendererTest, NewPixelsAreUploadedOnceAndDrawn) {
    auto t = solidTexture({255, 0, 0, 255});
    EXPECT_TRUE(near(drawOne(t.get()).at(10, 10), {255, 0, 0, 255}));
    const unsigned long uploads = renderer().textureUploads();
    drawOne(t.get());
    EXPECT_EQ(renderer().textureUploads(), uploads) << "unchanged pixels are not sent again";
    t->setPixels(4, 4, pixelsOf({0, 255, 0, 255}, 16));
    EXPECT_TRUE(near(drawOne(t.get()).at(10, 10), {0, 255, 0, 255}));
    EXPECT_EQ(renderer().textureUploads(), uploads + 1);
}

TEST_F(GlesRendererTest, TexturesComeBackAfterTheContextIsLost) {
    auto t = solidTexture({255, 0, 0, 255});
    drawOne(t.get());
    const unsigned long uploads = renderer().textureUploads();
    ASSERT_TRUE(gl_->loseContext());
    EXPECT_EQ(renderer().textureCount(), 0u);
    EXPECT_TRUE(near(drawOne(t.get()).at(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(drawOne(nullptr).at(10, 10), kWhite));
    EXPECT_EQ(renderer().textureUploads(), uploads + 1);
}

TEST_F(GlesRendererTest, ATextureTooLargeForTheGlIsLoggedAndDrawnBlank) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    auto wide = Texture2D::createFromRGBA(limit + 1, 1, pixelsOf({255, 0, 0, 255}, limit + 1),
                                          "Game/too_wide.png");
    LogCapture logs;
    EXPECT_TRUE(near(drawOne(wide.get()).at(10, 10), kBlue));
    EXPECT_TRUE(logs.contains("Game/too_wide.png"));
    auto fine = solidTexture({0, 255, 0, 255});
    EXPECT_TRUE(near(drawOne(fine.get()).at(10, 10), {0, 255, 0, 255})) << "later textures still draw";
}

TEST_F(GlesRendererTest, TexturesNobodyHoldsAreFreed) {
    auto kept = solidTexture({255, 0, 0, 255});
    const long before = Ref::liveObjects();
    {
        auto dropped = solidTexture({0, 255, 0, 255});
        drawOne(dropped.get());
    }
    drawOne(kept.get());
    EXPECT_EQ(renderer().textureCount(), 2u);
    EXPECT_EQ(Ref::liveObjects(), before + 1) << "the renderer holds what it uploaded";
    renderer().releaseUnusedTextures();
    EXPECT_EQ(renderer().textureCount(), 1u);
    EXPECT_EQ(Ref::liveObjects(), before);
    EXPECT_TRUE(near(drawOne(kept.get()).at(10, 10), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::test
