// Texture cache. The map of textures is guarded by a mutex because a loading-screen worker
// may look textures up (sprite-frame registration) while the main thread delivers loads.
//
// Async loads: the main thread resolves the path and queues a job; the loader thread reads,
// decodes and wraps the pixels in a Texture2D and files the result under the job; the main
// thread's deliverAsyncResults() inserts finished textures and runs the callbacks strictly
// in request order. A file already queued is not queued again.
#include "resources/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "base/ObjectPool.h"
#include "base/WeakPtr.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"

namespace engine {

namespace {

std::unique_ptr<TextureCache>& slot() {
    static std::unique_ptr<TextureCache> p;
    return p;
}

std::optional<Image> decodeImage(const std::string& path, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("TextureCache: \"%s\": cannot open %s", key.c_str(), path.c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decodePng(bytes.data(), bytes.size(), key);
}

// A cached texture comes again from the file it was read from.
RefPtr<Texture2D> decodeFile(const std::string& path, const std::string& key) {
    auto img = decodeImage(path, key);
    if (!img) return nullptr;
    RefPtr<Texture2D> tex = Texture2D::createFromRGBA(img->width, img->height, std::move(img->rgba), key);
    if (tex)
        tex->setPixelSource([path, key](int& w, int& h, std::vector<uint8_t>& rgba) {
            auto again = decodeImage(path, key);
            if (!again) return false;
            w = again->width;
            h = again->height;
            rgba = std::move(again->rgba);
            return true;
        });
    return tex;
}

// The checks are 4 pixels wide; 16 x 16 is enough to be seen and costs 1 KiB.
RefPtr<Texture2D> makePlaceholder() {
    constexpr int kSide = 16, kCheck = 4;
    std::vector<uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool magenta = ((x / kCheck) + (y / kCheck)) % 2 == 0;
            uint8_t* p = &px[size_t(y * kSide + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return Texture2D::createFromRGBA(kSide, kSide, std::move(px));
}

}  // namespace

struct TextureCache::Impl {
    struct Job {
        std::string key, path;
    };
    struct Done {
        bool finished = false;
        RefPtr<Texture2D> texture;
    };
    struct Request {  // main thread only
        std::string key;
        std::function<void(Texture2D*)> callback;
        RefPtr<Texture2D> cached;  // the texture if it was in the cache when asked for
    };

    mutable std::mutex m;  // guards textures, released, placeholder, jobs, done, busy, stop
    std::condition_variable wake, idle;
    // From the pool: a number's strip goes and comes with every gold popup.
    template <class V>
    using Map = std::map<std::string, V, std::less<>, PoolAllocator<std::pair<const std::string, V>>>;
    Map<RefPtr<Texture2D>> textures;
    // Textures taken out of the cache while others still held them. Asked for again while
    // they live (a number's digit strip, removed by every number that goes), they come
    // back as they are instead of being decoded anew; the cache itself keeps none alive.
    Map<WeakPtr<Texture2D>> released;
    RefPtr<Texture2D> placeholder;
    std::deque<Job> jobs;
    std::map<std::string, Done> done;  // keyed by file; present from request to delivery
    bool busy = false, stop = false;
    std::thread loader;

    std::deque<Request> requests;  // main thread only

    void loaderLoop() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (stop) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            RefPtr<Texture2D> tex = decodeFile(job.path, job.key);
            lock.lock();
            Done& d = done[job.key];
            d.finished = true;
            d.texture = std::move(tex);
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }

    void ensureLoader() {
        if (!loader.joinable()) loader = std::thread([this] { loaderLoop(); });
    }

    // Out of the cache; remembered while some other holder keeps it alive.
    void release(const std::string& key, RefPtr<Texture2D> texture) {
        std::erase_if(released, [](const auto& kv) { return !kv.second; });
        if (texture && texture->referenceCount() > 1) released[key] = texture.get();
    }

    // A texture released under `key` that still lives, back in the cache; else null.
    Texture2D* revive(std::string_view key) {
        auto it = released.find(key);
        if (it == released.end()) return nullptr;
        Texture2D* t = it->second.get();
        released.erase(it);
        if (t) textures.emplace(std::string(key), t);
        return t;
    }

    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        wake.notify_all();
        if (loader.joinable()) loader.join();
    }
};

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}
TextureCache::~TextureCache() = default;

TextureCache& TextureCache::instance() {
    if (!slot()) slot() = std::make_unique<TextureCache>();
    return *slot();
}

void TextureCache::reset() { slot() = std::make_unique<TextureCache>(); }

Texture2D* TextureCache::addImage(std::string_view name) {
    if (Texture2D* t = textureForKey(name)) return t;
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        if (Texture2D* t = impl_->revive(name)) return t;
    }
    const std::string file(name);
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty()) {
        log("TextureCache: \"%s\": file not found", file.c_str());
        return nullptr;
    }
    RefPtr<Texture2D> tex = decodeFile(path, file);
    if (!tex) return nullptr;
    std::lock_guard<std::mutex> lock(impl_->m);
    auto [it, fresh] = impl_->textures.emplace(file, tex);
    return it->second.get();  // another thread may have won the race; keep the first
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> lock(d.m);
    d.revive(file);
    auto cached = d.textures.find(file);
    d.requests.push_back({file, std::move(callback), cached == d.textures.end() ? nullptr : cached->second});
    if (cached != d.textures.end() || d.done.count(file)) return;  // nothing more to decode
    Impl::Done& entry = d.done[file];
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty()) {
        log("TextureCache: \"%s\": file not found", file.c_str());
        entry.finished = true;
        return;
    }
    d.jobs.push_back({file, path});
    d.ensureLoader();
    d.wake.notify_one();
}

