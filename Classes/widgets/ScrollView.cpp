#include "widgets/ScrollView.h"

#include <algorithm>

#include "widgets/ScreenFrame.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"

using namespace engine;

namespace {

constexpr float kSmall = 0.8f;
constexpr int kSettleTag = 7301;

// The dot of the first page, by page count (other counts leave the dot where it is).
float firstDotOffset(int pageCount) {
    switch (pageCount) {
    case 5: return 85;
    case 8: return 168;
    case 10: return 200;
    case 11: return 215;
    default: return -1;
    }
}

}  // namespace

RefPtr<ScrollView> ScrollView::create() { return makeInit<ScrollView>(); }

bool ScrollView::init() {
    if (!Layer::init()) return false;
    setTouchMode(-1, true);
    setTouchEnabled(true);
    return true;
}

ScrollView::Slot ScrollView::slot(int offset) {
    const float S = ScreenFrame::scale(), W = VisibleRect::right().x;
    const float y = 7 * S, x = 12 * S;
    if (offset == 0) return {{x, y}, 1.0f, 0};
    const float side = offset > 0 ? 1.0f : -1.0f;
    if (offset == 1 || offset == -1) return {{side * 1.1f * W / 3 + x, y}, kSmall, -1};
    return {{side * 1.2f * W / 3 + x, y}, kSmall, -100};
}

Layer* ScrollView::page(int index) const {
    return index >= 0 && index < pageCount ? pages[size_t(index)].get() : nullptr;
}

void ScrollView::addPage(Layer* p) {
    if (!p) return;
    // Pages shrink and grow about their middle.
    p->setAnchorPoint({0.5f, 0.5f});
    const int offset = std::min(pageCount, 2);
    pages.emplace_back(p);
    pageCount = int(pages.size());
    RefPtr<ClippingNode> clip = ClippingNode::create(window_.value_or(VisibleRect::getVisibleRect()));
    clip->contents()->addChild(p);
    addChild(clip.get());
    clips_.push_back(clip);
    place(pageCount - 1, slot(offset));
}

void ScrollView::place(int index, const Slot& s) {
    Layer* p = page(index);
    if (!p) return;
    p->stopActionByTag(kSettleTag);
    p->setPosition(s.at);
    p->setScale(s.scale);
    setDepth(index, s.depth);
}

void ScrollView::setDepth(int index, int depth) {
    if (Layer* p = page(index)) p->setZOrder(depth);
    if (index >= 0 && index < int(clips_.size())) clips_[size_t(index)]->setZOrder(depth);
}

void ScrollView::setWindow(Rect window) {
    window_ = window;
    for (const RefPtr<ClippingNode>& c : clips_) c->setWindow(window);
    fitWindows();
}

Rect ScrollView::pageBox(int index) const {
    Layer* p = page(index);
    Rect box;
    bool any = false;
    for (Node* part : p->children()) {
        auto* picture = dynamic_cast<Sprite*>(part);
        if (!picture || !picture->spriteFrame()) continue;  // a number's layer spans the screen
        const Rect r = part->boundingBox();
        box = any ? box.unionWith(r) : r;
        any = true;
    }
    return any ? p->nodeToWorldTransform().applyToRect(box) : Rect();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor) {
    fitWindows();
    Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

// A page shows in the window where no page of a greater depth covers it from top to bottom:
// of the stretches left, the one that holds most of it.
void ScrollView::fitWindows() {
    if (!window_ || !isVisible()) return;
    std::vector<Rect> boxes;
    for (int i = 0; i < pageCount; ++i) boxes.push_back(pageBox(i));
    for (int i = 0; i < pageCount; ++i) {
        const Rect& mine = boxes[size_t(i)];
        std::vector<std::pair<float, float>> open{{window_->minX(), window_->maxX()}};
        for (int j = 0; j < pageCount; ++j) {
            const Rect& over = boxes[size_t(j)];
            if (page(j)->zOrder() <= page(i)->zOrder() || over.minY() > mine.minY() + 1 || over.maxY() < mine.maxY() - 1)
                continue;
            std::vector<std::pair<float, float>> left;
            for (auto [a, b] : open) {
                if (over.minX() > a) left.push_back({a, std::min(b, over.minX())});
                if (over.maxX() < b) left.push_back({std::max(a, over.maxX()), b});
            }
            open = left;
        }
        float best = 0, from = window_->minX(), to = window_->minX();
        for (auto [a, b] : open) {
            const float shown = std::min(b, mine.maxX()) - std::max(a, mine.minX());
            if (b > a && shown > best) best = shown, from = a, to = b;
        }
        clips_[size_t(i)]->setWindow(Rect(from, window_->minY(), to - from, window_->size.height));
    }
}

// --- touches --------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch) {
    touchStart = lastTouch = touch->location;
    firstMove = true;
    if (!(guide_ && guide_->stepShowing()))
        if (Layer* front = page(currentPage)) front->onTouchBegan(touch);
    return true;
}

