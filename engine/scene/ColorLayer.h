// ColorLayer: a layer that fills its rectangle with one colour (the dimming behind pop-ups,
// the director's fade veil).
#pragma once

#include "scene/Layer.h"

namespace engine {

// A rectangle of one colour; the colour's alpha is the layer's opacity (so fades act on
// it). Default size: the frame size.
class ColorLayer : public Layer {
public:
    static RefPtr<ColorLayer> create(Color4B color);
    static RefPtr<ColorLayer> create(Color4B color, float width, float height);
    using Layer::init;
    bool init(Color4B color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
              Color3B color) override;

protected:
    ColorLayer() = default;
};

}  // namespace engine
