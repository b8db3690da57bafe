// Sprite-frame cache. Every member is guarded by one mutex so that a loading-screen worker
// may hand atlases over; the frames keep their textures alive.
#include "resources/SpriteFrameCache.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/BadDataLog.h"
#include "base/Log.h"
#include "resources/AtlasPlist.h"
#include "resources/TextureCache.h"

namespace engine {

namespace {

// Holds the one cache, which turns atlas plists into named frames bound to textures. On the owner
// thread an atlas becomes frames at once through addFromAtlas(); a worker only reads the plist and
// leaves it in the staged list. The owner's lookups, counts and atlas additions call adoptStaged()
// first, which makes the waiting frames. The mutex is not recursive and adoptStaged() takes it, so
// callers run it before locking.
std::unique_ptr<SpriteFrameCache>& slot() {
    static std::unique_ptr<SpriteFrameCache> p;
    return p;
}

}  // namespace

struct SpriteFrameCache::Impl {
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string plist;  // empty for frames added one by one
    };
    mutable std::mutex m;
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> frames;
    // Atlases whose frames have been made; those still staged are not in here.
    std::set<std::string> plists;
    // One placeholder frame per missing name, named after it, so that the sprite still
    // says what it was meant to show.
    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> missing;

    // Atlases a worker read, waiting for the owner thread to make their frames.
    struct Staged {
        std::string plist;
        AtlasPlist atlas;
        std::string texture;
    };
    std::vector<Staged> staged;
    // Lets a lookup skip taking the mutex for staged work when nothing is waiting.
    std::atomic<bool> anyStaged{false};
    // Fixed at construction: whichever thread builds the cache owns it.
    const std::thread::id owner = std::this_thread::get_id();

    bool addFromAtlas(const std::string& plist, const AtlasPlist& atlas, Texture2D* texture);
    // A staged atlas counts as loaded, so asking for it again before the owner adopts it does not
    // read the plist twice.
    bool isLoaded(const std::string& plist) const {
        std::lock_guard<std::mutex> lock(m);
        return plists.count(plist) > 0 ||
               std::any_of(staged.begin(), staged.end(), [&](const Staged& s) { return s.plist == plist; });
    }
    bool onOwner() const { return std::this_thread::get_id() == owner; }
    // False, with a log line, off the owner thread.
    bool ownerOnly(const char* what) const {
        if (onOwner()) return true;
        log("SpriteFrameCache: %s from a worker thread refused (frames belong to the main thread)", what);
        return false;
    }

    // Carries only names and parsed data, no frame or texture, so a worker touches no reference
    // count.
    void stage(const std::string& plist, AtlasPlist atlas, const std::string& texture) {
        std::lock_guard<std::mutex> lock(m);
        staged.push_back({plist, std::move(atlas), texture});
        anyStaged.store(true, std::memory_order_release);
    }

    // On the owner thread: the frames of what workers handed over.
    void adoptStaged() {
        if (!anyStaged.load(std::memory_order_acquire) || !onOwner()) return;
        std::vector<Staged> ready;
        {
            // The list is swapped out and the lock dropped before any frame is made, because
            // addFromAtlas() locks the same mutex and would deadlock.
            std::lock_guard<std::mutex> lock(m);
            ready.swap(staged);
            anyStaged.store(false, std::memory_order_relaxed);
        }
        for (const Staged& s : ready) {
            Texture2D* tex = TextureCache::instance().addImage(s.texture);
            // The atlas is dropped here without being entered in plists, so a later request reads
            // it afresh.
            if (!tex) log("SpriteFrameCache: %s: texture \"%s\" could not be loaded", s.plist.c_str(), s.texture.c_str());
            else addFromAtlas(s.plist, s.atlas, tex);
        }
    }
};

namespace {

// Whether the frame's pixels lie inside the texture (a rotated frame covers its rectangle
// turned by a quarter). Written so that a NaN fails it.
bool insideTexture(const AtlasFrame& f, const Texture2D& t) {
    // The plist gives the unrotated size. A rotated 30x50 frame at x = 100 reaches x = 150, so it
    // fails in a texture 140 wide, where the same frame unrotated would end at 130 and fit.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    const float x = f.rect.origin.x, y = f.rect.origin.y;
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= float(t.width()) && y + h <= float(t.height());
}

}  // namespace

// Makes frames for the entries that fit the texture and skips the others, still returning true.
// The texture must not be null. Frames are built before the lock is taken, so the mutex covers
// only the map updates.
bool SpriteFrameCache::Impl::addFromAtlas(const std::string& plist, const AtlasPlist& atlas,
                                          Texture2D* texture) {
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> made;
    BadDataLog bad("SpriteFrameCache: " + plist);
    const std::string texName = texture->key().empty() ? "(unnamed)" : texture->key();
    for (const AtlasFrame& f : atlas.frames) {
        if (!insideTexture(f, *texture)) {
            bad.report("SpriteFrameCache: %s: frame \"%s\" {{%g,%g},{%g,%g}}%s lies outside its texture %s "
                       "(%dx%d); skipped", plist.c_str(), f.name.c_str(), double(f.rect.origin.x),
                       double(f.rect.origin.y), double(f.rect.size.width), double(f.rect.size.height),
                       f.rotated ? " rotated" : "", texName.c_str(), texture->width(), texture->height());
            continue;
        }
        made.emplace_back(f.name, SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize));
        made.back().second->setName(f.name);
    }
    std::lock_guard<std::mutex> lock(m);
    // A name already present is replaced and now belongs to this plist, so removing the earlier
    // atlas later leaves the new frame in place.
    for (auto& [name, frame] : made) frames[name] = Entry{frame, plist};
    plists.insert(plist);
    return true;
}

