// Storage for the engine's small shared objects (nodes, actions, frames). Every frame
// walks thousands of them; taken from large slabs in the order they are made, an object
// and the ones made with it (a sprite, its actions) sit side by side on few memory pages,
// instead of wherever the general heap finds room. Freed blocks are reused by size.
// Thread-safe; under AddressSanitizer it hands everything to the normal heap so that
// use-after-free is still caught.
//
// PoolAllocator serves the engine's small containers from the same pool: a node's child
// list, a unit's list of attackers, the records of the scheduler and the action manager. A
// battle makes and drops such lists with every spawn, shot and death; from the pool they
// come without a trip to the general heap, and a frame allocates nothing once warm.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

void* poolAllocate(size_t bytes);
void poolFree(void* p, size_t bytes) noexcept;

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { poolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

// Gives a class pool storage: `struct X : PoolAllocated { ... };`.
struct PoolAllocated {
    static void* operator new(size_t bytes) { return poolAllocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { poolFree(p, bytes); }
};

}  // namespace engine
