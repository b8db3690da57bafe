// The object pool: blocks are aligned for what may live in them, never overlap, and come
// back after release.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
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

// The containers of the engine and the game that come and go with every spawn, shot and
// death grow, shrink, copy and move through the pool like any other.
TEST(PoolTest, ContainersOnThePoolKeepTheirContents) {
    engine::PoolVector<int> numbers;
    for (int i = 0; i < 1000; ++i) numbers.push_back(i);  // past the pooled sizes and back
    engine::PoolVector<int> copy = numbers;
    numbers.resize(3);
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers, (engine::PoolVector<int>{0, 1, 2}));
    EXPECT_EQ(copy.size(), 1000u);
    EXPECT_EQ(copy[999], 999);
    engine::PoolVector<bool> marks(70, false);
    marks[69] = true;
    EXPECT_TRUE(marks[69]);
    EXPECT_FALSE(marks[68]);

    using Map = std::map<std::string, int, std::less<>, engine::PoolAllocator<std::pair<const std::string, int>>>;
    Map names;
    for (int i = 0; i < 200; ++i) names["a rather long key, past the short-string room " + std::to_string(i)] = i;
    for (int i = 0; i < 200; i += 2) names.erase("a rather long key, past the short-string room " + std::to_string(i));
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names.find(std::string_view("a rather long key, past the short-string room 7"))->second, 7);
}

}  // namespace
