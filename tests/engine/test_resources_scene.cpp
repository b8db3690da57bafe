// Label, MenuItem, TableView and TmxMap on the headless host, plus async loads through the
// main loop.
#include <gtest/gtest.h>

#include <thread>

#include "core_test_util.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/Renderer.h"
#include "render/TextRasterizer.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"
#include "scene/TableViewCell.h"
#include "scene/TmxMap.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

// Gives each test a fresh headless host from CoreTest whose resource root is the fixtures folder,
// so the relative paths in the tests resolve there.
class SceneResTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Comes after the base set-up so that the root set here is the one the test sees.
        FileUtils::instance().setResourceRoot(restest::fixtures());
    }
    void TearDown() override {
        // The rasterizer is set on the class, not on one label, so one left behind would change
        // how labels in the next test are measured.
        Label::setRasterizer(nullptr);
        CoreTest::TearDown();
    }
    // Runs a whole frame to get its count, so a call also advances the main loop.
    int quadsDrawn() {
        host().runFrames(1);
        return host().renderer().lastFrameStats().quads;
    }
};

TEST_F(SceneResTest, AsyncLoadCallbackArrivesOnTheMainThreadInALaterFrame) {
    std::thread::id where;
    bool called = false;
    TextureCache::instance().addImageAsync("atlas/atlas.png", [&](Texture2D* t) {
        EXPECT_TRUE(t);
        where = std::this_thread::get_id();
        called = true;
    });
    // Waits out the background work first. Without this, the false check below could pass merely
    // because decoding had not finished.
    TextureCache::instance().waitForAsyncIdle();
    EXPECT_FALSE(called);  // decoded, but not delivered outside the main loop
    host().runFrames(1);
    EXPECT_TRUE(called);
    // A default thread id matches no running thread, so this also fails if the callback never
    // stored one.
    EXPECT_EQ(where, std::this_thread::get_id());
}

// Draws a block of width 10 per character and height = size.
class BlockRasterizer : public TextRasterizer {
public:
    // Counts each request, including one for empty text that yields no picture.
    int calls = 0;
    bool rasterize(const std::string& text, const std::string&, float size, int& w, int& h,
                   std::vector<uint8_t>& rgba) override {
        ++calls;
        w = int(text.size()) * 10;
        h = int(size);
        // Four bytes per pixel, all opaque white: "abc" at size 20 gives 30 x 20 x 4 = 2400 bytes.
        rgba.assign(size_t(w) * size_t(h) * 4, 255);
        // Empty text has width 0 and is reported as not drawn.
        return w > 0;
    }
};

TEST_F(SceneResTest, LabelMeasuresWithoutARasterizerAndDrawsWithOne) {
    RefPtr<Label> plain = Label::create("Hello", "Thonburi", 22);
    // With no rasterizer the width is estimated at 0.6 of the font size per character: 0.6 * 22 *
    // 5 = 66.
    EXPECT_FLOAT_EQ(plain->contentSize().width, 0.6f * 22 * 5);
    EXPECT_FLOAT_EQ(plain->contentSize().height, 22);
    plain->setString("\xC3\xA9t\xC3\xA9");  // three characters in five bytes
    // Counting bytes would leave the width at 66, as for "Hello"; counting characters gives 39.6.
    EXPECT_FLOAT_EQ(plain->contentSize().width, 0.6f * 22 * 3);
    scene()->addChild(plain.get());
    EXPECT_EQ(quadsDrawn(), 0);

    auto r = std::make_shared<BlockRasterizer>();
    Label::setRasterizer(r);
    RefPtr<Label> drawn = Label::create("abc", "Thonburi", 20);
    EXPECT_EQ(drawn->contentSize(), Size(30, 20));
    EXPECT_EQ(drawn->string(), "abc");
    drawn->setString("abcd");
    EXPECT_EQ(drawn->contentSize(), Size(40, 20));
    drawn->setString("abcd");  // unchanged text is not drawn again
    // One call for creating "abc" and one for the change to "abcd".
    EXPECT_EQ(r->calls, 2);
    scene()->addChild(drawn.get());
    // The plain label is still in the scene but was made before the rasterizer was set, so only
    // the new label adds a quad.
    EXPECT_EQ(quadsDrawn(), 1);
}

