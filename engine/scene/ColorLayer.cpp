/*
 * Fills a layer's rectangle with one untextured quad, keeping the colour in the node's own colour
 * and opacity so that draw receives them already combined with the parents'.
 */
#include "scene/ColorLayer.h"

#include "render/Renderer.h"
#include "scene/EngineContext.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(Color4B color) {
    Size s = EngineContext::current().frameSize();
    return create(color, s.width, s.height);
}

RefPtr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    RefPtr<ColorLayer> l(new ColorLayer());
    return l->init(color, width, height) ? l : nullptr;
}

bool ColorLayer::init(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which sets the frame size and would overwrite this one.
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    Size s = contentSize();
    Color4B c = premultiplied(color, opacity);
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) {
        // Each corner is transformed by itself, so a turned layer keeps its true shape.
        Vec2 p = toWorld.apply(corners[i]);
        q[i] = {p.x, p.y, 0, 0, c};
    }
    renderer.drawQuad(nullptr, q);
}

}  // namespace engine

