// Texture upload for the GL renderer: premultiplied RGBA8, or RGB565 for pictures without
// transparency; linear filtering, clamped; shared pages for every texture that fits on one.
#include "render/gles/GlesTextures.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/Log.h"

namespace engine {
namespace {

// Each picture on a page is framed by this many copies of its edge pixels: filtering at its
// edge then reads the picture's own edge, as clamping would on a texture of its own.
constexpr int kBorder = 2;
constexpr int kWhiteSide = 4;
constexpr int kWhiteBox = kWhiteSide + 2 * kBorder;
// A page grows by at least this share of its rows, so that a frame bringing many pictures
// moves it a few times only; settle() gives the spare rows back.
constexpr int kGrowthDivisor = 4;
// A page is packed anew when that saves at least this share of its pixels.
constexpr double kRepackGain = 0.1;

using Format = GlesTextures::Format;

int bytesPerPixel(Format f) { return f == Format::kRgb565 ? 2 : 4; }
GLenum glFormat(Format f) { return f == Format::kRgb565 ? GL_RGB : GL_RGBA; }
GLenum glType(Format f) { return f == Format::kRgb565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE; }

GLuint makeTexture(int width, int height, const void* pixels, Format format = Format::kRgba8) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat(format)), width, height, 0, glFormat(format), glType(format), pixels);
    return name;
}

bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// RGBA8 to the page's pixels. RGB565 keeps 32 or 64 levels a channel: an ordered dither
// (4 x 4 Bayer) spreads each step between two levels over the pixels, so that a smooth
// gradient (a sky) shows no bands.
std::vector<uint8_t> inFormat(const std::vector<uint8_t>& rgba, int width, Format format) {
    if (format == Format::kRgba8) return rgba;
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    auto level = [](unsigned v, unsigned levels, int threshold) {
        // floor(v * levels / 255 + (threshold + 0.5) / 16), in integers
        return std::min(levels, (v * levels * 32 + unsigned(threshold) * 2 * 255 + 255) / (255 * 32));
    };
    std::vector<uint8_t> out(rgba.size() / 2);
    for (size_t i = 0, o = 0, p = 0; i + 3 < rgba.size(); i += 4, o += 2, ++p) {
        const int t = kBayer[(p / size_t(width)) % 4][(p % size_t(width)) % 4];
        const unsigned r = level(rgba[i], 31, t), g = level(rgba[i + 1], 63, t), b = level(rgba[i + 2], 31, t);
        const uint16_t v = uint16_t(r << 11 | g << 5 | b);
        out[o] = uint8_t(v & 0xff);  // GL reads 16-bit pixels in the machine's order
        out[o + 1] = uint8_t(v >> 8);
    }
    return out;
}

// Writes a w x h picture (rows from the top, `bpp` bytes a pixel) at (x, y) of the bound
// texture, framed by kBorder copies of its edge pixels.
void writeFramed(const uint8_t* px, Format format, int w, int h, int x, int y) {
    const size_t bpp = size_t(bytesPerPixel(format));
    const size_t row = size_t(w) * bpp;
    const GLenum f = glFormat(format), t = glType(format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, f, t, px);
    for (int k = 1; k <= kBorder; ++k) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y - k, w, 1, f, t, px);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + h - 1 + k, w, 1, f, t, px + row * size_t(h - 1));
    }
    // The side columns, corners included: each row's first or last pixel, repeated.
    const int tall = h + 2 * kBorder;
    std::vector<uint8_t> side(size_t(tall) * kBorder * bpp);
    for (int edge = 0; edge < 2; ++edge) {
        for (int r = 0; r < tall; ++r) {
            const int from = std::clamp(r - kBorder, 0, h - 1);
            const uint8_t* pixel = px + row * size_t(from) + (edge ? row - bpp : 0);
            for (int k = 0; k < kBorder; ++k) std::copy(pixel, pixel + bpp, &side[(size_t(r) * kBorder + size_t(k)) * bpp]);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, edge ? x + w : x - kBorder, y - kBorder, kBorder, tall, f, t, side.data());
    }
}

