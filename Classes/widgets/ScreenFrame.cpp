#include "widgets/ScreenFrame.h"

#include <algorithm>

#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "scene/ColorLayer.h"

using namespace engine;

namespace {

// The frame's picture is 1000 x 600 with a rim of 34: its open middle, about its centre.
constexpr Vec2 kFrame{1000, 600}, kOpening{932, 532};
// The ground around the frame: the dark wood of the panels, so that no screen shows black.
constexpr Color4B kBackdrop{34, 27, 20, 255};

}  // namespace

float ScreenFrame::scale() {
    const float S = VisibleRect::screenScale();
    return std::min(S, (VisibleRect::getVisibleRect().size.height / 2 - 92 * S) / 246);
}

Sprite* ScreenFrame::build(Node* screen, const char* title) {
    const float S = scale();
    const Vec2 c = VisibleRect::center();
    screen->addChild(ColorLayer::create(kBackdrop).get(), -10);
    Picture::place(screen, "Check/Fa_frame2.png", c + Vec2(0, -26) * S, -5, S);
    Sprite* frame = Picture::place(screen, "Check/Fa_frame.png", c, 0, S);
    // The title, the ornaments and the close button are parts of the frame, placed in its
    // own units from its middle.
    auto onFrame = [&](const char* picture, Vec2 fromMiddle, int depth) {
        return Picture::place(frame, picture, kFrame / 2 + fromMiddle, depth, 1);
    };
    onFrame(title, {0, 220}, 1)->setAnchorPoint({0.5f, 0});
    onFrame("Check/Fa_zhuangL.png", {-515, 0}, 1);
    onFrame("Check/Fa_zhuangR.png", {515, 0}, 1);
    // In the corner, within the frame's height: a frame as tall as the screen keeps it whole.
    return Picture::button(onFrame("Check/Fa_exit.png", {462, 252}, 2));
}

Rect ScreenFrame::window() {
    const float S = scale();
    const Vec2 c = VisibleRect::center();
    return Rect(c - kOpening / 2 * S, Size(kOpening.x * S, kOpening.y * S));
}

Sprite* ScreenFrame::pageDots(Node* screen, int count, float x0) {
    const float S = scale();
    const Vec2 c = VisibleRect::center();
    for (int j = 0; j < count; ++j) Picture::place(screen, "Check/Fa_yema.png", c + Vec2(-x0 + 45 * j, -224) * S, -4, S);
    return Picture::place(screen, "Check/Fa_yemaF.png", c + Vec2(-x0, -224) * S, -3, S);
}

bool ScreenFrame::pressClose(Sprite* close, Vec2 p, int& buttonid) {
    if (!Picture::contains(close, p)) return false;
    Picture::show(close, "Check/Fa_exitF.png");
    Picture::click();
    buttonid = 1;
    return true;
}

bool ScreenFrame::releaseClose(Sprite* close, const Vec2* p, int& buttonid) {
    Picture::show(close, "Check/Fa_exit.png");
    const bool act = p && buttonid == 1 && Picture::contains(close, *p);
    buttonid = -1;
    return act;
}
