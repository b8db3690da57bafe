// GlesTextures: the GL textures of one renderer, made from Texture2D pixels on first use and
// made again when the pixels change (a new generation) or the context was lost. After an
// upload the Texture2D drops its pixels if it can make them again (Texture2D::releasePixels).
//
// Textures share pages: GL textures that hold many pictures side by side, each with a
// border of its own edge pixels so that filtering never reaches a neighbour, so that quads
// of different textures (every unit, tower and shot has its own atlas) still go out in one
// draw call. A picture whose every pixel is opaque goes on a page of 16-bit RGB565 pixels,
// half the memory of the RGBA8 pages that hold the rest. A page is only as large as what it
// holds: it grows when a picture needs more room, and once a frame has brought or freed
// pictures (settle()), a page with much room to spare packs its pictures anew, tallest
// first, into the smallest texture that holds them, moving them on the GPU. A texture too
// large for a page gets a GL texture of its own. Every page keeps a white patch for quads
// of plain colour. Names and atlases stay as the game made them; only where the pixels lie
// on the GPU changes.
//
// It keeps a reference to every texture it uploaded; sweep() frees those nobody else holds
// (and a page once it holds none). A context must be current for every call except
// forgetAll().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "render/PagePacker.h"
#include "render/Texture2D.h"

namespace engine {

// Where a texture's picture lies on the GPU: a GL texture and the part of it that holds the
// picture, as texture coordinates: a corner (u, v) of the picture is drawn from
// (u0 + u * du, v0 + v * dv).
struct TexturePlace {
    uint32_t name = 0;
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    bool opaque = false;  // every pixel fully opaque (blank stand-ins are not)
};

class GlesTextures {
public:
    // Pages of at most pageSize x pageSize pixels, or smaller where the GL allows no more;
    // 0 gives every texture a GL texture of its own.
    static constexpr int kDefaultPageSize = 4096;
    explicit GlesTextures(int pageSize = kDefaultPageSize);
    ~GlesTextures();
    GlesTextures(const GlesTextures&) = delete;
    GlesTextures& operator=(const GlesTextures&) = delete;

    // Called before a page moves to a new GL texture in the middle of a frame: quads drawn
    // with the old places must go out first.
    void setBeforePageMoves(std::function<void()> flush) { beforeMove_ = std::move(flush); }

    // Where to draw `texture` from, uploaded first if need be (not null).
    const TexturePlace& place(const Texture2D* texture);
    // Plain colour: a white patch on the page `near` names if it is one, else on the page
    // used last; name 0 while there is no page.
    const TexturePlace& white(uint32_t near) const;
    // Deletes the GL textures whose Texture2D only this store still holds, and those not
    // drawn for kIdleFrames frames (a screen's atlas that the cache keeps while another
    // screen is up): they upload again when next drawn.
    void sweep();
    static constexpr unsigned kIdleFrames = 120;
    // Between frames (once a frame): pages that gained or lost pictures since the last call
    // and have much room to spare are packed anew into smaller textures.
    void settle();
    // The context is gone with all its objects: drop the names without deleting them.
    void forgetAll();

    size_t size() const { return entries_.size(); }
    size_t pageCount() const;
    // Pixel uploads done so far (first uploads and re-uploads).
    unsigned long uploads() const { return uploads_; }
    // Bytes of GPU memory the GL textures take (pages and textures of their own alike).
    size_t gpuBytes() const;

    enum class Format { kRgba8, kRgb565 };

private:
    struct Page {
        uint32_t name = 0;
        Format format = Format::kRgba8;
        int width = 0, height = 0;  // of the GL texture
        PagePacker packer;
        TexturePlace white;
        int whiteX = 0, whiteY = 0;
        bool changed = false;  // pictures came or went since the last settle()
        Page(Format f, int capacity) : format(f), packer(capacity, capacity) {}
    };
    struct Entry {
        RefPtr<Texture2D> texture;
        TexturePlace place;
        uint32_t generation = 0;
        unsigned long drawnAt = 0;  // the frame it was last asked for
        Page* page = nullptr;  // null: a GL texture of its own
        Format format = Format::kRgba8;
        int x = 0, y = 0, w = 0, h = 0;  // its box on the page, border included; own: its size
    };
    void upload(const Texture2D& texture, Entry& entry);
    bool putOnPage(const std::vector<uint8_t>& pixels, const Texture2D& texture, Entry& entry);
    Page* newPage(Format format, int capacity);
    // Makes the page's GL texture at least w x h, keeping what it holds.
    bool growPage(Page& page, int w, int h);
    void repack(Page& page);
    void placeOnPage(Entry& entry);
    void placeWhite(Page& page);
    void leavePage(Entry& entry);
    void dropOwnTexture(Entry& entry);
    int capacity() const;

    int pageSize_;
    int limit_ = 0;  // GL_MAX_TEXTURE_SIZE, read on first use
    std::unordered_map<const Texture2D*, Entry> entries_;
    // Entries asked for lately, by texture address: the quads of a battle take turns among
    // a few dozen textures, and most find theirs here without the map's look-up. Cleared
    // whenever entries go.
    static constexpr size_t kRecent = 64;
    static size_t recentSlot(const Texture2D* t) {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(t)) * 0x9E3779B97F4A7C15ull) >> 58);
    }
    Entry* recent_[kRecent] = {};
    std::vector<std::unique_ptr<Page>> pages_;
    const Page* lastPage_ = nullptr;
    unsigned long uploads_ = 0;
    unsigned long frame_ = 0;  // frames settled so far
    std::function<void()> beforeMove_;
};

}  // namespace engine
