// ScreenFrame: the frame the workshop, the shop and the achievements share: a backdrop over
// the whole screen, the two panels around the centre, and on the frame its title, the side
// ornaments and the close button in the top-right corner. The screen owns the sprites.
#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class ScreenFrame {
public:
    // The scale of the framed screens: the screen scale, held back where their content (down
    // to 246 units below the middle) would reach into the band at the bottom that a prompt
    // rises into (92 units of the screen scale), so that a prompt covers none of it.
    static float scale();
    // Adds the frame with `title` to `screen`; returns the close button.
    static engine::Sprite* build(engine::Node* screen, const char* title);
    // The frame's open middle on the screen, where its pages or its list show.
    static engine::Rect window();
    // The highlight dot and `count` page dots (the first at centre + S·(-x0, -224)).
    static engine::Sprite* pageDots(engine::Node* screen, int count, float x0);

    // The close button's press: on it, the pressed picture, the click and `buttonid` 1.
    static bool pressClose(engine::Sprite* close, engine::Vec2 p, int& buttonid);
    // Its release: the normal picture, `buttonid` -1; true when the release acts (on the
    // button, after a press on it). A cancelled touch releases nowhere.
    static bool releaseClose(engine::Sprite* close, const engine::Vec2* p, int& buttonid);
};
