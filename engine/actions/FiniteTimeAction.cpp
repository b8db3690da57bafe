/*
 * Accumulates frame time into progress for update() and returns what the finishing frame had left
 * over.
 */
#include "actions/FiniteTimeAction.h"

#include <algorithm>

namespace engine {

void FiniteTimeAction::startWithTarget(ScheduleTarget* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    setDone(false);
}

float FiniteTimeAction::stepReturningOvershoot(float dt) {
    if (done()) return dt;
    elapsed_ += dt;
    // A zero duration passes here on the first step, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        setDone(true);
        update(1.0f);
        return float(std::max(0.0, elapsed_ - duration_));
    }
    update(float(elapsed_ / duration_));
    return 0;
}

}  // namespace engine
