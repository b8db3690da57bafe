// What the scene graph draws with. One frame is beginFrame, any number of quads, endFrame.
// Implementations: NullRenderer (counts, draws nothing) and the OpenGL ES 2 renderer.
#pragma once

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
