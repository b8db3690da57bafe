// PopUp: what the battle's pop-ups share: the pop-in and the closing shrink, and the price
// plate under a tower icon or a menu button. The helpers add children to the node given;
// that node owns them.
#pragma once

#include <functional>

#include "base/Geometry.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class PopUp {
public:
    // From scale 0.2 to 1.2 in 0.2 s and back to 1.0 in 0.1 s, then `done`.
    static void popIn(engine::Node* node, std::function<void()> done);
    // Shrinks to 0.2 in 0.1 s, then `done`.
    static void shrink(engine::Node* node, std::function<void()> done);
    // In `button`'s own coordinates: the plate "Game/Ga_ban.png" at (40, 15) and, unless
    // `price` is negative, the coin at (20, 15) and the price in "Game/Ga_Upnum.png" at
    // (47, 15).
    static void addPricePlate(engine::Sprite* button, int price);
    // True when `node` is shown and its bounding box (in its parent's space) holds `point`.
    static bool hits(const engine::Node* node, engine::Vec2 point);
};
