#include "base/ObjectPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Block sizes are multiples of 8. A type that needs 16-byte alignment has a size that is a
// multiple of 16, so blocks of such sizes are placed on 16 bytes and the rest may sit on 8:
// a 40-byte action then takes 40 bytes, not 48.
constexpr size_t kGrain = 8;
constexpr size_t kWideAlign = 16;
constexpr size_t kLargest = 512;        // bigger objects go to the normal heap
constexpr size_t kSlab = size_t(2) << 20;  // one huge page where the system allows

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* allocate(size_t bytes) {
        size_t cls = classOf(bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        if (FreeBlock* b = free_[cls]) {
            free_[cls] = b->next;
            return b;
        }
        size_t size = (cls + 1) * kGrain;
        if (size_t(end_ - next_) < size + kGrain && !newSlab()) return nullptr;
        if (size % kWideAlign == 0 && reinterpret_cast<uintptr_t>(next_) % kWideAlign != 0) {
            push(next_, 0);  // the 8 bytes skipped serve the next 8-byte block
            next_ += kGrain;
        }
        void* p = next_;
        next_ += size;
        return p;
    }

    void release(void* p, size_t bytes) {
        size_t cls = classOf(bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        push(p, cls);
    }

private:
    void push(void* p, size_t cls) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[cls];
        free_[cls] = b;
    }

    static size_t classOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

    // Slabs are kept for the life of the process; their blocks are reused.
    bool newSlab() {
        // posix_memalign: Android's C library has aligned_alloc only from API 28 on
        void* s = nullptr;
        if (posix_memalign(&s, kSlab, kSlab) != 0) return false;
        madvise(s, kSlab, MADV_HUGEPAGE);
        slabs_.push_back(s);
        next_ = static_cast<char*>(s);
        end_ = next_ + kSlab;
        return true;
    }

    std::mutex mutex_;
    std::vector<void*> slabs_;
    FreeBlock* free_[kLargest / kGrain] = {};
    char* next_ = nullptr;
    char* end_ = nullptr;
};

Pool& pool() {
    static Pool* p = new Pool();  // never destroyed: objects may die during exit
    return *p;
}

}  // namespace

void* poolAllocate(size_t bytes) {
    if (kPooled && bytes > 0 && bytes <= kLargest)
        if (void* p = pool().allocate(bytes)) return p;
    return ::operator new(bytes);
}

void poolFree(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (kPooled && bytes > 0 && bytes <= kLargest) pool().release(p, bytes);
    else ::operator delete(p);
}

}  // namespace engine
