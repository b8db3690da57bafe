#include "render/NullRenderer.h"

#include <typeinfo>

namespace engine {

void NullRenderer::beginFrame(Size, Color4B) {
    current_ = {};
    lastTexture_ = noTexture();
    clips_ = 0;
    exact_ = typeid(*this) == typeid(NullRenderer);
    countsOnly_ = exact_;
}

inline void NullRenderer::count(const Texture2D* texture) {
    ++current_.quads;
    if (texture != lastTexture_) ++current_.drawCalls;
    lastTexture_ = texture;
}

void NullRenderer::drawQuad(const Texture2D* texture, const QuadVertex[4]) { count(texture); }

void NullRenderer::drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                            Color4B color) {
    if (!countsOnly_) return Renderer::drawRect(texture, x0, y0, x1, y1, uv, color);
    count(texture);
}

void NullRenderer::pushClip(const Rect&) {
    ++clips_;
    countsOnly_ = false;
}

void NullRenderer::popClip() {
    if (clips_) --clips_;
    countsOnly_ = exact_ && clips_ == 0;
}

void NullRenderer::endFrame() { last_ = current_; }

}  // namespace engine
