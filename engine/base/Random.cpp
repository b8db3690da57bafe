#include "base/Random.h"

namespace engine {

namespace {

// A permuted congruential generator (64-bit state, 32-bit output): small, fast, and
// statistically far better than a plain LCG whose low bits cycle.
struct Pcg32 {
    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    static constexpr uint64_t kIncrement = 1442695040888963407ull;
    uint64_t state = 0;

    void seed(uint32_t s) {
        state = 0;
        next();
        state += s;
        next();
    }

    uint32_t next() {
        uint64_t old = state;
        state = old * kMultiplier + kIncrement;
        auto xorshifted = uint32_t(((old >> 18) ^ old) >> 27);
        auto rot = uint32_t(old >> 59);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
};

// Unseeded, it runs as if seeded with 1, as the C library's generator does.
Pcg32 makeDefault() {
    Pcg32 g;
    g.seed(1);
    return g;
}

Pcg32 g_random = makeDefault();

}  // namespace

void seedRandom(uint32_t seed) { g_random.seed(seed); }

int random31() { return int(g_random.next() >> 1); }

double randomRoll() { return double(random31()) / 2147483648.0; }

}  // namespace engine
