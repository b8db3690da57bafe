// One finger on the screen, in screen pixels with the origin at the bottom-left.
#pragma once

#include "base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;          // now
    Vec2 previousLocation;  // at the last event
    Vec2 startLocation;     // at touch begin
};

}  // namespace engine
