// Actions that change one property of the node over their duration.
#include <cmath>

#include "actions/Actions.h"

namespace engine {

namespace {
// Exact at t = 0; at t = 1 float rounding can leave the result a hair off b.
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return RefPtr<MoveBy>(new MoveBy(duration, delta)); }
// The base call comes first because node() reads the target.
void MoveBy::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = previous_ = node()->position();
}
// With delta_ (100, 0) from x = 0, t = 0.5 puts the node at 50. If something then pushes it to 60,
// the next step moves from_ to 10, so t = 0.75 gives 85 and the end is 110.
void MoveBy::update(float t) {
    // Whatever else moved the node since the last step moves the path along with it.
    from_ += node()->position() - previous_;
    previous_ = from_ + delta_ * t;
    node()->setPosition(previous_);
}
RefPtr<Action> MoveBy::clone() const { return MoveBy::create(duration_, delta_); }

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 to) { return RefPtr<MoveTo>(new MoveTo(duration, to)); }
// The distance depends on where the node stands, so delta_ is worked out anew at each start.
void MoveTo::startWithTarget(ScheduleTarget* target) {
    MoveBy::startWithTarget(target);
    delta_ = to_ - from_;
}
// Built from to_, since delta_ fits just the node and start position of this run.
RefPtr<Action> MoveTo::clone() const { return MoveTo::create(duration_, to_); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float s) { return create(duration, s, s); }
RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, sx, sy));
}
void ScaleTo::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    fromX_ = node()->scaleX();
    fromY_ = node()->scaleY();
}
void ScaleTo::update(float t) { node()->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }
RefPtr<Action> ScaleTo::clone() const { return ScaleTo::create(duration_, toX_, toY_); }

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}
// fmod drops whole turns and keeps the sign: 750 becomes 30, -750 becomes -30. The turn then
// follows the plain difference, so 350 to 10 goes back through 340 degrees.
void RotateTo::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = std::fmod(node()->rotation(), 360.0f);
}
void RotateTo::update(float t) { node()->setRotation(lerp(from_, to_, t)); }
RefPtr<Action> RotateTo::clone() const { return RotateTo::create(duration_, to_); }

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(ScheduleTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = node()->opacity();
}
void FadeTo::update(float t) {
    // Rounds where a bare cast would truncate: 0 to 255 at t = 0.5 is 127.5, stored as 128.
    node()->setOpacity(uint8_t(std::lround(lerp(float(from_), float(to_), t))));
}
RefPtr<Action> FadeTo::clone() const { return FadeTo::create(duration_, to_); }

// Starts from the node's current opacity, so a node already at 255 shows no change.
RefPtr<FadeTo> FadeIn::create(float duration) { return FadeTo::create(duration, 255); }
RefPtr<FadeTo> FadeOut::create(float duration) { return FadeTo::create(duration, 0); }

RefPtr<DelayTime> DelayTime::create(float duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }
RefPtr<Action> DelayTime::clone() const { return DelayTime::create(duration_); }

}  // namespace engine
