// Which button a tap reaches: the topmost of overlapping ones, never a hidden or vanished
// one, never on a cancelled touch; and a drag that starts on a button in a list scrolls the
// list.
#include "core_test_util.h"

#include "director/Director.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "render/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Layer.h"
#include "scene/MenuItem.h"
#include "scene/Node.h"
#include "scene/TableView.h"
#include "scene/TableViewCell.h"
#include "scene/Sprite.h"
#include "scene/TouchArea.h"

namespace coretest {
namespace {

// Puts buttons into the running scene, sends touches through the headless host in screen
// coordinates, and reads from a list of names which callbacks ran. The fixture registers a 10 x 10
// frame in the shared SpriteFrameCache, because menu items and sprites look up their picture by
// name. Later tests put the buttons into table rows, where a touch may turn from a press into a
// scroll, and give nodes a TouchArea that widens where they can be pressed. Callbacks hold
// references to the test's list, so the list has to outlive the buttons.
class ButtonTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        texture_ = solidTexture(10, 10, "button");
        frame_ = SpriteFrame::create(texture_.get(), Rect(0, 0, 10, 10));
        SpriteFrameCache::instance().addSpriteFrame(frame_.get(), "b.png");
    }
    void TearDown() override {
        // The cache is shared by the whole process and is emptied completely, so the frame does
        // not stay registered for later tests.
        SpriteFrameCache::instance().removeAll();
        frame_.reset();
        texture_.reset();
        CoreTest::TearDown();
    }
    // A 40 x 40 button with its bottom-left corner at `at`, noting its taps in `taps`.
    RefPtr<MenuItem> button(std::vector<std::string>& taps, std::string name, Vec2 at = {100, 100}) {
        // The list is captured by reference and the name by value, so the name may be a temporary
        // but the list may not.
        RefPtr<MenuItem> b = MenuItem::create("b.png", "", "", [&taps, name](MenuItem*) { taps.push_back(name); });
        // With the anchor in the corner, position and scaling both work from the bottom left: 10 x
        // 10 scaled by 4 covers (100, 100) to (140, 140) by default.
        b->setAnchorPoint({0, 0});
        b->setPosition(at);
        b->setScale(4);
        return b;
    }

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
};

using Taps = std::vector<std::string>;