void writeWhite(Format format, int x, int y) {
    const std::vector<uint8_t> white(size_t(kWhiteSide) * kWhiteSide * size_t(bytesPerPixel(format)), 255);
    writeFramed(white.data(), format, kWhiteSide, kWhiteSide, x + kBorder, y + kBorder);
}

// A box to move from one page texture to another.
struct Move {
    int fromX, fromY, toX, toY, w, h;
};

// Copies boxes of `from` into `to` (bound afterwards) on the GPU, through a framebuffer that
// reads `from`. False, with nothing copied, where the GL cannot read that texture so.
bool copyBoxes(GLuint from, GLuint to, const std::vector<Move>& moves) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, 0);
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, to);
    if (readable)
        for (const Move& m : moves) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, m.toX, m.toY, m.fromX, m.fromY, m.w, m.h);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fb);
    return readable;
}

int roundUp(int v, int step) { return (v + step - 1) / step * step; }

}  // namespace

GlesTextures::GlesTextures(int pageSize) : pageSize_(pageSize) {}

GlesTextures::~GlesTextures() {
    for (auto& [key, entry] : entries_) dropOwnTexture(entry);
    for (auto& page : pages_) glDeleteTextures(1, &page->name);
}

int GlesTextures::capacity() const { return std::min(pageSize_, limit_); }

const TexturePlace& GlesTextures::place(const Texture2D* texture) {
    Entry*& recent = recent_[recentSlot(texture)];
    Entry* entry = recent;
    bool added = false;
    if (!entry || entry->texture.get() != texture) {
        auto [it, isNew] = entries_.try_emplace(texture);
        entry = &it->second;
        added = isNew;
        if (added) entry->texture = const_cast<Texture2D*>(texture);
        recent = entry;
    }
    if (added || entry->generation != texture->generation()) {
        upload(*texture, *entry);
        entry->generation = texture->generation();
    }
    entry->drawnAt = frame_;
    if (entry->page) lastPage_ = entry->page;
    return entry->place;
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
        entry.format = Format::kRgba8;
        entry.place = {makeTexture(1, 1, clear), 0, 0, 1, 1, false};
        entry.w = entry.h = 1;
        return;
    }
    // A picture with no transparency needs no alpha: 16 bits a pixel instead of 32.
    const bool opaque = allOpaque(texture.pixels());
    const Format format = opaque ? Format::kRgb565 : Format::kRgba8;
    if (entry.page && entry.format != format) leavePage(entry);
    entry.format = format;
    const std::vector<uint8_t> pixels = inFormat(texture.pixels(), texture.width(), format);
    if (putOnPage(pixels, texture, entry)) {
        entry.place.opaque = opaque;
    } else {
        leavePage(entry);
        dropOwnTexture(entry);
        entry.place = {makeTexture(texture.width(), texture.height(), pixels.data(), format), 0, 0, 1, 1, opaque};
        entry.w = texture.width();
        entry.h = texture.height();
    }
    // The GPU has the picture; the copy in memory goes if it can be made again.
    entry.texture->releasePixels();
}

bool GlesTextures::putOnPage(const std::vector<uint8_t>& pixels, const Texture2D& texture, Entry& entry) {
    const int size = capacity();
    const int w = texture.width(), h = texture.height(), boxW = w + 2 * kBorder, boxH = h + 2 * kBorder;
    if (boxW > size || boxH > size) return false;
    // New pixels of the same size go where the old ones were.
    if (!entry.page || entry.w != boxW || entry.h != boxH) {
        leavePage(entry);
        dropOwnTexture(entry);
        int x = 0, y = 0;
        Page* found = nullptr;
        for (auto& page : pages_) {
            if (page->format != entry.format || page->packer.height() != size) continue;
            if (!page->packer.place(boxW, boxH, x, y)) {
                if (page->packer.width() >= size) continue;
                page->packer.widen(size);  // a page packed narrow may still widen
                if (!page->packer.place(boxW, boxH, x, y)) continue;
            }
            found = page.get();
            break;
        }
        if (!found && !(found = newPage(entry.format, size))->packer.place(boxW, boxH, x, y)) return false;
        if (!growPage(*found, x + boxW, y + boxH)) {
            found->packer.free(x, y, boxW, boxH);
            return false;
        }
        entry.page = found;
        entry.x = x;
        entry.y = y;
        entry.w = boxW;
        entry.h = boxH;
        found->changed = true;
    }
    glBindTexture(GL_TEXTURE_2D, entry.page->name);
    writeFramed(pixels.data(), entry.format, w, h, entry.x + kBorder, entry.y + kBorder);
    placeOnPage(entry);
    return true;
}

