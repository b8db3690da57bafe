// SpriteFinder: the sprites of a scene that show one picture, found by the picture's name
// (a sprite-frame name or an image file, as the game asked for it) and as a player sees
// them: every node up the chain visible, not scaled to nothing, cut to the windows (table
// views, clipping nodes) around them. Tools and tests touch things by what they are with it;
// it walks the tree only when asked, so drawing pays nothing for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Node;
class Sprite;

// One node as a frame draws it.
struct SeenNode {
    Node* node;
    AffineTransform toWorld;   // node space to the screen
    Rect box;                  // the content rectangle on the screen, squared to the axes
    std::optional<Rect> clip;  // the windows around it, intersected; none when unclipped
    uint8_t opacity;           // as drawn, with the parents' opacity multiplied in
};

// Calls `see` for every node a frame of `root` would visit, in drawing order: it and every
// node above it visible, and some of its windows left (`within`, the screen say, counts as
// one). Nodes scaled to nothing are seen too, with an empty box.
void walkAsDrawn(Node* root, const std::function<void(const SeenNode&)>& see,
                 std::optional<Rect> within = std::nullopt);

struct FoundSprite {
    Sprite* sprite;   // not owned; valid until the tree changes
    Rect rect;        // on the screen (the bounds of the turned and scaled picture, clipped)
    int depth;        // the sprite's depth among its siblings
    uint8_t opacity;  // as drawn, with the parents' opacity multiplied in
};

// Topmost (drawn last) first. With `within` (the screen, say), only what lies in it counts
// and the rectangles are cut to it. A null root finds nothing.
std::vector<FoundSprite> findSprites(Node* root, std::string_view name,
                                     std::optional<Rect> within = std::nullopt);
// Every sprite a player sees, whatever it shows, in the same order.
std::vector<FoundSprite> findAllSprites(Node* root, std::optional<Rect> within = std::nullopt);

}  // namespace engine
