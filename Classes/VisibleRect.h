// VisibleRect: the named points of the visible screen rectangle, and the two scale factors
// every layout multiplies its offsets by. The rectangle is taken from the GL view on first
// use and kept.
#pragma once

#include "Engine.h"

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

    // S = max(w / 1136, h / 800): everything outside the battle field.
    static float screenScale();
    // s = min(w / 1120, h / 640): the battle field and everything on it.
    static float mapScale();

    // Forgets the kept rectangle (a new run with another frame size).
    static void reset();

private:
    static const engine::Rect& rect();
};