void GlesTextures::placeOnPage(Entry& entry) {
    const Page& page = *entry.page;
    const float pw = float(page.width), ph = float(page.height);
    const bool opaque = entry.place.opaque;
    entry.place = {page.name, float(entry.x + kBorder) / pw, float(entry.y + kBorder) / ph,
                   float(entry.w - 2 * kBorder) / pw, float(entry.h - 2 * kBorder) / ph, opaque};
}

void GlesTextures::placeWhite(Page& page) {
    const float middle = float(kBorder) + kWhiteSide / 2.0f;
    page.white = {page.name, (float(page.whiteX) + middle) / float(page.width),
                  (float(page.whiteY) + middle) / float(page.height), 0, 0, true};
}

GlesTextures::Page* GlesTextures::newPage(Format format, int capacity) {
    auto page = std::make_unique<Page>(format, capacity);
    // The white patch: quads of plain colour sample its middle.
    if (page->packer.place(kWhiteBox, kWhiteBox, page->whiteX, page->whiteY) &&
        growPage(*page, page->whiteX + kWhiteBox, page->whiteY + kWhiteBox)) {
        glBindTexture(GL_TEXTURE_2D, page->name);
        writeWhite(format, page->whiteX, page->whiteY);
        placeWhite(*page);
    }
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

bool GlesTextures::growPage(Page& page, int w, int h) {
    if (page.name && w <= page.width && h <= page.height) return true;
    const int size = page.packer.height();
    auto grown = [size](int now, int need) {
        if (need <= now) return now;
        return std::min(size, std::max(roundUp(need, 16), now + now / kGrowthDivisor));
    };
    const int newW = grown(page.width, w), newH = grown(page.height, h);
    if (newW < w || newH < h) return false;
    if (page.name && beforeMove_) beforeMove_();
    const GLuint fresh = makeTexture(newW, newH, nullptr, page.format);
    bool copied = true;
    if (page.name) {
        copied = copyBoxes(page.name, fresh, {{0, 0, 0, 0, page.width, page.height}});
        glDeleteTextures(1, &page.name);
    }
    page.name = fresh;
    page.width = newW;
    page.height = newH;
    if (page.white.name) placeWhite(page);
    for (auto& [key, entry] : entries_) {
        if (entry.page != &page) continue;
        placeOnPage(entry);
        if (copied) continue;
        // The GL could not read the old page: its pictures are written again.
        if (!entry.texture->restorePixels()) continue;
        glBindTexture(GL_TEXTURE_2D, page.name);
        writeFramed(inFormat(entry.texture->pixels(), entry.texture->width(), page.format).data(), page.format, entry.w - 2 * kBorder,
                    entry.h - 2 * kBorder, entry.x + kBorder, entry.y + kBorder);
        entry.texture->releasePixels();
    }
    if (!copied && page.white.name) {
        glBindTexture(GL_TEXTURE_2D, page.name);
        writeWhite(page.format, page.whiteX, page.whiteY);
    }
    return true;
}

// Packs the page's boxes anew, tallest first, at the width that needs the fewest pixels, and
// moves them there on the GPU when that saves enough.
void GlesTextures::repack(Page& page) {
    struct Box {
        Entry* entry;  // null: the white patch
        int w, h;
    };
    std::vector<Box> boxes;
    if (page.white.name) boxes.push_back({nullptr, kWhiteBox, kWhiteBox});
    long area = 0;
    int widest = 0;
    for (auto& [key, entry] : entries_)
        if (entry.page == &page) boxes.push_back({&entry, entry.w, entry.h});
    for (const Box& b : boxes) {
        area += long(b.w) * b.h;
        widest = std::max(widest, b.w);
    }
    if (boxes.empty()) return;
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.h != b.h ? a.h > b.h : a.w != b.w ? a.w > b.w : (a.entry ? a.entry->x + a.entry->y * 65536L : -1) <
                                                                     (b.entry ? b.entry->x + b.entry->y * 65536L : -1);
    });
    const int size = page.packer.height();
    const double side = std::sqrt(double(area));
    std::unique_ptr<PagePacker> best;
    std::vector<std::pair<int, int>> bestAt;
    long bestArea = long(page.width) * page.height;
    for (int percent = 50; percent <= 400; percent += 10) {
        const int width = std::clamp(int(side * percent / 100), widest, size);
        auto packer = std::make_unique<PagePacker>(width, size);
        std::vector<std::pair<int, int>> at;
        bool fits = true;
        for (const Box& b : boxes) {
            int x = 0, y = 0;
            if (!(fits = packer->place(b.w, b.h, x, y))) break;
            at.emplace_back(x, y);
        }
        if (!fits) continue;
        const long used = long(packer->usedWidth()) * packer->usedHeight();
        if (used < bestArea) {
            bestArea = used;
            best = std::move(packer);
            bestAt = std::move(at);
        }
    }
    if (!best || double(bestArea) > (1 - kRepackGain) * double(page.width) * page.height) return;
    std::vector<Move> moves;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const int fromX = b.entry ? b.entry->x : page.whiteX, fromY = b.entry ? b.entry->y : page.whiteY;
        moves.push_back({fromX, fromY, bestAt[i].first, bestAt[i].second, b.w, b.h});
    }
    const int newW = best->usedWidth(), newH = best->usedHeight();
    const GLuint fresh = makeTexture(newW, newH, nullptr, page.format);
    if (!copyBoxes(page.name, fresh, moves)) {
        glDeleteTextures(1, &fresh);
        return;  // stays as it is
    }
    glDeleteTextures(1, &page.name);
    page.name = fresh;
    page.width = newW;
    page.height = newH;
    page.packer = *best;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (Entry* e = boxes[i].entry) {
            e->x = bestAt[i].first;
            e->y = bestAt[i].second;
            placeOnPage(*e);
        } else {
            page.whiteX = bestAt[i].first;
            page.whiteY = bestAt[i].second;
            placeWhite(page);
        }
    }
}