// After a lost GL context every live label is drawn again, and only the live ones.
TEST_F(SceneResTest, RedrawAllDrawsEveryLiveLabelAgain) {
    auto r = std::make_shared<BlockRasterizer>();
    Label::setRasterizer(r);
    std::vector<RefPtr<Label>> labels;
    for (const char* text : {"a", "bb", "ccc", "dddd"}) labels.push_back(Label::create(text, "Arial", 10));
    // The vector holds the only reference, so clearing an entry destroys that label.
    labels[0] = nullptr;  // the first made, the last made and one between go
    labels[3] = nullptr;
    labels.push_back(Label::create("eeeee", "Arial", 10));
    labels[1] = nullptr;
    // Creating the five labels already drew each once; start again from zero to count only the
    // redraws.
    r->calls = 0;
    Label::redrawAll();
    // The survivors are "ccc" and "eeeee".
    EXPECT_EQ(r->calls, 2);
    EXPECT_EQ(labels[2]->contentSize(), Size(30, 10));
    labels.clear();
    Label::redrawAll();
    EXPECT_EQ(r->calls, 2);
}

TEST_F(SceneResTest, MenuItemRunsOnlyForATouchThatBeginsAndEndsOnIt) {
    int taps = 0;
    // The images are for the normal, pressed and disabled states, in that order. They differ so
    // that the texture key tells which state is showing.
    RefPtr<MenuItem> item = MenuItem::create("png/palette.png", "png/gray16.png", "atlas/atlas.png",
                                             [&](MenuItem*) { ++taps; });
    ASSERT_TRUE(item);
    // With the anchor at the corner, the position is the item's lower left, so it covers 100 to
    // 120 on both axes.
    item->setAnchorPoint({0, 0});
    item->setPosition(100, 100);
    item->setScale(10);  // 20 x 20 on screen
    scene()->addChild(item.get());
    const std::string normal = "png/palette.png", pressed = "png/gray16.png";

    struct Case {
        Vec2 down, up;
        int taps;
    };
    const Case cases[] = {
        {{105, 105}, {110, 110}, 1},  // inside, inside
        {{105, 105}, {300, 300}, 0},  // dragged off
        {{90, 90}, {105, 105}, 0},    // began outside
    };
    for (const Case& c : cases) {
        taps = 0;
        host().touchDown(c.down.x, c.down.y);
        bool inside = Rect(100, 100, 20, 20).containsPoint(c.down);
        EXPECT_EQ(item->texture()->key(), inside ? pressed : normal);
        // Wherever the finger lifts, the item must go back to its normal image, even when the tap
        // does not count.
        host().touchUp(c.up.x, c.up.y);
        EXPECT_EQ(item->texture()->key(), normal);
        EXPECT_EQ(taps, c.taps);
    }
    // The last case leaves taps at 0, which the checks below rely on; a case added at the end must
    // do so too.
    item->setEnabled(false);
    EXPECT_EQ(item->texture()->key(), "atlas/atlas.png");
    host().tap(105, 105);
    EXPECT_EQ(taps, 0);
    // Enabled again first, so that being hidden is the only thing that can stop the next tap.
    item->setEnabled(true);
    item->setVisible(false);
    host().tap(105, 105);
    EXPECT_EQ(taps, 0);
}

TEST_F(SceneResTest, MenuItemUsesSpriteFramesAndMayRemoveItselfWhenTapped) {
    // The item below is named after a frame, so the frames must be in the cache before it is
    // created.
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("atlas/classic.plist"));
    RefPtr<MenuItem> item = MenuItem::create("red.png", "", "", nullptr);
    item->setCallback([](MenuItem* self) { self->removeFromParent(); });
    EXPECT_EQ(item->spriteFrame(), SpriteFrameCache::instance().findFrame("red.png"));
    item->setPosition(200, 200);
    scene()->addChild(item.get());
    // Drops the test's own reference, leaving the item to the scene. The callback then removes it
    // from its last known owner while its tap is still being handled.
    item.reset();
    host().tap(200, 200);
    EXPECT_EQ(scene()->childCount(), 0u);
}

// Serves as both data source and delegate, and counts how cells are obtained so that tests can see
// reuse. Rows are 50 high, so the default 24 make 1200 of content.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    size_t count = 24;
    int made = 0, reused = 0;
    std::vector<size_t> touched;
    size_t numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return {200, 50}; }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* t, size_t) override {
        // Null when no cell is waiting for reuse; only then is a new one made. The index is
        // ignored because these rows look alike.
        RefPtr<TableViewCell> c = t->dequeueCell();
        if (c) ++reused;
        else ++made, c = TableViewCell::create();
        return c;
    }
    // Nothing here sets a cell's index, so this records the one the table gave it.
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->index()); }
};

