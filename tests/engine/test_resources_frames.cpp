// Sprite-frame cache: both plist layouts, texture binding, removal by plist, missing frames,
// bad atlases, and filling from a worker thread.
#include <gtest/gtest.h>

#include <thread>

#include "base/BadDataLog.h"
#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "resources/AtlasPlist.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

// Gives the tests a short way to the frame cache, one object for the whole process. Tests that
// need their own files point the resource root at a scratch directory.
class FrameCacheTest : public restest::ResourceTest {
protected:
    SpriteFrameCache& frames() { return SpriteFrameCache::instance(); }
};

TEST_F(FrameCacheTest, BothPackerLayoutsGiveTheSameFacts) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/classic.plist"));
    // This lookup gives null for an unknown name, whereas spriteFrameByName gives a placeholder
    // frame.
    SpriteFrame* red = frames().findFrame("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->rect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(red->offset(), Vec2(1, -2));
    EXPECT_EQ(red->originalSize(), Size(36, 36));
    EXPECT_FALSE(red->isRotated());
    EXPECT_TRUE(frames().findFrame("blue.png")->isRotated());
    // The plist's own texture, named next to it, loaded into the texture cache.
    EXPECT_EQ(red->texture(), TextureCache::instance().textureForKey("atlas/atlas.png"));

    // The first frame pointer is not used after this: the second atlas has a red.png too and takes
    // over the name, so the older frame may be gone.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/packer3.plist"));
    SpriteFrame* hero = frames().findFrame("hero_1.png");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->rect(), Rect(4, 2, 20, 30));
    EXPECT_EQ(hero->offset(), Vec2(-1.5f, 2));
    EXPECT_EQ(hero->originalSize(), Size(24, 34));
    EXPECT_TRUE(hero->isRotated());
    EXPECT_EQ(frames().loadedPlists(),
              (std::vector<std::string>{"atlas/classic.plist", "atlas/packer3.plist"}));
}

