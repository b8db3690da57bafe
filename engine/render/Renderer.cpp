#include "render/Renderer.h"

namespace engine {

uint32_t mulTints(uint32_t a, uint32_t b) {
    const Color4B x = colorOfTint(a), y = colorOfTint(b);
    return tintOf(Color4B{mul8(x.r, y.r), mul8(x.g, y.g), mul8(x.b, y.b), mul8(x.a, y.a)});
}

}  // namespace engine
