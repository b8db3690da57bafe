// ScrollView: the paged carousel of the workshop and the shop. One page stands in front at
// full size, its neighbours wait half hidden at 0.8 to the left and right; a swipe brings
// the next or previous page to the front, a tap goes to the front page. The view owns its
// pages; the highlight dot and the guide belong to the screen that made the view.
//
// Given a window (the frame's open middle), every page shows only inside it, and only where
// no page in front of it lies: each page is drawn in a clipping node of its own whose window
// follows the pages every frame, so that nothing of a page is drawn where it cannot be seen.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

// The workshop guide's part in the carousel.
class ScrollGuide {
public:
    virtual ~ScrollGuide() = default;
    // A guide step is on show: a touch ends it instead of scrolling or reaching the page.
    virtual bool stepShowing() const = 0;
    virtual void finishStep() = 0;
    // A touch has ended with `page` in front.
    virtual void pageSettled(int page) = 0;
};

// What the screen holding the carousel decides for it; an empty function reads false.
struct ScrollHolds {
    // A page's own button is held: the carousel does not scroll, and the touch goes back to
    // the page wherever it ends.
    std::function<bool()> pageButtonHeld;
    // The carousel does not scroll at all (the guided first play has no swipe to wait for).
    std::function<bool()> swipeLocked;
};

class ScrollView : public engine::Layer {
public:
    static engine::RefPtr<ScrollView> create();
    bool init() override;

    // The first page goes to the front, the second to the right, the rest far right.
    void addPage(engine::Layer* page);
    void goToPage() {}

    // Not owned; the screen's highlight dot, moved to the front page's dot after a touch.
    void setPageDot(engine::Sprite* dot) { pageDot_ = dot; }
    // The window on the screen the pages show in.
    void setWindow(engine::Rect window);
    // Draws with each page's window made first: the view's window, less the pages drawn
    // over it (as the pages stand when they are drawn, mid-move too).
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, uint8_t parentOpacity,
               engine::Color3B parentColor) override;
    void setGuide(ScrollGuide* guide) { guide_ = guide; }
    void setHolds(ScrollHolds holds) { holds_ = std::move(holds); }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // Where a page `offset` places from the front one stands: position, scale, depth.
    struct Slot {
        engine::Vec2 at;
        float scale;
        int depth;
    };
    static Slot slot(int offset);
    engine::Layer* page(int index) const;

    std::vector<engine::RefPtr<engine::Layer>> pages;
    int pageCount = 0;
    int currentPage = 0;
    engine::Vec2 touchStart, touchEnd, lastTouch;
    bool firstMove = true;
    bool movingLeft = false;
    bool frontReleased = false;
    float dragScale = 1.0f;

protected:
    ScrollView() = default;
    friend engine::RefPtr<ScrollView> engine::makeInit<ScrollView>();

private:
    // Not while a guide step shows, a page's button is held, or the guided first play has
    // no swipe to wait for.
    bool canScroll() const;
    void drag(float dx);
    void follow(int index, float dx);
    void handOver(int incoming);
    void place(int index, const Slot& s);
    // A page's depth, and its clipping node's.
    void setDepth(int index, int depth);
    // What a page shows, on the screen: the boxes of its parts.
    engine::Rect pageBox(int index) const;
    void fitWindows();
    // Every page to its slot around the front one, in 0.2 s.
    void settle();
    void showPageDot();
    void finishTouch(engine::Touch* touch, bool tap);

    std::vector<engine::RefPtr<engine::ClippingNode>> clips_;  // one per page
    std::optional<engine::Rect> window_;
    engine::Sprite* pageDot_ = nullptr;
    ScrollGuide* guide_ = nullptr;
    ScrollHolds holds_;
};
