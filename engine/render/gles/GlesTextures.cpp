// Texture upload for the GL renderer: RGBA8 premultiplied pixels, linear filtering, clamped.
#include "render/gles/GlesTextures.h"

#include <GLES2/gl2.h>

#include "base/Log.h"

namespace engine {
namespace {

GLuint makeTexture(int width, int height, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return name;
}

bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace

GlesTextures::GlesTextures() = default;

GlesTextures::~GlesTextures() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.name);
    if (white_) glDeleteTextures(1, &white_);
}

uint32_t GlesTextures::bind(const Texture2D* texture) {
    if (!texture) return white();
    auto [it, added] = entries_.try_emplace(texture);
    Entry& entry = it->second;
    if (added) entry.texture = const_cast<Texture2D*>(texture);
    if (added || entry.generation != texture->generation()) {
        entry.name = upload(*texture, entry);
        entry.generation = texture->generation();
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.name);
    }
    return entry.name;
}

uint32_t GlesTextures::upload(const Texture2D& texture, Entry& entry) {
    if (entry.name) glDeleteTextures(1, &entry.name);
    entry.opaque = false;
    ++uploads_;
    entry.texture->restorePixels();  // logs when it cannot
    const size_t expected = size_t(texture.width()) * size_t(texture.height()) * 4;
    static const uint8_t clear[4] = {0, 0, 0, 0};
    if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().size() != expected) {
        log("GL renderer: texture '%s' has no usable pixels (%dx%d, %zu bytes); drawn blank",
            texture.key().c_str(), texture.width(), texture.height(), texture.pixels().size());
        return makeTexture(1, 1, clear);
    }
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (texture.width() > limit || texture.height() > limit) {
        log("GL renderer: texture '%s' is %dx%d, more than this GL's %d a side; drawn blank",
            texture.key().c_str(), texture.width(), texture.height(), limit);
        return makeTexture(1, 1, clear);
    }
    entry.opaque = allOpaque(texture.pixels());
    const GLuint name = makeTexture(texture.width(), texture.height(), texture.pixels().data());
    // The GPU has the picture; the copy in memory goes if it can be made again.
    entry.texture->releasePixels();
    return name;
}

bool GlesTextures::isOpaque(const Texture2D* texture) const {
    if (!texture) return true;  // the white stand-in
    auto it = entries_.find(texture);
    return it != entries_.end() && it->second.opaque;
}

uint32_t GlesTextures::white() {
    static const uint8_t opaque[4] = {255, 255, 255, 255};
    if (!white_) white_ = makeTexture(1, 1, opaque);
    else glBindTexture(GL_TEXTURE_2D, white_);
    return white_;
}

void GlesTextures::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture->referenceCount() > 1) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.name);
        it = entries_.erase(it);
    }
}

void GlesTextures::forgetAll() {
    entries_.clear();
    white_ = 0;
}

}  // namespace engine
