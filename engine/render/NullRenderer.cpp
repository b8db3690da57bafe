#include "render/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(Size, Color4B) {
    current_ = {};
    lastTexture_ = nullptr;
    anyQuad_ = false;
}

void NullRenderer::drawQuad(const Texture2D* texture, const QuadVertex[4]) {
    ++current_.quads;
    if (!anyQuad_ || texture != lastTexture_) ++current_.drawCalls;
    anyQuad_ = true;
    lastTexture_ = texture;
}

void NullRenderer::endFrame() { last_ = current_; }

}  // namespace engine
