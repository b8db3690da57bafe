// SdlEventRouter: turns SDL window events into what the engine understands. The left mouse
// button is the single finger (y flipped to a bottom-left origin, window points scaled to
// frame pixels); Escape, Backspace and the Android back key are the Back key; minimising
// sends the application to the background and restoring brings it back; closing the
// window quits. A finger still down when the window is minimised is cancelled. The target is not owned.
#pragma once

#include <SDL_events.h>

#include "base/Geometry.h"

namespace engine {

class HostEvents {
public:
    virtual ~HostEvents() = default;
    virtual void touchBegan(Vec2 at) = 0;
    virtual void touchMoved(Vec2 at) = 0;
    virtual void touchEnded(Vec2 at) = 0;
    virtual void touchCancelled() = 0;
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void quit() = 0;
};

class SdlEventRouter {
public:
    explicit SdlEventRouter(HostEvents& target) : target_(target) {}

    // The window's size in points and the frame's in pixels (they differ on HiDPI screens).
    void setGeometry(Size windowPoints, Size framePixels);
    void handle(const SDL_Event& event);
    bool isInBackground() const { return background_; }

private:
    Vec2 toFrame(int x, int y) const;
    void handleWindow(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);

    HostEvents& target_;
    Size window_{1, 1}, frame_{1, 1};
    bool fingerDown_ = false;
    bool background_ = false;
};

}  // namespace engine
