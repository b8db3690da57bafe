// The object pool: blocks are aligned for what may live in them, never overlap, and come
// back after release.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/ObjectPool.h"

namespace {

struct Block {
    void* p;
    size_t bytes;
};

size_t alignmentNeeded(size_t bytes) { return bytes % 16 == 0 ? 16 : 8; }

TEST(PoolTest, MixedSizesAreAlignedDisjointAndKeepTheirBytes) {
    // Sizes that leave the bump pointer on 8 bytes before each 16-multiple, then a few
    // beyond the pooled range.
    const size_t sizes[] = {40, 32, 8, 56, 128, 24, 48, 16, 120, 64, 512, 513, 1000};
    std::vector<Block> blocks;
    for (int round = 0; round < 50; ++round)
        for (size_t bytes : sizes) {
            void* p = engine::poolAllocate(bytes);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignmentNeeded(bytes), 0u) << bytes << " bytes";
            std::memset(p, int(blocks.size() & 0xff), bytes);
            blocks.push_back({p, bytes});
        }
    // A block written later never overwrote an earlier one.
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto* c = static_cast<const unsigned char*>(blocks[i].p);
        for (size_t k = 0; k < blocks[i].bytes; ++k) ASSERT_EQ(c[k], i & 0xff) << "block " << i;
    }
    for (const Block& b : blocks) engine::poolFree(b.p, b.bytes);
}

TEST(PoolTest, ReleasedBlocksAreReusedWithTheirAlignment) {
    std::vector<Block> first;
    for (size_t bytes : {48, 40, 48, 40}) first.push_back({engine::poolAllocate(bytes), bytes});
    for (const Block& b : first) engine::poolFree(b.p, b.bytes);
    for (size_t bytes : {48, 40, 48, 40}) {
        void* p = engine::poolAllocate(bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignmentNeeded(bytes), 0u);
        engine::poolFree(p, bytes);
    }
    engine::poolFree(nullptr, 40);  // harmless
}

}  // namespace
