// SpriteFinder: a walk in drawing order (the order of Node::visit), keeping the transform,
// the cascaded opacity and the clip rectangle the renderer would have.
#include "scene/SpriteFinder.h"

#include <algorithm>

#include "base/Color.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"

namespace engine {

namespace {

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

struct Walk {
    std::string_view name;
    bool any = false;                // every sprite that shows a picture
    std::vector<FoundSprite> found;  // in drawing order

    void visit(Node& node, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               std::optional<Rect> clip) {
        if (!node.isVisible()) return;
        const AffineTransform toWorld = parentToWorld.concat(node.nodeToParentTransform());
        const uint8_t shown = mul8(node.opacity(), parentOpacity);
        const uint8_t kids = node.cascadesOpacity() ? shown : 255;
        const Rect own = toWorld.applyToRect(Rect({0, 0}, node.contentSize()));
        if (dynamic_cast<TableView*>(&node)) {
            clip = clip ? intersect(*clip, own) : std::optional<Rect>(own);
            if (!clip) return;  // nothing of it can be seen
        }
        const auto& children = node.children();
        size_t i = 0;
        for (; i < children.size() && children[i]->zOrder() < 0; ++i) visit(*children[i], toWorld, kids, clip);
        consider(node, own, shown, clip);
        for (; i < children.size(); ++i) visit(*children[i], toWorld, kids, clip);
    }

    void consider(Node& node, const Rect& own, uint8_t opacity, const std::optional<Rect>& clip) {
        auto* sprite = dynamic_cast<Sprite*>(&node);
        if (!sprite || !sprite->spriteFrame() || (!any && sprite->spriteFrame()->name() != name)) return;
        std::optional<Rect> seen = clip ? intersect(*clip, own) : intersect(own, own);
        if (!seen) return;  // scaled to nothing, or clipped away
        found.push_back({sprite, *seen, node.zOrder(), opacity});
    }
};

}  // namespace

std::vector<FoundSprite> findAllSprites(Node* root, std::optional<Rect> within) {
    Walk walk{{}, true, {}};
    if (root) walk.visit(*root, AffineTransform::identity(), 255, within);
    std::reverse(walk.found.begin(), walk.found.end());
    return std::move(walk.found);
}

std::vector<FoundSprite> findSprites(Node* root, std::string_view name, std::optional<Rect> within) {
    Walk walk{name, false, {}};
    if (root) walk.visit(*root, AffineTransform::identity(), 255, within);
    std::reverse(walk.found.begin(), walk.found.end());
    return std::move(walk.found);
}

}  // namespace engine
