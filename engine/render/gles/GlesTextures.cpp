// Texture upload for the GL renderer: RGBA8 premultiplied pixels, linear filtering, clamped;
// shared pages for every texture that fits on one.
#include "render/gles/GlesTextures.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "base/Log.h"

namespace engine {
namespace {

// Each picture on a page is framed by this many copies of its edge pixels: filtering at its
// edge then reads the picture's own edge, as clamping would on a texture of its own.
constexpr int kBorder = 2;
constexpr int kWhiteSide = 4;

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

// Writes a w x h picture (rows from the top) at (x, y) of the bound texture, framed by
// kBorder copies of its edge pixels.
void writeFramed(const uint8_t* rgba, int w, int h, int x, int y) {
    const size_t row = size_t(w) * 4;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    for (int k = 1; k <= kBorder; ++k) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y - k, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + h - 1 + k, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba + row * size_t(h - 1));
    }
    // The side columns, corners included: each row's first or last pixel, repeated.
    const int tall = h + 2 * kBorder;
    std::vector<uint8_t> side(size_t(tall) * kBorder * 4);
    for (int edge = 0; edge < 2; ++edge) {
        for (int r = 0; r < tall; ++r) {
            const int from = std::clamp(r - kBorder, 0, h - 1);
            const uint8_t* pixel = rgba + row * size_t(from) + (edge ? row - 4 : 0);
            for (int k = 0; k < kBorder; ++k) std::copy(pixel, pixel + 4, &side[(size_t(r) * kBorder + size_t(k)) * 4]);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, edge ? x + w : x - kBorder, y - kBorder, kBorder, tall, GL_RGBA,
                        GL_UNSIGNED_BYTE, side.data());
    }
}

}  // namespace

GlesTextures::GlesTextures(int pageSize) : pageSize_(pageSize) {}

GlesTextures::~GlesTextures() {
    for (auto& [key, entry] : entries_) dropOwnTexture(entry);
    for (auto& page : pages_) glDeleteTextures(1, &page->name);
}

const TexturePlace& GlesTextures::place(const Texture2D* texture) {
    auto [it, added] = entries_.try_emplace(texture);
    Entry& entry = it->second;
    if (added) entry.texture = const_cast<Texture2D*>(texture);
    if (added || entry.generation != texture->generation()) {
        upload(*texture, entry);
        entry.generation = texture->generation();
    }
    if (entry.page) lastPage_ = entry.page;
    return entry.place;
}

const TexturePlace& GlesTextures::white(uint32_t near) const {
    static const TexturePlace kNone{0, 0, 0, 0, 0, true};
    if (near)
        for (const auto& page : pages_)
            if (page->name == near && page->white.name) return page->white;
    if (lastPage_ && lastPage_->white.name) return lastPage_->white;
    for (const auto& page : pages_)
        if (page->white.name) return page->white;
    return kNone;
}

void GlesTextures::upload(const Texture2D& texture, Entry& entry) {
    ++uploads_;
    if (!limit_) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit_);
    entry.texture->restorePixels();  // logs when it cannot
    const size_t expected = size_t(texture.width()) * size_t(texture.height()) * 4;
    static const uint8_t clear[4] = {0, 0, 0, 0};
    const bool usable = texture.width() > 0 && texture.height() > 0 && texture.pixels().size() == expected;
    if (!usable || texture.width() > limit_ || texture.height() > limit_) {
        if (!usable)
            log("GL renderer: texture '%s' has no usable pixels (%dx%d, %zu bytes); drawn blank",
                texture.key().c_str(), texture.width(), texture.height(), texture.pixels().size());
        else
            log("GL renderer: texture '%s' is %dx%d, more than this GL's %d a side; drawn blank",
                texture.key().c_str(), texture.width(), texture.height(), limit_);
        leavePage(entry);
        dropOwnTexture(entry);
        entry.place = {makeTexture(1, 1, clear), 0, 0, 1, 1, false};
        entry.w = entry.h = 1;
        return;
    }
    const bool opaque = allOpaque(texture.pixels());
    if (putOnPage(texture, entry)) {
        entry.place.opaque = opaque;
    } else {
        leavePage(entry);
        dropOwnTexture(entry);
        entry.place = {makeTexture(texture.width(), texture.height(), texture.pixels().data()), 0, 0, 1, 1, opaque};
        entry.w = texture.width();
        entry.h = texture.height();
    }
    // The GPU has the picture; the copy in memory goes if it can be made again.
    entry.texture->releasePixels();
}

