// Asks the CPU to start loading memory that a hot loop will read a few steps later.
// The per-frame loops walk long lists of objects scattered over the heap; without this
// they wait on memory for each object in turn.
#pragma once

#include <cstddef>

namespace engine {

// Every cache line that [p, p + bytes) touches (bytes > 0): an object that straddles a line
// boundary needs the line after its last whole one too. No test for a null p: a prefetch
// never faults, and with a branch here GCC 12 drops the whole loop.
inline void prefetchBytes(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t off = 0; off < bytes; off += 64) __builtin_prefetch(c + off);
    __builtin_prefetch(c + bytes - 1);
}

}  // namespace engine
