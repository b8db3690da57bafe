// PromptBox: the message box that rises from below the screen, stays 3 s and goes: a tower
// made in the workshop, a pack taken in the shop, a reward claimed. One box shows at a time:
// a box that comes while another is up waits below the screen until that one has gone. It
// lands above the guide's frame while the guide speaks. The parent it is added to owns it
// until `done` removes it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "base/Geometry.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class PromptBox {
public:
    struct Part {
        std::string picture;
        engine::Vec2 at;  // in the box's own units
    };
    // "Game/Ga_Promptbox.png" with `parts` on it, added to `parent` at depth 25; `done`
    // runs with the box when its time is up (and should remove it).
    static engine::Sprite* slideIn(engine::Node* parent, std::initializer_list<Part> parts,
                                   std::function<void(engine::Node*)> done);
};