bool GlesTextures::putOnPage(const Texture2D& texture, Entry& entry) {
    const int size = std::min(pageSize_, limit_);
    const int w = texture.width(), h = texture.height(), boxW = w + 2 * kBorder, boxH = h + 2 * kBorder;
    if (boxW > size || boxH > size) return false;
    // New pixels of the same size go where the old ones were.
    if (!entry.page || entry.w != boxW || entry.h != boxH) {
        leavePage(entry);
        dropOwnTexture(entry);
        int x = 0, y = 0;
        Page* found = nullptr;
        for (auto& page : pages_) {
            if (page->packer.size() == size && page->packer.place(boxW, boxH, x, y)) {
                found = page.get();
                break;
            }
        }
        if (!found && !(found = newPage(size))->packer.place(boxW, boxH, x, y)) return false;
        entry.page = found;
        entry.x = x;
        entry.y = y;
        entry.w = boxW;
        entry.h = boxH;
    }
    glBindTexture(GL_TEXTURE_2D, entry.page->name);
    writeFramed(texture.pixels().data(), w, h, entry.x + kBorder, entry.y + kBorder);
    const float side = float(size);
    entry.place = {entry.page->name, float(entry.x + kBorder) / side, float(entry.y + kBorder) / side,
                   float(w) / side, float(h) / side, false};
    return true;
}

GlesTextures::Page* GlesTextures::newPage(int size) {
    auto page = std::make_unique<Page>(size);
    page->name = makeTexture(size, size, nullptr);
    // The white patch: quads of plain colour sample its middle.
    int x = 0, y = 0;
    const int box = kWhiteSide + 2 * kBorder;
    if (page->packer.place(box, box, x, y)) {
        const std::vector<uint8_t> white(size_t(kWhiteSide) * kWhiteSide * 4, 255);
        writeFramed(white.data(), kWhiteSide, kWhiteSide, x + kBorder, y + kBorder);
        const float middle = float(kBorder) + kWhiteSide / 2.0f;
        page->white = {page->name, (float(x) + middle) / float(size), (float(y) + middle) / float(size), 0, 0, true};
    }
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

// Gives the entry's box back; a page that holds nothing else (its white aside) goes.
void GlesTextures::leavePage(Entry& entry) {
    Page* page = entry.page;
    if (!page) return;
    page->packer.free(entry.x, entry.y, entry.w, entry.h);
    entry.page = nullptr;
    entry.place.name = 0;  // the page's, not the entry's to delete
    if (page->packer.placed() > (page->white.name ? 1 : 0)) return;
    glDeleteTextures(1, &page->name);
    if (lastPage_ == page) lastPage_ = nullptr;
    std::erase_if(pages_, [page](const std::unique_ptr<Page>& p) { return p.get() == page; });
}

void GlesTextures::dropOwnTexture(Entry& entry) {
    if (entry.page || !entry.place.name) return;
    glDeleteTextures(1, &entry.place.name);
    entry.place.name = 0;
}

void GlesTextures::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture->referenceCount() > 1) {
            ++it;
            continue;
        }
        leavePage(it->second);
        dropOwnTexture(it->second);
        it = entries_.erase(it);
    }
}

void GlesTextures::forgetAll() {
    entries_.clear();
    pages_.clear();
    lastPage_ = nullptr;
}

size_t GlesTextures::pageCount() const { return pages_.size(); }

size_t GlesTextures::gpuBytes() const {
    size_t bytes = 0;
    for (const auto& page : pages_) bytes += size_t(page->packer.size()) * size_t(page->packer.size()) * 4;
    for (const auto& [key, entry] : entries_)
        if (!entry.page && entry.place.name) bytes += size_t(entry.w) * size_t(entry.h) * 4;
    return bytes;
}

}  // namespace engine
