/*
 * Keeps a layer's touch and Back key registrations in step with two conditions: the input is
 * enabled and the node is running. The enabling setters and the enter and exit hooks change a
 * condition, then call syncRegistration, which calls the dispatcher only when the wanted state
 * differs from the registered flag. The destructor uses the same flags to remove what is left.
 */
#include "scene/Layer.h"

#include "scene/EngineContext.h"

namespace engine {

namespace {
TouchDispatcher& dispatcher() { return EngineContext::current().touchDispatcher(); }
}  // namespace

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> l(new Layer());
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    // Scaling pivots on the centre while the position still places the unscaled bottom-left
    // corner: an 800 wide layer at 0, scaled to 0.5, covers x from 200 to 600.
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCountsForPosition(false);
    setContentSize(EngineContext::current().frameSize());
    return true;
}

Layer::~Layer() {
    if (touchRegistered_) dispatcher().removeDelegate(this);
    if (keypadRegistered_) dispatcher().removeKeypadDelegate(this);
}

void Layer::setTouchMode(int priority, bool swallows) {
    if (priority == touchPriority_ && swallows == touchSwallows_) return;
    touchPriority_ = priority;
    touchSwallows_ = swallows;
    // An unregistered layer only stores the values; syncRegistration passes them on when it next
    // registers.
    if (touchRegistered_) {
        dispatcher().addTargetedDelegate(this, touchPriority_, touchSwallows_);
    }
}

void Layer::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    syncRegistration();
}

void Layer::setKeypadEnabled(bool on) {
    keypadEnabled_ = on;
    syncRegistration();
}

// Registered exactly while running and enabled.
void Layer::syncRegistration() {
    bool wantTouch = touchEnabled_ && isRunning();
    if (wantTouch != touchRegistered_) {
        if (wantTouch) dispatcher().addTargetedDelegate(this, touchPriority_, touchSwallows_);
        else dispatcher().removeDelegate(this);
        touchRegistered_ = wantTouch;
    }
    bool wantKeypad = keypadEnabled_ && isRunning();
    if (wantKeypad != keypadRegistered_) {
        if (wantKeypad) dispatcher().addKeypadDelegate(this);
        else dispatcher().removeKeypadDelegate(this);
        keypadRegistered_ = wantKeypad;
    }
}

void Layer::onEnter() {
    Node::onEnter();
    syncRegistration();
}

void Layer::onExit() {
    // This clears the running state, so it must come first: syncRegistration would otherwise leave
    // an enabled layer registered.
    Node::onExit();
    syncRegistration();
}

}  // namespace engine
