// Asks the CPU to start loading memory that a hot loop will read a few steps later.
// The per-frame loops walk long lists of objects scattered over the heap; without this
// they wait on memory for each object in turn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Every cache line that [p, p + bytes) touches: an object that straddles a line boundary
// needs the line after its last whole one too.
inline void prefetchBytes(const void* p, size_t bytes) {
    if (!p || bytes == 0) return;
    constexpr uintptr_t kLine = 64;
    uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~(kLine - 1);
    uintptr_t last = (reinterpret_cast<uintptr_t>(p) + bytes - 1) & ~(kLine - 1);
    for (uintptr_t line = first; line <= last; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

template <class T>
void prefetchObject(const T* p) { prefetchBytes(p, sizeof(T)); }

}  // namespace engine
