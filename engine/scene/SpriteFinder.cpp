// SpriteFinder: a walk in drawing order (the order of Node::visit), keeping the transform,
// the cascaded opacity and the clip rectangle the renderer would have.
#include "scene/SpriteFinder.h"

#include <algorithm>

#include "base/Color.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const Rect both = a.intersection(b);
    if (both.isEmpty()) return std::nullopt;
    return both;
}

void walk(Node& node, const AffineTransform& parentToWorld, uint8_t parentOpacity, std::optional<Rect> clip,
          const std::function<void(const SeenNode&)>& see) {
    if (!node.isVisible()) return;
    const AffineTransform toWorld = parentToWorld.concat(node.nodeToParentTransform());
    const uint8_t shown = mul8(node.opacity(), parentOpacity);
    const uint8_t kids = node.cascadesOpacity() ? shown : 255;
    const Rect own = toWorld.applyToRect(Rect({0, 0}, node.contentSize()));
    if (node.clipsToContent()) {
        clip = clip ? intersect(*clip, own) : std::optional<Rect>(own);
        if (!clip) return;  // nothing of it can be seen
    }
    const auto& children = node.children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) walk(*children[i], toWorld, kids, clip, see);
    see(SeenNode{&node, toWorld, own, clip, shown});
    for (; i < children.size(); ++i) walk(*children[i], toWorld, kids, clip, see);
}

}  // namespace

void walkAsDrawn(Node* root, const std::function<void(const SeenNode&)>& see, std::optional<Rect> within) {
    if (root) walk(*root, AffineTransform::identity(), 255, within, see);
}

namespace {

// Every sprite of a picture (or of any, with `any`) as it shows on the screen, top first.
std::vector<FoundSprite> collect(Node* root, std::string_view name, bool any, std::optional<Rect> within) {
    std::vector<FoundSprite> found;
    walkAsDrawn(
        root,
        [&](const SeenNode& n) {
            auto* sprite = dynamic_cast<Sprite*>(n.node);
            if (!sprite || !sprite->spriteFrame() || (!any && sprite->spriteFrame()->name() != name)) return;
            std::optional<Rect> seen = n.clip ? intersect(*n.clip, n.box) : intersect(n.box, n.box);
            if (!seen) return;  // scaled to nothing, or clipped away
            found.push_back({sprite, *seen, sprite->zOrder(), n.opacity});
        },
        within);
    std::reverse(found.begin(), found.end());
    return found;
}

}  // namespace

std::vector<FoundSprite> findAllSprites(Node* root, std::optional<Rect> within) { return collect(root, {}, true, within); }

std::vector<FoundSprite> findSprites(Node* root, std::string_view name, std::optional<Rect> within) {
    return collect(root, name, false, within);
}

}  // namespace engine