TEST_F(FrameCacheTest, FramesBindToAGivenTextureOrTextureName) {
    // Four bytes a pixel. The height of 32 is just enough for red.png, 32 x 32 at the origin; a
    // lower texture would have the frame left out.
    RefPtr<Texture2D> tex = Texture2D::createFromRGBA(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/classic.plist", tex.get()));
    EXPECT_EQ(frames().findFrame("red.png")->texture(), tex.get());
    // A texture name passed by the caller takes the place of the one the plist gives.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/packer3.plist", "png/orange64.png"));
    EXPECT_EQ(frames().findFrame("hero_1.png")->texture(),
              TextureCache::instance().textureForKey("png/orange64.png"));
}

// A frame must lie inside its texture, or it draws whatever memory follows: such frames are
// logged and left out, the others of the atlas kept. A 1 x 1 stand-in where the atlas
// belongs loses them all, with a few lines and a count.
TEST_F(FrameCacheTest, FramesOutsideTheirTextureAreLoggedAndSkipped) {
    restest::ScratchDir dir;
    // Writes one frame entry of the plist. The rectangle has the upright size even when the frame
    // is rotated.
    auto frame = [](const std::string& name, const std::string& rect, bool rotated = false) {
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>rotated</key>" +
               (rotated ? "<true/>" : "<false/>") + "</dict>";
    };
    // The texture is 64 x 64, and touching its edge is allowed: 60 + 4 = 64 stays, 60 + 5 and 61 +
    // 4 = 65 do not. A rotated 64 x 10 frame covers 10 x 64 and fits, while a rotated 10 x 65
    // covers 65 x 10 and is too wide. The plist names no texture, so the image of the same base
    // name is used.
    dir.write("t.plist", "<plist><dict><key>frames</key><dict>" + frame("whole", "{{0,0},{64,64}}") +
                             frame("corner", "{{60,60},{4,4}}") + frame("rotated", "{{0,0},{64,10}}", true) +
                             frame("right", "{{60,0},{5,4}}") + frame("below", "{{0,61},{4,4}}") +
                             frame("left", "{{-1,0},{4,4}}") + frame("turned", "{{0,0},{10,65}}", true) +
                             frame("far", "{{5000,5000},{4,4}}") + "</dict></dict></plist>");
    FileUtils::instance().setResourceRoot(dir.path());
    dir.write("t.png", restest::readAll(restest::fixtures() + "/png/orange64.png"));
    LogCapture logs;
    ASSERT_TRUE(frames().addSpriteFramesWithFile("t.plist"));
    std::vector<std::string> kept;
    for (const char* n : {"whole", "corner", "rotated", "right", "below", "left", "turned", "far"})
        if (frames().findFrame(n)) kept.push_back(n);
    EXPECT_EQ(kept, (std::vector<std::string>{"whole", "corner", "rotated"}));
    // The five are right, below, left, turned and far. The line gives the texture and its size, so
    // the mismatch can be seen from the log alone.
    EXPECT_EQ(logs.count("outside its texture t.png (64x64); skipped"), 5u);
    EXPECT_TRUE(logs.contains("t.plist: frame \"far\" {{5000,5000},{4,4}}"));

    // Both caches are emptied before the second load. Otherwise the three kept frames would still
    // count, and the old 64 x 64 image would still be served from memory although the file has
    // changed.
    frames().removeAll();
    dir.write("t.png", restest::readAll(restest::fixtures() + "/png/palette.png"));
    TextureCache::instance().removeAllTextures();
    LogCapture tiny;
    ASSERT_TRUE(frames().addSpriteFramesWithFile("t.plist"));
    // The load itself still succeeds: losing every frame does not make the atlas a failed one.
    EXPECT_EQ(frames().frameCount(), 0u);
    // One extra line has the totals. Eight bad entries with three not shown means five were
    // written out.
    EXPECT_EQ(tiny.lines().size(), BadDataLog::kShown + 1);
    EXPECT_TRUE(tiny.contains("3 more bad entries not shown (8 in all)"));
}

TEST_F(FrameCacheTest, RemovingOnePlistKeepsTheFramesOfOthers) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/classic.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/packer3.plist"));  // also has red.png
    // Removal has to go by which plist a frame came from and not by name alone. Both atlases have
    // red.png, and the later one owns it now.
    frames().removeSpriteFramesFromFile("atlas/classic.plist");
    EXPECT_FALSE(frames().findFrame("blue.png"));
    EXPECT_TRUE(frames().findFrame("hero_1.png"));
    ASSERT_TRUE(frames().findFrame("red.png"));  // the later plist's frame of that name stays
    // The place in the second atlas; in the first one the frame was 32 x 32 at the origin.
    EXPECT_EQ(frames().findFrame("red.png")->rect(), Rect(40, 0, 8, 8));
    EXPECT_EQ(frames().loadedPlists(), (std::vector<std::string>{"atlas/packer3.plist"}));
    // Adding it again works after removal.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/classic.plist"));
    EXPECT_TRUE(frames().findFrame("blue.png"));
}

