// GlesTextures: the GL textures of one renderer, made from Texture2D pixels on first use and
// made again when the pixels change (a new generation) or the context was lost. After an
// upload the Texture2D drops its pixels if it can make them again (Texture2D::releasePixels).
// It keeps a reference to every texture it uploaded; sweep() frees those nobody else holds.
// A context must be current for every call except forgetAll().
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "render/Texture2D.h"

namespace engine {

class GlesTextures {
public:
    GlesTextures();
    ~GlesTextures();
    GlesTextures(const GlesTextures&) = delete;
    GlesTextures& operator=(const GlesTextures&) = delete;

    // The GL name to draw `texture` with (null: a 1 x 1 white texture for solid colour).
    uint32_t bind(const Texture2D* texture);
    // Whether the GL texture of `texture` (bound before) covers everything it is drawn over:
    // every pixel fully opaque; blank stand-ins are not.
    bool isOpaque(const Texture2D* texture) const;
    // Deletes the GL textures whose Texture2D only this store still holds.
    void sweep();
    // The context is gone with all its objects: drop the names without deleting them.
    void forgetAll();

    size_t size() const { return entries_.size(); }
    // Pixel uploads done so far (first uploads and re-uploads).
    unsigned long uploads() const { return uploads_; }

private:
    struct Entry {
        RefPtr<Texture2D> texture;
        uint32_t name = 0;
        uint32_t generation = 0;
        bool opaque = false;
    };
    uint32_t upload(const Texture2D& texture, Entry& entry);
    uint32_t white();

    std::unordered_map<const Texture2D*, Entry> entries_;
    uint32_t white_ = 0;
    unsigned long uploads_ = 0;
};

}  // namespace engine
