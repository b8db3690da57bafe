/*
 * Multiplies packed tints channel by channel, alpha included, and turns an axis-aligned rectangle
 * into the four corners drawQuad takes.
 */
#include "render/Renderer.h"

namespace engine {

uint32_t mulTints(uint32_t a, uint32_t b) {
    const Color4B x = colorOfTint(a), y = colorOfTint(b);
    return tintOf(Color4B{mul8(x.r, y.r), mul8(x.g, y.g), mul8(x.b, y.b), mul8(x.a, y.a)});
}

void Renderer::drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                        Color4B color) {
    const QuadVertex q[4] = {{x0, y0, uv[0].x, uv[0].y, color},
                             {x1, y0, uv[1].x, uv[1].y, color},
                             {x0, y1, uv[2].x, uv[2].y, color},
                             {x1, y1, uv[3].x, uv[3].y, color}};
    // A virtual call, so a renderer that overrides only drawQuad receives rectangles too.
    drawQuad(texture, q);
}

}  // namespace engine