TEST_F(SceneResTest, TableViewShowsRowsFromTheTopScrollsWithinBoundsAndReusesRows) {
    Rows rows;
    RefPtr<TableView> table = TableView::create(&rows, {200, 200});
    table->setDelegate(&rows);
    table->setPosition(100, 100);
    scene()->addChild(table.get());
    EXPECT_EQ(table->shownCellCount(), 4u);
    ASSERT_TRUE(table->cellAtIndex(0));
    // y grows upwards, so the top row's lower edge is at 200 - 50 = 150.
    EXPECT_EQ(table->cellAtIndex(0)->position(), Vec2(0, 150));  // row 0 at the top
    EXPECT_FLOAT_EQ(table->maxScroll(), 24 * 50 - 200);

    // Drag up by 120: rows 2..6 come into view.
    host().touchDown(150, 150);
    for (int i = 1; i <= 12; ++i) host().touchMove(150, 150 + 10.0f * i);
    host().touchUp(150, 270);
    EXPECT_FLOAT_EQ(table->scrollOffset(), 120);
    // At offset 120 the view covers 120 to 320 of the content. Row 1 ends at 100, row 2 spans 100
    // to 150 and row 6 spans 300 to 350.
    EXPECT_FALSE(table->cellAtIndex(1));
    EXPECT_TRUE(table->cellAtIndex(2));
    EXPECT_TRUE(table->cellAtIndex(6));
    EXPECT_TRUE(rows.touched.empty());  // a drag is not a tap
    EXPECT_GT(rows.reused, 0);
    // A view of 200 can touch at most five rows of 50 at once, so the limit allows one spare cell.
    EXPECT_LE(rows.made, 6);

    table->setScrollOffset(1e6f);
    // Clamped to 1200 - 200 = 1000, where the last row, 1150 to 1200, is in view.
    EXPECT_FLOAT_EQ(table->scrollOffset(), table->maxScroll());
    EXPECT_TRUE(table->cellAtIndex(23));
    table->setScrollOffset(-5);
    EXPECT_FLOAT_EQ(table->scrollOffset(), 0);

    // These rows hold only at offset 0, which the clamped -5 has just restored: 290 is 10 below
    // the top, 240 is 60 below it.
    host().tap(150, 290);  // view top is at 300: row 0
    host().tap(150, 240);  // row 1
    host().tap(150, 90);   // below the view: nothing
    EXPECT_EQ(rows.touched, (std::vector<size_t>{0, 1}));

    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->shownCellCount(), 2u);
    // Two rows are 100 high, less than the view, and the limit stops at 0 instead of going to
    // -100.
    EXPECT_FLOAT_EQ(table->maxScroll(), 0);
}

// Notes which quads are drawn inside which clip.
class ClipRecorder : public NullRenderer {
public:
    std::vector<Rect> clips;
    std::vector<int> quadsInClip;  // per drawn quad: clip depth at the time
    // Depth rises with each push and falls with each pop, so a quad recorded at 0 was drawn
    // outside every clip.
    void pushClip(const Rect& r) override { clips.push_back(r), ++depth_; }
    void popClip() override { --depth_; }
    void drawQuad(const Texture2D* t, const QuadVertex c[4]) override {
        quadsInClip.push_back(depth_);
        NullRenderer::drawQuad(t, c);
    }

private:
    int depth_ = 0;
};

