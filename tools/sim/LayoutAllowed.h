// The layout check's only allowances: pictures that may lie over letters, each with the
// reason the game means it. Everything else the check knows from the scene graph.
#pragma once

#include <string>
#include <string_view>

inline bool layoutAllowsCover(std::string_view picture) {
    static constexpr std::string_view kOver[] = {
        // The guide's hand points at a button or a price and lies over it, its top-left
        // corner just right of and below the point it shows (the guided first play).
        "Novice/Ga_shou.png",
    };
    for (std::string_view p : kOver)
        if (p == picture) return true;
    return false;
}
