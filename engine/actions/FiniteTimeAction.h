// FiniteTimeAction: the base of the actions that last a set time (and, with no duration,
// of the instant ones).
//
// Timing rule: a finite action of duration d started at frame k finishes in the frame where
// its accumulated time first reaches d; time left over inside a Sequence passes on to the
// next step in the same frame, so a sequence lasts the sum of its parts (within one frame).
#pragma once

#include "scene/Node.h"
#include "schedule/Action.h"

namespace engine {

// An action that lasts `duration` seconds and maps progress 0..1 onto the node with update().
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    float elapsed() const { return float(elapsed_); }

    void startWithTarget(ScheduleTarget* target) override;
    void step(float dt) override { stepReturningOvershoot(dt); }
    bool isDone() const override { return done(); }
    // Progress t in 0..1.
    virtual void update(float t) = 0;

    // Steps by dt and returns the time left over after finishing (0 while still running).
    // Composite actions override it to hand leftover time from one part to the next.
    virtual float stepReturningOvershoot(float dt);
    // Once done, runs again from the start on the same node (a repeat's next round): stop,
    // then start with the target again.
    virtual void restart() {
        ScheduleTarget* target = target_;
        stop();
        startWithTarget(target);
    }

    // Clock tolerance: float sums of frame times land a hair short of exact durations.
    static constexpr float kTimeEpsilon = 1e-5f;

protected:
    explicit FiniteTimeAction(float duration) { duration_ = duration > 0 ? duration : 0; }

    // The node the action runs on (actions run on nodes only).
    Node* node() const { return static_cast<Node*>(target_); }

    // In double: a float sum of 1/60 s steps ends a 100 s action a frame off.
    double elapsed_ = 0;
};

}  // namespace engine
