// PagePacker: places rectangles on a page and takes them back, for the renderer's shared
// texture pages. A guillotine packer: each placement takes the free box where it ends
// highest up (so that a page's pictures gather at its top and the GL texture needs only the
// rows down to the lowest), splits it in two, and a freed box joins its free neighbours
// again when they form a rectangle; a page emptied is one free box again. Pure bookkeeping,
// no GL.
#pragma once

#include <set>
#include <vector>

namespace engine {

class PagePacker {
public:
    explicit PagePacker(int size) : PagePacker(size, size) {}
    PagePacker(int width, int height) : width_(width), height_(height), free_{{0, 0, width, height}} {}

    // The top-left corner of room for w x h (rows counted from the top), or false when the
    // page has none.
    bool place(int w, int h, int& x, int& y);
    // Gives back a box that place() handed out.
    void free(int x, int y, int w, int h);
    // The page becomes wider, the new room free (no narrower: nothing placed moves).
    void widen(int width);

    int width() const { return width_; }
    int height() const { return height_; }
    // The right and bottom edges of what is placed: the part of the page in use.
    int usedWidth() const { return rights_.empty() ? 0 : *rights_.rbegin(); }
    int usedHeight() const { return bottoms_.empty() ? 0 : *bottoms_.rbegin(); }
    // Boxes handed out and not given back.
    int placed() const { return placed_; }
    // Pixels not handed out.
    long freeArea() const;

private:
    struct Box {
        int x, y, w, h;
    };
    void mergeFree();

    int width_, height_;
    int placed_ = 0;
    std::multiset<int> rights_, bottoms_;
    std::vector<Box> free_;
};

}  // namespace engine