SpriteFrameCache::SpriteFrameCache() : impl_(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

// The first call creates the cache, which makes the calling thread its owner.
SpriteFrameCache& SpriteFrameCache::instance() {
    if (!slot()) slot() = std::make_unique<SpriteFrameCache>();
    return *slot();
}

// The calling thread owns the new cache. References from earlier instance() calls are dangling
// afterwards.
void SpriteFrameCache::reset() { slot() = std::make_unique<SpriteFrameCache>(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    impl_->adoptStaged();
    // A plist already loaded returns true without looking at textureFile, so its frames keep the
    // texture they have.
    if (impl_->isLoaded(plist)) return true;
    auto atlas = readAtlasPlist(plist);
    if (!atlas) return false;
    const std::string texName = textureFile.empty() ? atlas->textureName : textureFile;
    if (!impl_->onOwner()) {
        // True here means only that the plist was read. The texture is loaded at adoption, and a
        // failure there shows up only in the log.
        impl_->stage(plist, std::move(*atlas), texName);
        return true;
    }
    Texture2D* tex = TextureCache::instance().addImage(texName);
    if (!tex) {
        log("SpriteFrameCache: %s: texture \"%s\" could not be loaded", plist.c_str(), texName.c_str());
        return false;
    }
    return impl_->addFromAtlas(plist, *atlas, tex);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return addSpriteFramesWithFile(plist);
    if (!impl_->onOwner()) {
        // A worker hands the texture over by its name in the texture cache.
        if (!texture->key().empty()) return addSpriteFramesWithFile(plist, texture->key());
        log("SpriteFrameCache: %s: a texture outside the texture cache cannot be handed over from a worker thread",
            plist.c_str());
        return false;
    }
    impl_->adoptStaged();
    if (impl_->isLoaded(plist)) return true;
    auto atlas = readAtlasPlist(plist);
    return atlas && impl_->addFromAtlas(plist, *atlas, texture);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    if (!impl_->ownerOnly("removeSpriteFramesFromFile")) return;
    // An atlas still staged is turned into frames first, so that it is removed too instead of
    // appearing at the next lookup.
    impl_->adoptStaged();
    std::lock_guard<std::mutex> lock(impl_->m);
    std::erase_if(impl_->frames, [&](const auto& kv) { return kv.second.plist == plist; });
    impl_->plists.erase(plist);
}

// Staged atlases are discarded without making their frames. Placeholders stay, so names already
// reported missing are not logged again.
void SpriteFrameCache::removeAll() {
    if (!impl_->ownerOnly("removeAll")) return;
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->frames.clear();
    impl_->plists.clear();
    impl_->staged.clear();
}

// Replaces any frame of that name. The entry has no plist, which marks it as added singly.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || !impl_->ownerOnly("addSpriteFrame")) return;
    frame->setName(name);
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->frames[name] = Impl::Entry{frame, {}};
}

// The pointer is borrowed: the cache holds the reference, so a caller that keeps the frame beyond
// its removal needs its own.
SpriteFrame* SpriteFrameCache::findFrame(std::string_view name) const {
    impl_->adoptStaged();
    std::lock_guard<std::mutex> lock(impl_->m);
    auto it = impl_->frames.find(name);
    return it == impl_->frames.end() ? nullptr : it->second.frame.get();
}

// Placeholders live in their own map, so findFrame() and frameCount() do not see them, and a real
// frame added later under the name takes precedence. A worker gets null for an unknown name.
SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) {
    if (SpriteFrame* f = findFrame(name)) return f;
    if (!impl_->ownerOnly("a placeholder for a missing frame")) return nullptr;
    // Fetched before locking, so this mutex is not held while the texture cache takes its own.
    Texture2D* check = TextureCache::instance().placeholder();
    std::lock_guard<std::mutex> lock(impl_->m);
    auto it = impl_->missing.find(name);
    if (it == impl_->missing.end()) {
        const std::string named(name);
        log("missing sprite frame %s", named.c_str());
        RefPtr<SpriteFrame> stand = SpriteFrame::create(check, Rect({}, check->size()));
        stand->setName(named);
        it = impl_->missing.emplace(named, std::move(stand)).first;
    }
    return it->second.get();
}

// The order comes from the set. Called from a worker, it leaves out atlases still staged, since
// only the owner can adopt them.
std::vector<std::string> SpriteFrameCache::loadedPlists() const {
    impl_->adoptStaged();
    std::lock_guard<std::mutex> lock(impl_->m);
    return {impl_->plists.begin(), impl_->plists.end()};
}

size_t SpriteFrameCache::frameCount() const {
    impl_->adoptStaged();
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->frames.size();
}

}  // namespace engine
