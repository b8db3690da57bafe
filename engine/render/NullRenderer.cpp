/*
 * Counts what a frame would cost without drawing it. beginFrame clears the counters and the clip
 * stack, each quad passes through count(), and endFrame publishes the totals. Outside clips, plain
 * rectangles skip corner layout; otherwise they go through the base drawRect into drawQuad, which
 * tests them against the innermost clip.
 */
#include "render/NullRenderer.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

void NullRenderer::beginFrame(Size, Color4B) {
    current_ = {};
    lastTexture_ = noTexture();
    clips_.clear();
    clippedAway_ = 0;
    // Taken here, not in a constructor, where typeid would name this class even for a subclass.
    exact_ = typeid(*this) == typeid(NullRenderer);
    countsOnly_ = exact_;
}

inline void NullRenderer::count(const Texture2D* texture) {
    ++current_.quads;
    if (texture != lastTexture_) ++current_.drawCalls;
    lastTexture_ = texture;
}

void NullRenderer::drawQuad(const Texture2D* texture, const QuadVertex corners[4]) {
    count(texture);
    if (clips_.empty()) return;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    const Rect& c = clips_.back();
    // Touching edges count as outside: with a clip ending at x = 100, a quad starting at 100 is
    // clipped away.
    if (x1 <= c.minX() || x0 >= c.maxX() || y1 <= c.minY() || y0 >= c.maxY()) ++clippedAway_;
}

void NullRenderer::drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                            Color4B color) {
    if (!countsOnly_) return Renderer::drawRect(texture, x0, y0, x1, y1, uv, color);
    count(texture);
}

void NullRenderer::endFrame() {
    last_ = current_;
    lastClippedAway_ = clippedAway_;
}

// A batching renderer ends its batch at every clip change: the next quad starts a call.
void NullRenderer::pushClip(const Rect& r) {
    clips_.push_back(clips_.empty() ? r : clips_.back().intersection(r));
    lastTexture_ = noTexture();
    countsOnly_ = false;
}

void NullRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    lastTexture_ = noTexture();
    // Leaving a nested clip keeps the corner path, as the outer clip still needs testing.
    countsOnly_ = exact_ && clips_.empty();
}

}  // namespace engine
