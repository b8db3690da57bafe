// Storage for the engine's small shared objects (nodes, actions, frames). Every frame
// walks thousands of them; taken from large slabs in the order they are made, an object
// and the ones made with it (a sprite, its actions) sit side by side on few memory pages,
// instead of wherever the general heap finds room. Freed blocks are reused by size.
// Thread-safe; under AddressSanitizer it hands everything to the normal heap so that
// use-after-free is still caught.
#pragma once

#include <cstddef>

namespace engine {

void* poolAllocate(size_t bytes);
void poolFree(void* p, size_t bytes) noexcept;

}  // namespace engine
