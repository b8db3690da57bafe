// VisibleRect: the named points of the visible screen rectangle, and the two scale factors
// every layout multiplies its offsets by. The rectangle is taken from the GL view on first
// use and kept.
#pragma once

#include "base/Geometry.h"

class VisibleRect {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

    // S = max(w / 1136, h / 800): everything outside the battle field. On screens wider
    // than 1136:600 it is h / 600 instead, which keeps every button on the screen.
    static float screenScale();
    // The screen scale, held back where needed so that a layout reaching `halfHeight` units
    // above and below the centre fits the screen's height (the main menu's panel and the
    // help screen reach further than 300).
    static float fitScale(float halfHeight);
    // max(w / 1136, h / 800) on every screen: the scale at which a full-screen picture of
    // 1136 x 800 covers the screen.
    static float coverScale();
    // s = min(w / 1120, h / 640): the battle field and everything on it.
    static float mapScale();
    // The side, in pixels, of the least a finger can press: 48 dp, taking the screen for a
    // 6.4-inch phone of its shape (the game is not told the screen's density).
    static float fingerSide();

    // Forgets the kept rectangle (a new run with another frame size).
    static void reset();

private:
    static const engine::Rect& rect();
};
