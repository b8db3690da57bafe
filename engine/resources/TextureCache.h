// Texture cache: textures by file name (the name as the game passes it, before search-path
// resolution).
//
// addImageAsync decodes on the loader thread; the callback runs on the main thread from the
// main loop, in a later frame, in request order. A missing or corrupt file gives a null
// texture (logged) in both forms. removeAll/removeTexture do not cancel pending async loads;
// their callbacks still arrive. Every texture knows the file it came from, so the renderer
// may drop its pixels once uploaded (Texture2D::releasePixels). A texture removed while
// others still hold it comes back as it is when its file is asked for again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();
    static void reset();

    // A literal name makes no string of its own while the file is cached.
    Texture2D* addImage(std::string_view file);
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback);
    Texture2D* textureForKey(std::string_view file) const;
    void removeTextureForKey(const std::string& file);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // After a lost GL context: every texture uploads again, its pixels decoded from the file
    // it came from when the renderer had dropped them.
    void reloadAllTextures();
    size_t totalBytes() const;
    std::vector<std::string> keys() const;  // sorted
    // Delivers finished asynchronous loads; the director calls it once per frame.
    void deliverAsyncResults();
    // Blocks until the loader thread is idle (tests, shutdown).
    void waitForAsyncIdle();

    // The shared magenta-check placeholder for images and frames that are missing.
    Texture2D* placeholder();

    TextureCache();
    ~TextureCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
