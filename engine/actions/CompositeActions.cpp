// Actions made of other actions. Each one checks after every part whether a callback
// inside that part stopped it (target_ cleared) and then touches nothing more.
#include <algorithm>
#include <memory>

#include "actions/Actions.h"
#include "base/Log.h"

namespace engine {

namespace {

using Parts = PoolVector<RefPtr<FiniteTimeAction>>;

// Both the initializer list and the vector pass through here, so the code below can dereference
// every part unchecked. If nothing is left, the composite has duration 0 and ends on its first
// step.
template <class List>
Parts withoutNulls(const List& v) {
    Parts out;
    out.reserve(v.size());
    for (const auto& a : v)
        if (a) out.push_back(a);
    return out;
}

// Parts are copied rather than shared, since each holds one target and one clock.
Parts cloneAll(const Parts& v) {
    Parts out;
    out.reserve(v.size());
    for (const auto& a : v) out.push_back(cloneAction(*a));
    return out;
}

float totalDuration(const Parts& v) {
    float d = 0;
    for (const auto& a : v) d += a->duration();
    return d;
}

float longestDuration(const Parts& v) {
    float d = 0;
    for (const auto& a : v) d = std::max(d, a->duration());
    return d;
}

// A part without a target was never started or has already been stopped, so it must not hear
// stop() again.
void stopIfStarted(FiniteTimeAction& a) {
    if (a.target()) a.stop();
}

}  // namespace

// --- Sequence -----------------------------------------------------------------------

Sequence::Sequence(Parts steps)
    : FiniteTimeAction(totalDuration(steps)), count_(uint32_t(steps.size())), steps_(std::move(steps)) {}

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> steps) {
    return RefPtr<Sequence>(new Sequence(withoutNulls(steps)));
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> steps) {
    return RefPtr<Sequence>(new Sequence(withoutNulls(steps)));
}

// Passing i == count_ is valid and marks the end: running_ becomes null. Needs target_ to be set
// already, which is why startWithTarget calls the base first.
void Sequence::startStep(uint32_t i) {
    current_ = i;
    running_ = i < count_ ? steps_[i].get() : nullptr;
    if (running_) running_->startWithTarget(target_);
}

void Sequence::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    startStep(0);
}

// With steps of 0.3 s and 0.5 s, a first dt of 0.4 ends step one with 0.1 left, and step two gets
// that 0.1 in the same call. Once done, the whole dt is handed back unused.
float Sequence::stepReturningOvershoot(float dt) {
    if (done()) return dt;
    elapsed_ += dt;
    float left = dt;
    while (current_ < count_) {
        FiniteTimeAction& s = *current();
        left = s.stepReturningOvershoot(left);
        if (!target_ || !s.isDone()) return 0;
        // Stopping comes before the next start: an Animate that puts the original frame back must
        // do so before a following Animate records the sprite's frame.
        s.stop();
        startStep(current_ + 1);
    }
    setDone(true);
    return left;
}

// Only the current step can be running; earlier ones were stopped as they ended. It is stopped
// before the base call clears target_.
void Sequence::stop() {
    if (target_ && current_ < count_) stopIfStarted(*current());
    FiniteTimeAction::stop();
}

RefPtr<Action> Sequence::clone() const {
    return RefPtr<Sequence>(new Sequence(cloneAll(steps_)));
}

// --- Spawn --------------------------------------------------------------------------

Spawn::Spawn(Parts parts)
    : FiniteTimeAction(longestDuration(parts)), parts_(std::move(parts)), partDone_(parts_.size()) {}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> parts) {
    return RefPtr<Spawn>(new Spawn(withoutNulls(parts)));
}

void Spawn::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that a Repeat can run the same Spawn again.
    std::fill(partDone_.begin(), partDone_.end(), false);
    for (auto& p : parts_) p->startWithTarget(target);
}

// Each unfinished part gets the full dt, and its own leftover is ignored. The Spawn's leftover
// comes from its own clock: duration 1.0, elapsed 0.9 and dt 0.2 give 0.1.
float Spawn::stepReturningOvershoot(float dt) {
    if (done()) return dt;
    elapsed_ += dt;
    bool all = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (partDone_[i]) continue;
        parts_[i]->stepReturningOvershoot(dt);
        if (!target_) return 0;
        if (parts_[i]->isDone()) {
            // Marked before stop(), so a Spawn::stop() reached from inside that call skips this
            // part.
            partDone_[i] = true;
            parts_[i]->stop();
        } else {
            all = false;
        }
    }
    if (!all) return 0;
    setDone(true);
    // Parts may finish a hair early within the clock tolerance, so the difference is kept from
    // going negative.
    return float(std::max(0.0, elapsed_ - duration_));
}

void Spawn::stop() {
    if (target_)
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!partDone_[i]) stopIfStarted(*parts_[i]);
    FiniteTimeAction::stop();
}

RefPtr<Action> Spawn::clone() const { return RefPtr<Spawn>(new Spawn(cloneAll(parts_))); }

// --- Repeat -------------------------------------------------------------------------

Repeat::Repeat(RefPtr<FiniteTimeAction> inner, unsigned times)
    : FiniteTimeAction(inner->duration() * float(times)), inner_(std::move(inner)), times_(times) {}

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> inner, unsigned times) {
    // Checked before construction because the constructor reads inner's duration.
    if (!inner) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    return RefPtr<Repeat>(new Repeat(std::move(inner), times));
}

void Repeat::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    count_ = 0;
    // With times_ at 0 the inner action never starts, and the first step finishes the Repeat.
    if (times_ > 0) inner_->startWithTarget(target);
}

// An inner action of 0.25 s and a dt of 0.3 finish one round and put 0.05 into the next. Instant
// inner actions run all their rounds in one call, bounded by times_.
float Repeat::stepReturningOvershoot(float dt) {
    if (done()) return dt;
    elapsed_ += dt;
    float left = dt;
    while (count_ < times_) {
        left = inner_->stepReturningOvershoot(left);
        if (!target_ || !inner_->isDone()) return 0;
        inner_->stop();
        if (++count_ < times_) inner_->startWithTarget(target_);
    }
    setDone(true);
    return left;
}

void Repeat::stop() {
    if (target_ && count_ < times_) stopIfStarted(*inner_);
    FiniteTimeAction::stop();
}

RefPtr<Action> Repeat::clone() const { return Repeat::create(cloneAction(*inner_), times_); }

// --- RepeatForever ------------------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> inner) {
    if (!inner) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    return RefPtr<RepeatForever>(new RepeatForever(std::move(inner)));
}

void RepeatForever::startWithTarget(ScheduleTarget* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// One long frame can cover several rounds: with an inner action of 0.1 s, a dt of 0.25 completes
// two and leaves the third at 0.05.
void RepeatForever::step(float dt) {
    float left = dt;
    for (;;) {
        left = inner_->stepReturningOvershoot(left);
        if (!target_ || !inner_->isDone()) return;
        // restart() instead of stop and start lets Animate skip looking up its sprite again.
        inner_->restart();
        if (inner_->duration() <= FiniteTimeAction::kTimeEpsilon) return;  // would never run out of time
    }
}

void RepeatForever::stop() {
    if (target_) stopIfStarted(*inner_);
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const { return RepeatForever::create(cloneAction(*inner_)); }

}  // namespace engine
