// The animation frame caches: name patterns, lengths, identity, release, null cases.
#include "data/FrameCaches.h"
#include "GameFixture.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "resources/SpriteFrameCache.h"

using namespace engine;

// Frames registered through frame() share one texture, so the tests tell them apart by address and
// not by image.
class FrameCacheTest : public GameFixture {
protected:
    // Registers a distinct frame under `name` and returns it.
    SpriteFrame* frame(const std::string& name) {
        // Made at the first use, once SetUp() has the engine running. Four bytes of 255 are one
        // opaque white RGBA pixel.
        if (!texture_) texture_ = Texture2D::createFromRGBA(1, 1, std::vector<uint8_t>(4, 255), "frames");
        RefPtr<SpriteFrame> f = SpriteFrame::create(texture_.get(), Rect(0, 0, 1, 1));
        SpriteFrameCache::instance().addSpriteFrame(f.get(), name);
        // The local reference ends here, so the pointer is good only while SpriteFrameCache holds
        // the frame.
        return f.get();
    }

    RefPtr<Texture2D> texture_;
};

TEST_F(FrameCacheTest, ListsFollowTheirNamePatternsAndLengths) {
    enum Kind { T, G, B };
    struct Case {
        Kind kind;
        // Only towers have levels; the other kinds leave level at 0.
        int key, level;
        const char* format;  // %d is the running number
        int first, last;
    };
    // Level 1 of a tower has no level number in its names, while levels 2 and 3 do. B3 runs from 2
    // to 6, so its list has five frames and index 0 is number 2.
    const Case cases[] = {
        {T, 1, 1, "Object/T1/T1_%d.png", 1, 12},     {T, 2, 2, "Object/T2/T2_2_%d.png", 1, 12},
        {T, 5, 3, "Object/T5/T5_3_%d.png", 1, 12},   {T, 6, 1, "Object/T6/T6_%d.png", 1, 9},
        {T, 9, 3, "Object/T9/T9_3_%d.png", 1, 9},    {G, 1, 0, "Object/G1/G1_%d.png", 1, 9},
        {G, 29, 0, "Object/G29/G29_%d.png", 1, 9},   {G, 3, 0, "Object/G3/G3_%d.png", 1, 12},
        {G, 32, 0, "Object/G32/G32_%d.png", 1, 12},  {G, 98, 0, "Object/jizhong%d.png", 1, 3},
        {G, 99, 0, "Object/Gdead/Gd_%d.png", 1, 11}, {B, 1, 0, "Object/B1/B1_%d.png", 1, 4},
        {B, 2, 0, "Object/B2/B2_%d.png", 1, 21},     {B, 3, 0, "Object/B3/B3_%d.png", 2, 6},
        {B, 6, 0, "Object/B6/B6_%d.png", 1, 24},     {B, 10, 0, "Object/B10/B10_%d.png", 1, 12},
    };
    FrameCaches* d = &FrameCaches::shared();
    for (const Case& c : cases) {
        std::vector<SpriteFrame*> expected;
        char name[64];
        for (int n = c.first; n <= c.last; ++n) {
            std::snprintf(name, sizeof name, c.format, n);
            // The frames must be registered before the list is requested, since a list keeps what
            // it found when it was built.
            expected.push_back(frame(name));
        }
        FrameList* list = c.kind == T ? d->getTFrame(c.key, c.level) : c.kind == G ? d->getGFrame(c.key) : d->getBFrame(c.key);
        ASSERT_NE(list, nullptr) << c.format;
        ASSERT_EQ(list->size(), expected.size()) << c.format;
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list->at(i), expected[i]) << c.format << " #" << i;
    }
    // The log would name a frame that was requested but not registered, so this shows that the
    // lists ask for no names beyond the patterns.
    EXPECT_FALSE(logs->contains("missing sprite frame"));
}

TEST_F(FrameCacheTest, RequestsOutsideTheTablesGiveNullAndCacheNothing) {
    FrameCaches* d = &FrameCaches::shared();
    // Types 4, 7, 8 and 10 have no list at any level, and type 1 fails only for levels 0 and 4.
    const std::pair<int, int> towers[] = {{4, 1}, {7, 2}, {8, 3}, {10, 1}, {1, 0}, {1, 4}, {0, 1}};
    for (auto [type, level] : towers) EXPECT_EQ(d->getTFrame(type, level), nullptr) << type << "/" << level;
    for (int unit : {0, 13, 18, 23, 33, 97, 100}) EXPECT_EQ(d->getGFrame(unit), nullptr) << unit;
    for (int kind : {0, 5, 7, 9, 11}) EXPECT_EQ(d->getBFrame(kind), nullptr) << kind;
    // The null comes before any frame is looked up, or the log would have a line for it.
    EXPECT_FALSE(logs->contains("missing sprite frame"));
}

TEST_F(FrameCacheTest, SameRequestSameListUntilReleased) {
    FrameCaches* d = &FrameCaches::shared();
    // These references keep the old lists alive after a release. Otherwise a new list could get
    // the same address and the comparisons below would mean nothing.
    RefPtr<FrameList> t(d->getTFrame(3, 2));
    RefPtr<FrameList> g(d->getGFrame(99));
    RefPtr<FrameList> b(d->getBFrame(8));
    EXPECT_EQ(d->getTFrame(3, 2), t.get());
    EXPECT_EQ(d->getGFrame(99), g.get());
    EXPECT_EQ(d->getBFrame(8), b.get());
    EXPECT_NE(d->getTFrame(3, 1), t.get());

    d->releaseALLTFrame();
    EXPECT_NE(d->getTFrame(3, 2), t.get());
    EXPECT_EQ(d->getGFrame(99), g.get());  // other groups stay

    RefPtr<FrameList> t2(d->getTFrame(3, 2));
    d->releaseALLFrame();
    EXPECT_NE(d->getTFrame(3, 2), t2.get());
    EXPECT_NE(d->getGFrame(99), g.get());
    EXPECT_NE(d->getBFrame(8), b.get());
    EXPECT_EQ(t->referenceCount(), 1);  // the cache let go of the old lists
}

TEST_F(FrameCacheTest, ListBuiltAfterReleaseSeesTheNowLoadedFrames) {
    FrameCaches* d = &FrameCaches::shared();
    FrameList* before = d->getBFrame(1);
    ASSERT_EQ(before->size(), 4u);
    // The texture given to frames that are not loaded, kept to compare with the rebuilt list.
    Texture2D* placeholder = before->at(0)->texture();
    EXPECT_TRUE(logs->contains("missing sprite frame Object/B1/B1_1.png"));
    SpriteFrame* real = frame("Object/B1/B1_1.png");
    // Without the release the cached list would be returned again, still with the placeholder. The
    // list in before is not retained here, so it must not be used from this point on.
    d->releaseALLBFrame();
    FrameList* after = d->getBFrame(1);
    EXPECT_EQ(after->at(0), real);
    // Frame 2 is still not loaded, and it gets the same shared placeholder texture as before.
    EXPECT_EQ(after->at(1)->texture(), placeholder);
}
