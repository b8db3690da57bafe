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
    void endFrame() override;

private:
    const Texture2D* lastTexture_ = nullptr;
    bool anyQuad_ = false;
};

}  // namespace engine
