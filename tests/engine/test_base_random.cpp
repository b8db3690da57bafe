// The engine's random source: repeatable per seed, the same numbers everywhere, and the
// roll's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/Random.h"
#include "director/ResetEngine.h"

namespace {

using namespace engine;

std::vector<int> draws(uint32_t seed, int n) {
    seedRandom(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random31());
    return out;
}

TEST(Random, SameSeedSameNumbersOtherSeedOthers) {
    EXPECT_EQ(draws(7, 50), draws(7, 50));
    EXPECT_NE(draws(7, 50), draws(8, 50));
    // Seeds a second apart (the wall clock's grain) must not start alike.
    EXPECT_NE(draws(1700000000, 1), draws(1700000001, 1));
}

TEST(Random, SequenceIsPinned) {
    // Replays and the simulator's `seed` rely on these exact numbers on every platform.
    EXPECT_EQ(draws(1, 4), (std::vector<int>{706385599, 895549723, 62156454, 984286497}));
}

TEST(Random, RollIsTheIntegerOverTwoToThe31InZeroToOne) {
    seedRandom(3);
    std::vector<int> ints;
    for (int i = 0; i < 20000; ++i) ints.push_back(random31());
    seedRandom(3);
    int lowest = ints[0], highest = ints[0];
    std::set<int> buckets;
    for (int v : ints) {
        double roll = randomRoll();
        ASSERT_EQ(roll, double(v) / 2147483648.0);
        ASSERT_GE(roll, 0.0);
        ASSERT_LT(roll, 1.0);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        buckets.insert(v % 16);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LT(lowest, 2147483647 / 100);
    EXPECT_GT(highest, 2147483647 / 100 * 99);
    EXPECT_EQ(buckets.size(), 16u);
}

TEST(Random, EngineResetStartsFromTheDefaultSeed) {
    std::vector<int> fresh = draws(1, 3);
    seedRandom(99);
    random31();
    resetEngine();
    std::vector<int> afterReset;
    for (int i = 0; i < 3; ++i) afterReset.push_back(random31());
    EXPECT_EQ(afterReset, fresh);
}

}  // namespace
