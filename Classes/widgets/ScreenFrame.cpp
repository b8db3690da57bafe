#include "widgets/ScreenFrame.h"

#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"

using namespace engine;

Sprite* ScreenFrame::build(Node* screen, const char* title) {
    const float S = VisibleRect::screenScale();
    const Vec2 c = VisibleRect::center();
    Picture::place(screen, "Check/Fa_frame2.png", c + Vec2(0, -26) * S, -5, S);
    Picture::place(screen, "Check/Fa_frame.png", c, 0, S);
    Picture::place(screen, title, c + Vec2(0, 220) * S, 1, S)->setAnchorPoint({0.5f, 0});
    Picture::place(screen, "Check/Fa_zhuangL.png", c + Vec2(-515, 0) * S, 1, S);
    Picture::place(screen, "Check/Fa_zhuangR.png", c + Vec2(515, 0) * S, 1, S);
    return Picture::button(Picture::place(screen, "Check/Fa_exit.png", c + Vec2(470, 270) * S, 2, S));
}

Sprite* ScreenFrame::pageDots(Node* screen, int count, float x0) {
    const float S = VisibleRect::screenScale();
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
