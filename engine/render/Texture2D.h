// A decoded image that the renderer can draw from. The pixels (RGBA8, premultiplied alpha,
// rows from the top) stay in memory so that a lost GL context can be refilled.
// The renderer keeps its GPU handle in `gpuHandle`; 0 means not uploaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Takes straight-alpha RGBA8 pixels and premultiplies them.
    static RefPtr<Texture2D> createFromRGBA(int width, int height, std::vector<uint8_t> rgba,
                                            std::string key = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Name under which the texture cache keeps it (empty for private textures).
    const std::string& key() const { return key_; }
    size_t bytes() const { return pixels_.size(); }

    // Replaces the pixels (same rules as createFromRGBA); the renderer re-uploads.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    // Bumped on every pixel change so renderers know to upload again.
    uint32_t generation() const { return generation_; }

    uint32_t gpuHandle = 0;
    uint32_t uploadedGeneration = 0;

protected:
    Texture2D() = default;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string key_;
    uint32_t generation_ = 1;
};

}  // namespace engine
