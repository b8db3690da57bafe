// Action: something that changes a node over time. The action manager steps every running
// action once per frame with the scaled frame time; an action whose node is paused or not
// running does not advance.
//
// Timing rule: a finite action of duration d started at frame k finishes in the frame where
// its accumulated time first reaches d; time left over inside a Sequence passes on to the
// next step in the same frame, so a sequence lasts the sum of its parts (within one frame).
#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Binds the action to its node and resets its clock; called by the action manager.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds (already scaled by the time scale).
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action finishes or is stopped; the target is forgotten.
    virtual void stop() { target_ = nullptr; }
    // A fresh, unstarted copy (actions may not be shared between nodes while running).
    virtual RefPtr<Action> clone() const = 0;

    Node* target() const { return target_; }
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
    Node* target_ = nullptr;  // not owned: the node owns its actions through the manager

private:
    bool tagged() const { return spareFlag(1); }
};

// An action that lasts `duration` seconds and maps progress 0..1 onto the node with update().
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    float elapsed() const { return float(elapsed_); }

    void startWithTarget(Node* target) override;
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
        Node* target = target_;
        stop();
        startWithTarget(target);
    }

    // Clock tolerance: float sums of frame times land a hair short of exact durations.
    static constexpr float kTimeEpsilon = 1e-5f;

protected:
    explicit FiniteTimeAction(float duration) { duration_ = duration > 0 ? duration : 0; }

    // In double: a float sum of 1/60 s steps ends a 100 s action a frame off.
    double elapsed_ = 0;
};

}  // namespace engine
