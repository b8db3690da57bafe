// Layout helpers: the visible rectangle's points, the two scales and RectNumber's drawing.
#include <algorithm>

#include "GameFixture.h"
#include "widgets/RectNumber.h"
#include "widgets/VisibleRect.h"
#include "director/Director.h"
#include "resources/TextureCache.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

using namespace engine;

class Layout : public GameFixture {};

// The screen scale is the smaller of w/1136 and h/600, the map scale the smaller of w/1120 and
// h/640. For 1280 x 720 that is 1.127 against 1.2, giving 1.127, and 1.143 against 1.125, giving
// 1.125.
TEST_F(Layout, ScalesFollowTheFrameSize) {
    struct Case {
        // S is the expected screen scale and s the expected map scale.
        float w, h, S, s;
    };
    const Case cases[] = {
        {1136, 800, 1.0f, 1136.0f / 1120},
        {1120, 640, 1120.0f / 1136, 1.0f},
        {2272, 1600, 2.0f, std::min(2272.0f / 1120, 1600.0f / 640)},
        {1280, 720, 1280.0f / 1136, 1.125f},
        {800, 480, 0.7042254f, 0.7142857f},
        // Wider than 1136:600 the height sets the screen scale, so the buttons stay on it.
        {2340, 1080, 1.8f, 1080.0f / 640},
        {2400, 1080, 1.8f, 1080.0f / 640},
    };
    for (const Case& c : cases) {
        Director::instance().setFrameSize({c.w, c.h});
        EXPECT_NEAR(VisibleRect::screenScale(), c.S, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(VisibleRect::mapScale(), c.s, 1e-5) << c.w << "x" << c.h;
        // The cover scale takes the larger ratio, so a 1136 x 800 picture fills the frame and may
        // run over one side.
        EXPECT_NEAR(VisibleRect::coverScale(), std::max(c.w / 1136, c.h / 800), 1e-5) << c.w << "x" << c.h;
    }
    Director::instance().setFrameSize({1280, 720});
    EXPECT_NEAR(VisibleRect::screenScale(), 1.127, 1e-3);
}

TEST_F(Layout, VisibleRectPointsAndKeptRectangle) {
    Director::instance().setFrameSize({1280, 720});
    // The rectangle is kept once filled, so it has to be dropped after the size change to be taken
    // from the new frame.
    VisibleRect::reset();
    EXPECT_EQ(VisibleRect::getVisibleRect(), Rect(0, 0, 1280, 720));
    // The origin is at the bottom left and y grows upwards, so the top points have y 720.
    const std::pair<Vec2, Vec2> points[] = {
        {VisibleRect::left(), {0, 360}},         {VisibleRect::right(), {1280, 360}},
        {VisibleRect::top(), {640, 720}},        {VisibleRect::bottom(), {640, 0}},
        {VisibleRect::center(), {640, 360}},     {VisibleRect::leftTop(), {0, 720}},
        {VisibleRect::rightTop(), {1280, 720}},  {VisibleRect::leftBottom(), {0, 0}},
        {VisibleRect::rightBottom(), {1280, 0}},
    };
    for (const auto& [got, want] : points) EXPECT_EQ(got, want) << want.x << "," << want.y;
    Director::instance().setFrameSize({800, 480});
    EXPECT_EQ(VisibleRect::center(), Vec2(640, 360));  // filled once, kept for the run
}

class Digits : public GameFixture {
protected:
    // The base must run first, because it creates the resource root that writePng() writes into.
    void SetUp() override {
        GameFixture::SetUp();
        writePng("Game/digits.png", 100, 20);  // ten cells of 10 x 20
    }

    // (digit shown, x of its centre relative to the number's position), left to right.
    static std::vector<std::pair<int, float>> cells(RectNumber& number) {
        std::vector<std::pair<int, float>> out;
        for (Node* child : number.holder->children()) {
            // The cast is unchecked, so this relies on the holder having only digit sprites as
            // children.
            auto* cell = static_cast<Sprite*>(child);
            const Rect r = cell->spriteFrame()->rect();
            EXPECT_FLOAT_EQ(r.size.width, 10);
            EXPECT_FLOAT_EQ(r.size.height, 20);
            // The digit is the column of the strip: a frame starting at x 70 shows 7.
            out.emplace_back(int(r.origin.x / 10), number.holder->position().x + cell->position().x);
        }
        // Sorting by position makes the result independent of the order in which the cells were
        // added.
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return out;
    }
};

TEST_F(Digits, CellsSpacingAndCentring) {
    struct Case {
        int value, spacing;
        std::vector<std::pair<int, float>> expected;
    };
    // Of n digits, digit i counted from 0 stands at (i - (n - 1) / 2) times the distance between
    // cells. With ten digits 10 apart the first is at -4.5 times 10, that is -45, and the last at
    // 45.
    const Case cases[] = {
        {0, 0, {{0, 0}}},
        {7, 0, {{7, 0}}},
        {10, 0, {{1, -5}, {0, 5}}},
        {105, 0, {{1, -10}, {0, 0}, {5, 10}}},
        {105, 2, {{1, -6}, {0, 0}, {5, 6}}},  // 10-pixel cells packed 6 apart
        {-42, 0, {{4, -5}, {2, 5}}},          // drawn as its absolute value
        {2147483647, 0, {{2, -45}, {1, -35}, {4, -25}, {7, -15}, {4, -5}, {8, 5}, {3, 15}, {6, 25}, {4, 35}, {7, 45}}},
    };
    for (const Case& c : cases) {
        RefPtr<RectNumber> number = RectNumber::create();
        ASSERT_TRUE(number);
        number->setNumber(c.value, "Game/digits.png", c.spacing, false);
        // The cell size comes from the image: the strip's width of 100 divided by ten digits, and
        // its full height.
        EXPECT_FLOAT_EQ(number->cellWidth, 10);
        EXPECT_FLOAT_EQ(number->cellHeight, 20);
        // 0 still takes one cell, and a minus sign takes none, so -42 has two.
        EXPECT_EQ(number->placed, int(c.expected.size())) << c.value;
        EXPECT_EQ(cells(*number), c.expected) << c.value << " spacing " << c.spacing;
    }
}

TEST_F(Digits, UpdateRedrawsOnlyOnChange) {
    RefPtr<RectNumber> number = RectNumber::create();
    number->setNumber(35, "Game/digits.png", 0, false);
    std::vector<Node*> before;
    for (Node* c : number->holder->children()) before.push_back(c);
    std::vector<RefPtr<Node>> keep(before.begin(), before.end());  // so addresses are not reused

    // The same value must leave the very same sprites in place, not equal new ones.
    number->UpdateNumber(35);
    ASSERT_EQ(number->holder->childCount(), 2u);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(number->holder->children()[i], before[i]);

    number->UpdateNumber(350);
    EXPECT_EQ(number->value, 350);
    ASSERT_EQ(number->holder->childCount(), 3u);
    // A changed value replaces the cells completely, even though 3 and 5 appear in both numbers.
    for (Node* c : number->holder->children())
        EXPECT_EQ(std::find(before.begin(), before.end(), c), before.end());
    EXPECT_EQ(cells(*number), (std::vector<std::pair<int, float>>{{3, -10}, {5, 0}, {0, 10}}));
    // The old cells live on only through keep, and no longer hang in the tree.
    for (auto& old : keep) EXPECT_EQ(old->parent(), nullptr);
}

TEST_F(Digits, DestroyingTheNumberDropsItsStripFromTheCache) {
    {
        // The number lives only in this block, so its last reference is gone before the cache is
        // checked again.
        RefPtr<RectNumber> number = RectNumber::create();
        number->setNumber(5, "Game/digits.png", 0, false);
        EXPECT_NE(TextureCache::instance().textureForKey("Game/digits.png"), nullptr);
    }
    EXPECT_EQ(TextureCache::instance().textureForKey("Game/digits.png"), nullptr);
}

// Unscaled, the two cells of 10 are centred 5 to either side. Scale 2 makes that 10, so around x
// 300 they stand at 290 and 310.
TEST_F(Digits, AScaledNumberStaysCentredOnItsPosition) {
    RefPtr<RectNumber> number = RectNumber::create();
    number->setNumber(10, "Game/digits.png", 0, false);
    number->setPosition(300, 200);
    number->setScale(2);
    std::vector<float> xs;
    // The point {5, 10} is the centre of a 10 x 20 cell in the cell's own coordinates.
    for (Node* cell : number->holder->children()) xs.push_back(cell->convertToWorldSpace({5, 10}).x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{290, 310}));
    EXPECT_FLOAT_EQ(number->holder->children()[0]->convertToWorldSpace({5, 10}).y, 200);
}
