/*
 * Answers the current time from a replaceable function held in one static, or from the system when
 * that function is empty.
 */
#include "base/WallClock.h"

#include <ctime>

namespace engine {

namespace {
std::function<int64_t()>& clockFn() {
    static std::function<int64_t()> fn;
    return fn;
}
}  // namespace

int64_t wallClockNow() {
    if (clockFn()) return clockFn()();
    return static_cast<int64_t>(std::time(nullptr));
}

void setWallClock(std::function<int64_t()> clock) { clockFn() = std::move(clock); }

}  // namespace engine
