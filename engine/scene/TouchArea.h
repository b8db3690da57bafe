// TouchArea: marks its parent as a button, something a touch presses, and says where a touch
// presses it: the button's box, grown about its centre where the picture is smaller than a
// finger. It is a child that draws nothing, so it follows the button wherever it moves, and
// a walk of the scene (the layout check) finds every button and the area the game tests.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

class TouchArea : public Node {
public:
    // Marks `button`: from now on a touch presses it within at least `minSide` screen pixels
    // each way around its centre (0: within its box alone). Marking again sets the new side.
    static TouchArea* mark(Node* button, float minSide = 0);
    // The mark of a button, or null for a node that is none.
    static const TouchArea* of(const Node* button);
    float minSide() const { return minSide_; }
    // What to call a button without a picture of its own (a slider's track), for tools.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The area in the button's parent's space (an unmarked node's box). Growing goes by the
    // parent's scale on the screen as it is now.
    static Rect inParent(const Node* button);
    // The same on the screen, squared to the axes.
    static Rect onScreen(const Node* button);
    // True when the button and every node above it are shown and the area holds the point,
    // given on the screen or in the button's parent's space.
    static bool holds(const Node* button, Vec2 screenPoint);
    static bool holdsInParent(const Node* button, Vec2 parentPoint);

protected:
    TouchArea() = default;

private:
    float minSide_ = 0;
    std::string name_;
};

}  // namespace engine
