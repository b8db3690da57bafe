// What the scene graph draws with. One frame is beginFrame, any number of quads, endFrame.
// Implementations: NullRenderer (counts, draws nothing) and the OpenGL ES 2 renderer.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {

class Texture2D;

// One corner of a quad: screen position, texture coordinate (0..1, v down) and colour
// (premultiplied by opacity).
struct QuadVertex {
    float x, y;
    float u, v;
    Color4B color;
};

// A node's displayed colour with its displayed opacity, as quad corners carry it.
inline Color4B premultiplied(Color3B c, uint8_t opacity) {
    auto mul = [opacity](uint8_t v) { return uint8_t((unsigned(v) * opacity + 127) / 255); };
    return {mul(c.r), mul(c.g), mul(c.b), opacity};
}

// A colour and an opacity as one word, Color4B's bytes before premultiplying: what a scene
// walk multiplies down the tree, opaque white (kWhiteTint) nearly everywhere.
constexpr uint32_t kWhiteTint = 0xffffffffu;
inline uint32_t tintOf(Color4B c) { return std::bit_cast<uint32_t>(c); }
inline uint32_t tintOf(Color3B c, uint8_t opacity) { return tintOf(Color4B{c.r, c.g, c.b, opacity}); }
inline Color4B colorOfTint(uint32_t t) { return std::bit_cast<Color4B>(t); }
// Each byte multiplied as mul8 does (opaque white leaves the other as it is).
uint32_t mulTints(uint32_t a, uint32_t b);
inline uint32_t mulTint(uint32_t own, uint32_t parent) {
    if (own == kWhiteTint) return parent;
    if (parent == kWhiteTint) return own;
    return mulTints(own, parent);
}
// The corners' colour of a tint: premultiplied, as a word.
inline uint32_t premultipliedTint(uint32_t t) {
    if (t == kWhiteTint) return t;
    const Color4B c = colorOfTint(t);
    return tintOf(premultiplied({c.r, c.g, c.b}, c.a));
}

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Size frameSize, Color4B clear) = 0;
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    // A null texture draws a solid colour (colour layers).
    virtual void drawQuad(const Texture2D* texture, const QuadVertex corners[4]) = 0;
    // A quad whose edges lie along the axes, as a sprite that neither turns nor shears
    // draws: the corners (x0, y0), (x1, y0), (x0, y1), (x1, y1) in drawQuad's order, with the
    // texture coordinates uv[0..3] and one colour. What drawQuad of those corners draws; a
    // renderer that batches lays the corners out where it keeps them, not on the way.
    virtual void drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                          Color4B color);
    virtual void endFrame() = 0;

    // Draws only inside a screen rectangle until the matching popClip (lists that scroll);
    // nested clips intersect.
    virtual void pushClip(const Rect& screenRect) { (void)screenRect; }
    virtual void popClip() {}

    // After a lost GL context: forget every GPU object; textures upload again on next use.
    virtual void reloadState() {}
    // Reads back the last frame as RGBA8 rows from the top; false when the renderer has
    // no pixels (the null renderer).
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
        (void)width; (void)height; (void)rgba;
        return false;
    }

    // Counters of the last finished frame.
    const RenderStats& lastFrameStats() const { return last_; }

protected:
    RenderStats current_;
    RenderStats last_;
};

}  // namespace engine
