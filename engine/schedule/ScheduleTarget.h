// ScheduleTarget: what the scheduler keeps a per-frame update and timers for, and the
// action manager runs actions on. The scene graph's nodes are the engine's targets; the
// scheduler and the action manager know only this much of them, so they sit below the
// scene graph and a node reaches them (through the engine context) instead of the other
// way round.
//
// Targets are not owned: the scheduler and the action manager hold one only while they
// run something of it, and a target tells both to forget it when it is destroyed.
#pragma once

#include "base/Ref.h"

namespace engine {

class ScheduleTarget : public Ref {
public:
    // A timer's repeat count that never runs out (until unscheduled).
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Called every frame with the scaled frame time while the update is scheduled.
    virtual void update(float dt) { (void)dt; }

protected:
    ScheduleTarget() = default;
    ~ScheduleTarget() override = default;
};

}  // namespace engine
