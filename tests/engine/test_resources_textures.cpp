// Texture cache: synchronous and asynchronous loads, removal, reload, memory count.
#include <gtest/gtest.h>

#include <thread>

#include "base/Log.h"
#include "render/Texture2D.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

class TextureCacheTest : public restest::ResourceTest {
protected:
    TextureCache& cache() { return TextureCache::instance(); }
};

TEST_F(TextureCacheTest, SyncLoadIsCachedUnderTheGivenNameAndCounted) {
    Texture2D* t = cache().addImage("atlas/atlas.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 64);
    EXPECT_EQ(t->height(), 32);
    EXPECT_EQ(t->key(), "atlas/atlas.png");
    EXPECT_EQ(cache().addImage("atlas/atlas.png"), t);
    EXPECT_EQ(cache().textureForKey("atlas/atlas.png"), t);
    ASSERT_TRUE(cache().addImage("png/palette.png"));
    EXPECT_EQ(cache().totalBytes(), size_t(64 * 32 * 4 + 2 * 2 * 4));
    EXPECT_EQ(cache().keys(), (std::vector<std::string>{"atlas/atlas.png", "png/palette.png"}));
}

TEST_F(TextureCacheTest, RemovalByNameByPointerAndAll) {
    RefPtr<Texture2D> a = cache().addImage("atlas/atlas.png");
    Texture2D* b = cache().addImage("png/palette.png");
    cache().removeTextureForKey("atlas/atlas.png");
    EXPECT_FALSE(cache().textureForKey("atlas/atlas.png"));
    EXPECT_EQ(a->width(), 64);  // a holder keeps it alive
    cache().removeTexture(b);
    EXPECT_TRUE(cache().keys().empty());
    cache().addImage("png/gray16.png");
    cache().removeAllTextures();
    EXPECT_EQ(cache().totalBytes(), 0u);
}

// A number's digit strip is removed by every number that goes, while others still show it:
// asked for again, the living texture serves, with no decode; one nobody held is gone.
TEST_F(TextureCacheTest, ARemovedTextureStillHeldComesBackWithoutADecode) {
    RefPtr<Texture2D> held = cache().addImage("atlas/atlas.png");
    cache().removeTextureForKey("atlas/atlas.png");
    EXPECT_FALSE(cache().textureForKey("atlas/atlas.png"));
    EXPECT_EQ(cache().addImage("atlas/atlas.png"), held.get());
    EXPECT_EQ(cache().textureForKey("atlas/atlas.png"), held.get());

    for (bool byPointer : {false, true}) {
        const long before = Ref::liveObjects();
        Texture2D* alone = cache().addImage("png/palette.png");
        ASSERT_TRUE(alone);
        if (byPointer) cache().removeTexture(alone);
        else cache().removeTextureForKey("png/palette.png");
        EXPECT_EQ(Ref::liveObjects(), before) << "nobody else held it: freed at once";
    }
    cache().removeAllTextures();
    held.reset();
    const long before = Ref::liveObjects();
    ASSERT_TRUE(cache().addImage("atlas/atlas.png")) << "its holder let go: decoded again";
    EXPECT_EQ(Ref::liveObjects(), before + 1);
}

TEST_F(TextureCacheTest, MissingOrCorruptFilesGiveNullAndOneLine) {
    for (const char* name : {"png/none.png", "png/notpng.png", "png/truncated.png", "../etc.png"}) {
        LogCapture logs;
        EXPECT_FALSE(cache().addImage(name)) << name;
        EXPECT_FALSE(cache().textureForKey(name)) << name;
        EXPECT_GE(logs.lines().size(), 1u) << name;
        EXPECT_LE(logs.lines().size(), 2u) << name;
        EXPECT_TRUE(logs.contains(name)) << name;
    }
}

TEST_F(TextureCacheTest, AsyncCallbacksArriveOnTheMainThreadInALaterFrameInRequestOrder) {
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    auto record = [&](const char* tag) {
        return [&, tag](Texture2D* t) {
            order.push_back(std::string(tag) + (t ? ":" + std::to_string(t->width()) : ":null"));
            threads.push_back(std::this_thread::get_id());
        };
    };
    cache().addImage("png/gray16.png");  // already cached: still called back later
    cache().addImageAsync("atlas/atlas.png", record("atlas"));
    cache().addImageAsync("png/missing.png", record("missing"));
    cache().addImageAsync("png/gray16.png", record("cached"));
    cache().addImageAsync("png/palette.png", record("palette"));
    EXPECT_TRUE(order.empty());
    cache().waitForAsyncIdle();
    EXPECT_TRUE(order.empty());  // nothing runs off the main loop
    cache().deliverAsyncResults();
    EXPECT_EQ(order, (std::vector<std::string>{"atlas:64", "missing:null", "cached:3", "palette:2"}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(cache().textureForKey("atlas/atlas.png"));
}

TEST_F(TextureCacheTest, AFileRequestedTwiceIsDecodedOnce) {
    LogCapture logs;  // a corrupt file logs once per decode
    std::vector<Texture2D*> got;
    for (int i = 0; i < 2; ++i) cache().addImageAsync("png/badcrc.png", [&](Texture2D* t) { got.push_back(t); });
    std::vector<Texture2D*> good;
    for (int i = 0; i < 2; ++i) cache().addImageAsync("atlas/atlas.png", [&](Texture2D* t) { good.push_back(t); });
    cache().waitForAsyncIdle();
    cache().deliverAsyncResults();
    EXPECT_EQ(got, (std::vector<Texture2D*>{nullptr, nullptr}));
    EXPECT_EQ(logs.count("badcrc.png"), 1u);
    ASSERT_EQ(good.size(), 2u);
    EXPECT_TRUE(good[0]);
    EXPECT_EQ(good[0], good[1]);
}

TEST_F(TextureCacheTest, RequestsMadeByACallbackWaitForTheNextDelivery) {
    int second = 0;
    cache().addImageAsync("png/palette.png", [&](Texture2D*) {
        cache().addImageAsync("png/palette.png", [&](Texture2D*) { ++second; });
    });
    cache().waitForAsyncIdle();
    cache().deliverAsyncResults();
    EXPECT_EQ(second, 0);
    cache().deliverAsyncResults();
    EXPECT_EQ(second, 1);
}

TEST_F(TextureCacheTest, RemoveAllDoesNotCancelPendingLoads) {
    cache().addImage("png/palette.png");
    std::vector<Texture2D*> got;
    cache().addImageAsync("atlas/atlas.png", [&](Texture2D* t) { got.push_back(t); });
    cache().addImageAsync("png/palette.png", [&](Texture2D* t) { got.push_back(t); });  // was cached
    cache().removeAllTextures();
    cache().waitForAsyncIdle();
    cache().deliverAsyncResults();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0]);
    EXPECT_TRUE(got[1]);
    EXPECT_EQ(cache().keys(), (std::vector<std::string>{"atlas/atlas.png", "png/palette.png"}));
}

// The renderer drops a texture's pixels once the GPU has them; the cache's textures make
// them again from the file they came from. A reload (after a lost GL context) has every
// texture upload again: pixels still in memory serve as they are, dropped ones are decoded
// at their next upload, from what the file holds then.
TEST_F(TextureCacheTest, TexturesMakeTheirPixelsAgainFromTheirFile) {
    restest::ScratchDir dir;
    const std::string palette = restest::readAll(restest::fixtures() + "/png/palette.png");
    dir.write("p.png", palette);
    dir.write("q.png", palette);
    FileUtils::instance().setResourceRoot(dir.path());
    Texture2D* t = cache().addImage("p.png");
    Texture2D* kept = cache().addImage("q.png");
    ASSERT_TRUE(t && kept);
    t->releasePixels();  // as after an upload
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(cache().totalBytes(), size_t(2 * 2 * 4));

    dir.write("p.png", restest::readAll(restest::fixtures() + "/png/gray16.png"));
    std::filesystem::remove(dir.file("q.png"));
    const uint32_t gen = t->generation(), keptGen = kept->generation();
    cache().reloadAllTextures();
    EXPECT_GT(t->generation(), gen);
    EXPECT_GT(kept->generation(), keptGen);
    ASSERT_TRUE(t->restorePixels());
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->pixels().size(), size_t(3 * 1 * 4));
    ASSERT_TRUE(kept->restorePixels()) << "pixels in memory need no file";
    EXPECT_EQ(kept->pixels().size(), size_t(2 * 2 * 4));

    // A file gone since can give nothing back: said once, with its name.
    t->releasePixels();
    std::filesystem::remove(dir.file("p.png"));
    LogCapture logs;
    EXPECT_FALSE(t->restorePixels());
    EXPECT_EQ(logs.lines().size(), 2u);  // the cache's "cannot open" and the texture's own
    EXPECT_TRUE(logs.contains("p.png: its pixels could not be made again"));
}

