// Event mapping tables and the finger state of the mouse.
#include "SdlEventRouter.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// Translates SDL events into HostEvents calls, with the left mouse button acting as a single
// finger. fingerDown_ lets moves and ends through only after a touch has begun, and background_
// keeps background and foreground calls strictly alternating. Positions are scaled with the sizes
// given to setGeometry.
constexpr SDL_Keycode kBackKeys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};

}  // namespace

void SdlEventRouter::setGeometry(Size windowPoints, Size framePixels) {
    window_ = windowPoints;
    frame_ = framePixels;
}

// SDL counts y downwards from the top and the engine upwards, hence the flip. With a 568 x 400
// window and a 1136 x 800 frame, (100, 50) becomes (200, 700). A window side of zero falls back to
// a scale of 1.
Vec2 SdlEventRouter::toFrame(int x, int y) const {
    const float kx = window_.width > 0 ? frame_.width / window_.width : 1;
    const float ky = window_.height > 0 ? frame_.height / window_.height : 1;
    return {float(x) * kx, frame_.height - float(y) * ky};
}

void SdlEventRouter::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) return;
        fingerDown_ = true;
        target_.touchBegan(toFrame(event.button.x, event.button.y));
        return;
    case SDL_MOUSEMOTION:
        if (fingerDown_) target_.touchMoved(toFrame(event.motion.x, event.motion.y));
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) return;
        fingerDown_ = false;
        target_.touchEnded(toFrame(event.button.x, event.button.y));
        return;
    case SDL_KEYDOWN: handleKey(event.key); return;
    case SDL_WINDOWEVENT: handleWindow(event.window); return;
    case SDL_QUIT: target_.quit(); return;
    default: return;
    }
}

void SdlEventRouter::handleKey(const SDL_KeyboardEvent& event) {
    // A held key keeps sending key-down events; only the first one counts as a press.
    if (event.repeat) return;
    if (std::find(std::begin(kBackKeys), std::end(kBackKeys), event.keysym.sym) !=
        std::end(kBackKeys))
        target_.backKey();
}

void SdlEventRouter::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (background_) return;
        background_ = true;
        // An unfinished touch is cancelled before the application is told, and a button release
        // arriving later is ignored because fingerDown_ is false.
        if (fingerDown_) target_.touchCancelled();
        fingerDown_ = false;
        target_.enterBackground();
        return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Maximizing a window that was not minimized also arrives here and must not report a
        // return to the foreground.
        if (!background_) return;
        background_ = false;
        target_.enterForeground();
        return;
    case SDL_WINDOWEVENT_CLOSE: target_.quit(); return;
    default: return;
    }
}

}  // namespace engine
