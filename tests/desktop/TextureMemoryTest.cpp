// Textures keep no pixel copy once the GPU has them, and a lost GL context gets every
// picture back: cached files from their file, labels from their rasterizer.
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestSupport.h"
#include "HeadlessHost.h"
#include "director/Director.h"
#include "render/Texture2D.h"
#include "render/gles/FreeTypeRasterizer.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine::test {
namespace {

// Draws a scene holding a file sprite and a text label, destroys the GL context, reloads, and
// compares the frame drawn afterwards with the one drawn before. Byte counts show that no pixels
// stay in memory after either upload, and the upload counter shows that each picture went up once
// more. The font-dependent checks are dropped when the font file is absent.
class TextureMemoryTest : public OffscreenTest {};

TEST_F(TextureMemoryTest, PixelsLeaveMemoryAfterUploadAndComeBackAfterTheContextIsLost) {
    HeadlessHost::Options options;
    options.frameSize = frame();
    options.renderer = &renderer();
    HeadlessHost host(options);
    const bool fonts =
        std::filesystem::exists(std::string(FreeTypeRasterizer::kDefaultFontDir) + "/DejaVuSans.ttf");
    FileUtils::instance().setResourceRoot(std::string(TOWERDEF_FIXTURES_DIR) + "/engine/res");
    Label::setRasterizer(fonts ? std::make_shared<FreeTypeRasterizer>() : nullptr);

    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({0, 0, 0, 255}).get());
    auto picture = Sprite::create("png/orange64.png");  // 64 x 64 of (200, 120, 40)
    ASSERT_TRUE(picture);
    // A quarter of 64 is 16 pixels, so the sprite spans x 4 to 20 and y 16 to 32, with the sampled
    // point (12, 24) at its centre.
    picture->setScale(0.25f);
    picture->setPosition(12, 24);
    scene->addChild(picture.get());
    auto label = Label::create("HH", "Thonburi", 20);
    Label::setRasterizer(nullptr);  // the label keeps the one it was drawn with
    label->setPosition(44, 24);
    scene->addChild(label.get());
    Director::instance().runWithScene(scene.get());
    host.runFrames(1);
    const Frame before = readFrame(renderer());
    EXPECT_TRUE(near(before.at(12, 24), {200, 120, 40, 255}));

    // This raw pointer is read again after the reload, so the test also relies on the cache
    // restoring the same texture object rather than replacing it.
    Texture2D* file = TextureCache::instance().textureForKey("png/orange64.png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bytes(), 0u) << "the GPU holds the picture";
    EXPECT_EQ(TextureCache::instance().totalBytes(), 0u);
    if (fonts) {
        EXPECT_EQ(label->texture()->bytes(), 0u);
    }

    // Taken before the loss, so the difference counts only the restoring uploads: one for the
    // file, one more for the label when fonts exist.
    const unsigned long uploads = renderer().textureUploads();
    ASSERT_TRUE(gl_->loseContext());
    TextureCache::instance().reloadAllTextures();
    host.runFrames(1);
    const Frame after = readFrame(renderer());
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differ += !near(after.at(x, y), before.at(x, y));
    EXPECT_EQ(differ, 0) << "the same frame after the context came back";
    EXPECT_EQ(renderer().textureUploads(), uploads + (fonts ? 2 : 1));
    EXPECT_EQ(file->bytes(), 0u);
    if (fonts) {
        EXPECT_EQ(label->texture()->bytes(), 0u);
    }
}

}  // namespace
}  // namespace engine::test