TEST(Texture2DPixels, ATextureWithoutASourceKeepsItsPixels) {
    auto t = Texture2D::createFromRGBA(1, 1, {10, 20, 30, 255});
    t->releasePixels();
    EXPECT_EQ(t->pixels().size(), 4u);
    int calls = 0;
    t->setPixelSource([&](int& w, int& h, std::vector<uint8_t>& rgba) {
        ++calls;
        w = h = 1;
        rgba = {255, 255, 255, 128};
        return true;
    });
    t->releasePixels();
    EXPECT_TRUE(t->pixels().empty());
    ASSERT_TRUE(t->restorePixels());
    ASSERT_TRUE(t->restorePixels());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{128, 128, 128, 128}));  // premultiplied like the first
}

TEST_F(TextureCacheTest, PlaceholderIsASmallVisibleCheck) {
    Texture2D* p = cache().placeholder();
    ASSERT_TRUE(p);
    EXPECT_EQ(p, cache().placeholder());
    EXPECT_LE(p->width(), 32);
    const auto& px = p->pixels();
    EXPECT_EQ((std::vector<uint8_t>{px[0], px[1], px[2], px[3]}), (std::vector<uint8_t>{255, 0, 255, 255}));
    size_t far = size_t(4 * 4);  // four pixels on: the next check
    EXPECT_EQ(px[far], 0);
    EXPECT_EQ(cache().totalBytes(), 0u);  // not one of the cached files
}

}  // namespace
