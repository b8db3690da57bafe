// Window events to engine input: the mouse as one finger, the Back key, background and quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlEventRouter.h"
#include "base/Geometry.h"

namespace engine::test {
namespace {

// Sends hand-built SDL events through the router and checks the calls that reach a recording
// target. The recorder logs call names in order, and positions in a second list, so a test can
// check both the sequence and the converted coordinates. The router carries state from one event
// to the next, namely whether a touch is down and whether the window is in the background, so the
// order of events in each list matters.
struct Recorder : HostEvents {
    std::vector<std::string> calls;
    // Filled only by began, moved and ended, so its indexes stop matching those of calls once any
    // other event is recorded.
    std::vector<Vec2> points;
    void touchBegan(Vec2 at) override { calls.push_back("began"); points.push_back(at); }
    void touchMoved(Vec2 at) override { calls.push_back("moved"); points.push_back(at); }
    void touchEnded(Vec2 at) override { calls.push_back("ended"); points.push_back(at); }
    void touchCancelled() override { calls.push_back("cancelled"); }
    void backKey() override { calls.push_back("back"); }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void quit() override { calls.push_back("quit"); }
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

class SdlEventRouterTest : public ::testing::Test {
protected:
    // Window and frame have equal sizes here, so by default points are only flipped vertically,
    // not scaled.
    void SetUp() override { router.setGeometry({1136, 800}, {1136, 800}); }
    void send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) router.handle(e);
    }
    // Must stay declared before the router, which is constructed from it; members are initialised
    // in declaration order.
    Recorder target;
    SdlEventRouter router{target};
};

TEST_F(SdlEventRouterTest, LeftButtonIsOneFingerWithYFromTheBottom) {
    // The motion before the press, the right button, and the motion and second release after the
    // touch has ended all produce nothing. Heights are flipped against 800: window y 0 becomes
    // 800, 700 becomes 100 and 800 becomes 0.
    send({motion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 0),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), motion(110, 700),
          mouseButton(SDL_MOUSEBUTTONUP, 120, 800), motion(50, 50),
          mouseButton(SDL_MOUSEBUTTONUP, 120, 800)});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"began", "moved", "ended"}));
    ASSERT_EQ(target.points.size(), 3u);
    EXPECT_EQ(target.points[0], Vec2(100, 800));
    EXPECT_EQ(target.points[1], Vec2(110, 100));
    EXPECT_EQ(target.points[2], Vec2(120, 0));
}

TEST_F(SdlEventRouterTest, WindowPointsScaleToFramePixels) {
    router.setGeometry({568, 400}, {1136, 800});
    // The frame is twice the window in both directions, so x is 100 * 2 = 200 and y is 800 - 100 *
    // 2 = 600.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
    ASSERT_EQ(target.points.size(), 1u);
    EXPECT_EQ(target.points[0], Vec2(200, 600));
}

TEST_F(SdlEventRouterTest, EscapeBackspaceAndTheBackKeyAreBack) {
    // The second Escape is an auto-repeat and is dropped, so holding the key down goes back only
    // once.
    send({key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_ESCAPE, true),
          key(SDLK_a), key(SDLK_RETURN)});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"back", "back", "back"}));
}

TEST_F(SdlEventRouterTest, MinimiseAndRestoreComeInPairs) {
    // A restore with no minimise before it is ignored, and so is the repeated minimise.
    send({window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(router.isInBackground());
    send({window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(router.isInBackground());
    EXPECT_EQ(target.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(SdlEventRouterTest, MinimisingWithTheButtonDownCancelsTheTouch) {
    // The cancel has to arrive before the background call. The touch is then over, so the late
    // release gives no ended, and the next press starts a new one.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), window(SDL_WINDOWEVENT_MINIMIZED),
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10), window(SDL_WINDOWEVENT_RESTORED),
          mouseButton(SDL_MOUSEBUTTONDOWN, 20, 20)});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"began", "cancelled", "background",
                                                      "foreground", "began"}));
}

TEST_F(SdlEventRouterTest, ClosingTheWindowQuits) {
    SDL_Event quitEvent{};
    quitEvent.type = SDL_QUIT;
    // The close event and SDL_QUIT each report a quit on their own; the router does not merge
    // them, so a target can be told twice.
    send({window(SDL_WINDOWEVENT_CLOSE)});
    send({quitEvent});
    EXPECT_EQ(target.calls, (std::vector<std::string>{"quit", "quit"}));
}

}  // namespace
}  // namespace engine::test
