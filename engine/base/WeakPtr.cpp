/*
 * Keeps one counted block per linked object, found by the object's address. The kWeaklyLinked bit
 * in refs_ tells whether the table has an entry, so the two must change together. Whichever ends
 * first, the object or its last link, removes the entry.
 */
#include "base/WeakPtr.h"

#include <cassert>
#include <unordered_map>

#include "base/ObjectPool.h"

namespace engine {

namespace {

// The block of every linked object. Never destroyed: objects may die during exit.
using Table = std::unordered_map<const Ref*, WeakBlock*, std::hash<const Ref*>, std::equal_to<const Ref*>,
                                 PoolAllocator<std::pair<const Ref* const, WeakBlock*>>>;

Table& blocks() {
    static auto* table = new Table();
    return *table;
}

size_t g_liveBlocks = 0;

}  // namespace

WeakBlock* WeakLinks::acquire(Ref* object) {
    if (object->refs_ & Ref::kWeaklyLinked) {
        WeakBlock* b = blocks().at(object);
        ++b->links;
        return b;
    }
    auto* b = new (poolAllocate(sizeof(WeakBlock))) WeakBlock{object, 1};
    ++g_liveBlocks;
    blocks().emplace(object, b);
    object->refs_ |= Ref::kWeaklyLinked;
    return b;
}

void WeakLinks::release(WeakBlock* block) {
    assert(block->links > 0);
    if (--block->links > 0) return;
    // An expired block has no entry left to erase, and its old address may by now belong to
    // another linked object.
    if (Ref* o = block->object) {
        blocks().erase(o);
        o->refs_ &= ~Ref::kWeaklyLinked;
    }
    poolFree(block, sizeof(WeakBlock));
    --g_liveBlocks;
}

void WeakLinks::expire(Ref* object) {
    auto it = blocks().find(object);
    assert(it != blocks().end());
    // The block itself stays until release() drops its last link.
    it->second->object = nullptr;
    blocks().erase(it);
    object->refs_ &= ~Ref::kWeaklyLinked;
}

size_t WeakLinks::liveBlocks() { return g_liveBlocks; }

}  // namespace engine
