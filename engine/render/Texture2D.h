// A decoded image that the renderer can draw from: pixels RGBA8, premultiplied alpha, rows
// from the top. A texture with a pixel source (the file it was decoded from, the text a
// label drew) lets the renderer drop the copy in memory once the GPU has it, and makes the
// pixels again from the source when a lost GL context needs them; one without a source
// keeps its pixels. The renderer keeps its GPU handle in `gpuHandle`; 0 means not uploaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Makes a texture's pixels again: straight-alpha RGBA8 rows, as createFromRGBA takes
    // them. False when it cannot. Called on the main thread.
    using PixelSource = std::function<bool(int& width, int& height, std::vector<uint8_t>& rgba)>;

    // Takes straight-alpha RGBA8 pixels and premultiplies them.
    static RefPtr<Texture2D> createFromRGBA(int width, int height, std::vector<uint8_t> rgba,
                                            std::string key = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    // Empty while the pixels are dropped (see restorePixels).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Name under which the texture cache keeps it (empty for private textures).
    const std::string& key() const { return key_; }
    // Pixel bytes held in memory.
    size_t bytes() const { return pixels_.size(); }

    // Replaces the pixels (same rules as createFromRGBA); the renderer re-uploads.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    // Bumped on every pixel change so renderers know to upload again.
    uint32_t generation() const { return generation_; }
    // Renderers upload again, as after a new picture; the pixels come from the source if
    // they were dropped.
    void invalidate() { ++generation_; }

    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    bool hasPixelSource() const { return bool(source_); }
    // The GPU holds the picture now: frees the pixels in memory if the source can make them
    // again; a texture without a source keeps them.
    void releasePixels();
    // Makes dropped pixels again from the source. True when the pixels are there.
    bool restorePixels();

    uint32_t gpuHandle = 0;
    uint32_t uploadedGeneration = 0;

protected:
    Texture2D() = default;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string key_;
    uint32_t generation_ = 1;
    PixelSource source_;
};

}  // namespace engine