TEST_F(FrameCacheTest, AMissingFrameIsLoggedOncePerNameAndGivesThePlaceholder) {
    LogCapture logs;
    // Asking twice must give the same placeholder frame and one log line, so a lookup repeated
    // every frame does not flood the log.
    SpriteFrame* a = frames().spriteFrameByName("Game/none.png");
    SpriteFrame* b = frames().spriteFrameByName("Game/none.png");
    frames().spriteFrameByName("Game/other.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->texture(), TextureCache::instance().placeholder());
    EXPECT_EQ(logs.count("missing sprite frame Game/none.png"), 1u);
    EXPECT_EQ(logs.count("missing sprite frame Game/other.png"), 1u);
    // The placeholder is not stored under the missing name.
    EXPECT_FALSE(frames().findFrame("Game/none.png"));
}

TEST_F(FrameCacheTest, BadAtlasesGiveOneLineAndAddNothing) {
    restest::ScratchDir dir;
    FileUtils::instance().setResourceRoot(dir.path());
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    // The reason is a piece of the expected log line, so each case has to fail for its own cause
    // and not just fail.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"truncated", head + "<dict><key>frames</key><dict>", "no element found"},
        {"no frames", head + "<dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
        {"frames not a dict", head + "<dict><key>frames</key><array/></dict></plist>", "no \"frames\""},
        {"key without value", head + "<dict><key>frames</key></dict></plist>", "without a value"},
        {"unknown element", head + "<dict><key>frames</key><frob/></dict></plist>", "unknown element"},
        {"texture missing",
         head + "<dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
                "<string>gone.png</string></dict></dict></plist>",
         "gone.png"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so a failed load must not be remembered under that
        // name, or the next text would go unread.
        dir.write("bad.plist", c.text);
        LogCapture logs;
        EXPECT_FALSE(frames().addSpriteFramesWithFile("bad.plist")) << c.what;
        EXPECT_EQ(frames().frameCount(), 0u) << c.what;
        EXPECT_TRUE(frames().loadedPlists().empty()) << c.what;
        // Fatal, because the last check of the loop reads the first line.
        ASSERT_GE(logs.lines().size(), 1u) << c.what;
        EXPECT_LE(logs.lines().size(), 2u) << c.what;  // texture missing: the cache's line too
        EXPECT_TRUE(logs.contains("bad.plist")) << c.what;
        EXPECT_TRUE(logs.contains(c.reason)) << c.what << ": " << logs.lines()[0];
    }
    LogCapture logs;
    EXPECT_FALSE(frames().addSpriteFramesWithFile("absent.plist"));
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(FrameCacheTest, FramesWithMissingOrMistypedKeysAreSkippedOneLineEach) {
    restest::ScratchDir dir;
    auto frame = [](const std::string& name, const std::string& body) {
        return "<key>" + name + "</key><dict>" + body + "</dict>";
    };
    dir.write("t.png", restest::readAll(restest::fixtures() + "/png/palette.png"));
    // Only the rectangle is required: the good frame has neither offset, original size nor
    // rotation. An optional key that is present but unreadable still costs the frame its place, as
    // with the offset {a,b}.
    dir.write("t.plist",
              "<plist><dict><key>frames</key><dict>" +
                  frame("good", "<key>frame</key><string>{{0,0},{1,1}}</string>") +
                  frame("norect", "<key>offset</key><string>{0,0}</string>") +
                  frame("badrect", "<key>frame</key><string>{{0,0},{1}}</string>") +
                  frame("wrongtype", "<key>frame</key><integer>3</integer>") +
                  frame("badoffset", "<key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{a,b}</string>") +
                  "</dict><key>metadata</key><dict><key>textureFileName</key><string>t.png</string></dict></dict></plist>");
    FileUtils::instance().setResourceRoot(dir.path());
    LogCapture logs;
    // One usable frame out of five is enough for the load to count as a success.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("t.plist"));
    EXPECT_EQ(frames().frameCount(), 1u);
    EXPECT_TRUE(frames().findFrame("good"));
    // One line for each bad frame and no summary, since four is below the number of entries that
    // are written out.
    EXPECT_EQ(logs.lines().size(), 4u);
    for (const char* n : {"norect", "badrect", "wrongtype", "badoffset"}) EXPECT_TRUE(logs.contains(n)) << n;
}

TEST_F(FrameCacheTest, AWorkerHandsAtlasesOverWithoutTouchingACountTheMainThreadUses) {
    // The loading screens' shape: the main thread keeps making and dropping frames of a
    // texture (its count goes up and down) while a worker registers atlases bound to that
    // texture. ThreadSanitizer sees any count touched on both threads.
    restest::ScratchDir dir;
    dir.write("atlas/atlas.png", restest::readAll(restest::fixtures() + "/atlas/atlas.png"));
    const std::string plist = restest::readAll(restest::fixtures() + "/atlas/classic.plist");
    constexpr int kAtlases = 40;
    auto atlasName = [](int i) { return std::string("w").append(std::to_string(i)).append(".plist"); };
    for (int i = 0; i < kAtlases; ++i) dir.write(atlasName(i), plist);
    FileUtils::instance().setResourceRoot(dir.path());
    // Loaded on the main thread before the worker starts. The cache holds the only counted
    // reference; the pointer here adds none.
    Texture2D* tex = TextureCache::instance().addImage("atlas/atlas.png");
    ASSERT_TRUE(tex);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kAtlases; ++i)
            EXPECT_TRUE(frames().addSpriteFramesWithFile(atlasName(i), tex));
        // The release pairs with the acquire in the loop below, so once the flag is seen, the
        // worker's writes are visible too.
        done.store(true, std::memory_order_release);
    });
    int rounds = 0;
    // At least 200 rounds run even if the worker finishes first, so the count always sees some
    // traffic.
    while (!done.load(std::memory_order_acquire) || rounds < 200) {
        // Making the frame takes a reference to the texture and the end of the round drops it, so
        // the count keeps changing on this thread.
        RefPtr<SpriteFrame> shown = SpriteFrame::create(tex, Rect(0, 0, 4, 4));
        ++rounds;
    }
    // The checks on frames and on the texture's count come after the join, when no other thread is
    // left.
    worker.join();
    EXPECT_EQ(frames().loadedPlists().size(), size_t(kAtlases));
    ASSERT_TRUE(frames().findFrame("red.png"));
    EXPECT_EQ(frames().findFrame("red.png")->texture(), tex);
    // All the atlases have the same two names, so each one replaced the frames of the one before,
    // and 40 atlases leave two frames. One more count would mean a leaked frame, one less a
    // reference dropped twice.
    EXPECT_EQ(tex->referenceCount(), 1 + 2) << "the cache and the two frames of the last atlas";
}

