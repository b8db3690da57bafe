/*
 * Counts live objects, expires weak links on destruction and routes storage through the object
 * pool.
 */
#include "base/Ref.h"

#include <atomic>

#include "base/ObjectPool.h"
#include "base/WeakPtr.h"

namespace engine {

namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() { g_live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() {
    if (refs_ & kWeaklyLinked) WeakLinks::expire(this);
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::destroy() { delete this; }

void* Ref::operator new(size_t bytes) { return poolAllocate(bytes); }

// The virtual destructor makes bytes the full object's size, so the block returns to its own size
// class.
void Ref::operator delete(void* p, size_t bytes) noexcept { poolFree(p, bytes); }

long Ref::liveObjects() { return g_live.load(std::memory_order_relaxed); }

}  // namespace engine
