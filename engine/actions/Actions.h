// The action family: movement, scaling, rotation, fades, delays, composition and
// call-backs. Every create() takes durations in seconds; negative durations count as 0.
// Composite actions own their parts; a part must not run anywhere else at the same time.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "actions/FiniteTimeAction.h"
#include "base/Geometry.h"
#include "base/ObjectPool.h"

namespace engine {

// Moves add up: two moves running on one node at once (one across, one up) both take
// effect, as does a position set by hand while a move runs.
class MoveBy : public FiniteTimeAction {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(ScheduleTarget* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    MoveBy(float d, Vec2 delta) : FiniteTimeAction(d), delta_(delta) {}
    Vec2 from_, delta_, previous_;
};

// A move by whatever distance lies between the start and `to`.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 to);
    void startWithTarget(ScheduleTarget* target) override;
    RefPtr<Action> clone() const override;
protected:
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    Vec2 to_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static RefPtr<ScaleTo> create(float duration, float s);
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(ScheduleTarget* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    ScaleTo(float d, float sx, float sy) : FiniteTimeAction(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns from the current angle (taken modulo 360) to the given angle, the long way if need
// be: RotateTo(1, 720) from 0 spins twice, and repeating it keeps spinning.
class RotateTo : public FiniteTimeAction {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(ScheduleTarget* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    RotateTo(float d, float deg) : FiniteTimeAction(d), to_(deg) {}
    float from_ = 0, to_;
};

class FadeTo : public FiniteTimeAction {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(ScheduleTarget* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    FadeTo(float d, uint8_t o) : FiniteTimeAction(d), to_(o) {}
    uint8_t from_ = 255, to_;
};

// FadeTo 255 / FadeTo 0.
struct FadeIn { static RefPtr<FadeTo> create(float duration); };
struct FadeOut { static RefPtr<FadeTo> create(float duration); };

class DelayTime : public FiniteTimeAction {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float) override {}
    RefPtr<Action> clone() const override;
protected:
    explicit DelayTime(float d) : FiniteTimeAction(d) {}
};

// Runs its steps one after the other; time left over when a step ends goes to the next
// step in the same frame. Null steps are skipped.
class Sequence : public FiniteTimeAction {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> steps);
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> steps);
    void startWithTarget(ScheduleTarget* target) override;
    float stepReturningOvershoot(float dt) override;
    void update(float) override {}
    void stop() override;
    RefPtr<Action> clone() const override;
protected:
    explicit Sequence(PoolVector<RefPtr<FiniteTimeAction>> steps);
    void startStep(uint32_t i);
    // The step under way (saves a trip to steps_ every frame); null once all have run.
    FiniteTimeAction* current() const { return running_; }
    uint32_t current_ = 0;
    uint32_t count_ = 0;
    PoolVector<RefPtr<FiniteTimeAction>> steps_;
    FiniteTimeAction* running_ = nullptr;
};

// Runs its parts together; lasts as long as the longest. Null parts are skipped.
class Spawn : public FiniteTimeAction {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> parts);
    void startWithTarget(ScheduleTarget* target) override;
    float stepReturningOvershoot(float dt) override;
    void update(float) override {}
    void stop() override;
    RefPtr<Action> clone() const override;
protected:
    explicit Spawn(PoolVector<RefPtr<FiniteTimeAction>> parts);
    PoolVector<RefPtr<FiniteTimeAction>> parts_;
    PoolVector<bool> partDone_;
};

// Runs `inner` `times` times in a row (null inner: null).
class Repeat : public FiniteTimeAction {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> inner, unsigned times);
    void startWithTarget(ScheduleTarget* target) override;
    float stepReturningOvershoot(float dt) override;
    void update(float) override {}
    void stop() override;
    RefPtr<Action> clone() const override;
protected:
    Repeat(RefPtr<FiniteTimeAction> inner, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_, count_ = 0;
};

// Runs `inner` again and again until stopped (null inner: null). An inner action of no
// duration runs once per frame.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> inner);
    void startWithTarget(ScheduleTarget* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RefPtr<Action> clone() const override;
protected:
    explicit RepeatForever(RefPtr<FiniteTimeAction> inner) : inner_(std::move(inner)) {}
    RefPtr<FiniteTimeAction> inner_;
};

// Instant actions: finish in the frame they start.
class CallFunc : public FiniteTimeAction {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    // With the node the action runs on.
    static RefPtr<CallFunc> create(std::function<void(Node*)> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    CallFunc() : FiniteTimeAction(0) {}
    std::function<void()> fn_;
    std::function<void(Node*)> fnNode_;
};

class Place : public FiniteTimeAction {
public:
    static RefPtr<Place> create(Vec2 at);
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    explicit Place(Vec2 at) : FiniteTimeAction(0), at_(at) {}
    Vec2 at_;
};

class Show : public FiniteTimeAction {
public:
    static RefPtr<Show> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    Show() : FiniteTimeAction(0) {}
};

class Hide : public FiniteTimeAction {
public:
    static RefPtr<Hide> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    Hide() : FiniteTimeAction(0) {}
};

// Removes the node from its parent with clean-up.
class RemoveSelf : public FiniteTimeAction {
public:
    static RefPtr<RemoveSelf> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;
protected:
    RemoveSelf() : FiniteTimeAction(0) {}
};

// A fresh copy of a running or finished action, typed as the original.
template <class T>
RefPtr<T> cloneAction(const T& action) {
    RefPtr<Action> c = action.clone();
    return RefPtr<T>(static_cast<T*>(c.get()));
}

}  // namespace engine
