// Asks the CPU to start loading memory that a hot loop will read a few steps later.
// The per-frame loops walk long lists of objects scattered over the heap; without this
// they wait on memory for each object in turn.
#pragma once

#include <cstddef>

namespace engine {

inline void prefetchBytes(const void* p, size_t bytes) {
    if (!p) return;
    const char* c = static_cast<const char*>(p);
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(c + off);
}

template <class T>
void prefetchObject(const T* p) { prefetchBytes(p, sizeof(T)); }

}  // namespace engine
