// The wall clock the game seeds its random generator from. Hosts and tests may replace it
// so that every seeding is repeatable.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Seconds since the epoch.
int64_t wallClockNow();
// An empty function restores the system clock.
void setWallClock(std::function<int64_t()> clock);

}  // namespace engine
