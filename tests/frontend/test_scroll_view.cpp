// The paged carousel on the headless host with plain pages: taps against swipes, the
// thresholds at touch end, the hand-over during a drag, settling and the page indicator.
#include <gtest/gtest.h>

#include "app/Controller.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "HeadlessHost.h"
#include "widgets/ScrollView.h"
#include "widgets/VisibleRect.h"
#include "input/Touch.h"
#include "resources/FileUtils.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

class Page : public Layer {
public:
    static RefPtr<Page> create() { return makeInit<Page>(); }
    bool onTouchBegan(Touch*) override { return ++began, true; }
    void onTouchEnded(Touch*) override { ++ended; }
    int began = 0, ended = 0;

protected:
    Page() = default;
    friend RefPtr<Page> engine::makeInit<Page>();
};

class Carousel : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        Controller::resetGame();
        FileUtils::instance().setResourceRoot(TOWERDEF_SOURCE_DIR "/Resources");
        GameData::sharedDate()->needNovice = false;
        scene = Scene::create();
        Director::instance().runWithScene(scene.get());
        host->runFrames(1);
    }
    void TearDown() override {
        scene.reset();
        host.reset();
        Controller::resetGame();
    }
    void make(int count) {
        view = ScrollView::create();
        dot = Sprite::create();
        scene->addChild(dot.get());
        view->setPageDot(dot.get());
        view->setHolds(ScreenState::shared().carouselHolds());
        for (int i = 0; i < count; ++i) {
            pages.push_back(Page::create());
            view->addPage(pages.back().get());
        }
        scene->addChild(view.get());
    }
    // A horizontal swipe of `dx` from the middle in moves of at most 4 points, then 0.3 s.
    void swipe(float dx, bool release = true) {
        const Vec2 from = VisibleRect::center();
        host->touchDown(from.x, from.y);
        const int steps = std::max(1, int(std::abs(dx) / 4) + 1);
        for (int i = 1; i <= steps; ++i) host->touchMove(from.x + dx * float(i) / float(steps), from.y);
        if (!release) return;
        host->touchUp(from.x + dx, from.y);
        host->runSeconds(0.3);
    }
    void expectSlot(int index, int offset) {
        const ScrollView::Slot s = ScrollView::slot(offset);
        Layer* p = pages[size_t(index)].get();
        EXPECT_FLOAT_EQ(p->position().x, s.at.x) << "page " << index;
        EXPECT_FLOAT_EQ(p->position().y, s.at.y) << "page " << index;
        EXPECT_FLOAT_EQ(p->scale(), s.scale) << "page " << index;
        EXPECT_EQ(p->zOrder(), s.depth) << "page " << index;
    }
    float W() const { return VisibleRect::right().x; }

    std::unique_ptr<HeadlessHost> host;
    RefPtr<Scene> scene;
    RefPtr<ScrollView> view;
    RefPtr<Sprite> dot;
    std::vector<RefPtr<Page>> pages;
};

TEST_F(Carousel, PagesStartInTheirSlots) {
    make(4);
    const float S = VisibleRect::screenScale();
    EXPECT_EQ(ScrollView::slot(0).at, Vec2(12 * S, 7 * S));
    EXPECT_FLOAT_EQ(ScrollView::slot(1).at.x, 1.1f * W() / 3 + 12 * S);
    EXPECT_FLOAT_EQ(ScrollView::slot(-2).at.x, -1.2f * W() / 3 + 12 * S);
    expectSlot(0, 0);
    expectSlot(1, 1);
    expectSlot(2, 2);
    expectSlot(3, 2);
    view->addPage(nullptr);
    EXPECT_EQ(view->pageCount, 4);
}

TEST_F(Carousel, AOnePageCarouselAlwaysSnapsBack) {
    make(1);
    for (float dx : {-W() / 2, W() / 2, -W(), W() / 5}) {
        swipe(dx);
        EXPECT_EQ(view->currentPage, 0) << dx;
        expectSlot(0, 0);
    }
    EXPECT_EQ(pages[0]->ended, 0);  // swipes are not taps
}

// At touch end a swipe turns the page only beyond an eighth of the width.
TEST_F(Carousel, ASwipeOfExactlyAnEighthSnapsBackAndALongerOneTurnsThePage) {
    make(3);
    swipe(-W() / 8);
    EXPECT_EQ(view->currentPage, 0);
    expectSlot(0, 0);
    expectSlot(1, 1);
    swipe(-W() / 8 - 2);
    EXPECT_EQ(view->currentPage, 1);
    for (int i = 0; i < 3; ++i) expectSlot(i, i - 1);
    swipe(W() / 8);
    EXPECT_EQ(view->currentPage, 1);
    swipe(W() / 4);
    EXPECT_EQ(view->currentPage, 0);
    swipe(W() / 4);  // no page before the first
    EXPECT_EQ(view->currentPage, 0);
    expectSlot(0, 0);
}

