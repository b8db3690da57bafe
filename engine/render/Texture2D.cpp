/*
 * Checks, premultiplies and stores pixel buffers. Creation goes through setPixels(), while
 * releasePixels() and restorePixels() drop the buffer and rebuild it from the source.
 */
#include "render/Texture2D.h"

#include "base/Log.h"

namespace engine {

namespace {

bool validPixels(int width, int height, const std::vector<uint8_t>& rgba) {
    // Negative sizes are ruled out before the casts, which would turn them into huge values. An
    // empty 0x0 image passes.
    return width >= 0 && height >= 0 && rgba.size() == size_t(width) * size_t(height) * 4;
}

void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // Adding 127 rounds to nearest: 3 at alpha 128 gives 511 / 255 = 2, where plain division
        // would give 1.
        for (size_t k = 0; k < 3; ++k) rgba[i + k] = uint8_t((rgba[i + k] * a + 127) / 255);
    }
}

}  // namespace

RefPtr<Texture2D> Texture2D::createFromRGBA(int width, int height, std::vector<uint8_t> rgba, std::string key) {
    if (!validPixels(width, height, rgba)) {
        log("Texture2D: %s: %dx%d image needs %zu bytes, got %zu", key.empty() ? "(unnamed)" : key.c_str(),
            width, height, size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) * 4, rgba.size());
        return nullptr;
    }
    RefPtr<Texture2D> t(new Texture2D());
    t->key_ = std::move(key);
    t->setPixels(width, height, std::move(rgba));
    return t;
}

void Texture2D::releasePixels() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (source_) std::vector<uint8_t>().swap(pixels_);
}

bool Texture2D::restorePixels() {
    if (!pixels_.empty() || width_ == 0 || height_ == 0) return true;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // An empty image is refused here although validPixels() accepts it, because empty pixels_
    // would still read as dropped.
    if (!source_ || !source_(w, h, rgba) || !validPixels(w, h, rgba) || w == 0 || h == 0) {
        log("Texture2D: %s: its pixels could not be made again", key_.empty() ? "(unnamed)" : key_.c_str());
        return false;
    }
    // The file may have changed since; what it holds now is the picture.
    premultiply(rgba);
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    return true;
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (!validPixels(width, height, rgba)) {
        log("Texture2D: %s: new pixels of the wrong size ignored", key_.empty() ? "(unnamed)" : key_.c_str());
        return;
    }
    premultiply(rgba);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Bumped only once the new pixels are in place; a refused buffer leaves picture and generation
    // alone.
    ++generation_;
}

}  // namespace engine
