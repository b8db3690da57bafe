// Layer: a full-screen node that can take touches and the Back key.
//
// Touch: setTouchEnabled(true) registers the layer as a targeted delegate (priority, swallow
// as set with setTouchMode) while it is running; the on* handlers get the touches it claims
// by returning true from onTouchBegan. Back key: setKeypadEnabled(true) delivers
// onBackKey() while running.
#pragma once

#include "input/TouchDispatcher.h"
#include "scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static RefPtr<Layer> create();
    bool init() override;

    // Priority: lower is served first. Takes effect the next time touch is enabled or
    // the layer enters; changing it while registered re-registers.
    void setTouchMode(int priority, bool swallows);
    int touchPriority() const { return touchPriority_; }
    bool touchSwallows() const { return touchSwallows_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    bool onTouchBegan(Touch* touch) override { (void)touch; return false; }
    void onTouchMoved(Touch* touch) override { (void)touch; }
    void onTouchEnded(Touch* touch) override { (void)touch; }
    // The system took the touch away (a call, a second finger): nothing may act on it.
    // Screens that show a pressed button override this to put the button back.
    void onTouchCancelled(Touch* touch) override { (void)touch; }
    void onBackKey() override {}

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;
    ~Layer() override;

private:
    void syncRegistration();

    int touchPriority_ = 0;
    bool touchSwallows_ = true;
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool touchRegistered_ = false;
    bool keypadRegistered_ = false;
};

}  // namespace engine
