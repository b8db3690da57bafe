// Action: something that changes a target (a node) over time. The action manager steps
// every running action once per frame with the scaled frame time; an action whose node is
// paused or not running does not advance. The actions themselves (actions/) work on nodes;
// down here an action knows its target only as the manager does.
#pragma once

#include "base/Ref.h"

namespace engine {

class ScheduleTarget;

class Action : public Ref {
public:
    // Binds the action to its node and resets its clock; called by the action manager.
    virtual void startWithTarget(ScheduleTarget* target) { target_ = target; }
    // Advances by dt seconds (already scaled by the time scale).
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action finishes or is stopped; the target is forgotten.
    virtual void stop() { target_ = nullptr; }
    // A fresh, unstarted copy (actions may not be shared between nodes while running).
    virtual RefPtr<Action> clone() const = 0;

    ScheduleTarget* target() const { return target_; }
    // -1 unless set.
    int tag() const;
    void setTag(int tag);

protected:
    Action() = default;
    ~Action() override;

    // Every byte here widens every action, and a move must stay within one cache line:
    // the done and tagged marks are spare bits of the reference count, the finite actions'
    // duration fills what would be padding after the count, and the rare tags live in a
    // table on the side.
    bool done() const { return spareFlag(0); }
    void setDone(bool on) { setSpareFlag(0, on); }
    float duration_ = 0;  // FiniteTimeAction's
    ScheduleTarget* target_ = nullptr;  // not owned: the node owns its actions through the manager

private:
    bool tagged() const { return spareFlag(1); }
};

}  // namespace engine