TEST_F(Carousel, TapsOfFourPointsReachTheFrontPageAndSixPointsAreASwipe) {
    make(3);
    const Vec2 c = VisibleRect::center();
    host->touchDown(c.x, c.y);
    host->touchMove(c.x + 2, c.y);
    host->touchUp(c.x + 4, c.y);
    EXPECT_EQ(pages[0]->began, 1);
    EXPECT_EQ(pages[0]->ended, 1);
    host->touchDown(c.x, c.y);
    host->touchUp(c.x, c.y + 6);
    EXPECT_EQ(pages[0]->began, 2);
    EXPECT_EQ(pages[0]->ended, 1);
    EXPECT_EQ(pages[1]->began + pages[1]->ended, 0);
    // A held page button gets its touch back wherever the touch ends.
    ScreenState::shared().pageButtonHeld = true;
    host->touchDown(c.x, c.y);
    host->touchMove(c.x - 200, c.y);
    host->touchUp(c.x - 200, c.y);
    EXPECT_EQ(pages[0]->ended, 2);
    EXPECT_EQ(view->currentPage, 0);  // and the carousel did not move
    host->runSeconds(0.3);
    expectSlot(0, 0);
}

// During a drag the front page hands over at 0.8, the page coming in grows back to 1.0 and
// stands in front before the touch ends; the end only settles.
TEST_F(Carousel, ALongDragTurnsThePageOnTheWayAndTheEndSettles) {
    make(5);
    const Vec2 c = VisibleRect::center();
    host->touchDown(c.x, c.y);
    float x = c.x;
    auto moveTo = [&](float to) {
        while (x > to) {
            x = std::max(to, x - 4);
            host->touchMove(x, c.y);
        }
    };
    moveTo(c.x - W() / 6);  // 0.6 * (1/6) = 0.1 down: halfway to the hand-over
    EXPECT_NEAR(pages[0]->scale(), 0.9f, 1e-3);
    EXPECT_FALSE(view->frontReleased);
    moveTo(c.x - W() / 3 - 4);
    EXPECT_TRUE(view->frontReleased);
    EXPECT_FLOAT_EQ(pages[0]->scale(), 0.8f);
    EXPECT_EQ(pages[0]->zOrder(), -1);
    EXPECT_EQ(pages[1]->zOrder(), 0);
    EXPECT_EQ(view->currentPage, 0);
    moveTo(c.x - 2 * W() / 3 - 8);
    EXPECT_EQ(view->currentPage, 1);  // turned during the drag, and shrinking on for the next
    EXPECT_GT(pages[1]->scale(), 0.98f);
    EXPECT_EQ(pages[1]->zOrder(), 0);
    EXPECT_FALSE(view->frontReleased);
    moveTo(c.x - 0.9f * W());
    host->touchUp(x, c.y);
    EXPECT_EQ(view->currentPage, 1);  // beyond two thirds the end turns no further
    host->runSeconds(0.3);
    for (int i = 0; i < 5; ++i) expectSlot(i, i - 1);
}

TEST_F(Carousel, ADragThatTurnsBackBeforeTheHandOverEndsLetsTheFrontPageGrowBack) {
    make(3);
    swipe(-W() / 4, false);
    EXPECT_LT(pages[0]->scale(), 0.9f);
    const Vec2 c = VisibleRect::center();
    host->touchMove(c.x - W() / 16, c.y);
    host->touchUp(c.x - W() / 16, c.y);
    host->runSeconds(0.3);
    EXPECT_EQ(view->currentPage, 0);
    expectSlot(0, 0);
}

TEST_F(Carousel, TheHighlightDotFollowsTheFrontPageForFiveAndElevenPages) {
    const float S = VisibleRect::screenScale();
    const Vec2 c = VisibleRect::center();
    for (auto [count, x0] : {std::pair{5, 85.0f}, std::pair{11, 215.0f}}) {
        SCOPED_TRACE(count);
        if (view) view->removeFromParent();
        pages.clear();
        make(count);
        for (int turn = 1; turn <= 3; ++turn) {
            swipe(-W() / 4);
            EXPECT_EQ(view->currentPage, turn);
            EXPECT_FLOAT_EQ(dot->position().x, c.x - x0 * S + 45 * S * turn);
            EXPECT_FLOAT_EQ(dot->position().y, c.y - 224 * S);
        }
    }
    // Other counts leave the dot alone.
    view->removeFromParent();
    pages.clear();
    make(3);
    dot->setPosition(1, 2);
    swipe(-W() / 4);
    EXPECT_EQ(dot->position(), Vec2(1, 2));
}

}  // namespace