TEST_F(ButtonTest, OfOverlappingButtonsTheOneDrawnOnTopTakesTheTap) {
    struct Case {
        const char* what;
        std::function<void(Node* stage, MenuItem* first, MenuItem* second)> place;
        const char* winner;
    };
    // `first` registers first in every case (it enters the stage first).
    const Case cases[] = {
        {"the later of two siblings at one depth",
         [](Node* s, MenuItem* a, MenuItem* b) { s->addChild(a); s->addChild(b); }, "second"},
        {"a deeper sibling, though it came first",
         [](Node* s, MenuItem* a, MenuItem* b) { s->addChild(a, 5); s->addChild(b, 1); }, "first"},
        {"a depth changed afterwards",
         [](Node* s, MenuItem* a, MenuItem* b) { s->addChild(a); s->addChild(b); a->setZOrder(3); }, "first"},
        {"in the layer drawn above",
         [](Node* s, MenuItem* a, MenuItem* b) {
             // The local references end with this lambda; from then on the stage keeps the two
             // layers alive.
             RefPtr<Layer> top = Layer::create(), bottom = Layer::create();
             s->addChild(top.get(), 2);
             s->addChild(bottom.get(), 1);
             top->addChild(a);
             bottom->addChild(b);
         },
         "first"},
        {"a child below its parent's picture",
         [](Node* s, MenuItem* a, MenuItem* b) { s->addChild(a); a->addChild(b, -1); b->setPosition(0, 0); b->setScale(1); },
         "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Taps taps;
        RefPtr<Node> stage = Node::create();
        scene()->addChild(stage.get());
        RefPtr<MenuItem> first = button(taps, "first"), second = button(taps, "second");
        // Both buttons cover the same 40 x 40 square, so the tap at (110, 110) lies in both. This
        // holds for the nested case too: the child has scale 1 at its parent's corner and inherits
        // the parent's scale of 4.
        c.place(stage.get(), first.get(), second.get());
        host().tap(110, 110);
        EXPECT_EQ(taps, (Taps{c.winner}));
        // Takes the buttons out of the scene before the next case, where they would compete for
        // the tap, and before the list their callbacks refer to goes out of scope.
        stage->removeFromParent();
    }
}

TEST_F(ButtonTest, NothingHiddenOrScaledToNothingIsHit) {
    struct Case {
        const char* what;
        // Applied only after a first tap has worked, so a button that was unreachable from the
        // start cannot pass as a correct miss.
        std::function<void(Layer* holder, MenuItem* b)> spoil;
    };
    const Case cases[] = {
        {"the holding layer scaled to 0", [](Layer* l, MenuItem*) { l->setScale(0); }},
        {"scaled to 0 in one direction", [](Layer* l, MenuItem*) { l->setScaleY(0); }},
        {"the button scaled to 0", [](Layer*, MenuItem* b) { b->setScale(0); }},
        {"the button of no size", [](Layer*, MenuItem* b) { b->setContentSize({0, 0}); }},
        {"the holding layer hidden", [](Layer* l, MenuItem*) { l->setVisible(false); }},
        {"the button hidden", [](Layer*, MenuItem* b) { b->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Taps taps;
        RefPtr<Layer> holder = Layer::create();
        scene()->addChild(holder.get());
        RefPtr<MenuItem> b = button(taps, "b", {0, 0});  // where the identity would put it
        holder->addChild(b.get());
        host().tap(10, 10);
        ASSERT_EQ(taps.size(), 1u) << "reachable before";
        c.spoil(holder.get(), b.get());
        // The first point was hit before the change, and the second is the corner that a zero
        // scale collapses the button onto. The count must stay at the 1 from the first tap.
        for (Vec2 p : {Vec2{10, 10}, Vec2{0, 0}, Vec2{568, 400}}) host().tap(p.x, p.y);
        EXPECT_EQ(taps.size(), 1u);
        holder->removeFromParent();
    }
    // Nothing maps into a rectangle through a singular transform.
    AffineTransform flat{0, 0, 0, 0, 5, 5};
    // This transform sends every point to (5, 5) and so has no inverse. Whatever inverse()
    // returns, mapping even that point through it must give something that a rectangle 2e9 wide
    // rejects.
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(flat.inverse().apply({5, 5})));
}

TEST_F(ButtonTest, ACancelledTouchNeverActs) {
    // Claims any touch offered to it and counts only those that end normally, so a cancel wrongly
    // delivered as an end would show in the count.
    struct Screen : Layer {
        int acted = 0;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchEnded(Touch*) override { ++acted; }  // no cancel handler of its own
    };
    RefPtr<Screen> screen(new Screen());
    // The object is made with new rather than through a create function, so init() has to be
    // called by hand.
    screen->init();
    screen->setTouchMode(-6, false);
    screen->setTouchEnabled(true);
    scene()->addChild(screen.get());
    Taps taps;
    RefPtr<MenuItem> b = button(taps, "b");
    scene()->addChild(b.get());
    host().touchDown(110, 110);
    Director::instance().touchDispatcher().touchCancelled();
    host().touchUp(110, 110);  // a late up of the cancelled touch
    EXPECT_EQ(screen->acted, 0);
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(b->isPressed());
    host().touchDown(10, 10);
    host().touchDown(12, 12);  // a new touch while one is down cancels the old one
    host().touchUp(12, 12);
    // Only the second touch ended normally. A count of 2 would mean that the replaced touch, or
    // the late up before it, was also taken as an end.
    EXPECT_EQ(screen->acted, 1);
}

TEST_F(ButtonTest, ACallbackMayPutAnotherInItsPlace) {
    // A two-state button (sound on / off) swaps its callback when tapped.
    Taps taps;
    // The name is never recorded, because the callback that would note it is replaced before the
    // first tap.
    RefPtr<MenuItem> b = button(taps, "unused");
    scene()->addChild(b.get());
    auto state = std::make_shared<std::string>("on");
    // Declared ahead and captured by reference, since the first callback needs it before it is
    // filled in. It has its value by the time of the first tap.
    std::function<void(MenuItem*)> turnOff;
    b->setCallback([&taps, state, &turnOff](MenuItem* m) {
        m->setCallback(turnOff);      // frees this closure's copy in the item
        taps.push_back(*state);      // still reads its own capture
    });
    turnOff = [&taps](MenuItem*) { taps.push_back("off"); };
    // Leaves the closure as the only owner of the string. If replacing the callback destroyed the
    // closure while it was running, its read of the string would touch freed memory.
    state.reset();
    host().tap(110, 110);
    host().tap(110, 110);
    EXPECT_EQ(taps, (Taps{"on", "off"}));
}

// Supplies 20 rows of 200 x 50 with one button in each cell. Cells are reused as the table
// scrolls, so a row's number is looked up at the time of the tap and not stored in the button.
class ButtonRows : public TableViewDataSource {
public:
    explicit ButtonRows(Taps& taps) : taps_(taps) {}
    size_t numberOfCellsInTableView(TableView*) override { return 20; }
    Size cellSizeForTable(TableView*) override { return {200, 50}; }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* t, size_t) override {
        // Returns a cell to use again, or null when there is none. Only a new cell gets a button;
        // a reused one still has its own.
        RefPtr<TableViewCell> c = t->dequeueCell();
        if (!c) {
            c = TableViewCell::create();
            RefPtr<MenuItem> b = MenuItem::create("b.png", "", "", [this](MenuItem* m) {
                // Captures no row number, since it would go stale once the cell serves another
                // row. The cast relies on the button being a direct child of its cell.
                taps_.push_back(std::to_string(static_cast<TableViewCell*>(m->parent())->index()));
            });
            b->setAnchorPoint({0, 0});
            // 10 x 10 becomes 200 x 40 in a row 50 high.
            b->setScale(20, 4);  // the whole row but its top 10
            c->addChild(b.get());
        }
        return c;
    }

private:
    Taps& taps_;
};

TEST_F(ButtonTest, ADragThatStartsOnAButtonInAListScrollsTheList) {
    Taps taps;
    ButtonRows rows(taps);
    RefPtr<TableView> table = TableView::create(&rows, {200, 200});
    table->setPosition(100, 100);
    scene()->addChild(table.get());
    // Row 0's button spans y 250..290 on screen. Drag up by 100 in steps of 5.
    host().touchDown(150, 260);
    // The last step reaches y = 360, where the finger is lifted, so the drag measures exactly 100,
    // or two rows.
    for (int i = 1; i <= 20; ++i) host().touchMove(150, 260 + 5.0f * i);
    host().touchUp(150, 360);
    EXPECT_FLOAT_EQ(table->scrollOffset(), 100) << "the whole drag, the part before the hand-over included";
    EXPECT_TRUE(taps.empty()) << "a drag is not a tap";
    for (size_t i = 0; i < 20; ++i) {
        // Rows without a cell at the moment give null and are skipped.
        if (TableViewCell* c = table->cellAtIndex(i)) {
            // The button is the cell's first child because tableCellAtIndex adds nothing else.
            // None may stay pressed after the list has taken over the touch.
            EXPECT_FALSE(static_cast<MenuItem*>(c->children().front())->isPressed());
        }
    }
    // A small wobble stays a tap, on the row now under the finger.
    host().touchDown(150, 260);
    host().touchMove(152, 263);
    host().touchUp(152, 263);
    // Scrolled by 100, rows 0 and 1 have moved out at the top and row 2 now spans y 250 to 300.
    // Both 260 and 263 lie on its button, which ends at 290.
    EXPECT_EQ(taps, (Taps{"2"}));
}

TEST_F(ButtonTest, ATouchAreaGrowsAboutTheCentreToItsSideOnTheScreen) {
    // A 10 x 10 picture centred at (100, 100) in a holder scaled by 2 that sits at (-10, -10):
    // on the screen 20 x 20 around (190, 190).
    RefPtr<Node> holder = Node::create();
    holder->setScale(2);
    holder->setPosition(-10, -10);
    scene()->addChild(holder.get());
    RefPtr<Sprite> picture = Sprite::createWithSpriteFrameName("b.png");
    picture->setPosition(100, 100);
    holder->addChild(picture.get());
    struct Case {
        const char* what;
        float minSide;  // < 0: not marked
        Rect onScreen;
    };
    // The order matters, because all cases share one picture: the unmarked case has to come first,
    // and the later ones change the mark already there.
    const Case cases[] = {
        {"an unmarked node: its box", -1, Rect(180, 180, 20, 20)},
        {"a mark without a side: the box", 0, Rect(180, 180, 20, 20)},
        {"a side the box already has", 15, Rect(180, 180, 20, 20)},
        {"a larger side, about the centre, in screen pixels", 60, Rect(160, 160, 60, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.minSide >= 0) TouchArea::mark(picture.get(), c.minSide);
        // With a side of 60 the box runs from 190 - 30 = 160 to 220. The side is not multiplied by
        // the holder's scale of 2, which would give 120.
        EXPECT_EQ(TouchArea::onScreen(picture.get()), c.onScreen);
        EXPECT_EQ(TouchArea::of(picture.get()) != nullptr, c.minSide >= 0);
        EXPECT_TRUE(TouchArea::holds(picture.get(), {c.onScreen.minX() + 1, c.onScreen.midY()}));
        EXPECT_FALSE(TouchArea::holds(picture.get(), {c.onScreen.minX() - 1, c.onScreen.midY()}));
        // This variant takes the point in the parent's coordinates. In the last case, x = 219 on
        // the screen becomes (219 + 10) / 2 = 114.5 in the holder.
        EXPECT_TRUE(TouchArea::holdsInParent(picture.get(), holder->convertToNodeSpace({c.onScreen.maxX() - 1, 190})));
    }
    size_t marks = 0;
    // A mark is itself a child node of the picture, so marking three times could have left three
    // of them.
    for (Node* child : picture->children()) marks += dynamic_cast<TouchArea*>(child) != nullptr;
    EXPECT_EQ(marks, 1u) << "marking again changes the one mark";
    // Hides the parent and not the picture, so the check has to look at the ancestors' visibility
    // as well.
    holder->setVisible(false);
    EXPECT_FALSE(TouchArea::holds(picture.get(), {190, 190})) << "a hidden button is pressed nowhere";
}

TEST_F(ButtonTest, AMenuItemTakesTapsInItsTouchAreaBeyondItsPicture) {
    Taps taps;
    RefPtr<MenuItem> b = button(taps, "small");  // 40 x 40 from (100, 100)
    scene()->addChild(b.get());
    // 5 to the left of the picture's edge at x = 100.
    host().touchDown(95, 120);
    host().touchUp(95, 120);
    EXPECT_TRUE(taps.empty()) << "beside the picture, unmarked";
    TouchArea::mark(b.get(), 60);  // from (90, 90) to (150, 150)
    host().touchDown(95, 120);
    host().touchUp(95, 120);
    host().touchDown(85, 120);
    host().touchUp(85, 120);
    // Of the three touches only the second counts: it is at x = 95, inside the marked area, while
    // the third at 85 lies beyond its edge at 90.
    EXPECT_EQ(taps, (Taps{"small"}));
}

}  // namespace
}  // namespace coretest