TEST_F(FrameCacheTest, FromAWorkerOnlyAtlasesByNameAreTaken) {
    // 4 x 4 pixels of four bytes make the 64. The texture is not in the texture cache and only
    // this test holds it.
    RefPtr<Texture2D> privateTexture = Texture2D::createFromRGBA(4, 4, std::vector<uint8_t>(64, 255));
    LogCapture log;
    std::thread worker([&] {
        // A worker can pass on a texture by its name in the cache. This one has none, so the atlas
        // is refused as a whole.
        EXPECT_FALSE(frames().addSpriteFramesWithFile("atlas/classic.plist", privateTexture.get()));
        frames().removeAll();
        // On a worker a missing frame gives null; the placeholder is for the main thread.
        EXPECT_EQ(frames().spriteFrameByName("nothing"), nullptr);
    });
    worker.join();
    EXPECT_TRUE(log.contains("cannot be handed over"));
    EXPECT_TRUE(log.contains("removeAll from a worker thread refused"));
    // Still one: the refused call left no reference behind.
    EXPECT_EQ(privateTexture->referenceCount(), 1);
    EXPECT_TRUE(frames().loadedPlists().empty());
}

TEST_F(FrameCacheTest, AWorkerThreadMayFillTheCacheWhileTheMainThreadDeliversLoads) {
    TextureCache& tc = TextureCache::instance();
    ASSERT_TRUE(tc.addImage("atlas/atlas.png"));
    // Leaves a load under way, so that the main thread has a result to deliver while the worker
    // fills the frame cache.
    tc.addImageAsync("png/palette.png", [](Texture2D*) {});
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // Both textures are given by name, the form that a worker may use.
        frames().addSpriteFramesWithFile("atlas/classic.plist", "atlas/atlas.png");
        frames().addSpriteFramesWithFile("atlas/packer3.plist", "png/orange64.png");
        frames().spriteFrameByName("missing-from-worker");
        done.store(true, std::memory_order_release);
    });
    while (!done.load(std::memory_order_acquire)) tc.deliverAsyncResults();
    worker.join();
    // The names are red.png, blue.png and hero_1.png. The worker's lookup of an unknown name adds
    // no frame.
    EXPECT_EQ(frames().frameCount(), 3u);  // red.png is in both
}

// Written without the fixture, so it resets the resources and sets the root itself; keys left by
// an earlier test would break the last check.
TEST(AtlasPlist, ReadsWithoutTouchingTheTextureCache) {
    restest::resetResources();
    FileUtils::instance().setResourceRoot(restest::fixtures());
    auto atlas = readAtlasPlist("atlas/classic.plist");
    ASSERT_TRUE(atlas);
    // The texture's name comes back with the plist's directory in front, ready to be used as a
    // cache key.
    EXPECT_EQ(atlas->textureName, "atlas/atlas.png");
    ASSERT_EQ(atlas->frames.size(), 2u);
    EXPECT_EQ(atlas->frames[0].name, "red.png");  // file order
    // Reading only reports the texture's name; loading the image is left to the caller.
    EXPECT_TRUE(TextureCache::instance().keys().empty());
}

}  // namespace
