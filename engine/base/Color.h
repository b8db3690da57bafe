// Colours: 8-bit RGB for node tints, RGBA for colour layers and clear colours.
#pragma once

#include <cstdint>

namespace engine {

// Four bytes wide so that a colour passed by value moves as one word (three loose bytes
// get reassembled through the stack at every call of the scene visit).
struct alignas(4) Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

}  // namespace engine
