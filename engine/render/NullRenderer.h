// NullRenderer: the renderer of headless runs and benchmarks.
#pragma once

#include "render/Renderer.h"

namespace engine {

// Counts quads and the draw calls a batching renderer would need (a new call whenever the
// texture changes), and draws nothing.
class NullRenderer : public Renderer {
public:
    void beginFrame(Size frameSize, Color4B clear) override;
    void drawQuad(const Texture2D* texture, const QuadVertex corners[4]) override;
    void drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                  Color4B color) override;
    void endFrame() override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;

private:
    void count(const Texture2D* texture);

    // The texture of the last quad; before the first, one no quad has (colour quads have none).
    const Texture2D* lastTexture_ = noTexture();
    static const Texture2D* noTexture() { return reinterpret_cast<const Texture2D*>(&kNoTexture); }
    static constexpr char kNoTexture = 0;
    // A rectangle needs no corners laid out only here, in this very type outside every clip:
    // a subclass may look at every quad's corners (tests do), and a clip may.
    bool countsOnly_ = false;
    bool exact_ = false;
    int clips_ = 0;
};

}  // namespace engine