TEST_F(SceneResTest, TableViewDrawsItsRowsInsideItsViewRectangle) {
    struct PictureRows : Rows {
        RefPtr<TableViewCell> tableCellAtIndex(TableView* t, size_t i) override {
            RefPtr<TableViewCell> c = Rows::tableCellAtIndex(t, i);
            // A reused cell still has its picture; adding another would give that row two quads
            // and upset the count.
            if (c->childCount() == 0) c->addChild(Sprite::create("png/palette.png").get());
            return c;
        }
    } rows;
    RefPtr<TableView> table = TableView::create(&rows, {200, 200});
    table->setPosition(100, 100);
    table->setScrollOffset(25);  // five rows, the first and last cut by the edges
    scene()->addChild(table.get());
    // Added after the table and so drawn after it: its depth of 0 also proves that the table
    // popped its clip.
    scene()->addChild(Sprite::create("png/palette.png").get());  // outside the table: not clipped
    ClipRecorder rec;
    Director::instance().setRenderer(&rec);
    host().runFrames(1);
    // The recorder is a local, so the host's renderer must be back before it goes out of scope.
    Director::instance().setRenderer(&host().renderer());
    ASSERT_EQ(rec.clips.size(), 1u);
    EXPECT_EQ(rec.clips[0], Rect(100, 100, 200, 200));
    EXPECT_EQ(rec.quadsInClip, (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

TEST_F(SceneResTest, AButtonInARowReactsOnlyInsideTheListView) {
    int taps = 0;
    struct ButtonRows : Rows {
        // A local struct cannot use the enclosing function's variables, so the counter comes in by
        // pointer and must be set before a button is tapped.
        int* taps = nullptr;
        RefPtr<TableViewCell> tableCellAtIndex(TableView* t, size_t i) override {
            RefPtr<TableViewCell> c = Rows::tableCellAtIndex(t, i);
            if (c->childCount() == 0) {
                // The callback captures the rows object itself, which therefore has to be alive
                // for any tap.
                RefPtr<MenuItem> b = MenuItem::create("png/palette.png", "", "", [this](MenuItem*) { ++*taps; });
                b->setAnchorPoint({0, 0});
                b->setScale(20);  // 40 x 40 from the row's corner
                c->addChild(b.get());
            }
            return c;
        }
    } rows;
    rows.taps = &taps;
    RefPtr<TableView> table = TableView::create(&rows, {200, 200});
    table->setPosition(100, 100);
    // Row 4 starts 200 into the content, so its top is at 300 - (200 - 25) = 125.
    table->setScrollOffset(25);  // row 4 spans y 75..125 on screen, its button 75..115
    scene()->addChild(table.get());
    host().tap(110, 95);   // on row 4's button, but below the view
    EXPECT_EQ(taps, 0);
    host().tap(110, 105);  // the same button inside the view
    EXPECT_EQ(taps, 1);
}

TEST_F(SceneResTest, TmxMapDrawsItsTilesWithTheirRectanglesAndFlips) {
    RefPtr<TmxMap> map = TmxMap::create("tmx/map_zlib.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->contentSize(), Size(128, 96));
    ASSERT_TRUE(map->objectGroup("object"));
    EXPECT_EQ(map->objectGroup("object")->objects[0].at("y"), "66");
    scene()->addChild(map.get());
    EXPECT_EQ(quadsDrawn(), 10 + 4);  // non-empty cells of both layers

    Node* ground = map->layerNode("ground");
    ASSERT_TRUE(ground);
    ASSERT_EQ(ground->childCount(), 10u);
    struct Want {
        // Index among the layer's sprites, not its cells. Empty cells get no sprite, so child 2
        // sits in column 3 of the top row.
        size_t child;
        Rect rect;
        // The tile's centre with y upwards: column 3 of the top row is 3 * 32 + 16 = 112 across
        // and 96 - 16 = 80 up.
        Vec2 pos;
        bool flipX, flipY;
        float rotation;
    };
    // H and V map straight to flips. D swaps the tile's axes, which a sprite shows as a flip plus
    // a quarter turn; adding H and V to D moves the flip from y to x.
    const Want wants[] = {
        {0, {0, 0, 32, 32}, {16, 80}, false, false, 0},    // gid 1, top-left cell
        {2, {0, 0, 32, 32}, {112, 80}, true, false, 0},    // gid 1 | H
        {3, {32, 0, 32, 32}, {16, 48}, false, true, 0},    // gid 2 | V
        {4, {0, 0, 32, 32}, {48, 48}, false, true, 90},    // gid 1 | D
        {5, {32, 0, 32, 32}, {80, 48}, true, false, 90},   // gid 2 | H V D
    };
    for (const Want& w : wants) {
        auto* s = dynamic_cast<Sprite*>(ground->children()[w.child]);
        ASSERT_TRUE(s) << w.child;
        EXPECT_EQ(s->spriteFrame()->rect(), w.rect) << w.child;
        EXPECT_EQ(s->position(), w.pos) << w.child;
        EXPECT_EQ(s->isFlipX(), w.flipX) << w.child;
        EXPECT_EQ(s->isFlipY(), w.flipY) << w.child;
        EXPECT_EQ(s->rotation(), w.rotation) << w.child;
    }
    // The margin-and-spacing tileset: gid 6 is its fourth tile, column 1 row 1.
    auto* deco = dynamic_cast<Sprite*>(map->layerNode("deco")->children().back());
    // Margin 1, then a step of tile size plus spacing 2: 20 + 2 across and 14 + 2 down, giving 23,
    // 17.
    EXPECT_EQ(deco->spriteFrame()->rect(), Rect(1 + 22, 1 + 16, 20, 14));
    EXPECT_EQ(map->layerNode("deco")->opacity(), 128);
}

TEST_F(SceneResTest, TmxMapThatCannotBeReadIsNull) {
    for (const char* f : {"tmx/bad_gid.tmx", "tmx/none.tmx"}) {
        // A new capture for each file, so that one file's message cannot satisfy the check for the
        // other.
        LogCapture logs;
        EXPECT_FALSE(TmxMap::create(f)) << f;
        EXPECT_TRUE(logs.contains(f)) << f;
    }
}

}  // namespace
