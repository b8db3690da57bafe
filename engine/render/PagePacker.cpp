#include "render/PagePacker.h"

#include <algorithm>
#include <utility>

namespace engine {

// The free box where the rectangle ends highest up, of those the one that fits most
// tightly; then the split that keeps the larger leftover whole.
bool PagePacker::place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0) return false;
    size_t best = free_.size();
    long bestWaste = 0;
    int bestBottom = 0;
    for (size_t i = 0; i < free_.size(); ++i) {
        const Box& b = free_[i];
        if (b.w < w || b.h < h) continue;
        const long waste = long(b.w) * b.h - long(w) * h;
        const int bottom = b.y + h;
        if (best == free_.size() || bottom < bestBottom || (bottom == bestBottom && waste < bestWaste)) {
            best = i;
            bestWaste = waste;
            bestBottom = bottom;
        }
    }
    if (best == free_.size()) return false;
    const Box b = free_[best];
    free_.erase(free_.begin() + long(best));
    x = b.x;
    y = b.y;
    const int right = b.w - w, below = b.h - h;
    // Cut along the shorter leftover, so that the longer one stays one box.
    if (right > below) {
        if (right > 0) free_.push_back({b.x + w, b.y, right, b.h});
        if (below > 0) free_.push_back({b.x, b.y + h, w, below});
    } else {
        if (below > 0) free_.push_back({b.x, b.y + h, b.w, below});
        if (right > 0) free_.push_back({b.x + w, b.y, right, h});
    }
    ++placed_;
    rights_.insert(x + w);
    bottoms_.insert(y + h);
    return true;
}

void PagePacker::free(int x, int y, int w, int h) {
    if (auto it = rights_.find(x + w); it != rights_.end()) rights_.erase(it);
    if (auto it = bottoms_.find(y + h); it != bottoms_.end()) bottoms_.erase(it);
    // Merging neighbours undoes most splits but not every one; an empty page is whole.
    if (--placed_ == 0) {
        free_ = {{0, 0, width_, height_}};
        return;
    }
    free_.push_back({x, y, w, h});
    mergeFree();
}

void PagePacker::widen(int width) {
    if (width <= width_) return;
    free_.push_back({width_, 0, width - width_, height_});
    width_ = width;
    mergeFree();
}

// Two free boxes sharing a whole edge become one, until no two do.
void PagePacker::mergeFree() {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < free_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < free_.size() && !merged; ++j) {
                Box& a = free_[i];
                const Box& b = free_[j];
                if (a.y == b.y && a.h == b.h && (a.x + a.w == b.x || b.x + b.w == a.x)) {
                    a = {std::min(a.x, b.x), a.y, a.w + b.w, a.h};
                    merged = true;
                } else if (a.x == b.x && a.w == b.w && (a.y + a.h == b.y || b.y + b.h == a.y)) {
                    a = {a.x, std::min(a.y, b.y), a.w, a.h + b.h};
                    merged = true;
                }
                if (merged) free_.erase(free_.begin() + long(j));
            }
        }
    }
}

long PagePacker::freeArea() const {
    long area = 0;
    for (const Box& b : free_) area += long(b.w) * b.h;
    return area;
}

}  // namespace engine