void GlesTextures::settle() {
    ++frame_;
    for (auto& page : pages_) {
        if (!page->changed) continue;
        page->changed = false;
        repack(*page);
    }
}

// Gives the entry's box back; a page that holds nothing else (its white aside) goes.
void GlesTextures::leavePage(Entry& entry) {
    Page* page = entry.page;
    if (!page) return;
    page->packer.free(entry.x, entry.y, entry.w, entry.h);
    page->changed = true;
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
    std::fill(std::begin(recent_), std::end(recent_), nullptr);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture->referenceCount() > 1 && frame_ - it->second.drawnAt <= kIdleFrames) {
            ++it;
            continue;
        }
        leavePage(it->second);
        dropOwnTexture(it->second);
        it = entries_.erase(it);
    }
}

void GlesTextures::forgetAll() {
    std::fill(std::begin(recent_), std::end(recent_), nullptr);
    entries_.clear();
    pages_.clear();
    lastPage_ = nullptr;
}

size_t GlesTextures::pageCount() const { return pages_.size(); }

size_t GlesTextures::gpuBytes() const {
    size_t bytes = 0;
    for (const auto& page : pages_) bytes += size_t(page->width) * size_t(page->height) * size_t(bytesPerPixel(page->format));
    for (const auto& [key, entry] : entries_)
        if (!entry.page && entry.place.name) bytes += size_t(entry.w) * size_t(entry.h) * size_t(bytesPerPixel(entry.format));
    return bytes;
}

}  // namespace engine
