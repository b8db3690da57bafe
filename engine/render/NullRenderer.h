// NullRenderer: the renderer of headless runs and benchmarks.
#pragma once

#include <vector>

#include "render/Renderer.h"

namespace engine {

// Counts quads and the draw calls a batching renderer would need (a new call whenever the
// texture or the clip changes), and draws nothing. It keeps the clips as a GL renderer's
// scissor would, so that a headless run knows what of a frame would show.
class NullRenderer : public Renderer {
public:
    void beginFrame(Size frameSize, Color4B clear) override;
    void drawQuad(const Texture2D* texture, const QuadVertex corners[4]) override;
    void drawRect(const Texture2D* texture, float x0, float y0, float x1, float y1, const Vec2 uv[4],
                  Color4B color) override;
    void endFrame() override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;

    // The clip in force (nested ones intersected), or null outside every clip.
    const Rect* currentClip() const { return clips_.empty() ? nullptr : &clips_.back(); }
    // Quads of the last finished frame that fell wholly outside their clip: drawn, and seen
    // nowhere.
    int lastFrameQuadsClippedAway() const { return lastClippedAway_; }

private:
    void count(const Texture2D* texture);

    // The texture of the last quad; before the first, and after a clip change, one no quad
    // has (colour quads have none).
    const Texture2D* lastTexture_ = noTexture();
    static const Texture2D* noTexture() { return reinterpret_cast<const Texture2D*>(&kNoTexture); }
    static constexpr char kNoTexture = 0;
    // A rectangle needs no corners laid out only here, in this very type outside every clip:
    // a subclass may look at every quad's corners (tests do), and a clip needs them.
    bool countsOnly_ = false;
    bool exact_ = false;
    std::vector<Rect> clips_;  // innermost last, already intersected
    int clippedAway_ = 0, lastClippedAway_ = 0;
};

}  // namespace engine
