#include "base/ObjectPool.h"

#include <sys/mman.h>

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

constexpr size_t kGrain = 16;           // block sizes are multiples of this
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
        if (size_t(end_ - next_) < size && !newSlab()) return nullptr;
        void* p = next_;
        next_ += size;
        return p;
    }

    void release(void* p, size_t bytes) {
        size_t cls = classOf(bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[cls];
        free_[cls] = b;
    }

private:
    static size_t classOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

    // Slabs are kept for the life of the process; their blocks are reused.
    bool newSlab() {
        void* s = std::aligned_alloc(kSlab, kSlab);
        if (!s) return false;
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
