#include "actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Sprite.h"

namespace engine {

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame,
                                    unsigned loops, bool restoreOriginalFrame) {
    std::erase_if(frames, [](const RefPtr<SpriteFrame>& f) { return !f; });
    RefPtr<Animation> a(new Animation());
    a->frames_ = std::move(frames);
    a->delay_ = delayPerFrame > 0 ? delayPerFrame : 0;
    a->loops_ = loops;
    a->restore_ = restoreOriginalFrame;
    return a;
}

Animate::Animate(Animation* a) : FiniteTimeAction(a->duration()), animation_(a) {}

RefPtr<Animate> Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return nullptr;
    }
    return RefPtr<Animate>(new Animate(animation));
}

void Animate::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    onSprite_ = sprite != nullptr;
    if (!sprite) log("Animate: the target is not a sprite; nothing to animate");
    showFromStart();
}

void Animate::showFromStart() {
    shown_ = -1;
    holdUntil_ = -1;
    original_ = onSprite_ ? static_cast<Sprite*>(node())->spriteFrame() : nullptr;
    update(0);
}

// The same round again on the same sprite: what stop and a new start would do, without
// looking the sprite up again.
void Animate::restart() {
    if (animation_->restoresOriginalFrame()) return FiniteTimeAction::restart();
    elapsed_ = 0;
    setDone(false);
    showFromStart();
}

float Animate::stepReturningOvershoot(float dt) {
    const double e = elapsed_ + dt;
    if (e < holdUntil_ && !done()) {
        elapsed_ = e;
        return 0;
    }
    return FiniteTimeAction::stepReturningOvershoot(dt);
}

void Animate::update(float t) {
    auto* sprite = onSprite_ ? static_cast<Sprite*>(node()) : nullptr;
    const auto& frames = animation_->frames();
    if (!sprite || frames.empty() || animation_->loops() == 0) return;
    size_t n = frames.size();
    size_t total = n * animation_->loops();
    // Frame slots are compared in units of the delay, with a little slack for float sums.
    size_t slot = total - 1;
    const double delay = animation_->delayPerFrame();
    if (delay > 0 && t < 1.0f) {
        double slots = double(t) * double(duration_) / delay;
        slot = std::min(total - 1, size_t(std::floor(slots + 1e-3)));
        // The next slot begins at (slot + 1 - 1e-3) delays; the float progress is off by far
        // less than the margin of 1e-3 slots kept below it, and the end by the clock's
        // tolerance and as much again.
        if (slot + 1 < total)
            holdUntil_ = std::min((double(slot) + 1 - 2e-3) * delay, double(duration_) - 2 * kTimeEpsilon - 1e-3 * delay);
    }
    int index = int(slot % n);
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    auto* sprite = onSprite_ ? static_cast<Sprite*>(node()) : nullptr;
    if (sprite && animation_->restoresOriginalFrame() && original_) sprite->setSpriteFrame(original_.get());
    original_ = nullptr;
    FiniteTimeAction::stop();
}

RefPtr<Action> Animate::clone() const { return Animate::create(animation_.get()); }

}  // namespace engine
