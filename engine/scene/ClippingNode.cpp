/*
 * Wraps the drawing of a subtree in a pushed clip rectangle, and keeps a lazily made holder node
 * at minus the window's origin so that its content stays put in the parent's space.
 */
#include "scene/ClippingNode.h"

#include "render/Renderer.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create(Size size) {
    RefPtr<ClippingNode> n(new ClippingNode());
    if (!n->init()) return nullptr;
    n->setAnchorCountsForPosition(false);
    n->setContentSize(size);
    return n;
}

RefPtr<ClippingNode> ClippingNode::create(Rect window) {
    RefPtr<ClippingNode> n = create(window.size);
    if (n) n->setWindow(window);
    return n;
}

Node* ClippingNode::contents() {
    if (!contents_) {
        contents_ = Node::create();
        contents_->setPosition(-position());
        addChild(contents_.get());
    }
    return contents_.get();
}

void ClippingNode::setWindow(Rect window) {
    setPosition(window.origin);
    setContentSize(window.size);
    // With the window's origin at (100, 50) the holder goes to (-100, -50), so a child at (120,
    // 60) still lands at (120, 60) in the parent.
    if (contents_) contents_->setPosition(-window.origin);
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         Color3B parentColor) {
    if (!isVisible()) return;
    renderer.pushClip(clipOnScreen(parentToWorld));
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

}  // namespace engine
