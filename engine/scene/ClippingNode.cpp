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

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         Color3B parentColor) {
    if (!isVisible()) return;
    renderer.pushClip(clipOnScreen(parentToWorld));
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

}  // namespace engine
