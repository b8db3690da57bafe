// Actions of no duration: they act once, in the frame they start.
#include "actions/Actions.h"

namespace engine {

// The callable's parameters pick the overload: std::function accepts just what it can call, so a
// lambda without parameters lands here and one taking a Node* in the other.
RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->fn_ = std::move(fn);
    return a;
}
RefPtr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->fnNode_ = std::move(fn);
    return a;
}
// Either create() fills one callback, so at most one runs; an empty function makes this do
// nothing.
void CallFunc::update(float) {
    // The callback may stop this action or remove the node; read nothing afterwards.
    if (fn_) fn_();
    else if (fnNode_) fnNode_(node());
}
// Captured values are duplicated with the callback, while captured pointers still lead to the same
// objects.
RefPtr<Action> CallFunc::clone() const {
    RefPtr<CallFunc> a(new CallFunc());
    a->fn_ = fn_;
    a->fnNode_ = fnNode_;
    return a;
}

RefPtr<Place> Place::create(Vec2 at) { return RefPtr<Place>(new Place(at)); }
void Place::update(float) { node()->setPosition(at_); }
RefPtr<Action> Place::clone() const { return Place::create(at_); }

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
void Show::update(float) { node()->setVisible(true); }
// There are no settings to copy; target and elapsed time are not carried over.
RefPtr<Action> Show::clone() const { return Show::create(); }

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
void Hide::update(float) { node()->setVisible(false); }
RefPtr<Action> Hide::clone() const { return Hide::create(); }

RefPtr<RemoveSelf> RemoveSelf::create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::update(float) { node()->removeFromParent(true); }
RefPtr<Action> RemoveSelf::clone() const { return RemoveSelf::create(); }

}  // namespace engine
