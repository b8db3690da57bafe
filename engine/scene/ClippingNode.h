// ClippingNode: a node whose subtree is drawn only inside its own box (its content rectangle
// as it lands on the screen, squared to the axes), so that what slides out of a window, such
// as a carousel's neighbouring pages, does not show beyond it. Touches are not clipped: the
// screens decide what a touch outside the window does.
#pragma once

#include "scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    // A window of `size` with its bottom-left corner at the position (the anchor does not
    // shift it, as with layers).
    static RefPtr<ClippingNode> create(Size size);
    // A window over `window` of its parent's space, for content laid out in that space:
    // what is added to contents() keeps its coordinates, whatever window is set later.
    static RefPtr<ClippingNode> create(Rect window);

    // Moves and sizes the window over the parent's space; contents() stays in place.
    void setWindow(Rect window);
    Rect window() const { return Rect(position(), contentSize()); }
    // The node the window's content goes in: at the parent's origin, whatever the window.
    Node* contents();
    // Its content is dragged about (a map): what is drawn over the window lies over
    // whatever is dragged under it, and the player drags it out again.
    bool scrolls() const { return scrolls_; }
    void setScrolls(bool on) { scrolls_ = on; }

    bool clipsToContent() const override { return true; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> contents_;
    bool scrolls_ = false;
};

}  // namespace engine