bool ScrollView::canScroll() const {
    auto holds = [](const std::function<bool()>& f) { return f && f(); };
    return !(guide_ && guide_->stepShowing()) && !holds(holds_.pageButtonHeld) && !holds(holds_.swipeLocked);
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!canScroll()) return;
    const float dx = touch->location.x - lastTouch.x;
    if (firstMove) {
        movingLeft = dx < 0;
        firstMove = false;
    }
    drag(dx);
    lastTouch = touch->location;
}

void ScrollView::follow(int index, float dx) {
    for (int i : {index - 1, index, index + 1})
        if (Layer* p = page(i)) p->setPosition(p->position() + Vec2(0.1f * dx, 0));
}

// The front page shrinks as the finger moves on; at 0.8 it hands over to the page coming
// in, which grows back to 1.0 and then stands in front.
void ScrollView::drag(float dx) {
    const float W = VisibleRect::right().x;
    const float along = movingLeft ? -dx : dx;  // > 0: on in the drag's direction
    const int dir = movingLeft ? 1 : -1;        // moving left brings the next page
    const int incoming = currentPage + dir;
    if (!frontReleased) {
        dragScale = std::clamp(dragScale - 0.6f * along / W, kSmall, 1.0f);
        if (dragScale >= 1.0f) {
            place(currentPage, slot(0));
        } else if (dragScale > kSmall) {
            page(currentPage)->setScale(dragScale);
            follow(currentPage, dx);
        } else if (page(incoming)) {
            handOver(incoming);
        } else {
            page(currentPage)->setScale(kSmall);  // nothing comes in: it only shrinks
        }
        return;
    }
    dragScale = std::clamp(dragScale + 0.6f * along / W, kSmall, 1.0f);
    if (dragScale >= 1.0f) {
        // The incoming page has grown: it is the front page now.
        currentPage = incoming;
        frontReleased = false;
        for (int i = 0; i < pageCount; ++i) place(i, slot(i - currentPage));
    } else if (dragScale > kSmall) {
        page(incoming)->setScale(dragScale);
        follow(incoming, dx);
    } else {
        // Turned back before it arrived: the old front page takes over again.
        frontReleased = false;
        place(incoming, slot(dir));
        setDepth(currentPage, 0);
    }
}

void ScrollView::handOver(int incoming) {
    const int dir = incoming - currentPage;
    frontReleased = true;
    place(currentPage, slot(-dir));  // to the side it moves to
    if (page(currentPage - dir)) setDepth(currentPage - dir, -100);
    Layer* in = page(incoming);
    setDepth(incoming, 0);
    in->setScale(kSmall);
}

void ScrollView::onTouchEnded(Touch* touch) { finishTouch(touch, true); }

// A cancelled touch settles the pages; the front page lets go of what it pressed.
void ScrollView::onTouchCancelled(Touch* touch) { finishTouch(touch, false); }

void ScrollView::finishTouch(Touch* touch, bool act) {
    dragScale = 1.0f;
    firstMove = true;
    frontReleased = false;
    touchEnd = touch->location;
    if (guide_ && guide_->stepShowing()) {
        if (act) guide_->finishStep();
        return;
    }
    const Vec2 moved = touchEnd - touchStart;
    // A page's held button gets its touch back wherever it ends (the carousel did not move),
    // or it would stay held and the carousel frozen.
    const bool held = holds_.pageButtonHeld && holds_.pageButtonHeld();
    if (held || moved.x * moved.x + moved.y * moved.y < 25) {
        // A tap: the front page's.
        if (Layer* front = page(currentPage)) {
            if (act) front->onTouchEnded(touch);
            else front->onTouchCancelled(touch);
        }
    } else if (canScroll()) {
        // Longer than two thirds, the pages changed during the drag already.
        const float W = VisibleRect::right().x, dx = moved.x;
        if (dx > W / 8 && dx < 2 * W / 3 && currentPage > 0) --currentPage;
        else if (dx < -W / 8 && dx > -2 * W / 3 && currentPage < pageCount - 1) ++currentPage;
    }
    settle();
    showPageDot();
    if (guide_ && act) guide_->pageSettled(currentPage);
}

void ScrollView::settle() {
    for (int i = 0; i < pageCount; ++i) {
        Layer* p = page(i);
        const Slot s = slot(i - currentPage);
        setDepth(i, s.depth);
        if (p->position() == s.at && p->scale() == s.scale) continue;
        p->stopActionByTag(kSettleTag);
        RefPtr<Spawn> go = Spawn::create({ScaleTo::create(0.2f, s.scale), MoveTo::create(0.2f, s.at)});
        go->setTag(kSettleTag);
        p->runAction(go.get());
    }
}

void ScrollView::showPageDot() {
    const float x0 = firstDotOffset(pageCount);
    if (!pageDot_ || x0 < 0) return;
    const float S = ScreenFrame::scale();
    const Vec2 c = VisibleRect::center();
    pageDot_->setPosition(c.x - x0 * S + 45 * S * float(currentPage), c.y - 224 * S);
}
