// MenuItem: a button drawn with a normal, a pressed and a disabled picture, that runs its
// callback when a touch that began on it also ends on it.
//
// Pictures are sprite-frame names if the frame cache knows them, else image files; an empty
// pressed or disabled name reuses the normal picture. While running, the item takes
// touches as a targeted delegate (default priority -128, swallowing, so buttons are served
// before the layers under them); of overlapping items the one drawn on top takes the touch.
// Nothing invisible, off stage or scaled to nothing is hit. A touch presses the item in its
// box, or in its TouchArea where it has one. Inside a TableView only the part in the view
// reacts, and a drag that starts on the item scrolls the list instead.
#pragma once

#include <functional>
#include <string>

#include "input/TouchDispatcher.h"
#include "scene/Sprite.h"

namespace engine {

class TableView;

class MenuItem : public Sprite, public TouchDelegate {
public:
    using Callback = std::function<void(MenuItem*)>;
    static constexpr int kDefaultPriority = -128;

    static RefPtr<MenuItem> create(const std::string& normal, const std::string& pressed,
                                   const std::string& disabled, Callback callback);
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item shows its disabled picture and ignores touches.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    // Runs the callback as a completed tap would.
    void activate();

    void setTouchPriority(int priority);
    int touchPriority() const { return priority_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    MenuItem() = default;
    ~MenuItem() override;

private:
    enum class Look { Normal, Pressed, Disabled };
    void show(Look look);
    bool hits(const Touch* touch) const;
    TableView* enclosingTable() const;
    void syncRegistration();

    std::string pictures_[3];
    Callback callback_;
    int priority_ = kDefaultPriority;
    bool enabled_ = true, pressed_ = false, registered_ = false;
};

}  // namespace engine
