/*
 * Finds where a touch presses a node by looking for a marker among its direct children and growing
 * the node's box in its parent's space. The press tests and the screen rectangle both go through
 * inParent, so they agree on the area. Nothing is cached: the children are searched and the
 * parent's transform read on every query.
 */
#include "scene/TouchArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool shown(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// A rectangle widened and heightened about its centre to at least w x h.
Rect grownTo(const Rect& r, float w, float h) {
    // A 30 x 60 box asked for 44 x 44 grows by 14 in width and 0 in height, so its left edge moves
    // out by 7.
    const float gw = std::max(0.0f, w - r.size.width), gh = std::max(0.0f, h - r.size.height);
    return Rect(r.minX() - gw / 2, r.minY() - gh / 2, r.size.width + gw, r.size.height + gh);
}

}  // namespace

TouchArea* TouchArea::mark(Node* button, float minSide) {
    if (!button) return nullptr;
    auto* area = const_cast<TouchArea*>(of(button));
    if (!area) {
        RefPtr<TouchArea> made(new TouchArea());
        if (!made->init()) return nullptr;
        button->addChild(made.get());
        area = made.get();
    }
    // A negative or NaN side ends up as 0.
    area->minSide_ = std::max(0.0f, minSide);
    return area;
}

const TouchArea* TouchArea::of(const Node* button) {
    if (!button) return nullptr;
    for (Node* c : button->children())
        if (auto* area = dynamic_cast<const TouchArea*>(c)) return area;
    return nullptr;
}

Rect TouchArea::inParent(const Node* button) {
    const Rect box = button->boundingBox();
    const TouchArea* area = of(button);
    if (!area || !(area->minSide_ > 0)) return box;
    float sx = 1, sy = 1;  // parent units to screen pixels
    if (const Node* parent = button->parent()) {
        const AffineTransform t = parent->nodeToWorldTransform();
        // Lengths of the transformed axes, so rotation does not alter the scale.
        sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    }
    // A parent scaled to zero would make the divisions below blow up.
    if (!(sx > 0) || !(sy > 0)) return box;
    // At a parent scale of 0.5, 44 pixels become 88 parent units.
    return grownTo(box, area->minSide_ / sx, area->minSide_ / sy);
}

Rect TouchArea::onScreen(const Node* button) {
    const Rect r = inParent(button);
    const Node* parent = button->parent();
    return parent ? parent->nodeToWorldTransform().applyToRect(r) : r;
}

bool TouchArea::holds(const Node* button, Vec2 screenPoint) {
    if (!button) return false;
    const Vec2 p = button->parent() ? button->parent()->convertToNodeSpace(screenPoint) : screenPoint;
    return holdsInParent(button, p);
}

bool TouchArea::holdsInParent(const Node* button, Vec2 parentPoint) {
    return button && shown(button) && inParent(button).containsPoint(parentPoint);
}

}  // namespace engine
