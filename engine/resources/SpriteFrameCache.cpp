// Sprite-frame cache. Every member is guarded by one mutex so that a loading-screen worker
// may fill the cache; the frames keep their textures alive.
#include "resources/SpriteFrameCache.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "base/Log.h"
#include "resources/AtlasPlist.h"
#include "resources/TextureCache.h"

namespace engine {

namespace {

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
    std::map<std::string, Entry> frames;
    std::set<std::string> plists;
    // One placeholder frame per missing name, named after it, so that the sprite still
    // says what it was meant to show.
    std::map<std::string, RefPtr<SpriteFrame>> missing;

    bool addFromAtlas(const std::string& plist, const AtlasPlist& atlas, Texture2D* texture);
    bool isLoaded(const std::string& plist) const {
        std::lock_guard<std::mutex> lock(m);
        return plists.count(plist) > 0;
    }
};

bool SpriteFrameCache::Impl::addFromAtlas(const std::string& plist, const AtlasPlist& atlas,
                                          Texture2D* texture) {
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> made;
    for (const AtlasFrame& f : atlas.frames) {
        made.emplace_back(f.name, SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize));
        made.back().second->setName(f.name);
    }
    std::lock_guard<std::mutex> lock(m);
    for (auto& [name, frame] : made) frames[name] = Entry{frame, plist};
    plists.insert(plist);
    return true;
}

SpriteFrameCache::SpriteFrameCache() : impl_(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

SpriteFrameCache& SpriteFrameCache::instance() {
    if (!slot()) slot() = std::make_unique<SpriteFrameCache>();
    return *slot();
}

void SpriteFrameCache::reset() { slot() = std::make_unique<SpriteFrameCache>(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (impl_->isLoaded(plist)) return true;
    auto atlas = readAtlasPlist(plist);
    if (!atlas) return false;
    const std::string& texName = textureFile.empty() ? atlas->textureName : textureFile;
    Texture2D* tex = TextureCache::instance().addImage(texName);
    if (!tex) {
        log("SpriteFrameCache: %s: texture \"%s\" could not be loaded", plist.c_str(), texName.c_str());
        return false;
    }
    return impl_->addFromAtlas(plist, *atlas, tex);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return addSpriteFramesWithFile(plist);
    if (impl_->isLoaded(plist)) return true;
    auto atlas = readAtlasPlist(plist);
    return atlas && impl_->addFromAtlas(plist, *atlas, texture);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::lock_guard<std::mutex> lock(impl_->m);
    std::erase_if(impl_->frames, [&](const auto& kv) { return kv.second.plist == plist; });
    impl_->plists.erase(plist);
}

void SpriteFrameCache::removeAll() {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->frames.clear();
    impl_->plists.clear();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->frames[name] = Impl::Entry{frame, {}};
}

SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
    std::lock_guard<std::mutex> lock(impl_->m);
    auto it = impl_->frames.find(name);
    return it == impl_->frames.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    if (SpriteFrame* f = findFrame(name)) return f;
    Texture2D* check = TextureCache::instance().placeholder();
    std::lock_guard<std::mutex> lock(impl_->m);
    RefPtr<SpriteFrame>& stand = impl_->missing[name];
    if (!stand) {
        log("missing sprite frame %s", name.c_str());
        stand = SpriteFrame::create(check, Rect({}, check->size()));
        stand->setName(name);
    }
    return stand.get();
}

std::vector<std::string> SpriteFrameCache::loadedPlists() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return {impl_->plists.begin(), impl_->plists.end()};
}

size_t SpriteFrameCache::frameCount() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->frames.size();
}

}  // namespace engine
