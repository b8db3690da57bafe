// PagePacker: places rectangles on a square page and takes them back, for the renderer's
// shared texture pages. A guillotine packer: each placement splits the free box it takes in
// two, and a freed box joins its free neighbours again when they form a rectangle; a page
// emptied is one free box again. Pure bookkeeping, no GL.
#pragma once

#include <vector>

namespace engine {

class PagePacker {
public:
    explicit PagePacker(int size) : size_(size), free_{{0, 0, size, size}} {}

    // The top-left corner of room for w x h (rows counted from the top), or false when the
    // page has none.
    bool place(int w, int h, int& x, int& y);
    // Gives back a box that place() handed out.
    void free(int x, int y, int w, int h);

    int size() const { return size_; }
    // Boxes handed out and not given back.
    int placed() const { return placed_; }
    // Pixels not handed out.
    long freeArea() const;

private:
    struct Box {
        int x, y, w, h;
    };
    void mergeFree();

    int size_;
    int placed_ = 0;
    std::vector<Box> free_;
};

}  // namespace engine