void TextureCache::deliverAsyncResults() {
    Impl& d = *impl_;
    // Requests made by the callbacks below wait for the next frame.
    size_t n = d.requests.size();
    while (n-- > 0) {
        Texture2D* tex = nullptr;
        {
            std::lock_guard<std::mutex> lock(d.m);
            const std::string& key = d.requests.front().key;
            auto it = d.done.find(key);
            if (it != d.done.end()) {
                if (!it->second.finished) return;  // keep request order: wait for this one
                if (it->second.texture) d.textures.emplace(key, std::move(it->second.texture));
                d.done.erase(it);
            }
            // Removed from the cache since the request: it comes back, as a load would bring it.
            if (RefPtr<Texture2D>& c = d.requests.front().cached) d.textures.emplace(key, c);
            auto t = d.textures.find(key);
            tex = t == d.textures.end() ? nullptr : t->second.get();
        }
        Impl::Request r = std::move(d.requests.front());
        d.requests.pop_front();
        if (r.callback) r.callback(tex);
    }
}

void TextureCache::waitForAsyncIdle() {
    std::unique_lock<std::mutex> lock(impl_->m);
    impl_->idle.wait(lock, [&] { return impl_->jobs.empty() && !impl_->busy; });
}

Texture2D* TextureCache::textureForKey(std::string_view file) const {
    std::lock_guard<std::mutex> lock(impl_->m);
    auto it = impl_->textures.find(file);
    return it == impl_->textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    std::lock_guard<std::mutex> lock(impl_->m);
    auto it = impl_->textures.find(file);
    if (it == impl_->textures.end()) return;
    RefPtr<Texture2D> gone = std::move(it->second);
    impl_->textures.erase(it);
    impl_->release(file, std::move(gone));
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::lock_guard<std::mutex> lock(impl_->m);
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
        if (it->second.get() != texture) {
            ++it;
            continue;
        }
        RefPtr<Texture2D> gone = std::move(it->second);
        impl_->release(it->first, std::move(gone));
        it = impl_->textures.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    std::lock_guard<std::mutex> lock(impl_->m);
    Impl::Map<RefPtr<Texture2D>> gone = std::move(impl_->textures);
    impl_->textures.clear();
    for (auto& [key, texture] : gone) impl_->release(key, std::move(texture));
}

void TextureCache::reloadAllTextures() {
    std::lock_guard<std::mutex> lock(impl_->m);
    // Pixels still in memory serve as they are; dropped ones come from the file at the next
    // upload, one texture at a time rather than all at once.
    for (auto& [key, tex] : impl_->textures) tex->invalidate();
}

size_t TextureCache::totalBytes() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    size_t sum = 0;
    for (const auto& kv : impl_->textures) sum += kv.second->bytes();
    return sum;
}

std::vector<std::string> TextureCache::keys() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    std::vector<std::string> out;
    for (const auto& kv : impl_->textures) out.push_back(kv.first);
    return out;
}

Texture2D* TextureCache::placeholder() {
    std::lock_guard<std::mutex> lock(impl_->m);
    if (!impl_->placeholder) impl_->placeholder = makePlaceholder();
    return impl_->placeholder.get();
}

}  // namespace engine
