// A known small scene drawn offscreen through the director: colour layers, a rotated and
// scaled sprite of a generated texture, a half-opaque sprite, checked at known pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GlTestSupport.h"
#include "HeadlessHost.h"
#include "director/Director.h"
#include "render/Texture2D.h"
#include "render/gles/FreeTypeRasterizer.h"
#include "scene/Label.h"
#include "scene/ClippingNode.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine::test {
namespace {

// Draws small scenes through the director into the offscreen frame and compares the result with
// colours worked out by hand. Each test hands the fixture's renderer and frame size to a
// HeadlessHost, builds a scene, gives it to the director and runs frames before reading pixels
// back. Positions count y from the bottom, both in the scene and in the look-ups.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
constexpr Color4B kSky{40, 80, 160, 255};

// 8 x 8: left half red, right half green.
RefPtr<Texture2D> halves() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The two halves differ, so a quarter turn the wrong way would put green on top and
            // fail the check.
            const Color4B c = x < 4 ? kRed : kGreen;
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return Texture2D::createFromRGBA(8, 8, std::move(rgba));
}

RefPtr<Texture2D> white() {
    // 4 x 4 pixels of four bytes make 64, and 255 throughout means opaque white.
    return Texture2D::createFromRGBA(4, 4, std::vector<uint8_t>(64, 255));
}

class SceneShotTest : public OffscreenTest {
protected:
    // A headless host drawing into the offscreen frame, and a scene of one colour for it.
    RefPtr<Scene> start(Color4B ground) {
        HeadlessHost::Options options;
        options.frameSize = frame();
        options.renderer = &renderer();
        host = std::make_unique<HeadlessHost>(options);
        RefPtr<Scene> scene = Scene::create();
        scene->addChild(ColorLayer::create(ground).get());
        return scene;
    }
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(SceneShotTest, KnownSceneLandsOnKnownPixels) {
    auto scene = start(kSky);
    scene->addChild(ColorLayer::create({0, 0, 0, 128}, 20, 10).get());  // bottom-left corner band

    auto turned = Sprite::createWithTexture(halves().get());
    turned->setPosition(16, 24);
    turned->setScale(2);
    turned->setRotation(90);  // clockwise: the red left half ends up on top
    scene->addChild(turned.get());

    auto faded = Sprite::createWithTexture(white().get());
    faded->setPosition(50, 24);
    faded->setScale(3);
    faded->setOpacity(128);
    scene->addChild(faded.get());

    Director::instance().runWithScene(scene.get());
    host->runFrames(2);

    Frame f = readFrame(renderer());
    ASSERT_EQ(f.width, kWidth);
    EXPECT_TRUE(near(f.at(40, 40), kSky)) << "open sky";
    EXPECT_TRUE(near(f.at(5, 5), {20, 40, 80, 255})) << "black at half over sky";
    // The sprite covers 16 x 16 around (16, 24).
    EXPECT_TRUE(near(f.at(16, 29), kRed)) << "top half";
    EXPECT_TRUE(near(f.at(16, 19), kGreen)) << "bottom half";
    EXPECT_TRUE(near(f.at(6, 24), kSky)) << "left of the sprite";
    EXPECT_TRUE(near(f.at(16, 34), kSky)) << "above the sprite";
    // 12 x 12 of white at half opacity around (50, 24).
    EXPECT_TRUE(near(f.at(50, 24), {148, 168, 208, 255}));
    EXPECT_TRUE(near(f.at(50, 32), kSky));
    EXPECT_EQ(renderer().lastFrameStats().quads, 4);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1)
        << "the colour layers and the two sprites' textures share a texture page and a call";
}

TEST_F(SceneShotTest, LabelTextIsDrawnInsideItsBoxInItsColour) {
    auto scene = start({0, 0, 0, 255});
    if (!std::filesystem::exists(std::string(FreeTypeRasterizer::kDefaultFontDir) + "/DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Label::setRasterizer(std::make_shared<FreeTypeRasterizer>());
    auto label = Label::create("HH", "Thonburi", 20);
    Label::setRasterizer(nullptr);
    ASSERT_TRUE(label && label->texture());
    label->setPosition(32, 24);
    label->setColor({255, 255, 0});
    scene->addChild(label.get());
    Director::instance().runWithScene(scene.get());
    host->runFrames(1);

    Frame f = readFrame(renderer());
    const Rect box = label->boundingBox();
    int inked = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color4B c = f.at(x, y);
            if (c.r < 128) continue;
            const bool in = box.containsPoint({x + 0.5f, y + 0.5f});
            in ? ++inked : ++outside;
            EXPECT_LT(c.b, 64) << "tinted yellow at " << x << "," << y;
        }
    EXPECT_GT(inked, 30);
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneShotTest, AClippingNodeScissorsItsSubtreeToItsBox) {
    auto scene = start(kSky);
    // A window from (16, 12) to (40, 36), scaled up from half size by its parent; a white
    // sprite of 40 x 40 around (28, 24) inside it spills past it on every side.
    auto holder = Node::create();
    holder->setScale(2);
    holder->setPosition(16, 12);
    scene->addChild(holder.get());
    auto window = ClippingNode::create({12, 12});
    holder->addChild(window.get());
    auto big = Sprite::createWithTexture(white().get());
    big->setScale(5);  // 20 x 20 in the window's units
    big->setPosition(6, 6);
    window->addChild(big.get());
    auto after = Sprite::createWithTexture(white().get());  // drawn after the window, unclipped
    after->setPosition(56, 40);
    scene->addChild(after.get());
    Director::instance().runWithScene(scene.get());
    host->runFrames(1);

    Frame f = readFrame(renderer());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inWindow = x >= 16 && x < 40 && y >= 12 && y < 36;
            const bool inAfter = x >= 54 && x < 58 && y >= 38 && y < 42;
            const Color4B want = inWindow || inAfter ? Color4B{255, 255, 255, 255} : kSky;
            ASSERT_TRUE(near(f.at(x, y), want)) << "at " << x << "," << y;
        }
}

}  // namespace
}  // namespace engine::test
