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

// Two 0 ... 255 factors multiplied (opacities cascading, tints). Full 255 leaves the other
// factor as it is: the common case skips the math.
inline uint8_t mul8(uint8_t a, uint8_t b) {
    return b == 255 ? a : uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

}  // namespace engine
