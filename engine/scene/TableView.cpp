// TableView: scroll offset, which rows are in view, and the drag-or-tap rule.
#include "scene/TableView.h"

#include <algorithm>
#include <cmath>

#include "input/TouchDispatcher.h"
#include "render/Renderer.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<TableView> TableView::create(TableViewDataSource* source, Size viewSize) {
    RefPtr<TableView> t(new TableView());
    return t->init(source, viewSize) ? t : nullptr;
}

// The order matters: reloadData() lays rows out from the content size and adds them to container_,
// so both come first. The source is asked for rows before create() returns and must be ready by
// then.
bool TableView::init(TableViewDataSource* source, Size viewSize) {
    if (!source || !Layer::init()) return false;
    source_ = source;
    setContentSize(viewSize);
    container_ = Node::create();
    container_->setAnchorPoint({0, 0});
    addChild(container_.get());
    setTouchMode(0, true);
    setTouchEnabled(true);
    reloadData();
    return true;
}

// Ten rows of 40 in a view 300 high give 100; five rows would give -100, so the result stops at 0.
float TableView::maxScroll() const {
    return std::max(0.0f, float(rows_) * rowSize_.height - contentSize().height);
}

// Puts each shown cell among the spares first, so the source is asked afresh even for rows that
// stay in view.
void TableView::reloadData() {
    for (auto& [i, cell] : shown_) {
        cell->removeFromParent();
        cell->setIndex(TableViewCell::kNoIndex);
        spare_.push_back(cell);
    }
    shown_.clear();
    rows_ = source_->numberOfCellsInTableView(this);
    rowSize_ = source_->cellSizeForTable(this);
    // This also keeps layoutCells() from dividing by zero.
    if (rowSize_.height <= 0) rows_ = 0;  // rows of no height cannot be laid out
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    layoutCells();
}

void TableView::setScrollOffset(float offset) {
    scroll_ = std::clamp(offset, 0.0f, maxScroll());
    layoutCells();
}

// Hands out the cell that has waited longest and forgets it; it comes back to the table only if
// the source returns it for a row.
RefPtr<TableViewCell> TableView::dequeueCell() {
    if (spare_.empty()) return nullptr;
    RefPtr<TableViewCell> c = spare_.front();
    spare_.pop_front();
    return c;
}

TableViewCell* TableView::cellAtIndex(size_t index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.get();
}

// Row 0 at the top of the content; the content's top meets the view's top at offset 0.
Vec2 TableView::rowOrigin(size_t index) const {
    float viewH = contentSize().height;
    // With a view 300 high and rows of 40, row 0 starts at y 260; scrolled by 40 it starts at 300,
    // just above the view.
    return {0, viewH + scroll_ - float(index + 1) * rowSize_.height};
}

// Shows the rows from first up to but not including end. Scrolled by 50 with rows of 40 and a view
// of 300, that is floor(1.25) = 1 to ceil(8.75) = 9, so rows 1 to 8. Cells leaving the view are
// retired first, so the source can dequeue them for the rows coming in.
void TableView::layoutCells() {
    size_t first = 0, end = 0;
    if (rows_ > 0) {
        first = size_t(std::floor(scroll_ / rowSize_.height));
        end = std::min(rows_, size_t(std::ceil((scroll_ + contentSize().height) / rowSize_.height)));
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first >= first && it->first < end) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        it->second->setIndex(TableViewCell::kNoIndex);
        spare_.push_back(it->second);
        it = shown_.erase(it);
    }
    for (size_t i = first; i < end; ++i) {
        if (!shown_.count(i)) {
            RefPtr<TableViewCell> cell = source_->tableCellAtIndex(this, i);
            // The row stays blank and is asked for again at the next layout. No null may enter
            // shown_, whose cells are used unchecked elsewhere.
            if (!cell) continue;
            if (cell->parent()) cell->removeFromParent();
            cell->setIndex(i);
            container_->addChild(cell.get());
            shown_[i] = cell;
        }
        shown_[i]->setPosition(rowOrigin(i));
    }
}

bool TableView::viewContains(Vec2 screenPoint) const { return hitTest(screenPoint); }

bool TableView::onTouchBegan(Touch* touch) {
    if (!viewContains(touch->location)) return false;
    tracking_ = true;
    dragged_ = 0;
    return true;
}

// How far the touch has come along the list since it began, in the list's own units.
float TableView::dragSince(const Touch* touch) const {
    return convertToNodeSpace(touch->location).y - convertToNodeSpace(touch->startLocation).y;
}

bool TableView::takeOverDrag(TouchDelegate* holder, Touch* touch) {
    float dy = dragSince(touch);
    // Written as a negated >= so that a NaN distance is refused too.
    if (!(std::fabs(dy) >= kDragThreshold)) return false;
    // Nothing of the list's own state changes until the dispatcher agrees.
    if (!EngineContext::current().touchDispatcher().handOver(holder, this)) return false;
    tracking_ = true;
    // Starts at or past the threshold, so the next move scrolls at once and the end is not taken
    // for a tap.
    dragged_ = std::fabs(dy);
    setScrollOffset(scroll_ + dy);
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    float dy = convertToNodeSpace(touch->location).y - convertToNodeSpace(touch->previousLocation).y;
    if (!std::isfinite(dy)) return;  // the list was scaled to nothing meanwhile
    // Adds up the path, not the net distance: 4 up and 4 down make 8, a drag. Movement before the
    // threshold is not caught up on.
    dragged_ += std::fabs(dy);
    if (dragged_ >= kDragThreshold) setScrollOffset(scroll_ + dy);
}

void TableView::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    if (dragged_ >= kDragThreshold || !delegate_) return;
    Vec2 p = convertToNodeSpace(touch->location);
    for (auto& [i, cell] : shown_) {
        Vec2 o = cell->position();
        // The upper edge is left out, so a point on the border of two rows belongs to the upper
        // one only.
        if (p.y >= o.y && p.y < o.y + rowSize_.height && p.x >= 0 && p.x <= rowSize_.width) {
            // The delegate may reload the table, which empties shown_; this reference keeps the
            // cell alive, and the loop must not go on afterwards.
            RefPtr<TableViewCell> keep = cell;
            delegate_->tableCellTouched(this, keep.get());
            return;
        }
    }
}

}  // namespace engine

namespace engine {

// A cancelled touch is neither a drag to finish nor a tap.
void TableView::onTouchCancelled(Touch*) { tracking_ = false; }

// Rows half scrolled out must not show beyond the view.
void TableView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                      Color3B parentColor) {
    // Leaves before the clip is pushed, so push and pop stay paired.
    if (!isVisible()) return;
    renderer.pushClip(clipOnScreen(parentToWorld));
    Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

}  // namespace engine
