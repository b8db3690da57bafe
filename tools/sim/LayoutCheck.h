// LayoutCheck: what the running screen shows and where it collides, for the simulator's
// `layout` command (tools/sim/README.md). It walks the scene as a frame draws it and lists
// every sprite, label and button with its rectangle on the screen, then reports:
//   overlap  text over other text, or over a picture it does not sit on;
//   cut      a button or a text that the screen's edge cuts;
//   outside  something under a frame that shows through its window and runs out past it;
//   touch    a button whose touch area is less than a finger (48 dp on a 6.4-inch phone of
//            the screen's shape) either way;
//   bare     part of the screen that nothing is drawn on.
// The relations that make an overlap intended come from the scene graph: a node is drawn on
// its ancestors, and a text sits on a picture drawn under it that holds all of it. What lies
// under a veil (a colour layer over the whole screen, as pop-ups dim the screen) is listed
// and left out of the findings.
#pragma once

#include <string>

#include "base/Geometry.h"

namespace engine {
class Node;
}
class PictureAreas;

class LayoutCheck {
public:
    // One line of JSON: {"layout": screen, "state" (when named), "width", "height",
    // "finger", "nodes": [...], "findings": [...]}.
    static std::string json(engine::Node* scene, engine::Size frame, const PictureAreas& areas,
                            const std::string& screenName, const std::string& state = {});
    // The side of a 48 dp square on a 6.4-inch phone whose screen is `frame` pixels.
    static float fingerSide(engine::Size frame);
};
