// Finding sprites by the name of the picture they show: which names a sprite answers to,
// and which sprites a player would see, in what order and where.
#include "core_test_util.h"
#include "base/Log.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/SpriteFinder.h"
#include "scene/TableView.h"
#include "scene/TableViewCell.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

class FinderTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        FileUtils::instance().setResourceRoot(restest::fixtures());
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("atlas/classic.plist"));
    }
    size_t count(const char* name) { return findSprites(scene(), name).size(); }
    RefPtr<Sprite> add(const char* frame, Node* parent, Vec2 at, int depth = 0) {
        RefPtr<Sprite> s = Sprite::createWithSpriteFrameName(frame);
        s->setPosition(at);
        parent->addChild(s.get(), depth);
        return s;
    }
};

TEST_F(FinderTest, ASpriteAnswersToTheFrameOrFileItWasMadeFromEvenWhenThatIsMissing) {
    LogCapture logs;
    add("red.png", scene(), {100, 100});
    RefPtr<Sprite> file = Sprite::create("png/palette.png");
    scene()->addChild(file.get());
    RefPtr<Sprite> part = Sprite::create("png/palette.png", Rect(0, 0, 2, 2));
    scene()->addChild(part.get());
    add("Game/none.png", scene(), {10, 10});
    RefPtr<Sprite> lost = Sprite::create("Game/lost.png");
    scene()->addChild(lost.get());
    RefPtr<Label> text = Label::create("red.png", "Thonburi", 20);
    scene()->addChild(text.get());

    EXPECT_EQ(count("red.png"), 1u);  // not the label that reads so
    EXPECT_EQ(count("png/palette.png"), 2u);
    EXPECT_EQ(count("Game/none.png"), 1u);  // a missing frame, shown as the placeholder
    EXPECT_EQ(count("Game/lost.png"), 1u);  // a missing file likewise
    EXPECT_EQ(count("blue"), 0u);
    EXPECT_EQ(count(""), 0u);
    EXPECT_EQ(findAllSprites(scene()).size(), 5u) << "every sprite, not the label";
    EXPECT_TRUE(logs.contains("missing sprite frame Game/none.png"));

    // Swapping the picture changes what the sprite answers to.
    file->setSpriteFrame("blue.png");
    EXPECT_EQ(count("png/palette.png"), 1u);
    EXPECT_EQ(count("blue.png"), 1u);
}

TEST_F(FinderTest, OnlySpritesAPlayerSeesTopmostFirstWithTheirScreenRectangle) {
    // red.png is 36 x 36 untrimmed.
    RefPtr<Layer> panel = Layer::create();
    panel->setPosition(200, 0);
    panel->setOpacity(128);
    scene()->addChild(panel.get(), 5);
    RefPtr<Sprite> under = add("red.png", scene(), {100, 100}, 1);
    RefPtr<Sprite> over = add("red.png", panel.get(), {0, 100}, -3);  // below its parent, above `under`
    RefPtr<Sprite> scaled = add("red.png", scene(), {500, 500}, 0);
    scaled->setScale(2, 0.5f);
    scaled->setRotation(90);
    RefPtr<Sprite> hidden = add("red.png", panel.get(), {50, 50});
    RefPtr<Node> hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    scene()->addChild(hiddenParent.get(), 9);
    add("red.png", hiddenParent.get(), {0, 0});
    hidden->setVisible(false);
    RefPtr<Sprite> flat = add("red.png", scene(), {300, 300}, 9);
    flat->setScaleY(0);

    std::vector<FoundSprite> found = findSprites(scene(), "red.png");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].sprite, over.get());
    EXPECT_EQ(found[0].rect, Rect(182, 82, 36, 36));
    EXPECT_EQ(found[0].depth, -3);
    EXPECT_EQ(found[0].opacity, 128);
    EXPECT_EQ(found[1].sprite, under.get());
    EXPECT_EQ(found[1].opacity, 255);
    EXPECT_EQ(found[2].sprite, scaled.get());
    // Turned a quarter: 72 wide becomes 72 high, 18 high becomes 18 wide.
    EXPECT_NEAR(found[2].rect.size.width, 18, 1e-3);
    EXPECT_NEAR(found[2].rect.size.height, 72, 1e-3);
    EXPECT_NEAR(found[2].rect.midX(), 500, 1e-3);
    EXPECT_NEAR(found[2].rect.midY(), 500, 1e-3);
    EXPECT_TRUE(findSprites(nullptr, "red.png").empty());

    // Within the screen: what lies outside does not count, what straddles its edge is cut.
    scaled->setPosition(1130, 500);
    under->setPosition(-100, 100);
    found = findSprites(scene(), "red.png", Rect(0, 0, 1136, 800));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].sprite, scaled.get());
    EXPECT_NEAR(found[1].rect.size.width, 15, 1e-3);
}

class OneRow : public TableViewDataSource {
public:
    size_t numberOfCellsInTableView(TableView*) override { return 3; }
    Size cellSizeForTable(TableView*) override { return {100, 40}; }
    RefPtr<TableViewCell> tableCellAtIndex(TableView*, size_t) override {
        RefPtr<TableViewCell> c = TableViewCell::create();
        RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("red.png");
        s->setPosition(50, 20);
        c->addChild(s.get());
        return c;
    }
};

TEST_F(FinderTest, ATableViewClipsWhatItsRowsShow) {
    OneRow rows;
    RefPtr<TableView> table = TableView::create(&rows, {100, 60});  // one and a half rows show
    scene()->addChild(table.get());
    std::vector<FoundSprite> found = findSprites(scene(), "red.png");
    ASSERT_EQ(found.size(), 2u);
    std::vector<Rect> rects{found[0].rect, found[1].rect};
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.minY() > b.minY(); });
    EXPECT_EQ(rects[0], Rect(32, 22, 36, 36));  // row 0 at the top, whole
    EXPECT_EQ(rects[1], Rect(32, 0, 36, 18));   // row 1, its lower half cut off
    table->setVisible(false);
    EXPECT_TRUE(findSprites(scene(), "red.png").empty());
}

}  // namespace
