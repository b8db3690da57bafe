// Frame animation: shows a list of sprite frames on a Sprite, `delay` seconds each, for
// `loops` rounds; optionally puts the sprite's original frame back at the end.
// Frame k (0-based) of a round is shown from k * delay until (k + 1) * delay.
#pragma once

#include <vector>

#include "actions/FiniteTimeAction.h"
#include "render/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame,
                                    unsigned loops = 1, bool restoreOriginalFrame = false);
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    unsigned loops() const { return loops_; }
    bool restoresOriginalFrame() const { return restore_; }
    float duration() const { return delay_ * float(frames_.size()) * float(loops_); }

protected:
    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public FiniteTimeAction {
public:
    static RefPtr<Animate> create(Animation* animation);
    void startWithTarget(ScheduleTarget* target) override;
    float stepReturningOvershoot(float dt) override;
    void update(float t) override;
    void stop() override;
    void restart() override;
    RefPtr<Action> clone() const override;
    Animation* animation() const { return animation_.get(); }

protected:
    explicit Animate(Animation* a);
    // The frame shown: none yet, or the first again.
    void showFromStart();
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    // A step that ends before this much time has gone by neither finishes nor changes the
    // frame, and is only counted: most steps of a frame's thousands of animations.
    double holdUntil_ = -1;
    int shown_ = -1;
    // Looked up once at the start: a frame of a battle steps thousands of animations.
    bool onSprite_ = false;
};

}  // namespace engine
