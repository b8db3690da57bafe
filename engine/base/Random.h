// The engine's one random source. Every random choice of the game goes through it, so that
// seeding it once (the game seeds from wallClockNow(), which hosts and the simulator can
// fix) makes a whole run repeatable. The same seed gives the same numbers on every
// platform, unlike the C library's generator. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

void seedRandom(uint32_t seed);
// A non-negative 31-bit integer: 0 ... 2^31 - 1.
int random31();
// random31() / 2^31: in [0, 1).
double randomRoll();

}  // namespace engine
