// TableView: a vertical list of rows inside a fixed view rectangle, filled from the top
// down. Dragging scrolls it within its bounds; only the rows in view exist as nodes, and
// rows scrolled out are kept for reuse. Drawing is clipped to the view rectangle.
//
// The data source (not owned; it must outlive the table) answers the number of rows, the
// row size and the row node of an index. A tap (a touch that ends without dragging) on a
// row goes to the delegate. The view takes touches in its rectangle as a targeted delegate
// (default priority 0, swallowing); a drag that starts on a button in a row (which is
// served first) is handed over to the list once it passes the drag threshold.
#pragma once

#include <deque>
#include <map>

#include "scene/Layer.h"
#include "scene/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
    // Every row has this size.
    virtual Size cellSizeForTable(TableView* table) = 0;
    // May return a cell from table->dequeueCell() after refilling it.
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, size_t index) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

class TableView : public Layer {
public:
    static constexpr float kDragThreshold = 7;  // pixels before a touch counts as a drag

    static RefPtr<TableView> create(TableViewDataSource* source, Size viewSize);
    bool init(TableViewDataSource* source, Size viewSize);

    void setDelegate(TableViewDelegate* d) { delegate_ = d; }
    // Asks the data source again; the scroll position is kept within the new bounds.
    void reloadData();
    // 0 shows row 0 at the top; maxScroll() shows the last row at the bottom.
    float scrollOffset() const { return scroll_; }
    void setScrollOffset(float offset);
    float maxScroll() const;
    // A cell that scrolled out and waits for reuse, or null.
    RefPtr<TableViewCell> dequeueCell();
    // The shown cell of a row, or null when that row is out of view.
    TableViewCell* cellAtIndex(size_t index) const;
    size_t shownCellCount() const { return shown_.size(); }
    // True when a screen point lies in the view rectangle (where rows can be seen).
    bool viewContains(Vec2 screenPoint) const;
    // Called by a delegate inside the list that holds the touch: once the touch has moved
    // past the drag threshold since it began, the list takes it over (scrolled by the whole
    // way so far) and returns true; until then false.
    bool takeOverDrag(TouchDelegate* holder, Touch* touch);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    bool clipsToContent() const override { return true; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    TableView() = default;

private:
    void layoutCells();
    float dragSince(const Touch* touch) const;
    Vec2 rowOrigin(size_t index) const;

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    RefPtr<Node> container_;
    std::map<size_t, RefPtr<TableViewCell>> shown_;
    std::deque<RefPtr<TableViewCell>> spare_;
    size_t rows_ = 0;
    Size rowSize_;
    float scroll_ = 0;
    float dragged_ = 0;
    bool tracking_ = false;
};

}  // namespace engine
