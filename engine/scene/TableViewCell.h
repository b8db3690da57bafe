// TableViewCell: one row of a TableView. The table owns the cells it shows and keeps the
// ones scrolled away for reuse (TableView::dequeueCell).
#pragma once

#include <cstddef>

#include "scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static RefPtr<TableViewCell> create() {
        RefPtr<TableViewCell> c(new TableViewCell());
        return c->init() ? c : nullptr;
    }
    // The row shown, or kNoIndex while waiting for reuse.
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    size_t index() const { return index_; }
    void setIndex(size_t i) { index_ = i; }

protected:
    TableViewCell() { setAnchorPoint({0, 0}); }

private:
    size_t index_ = kNoIndex;
};

}  // namespace engine
