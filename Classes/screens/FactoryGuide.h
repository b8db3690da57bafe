// FactoryGuide: the guided first play's steps in the workshop: the guide girl's three
// messages, the swipe hand, and the blinking manufacture button with its pointing hand. Its
// state is ScreenState's guideSwipePending and guideStep1 ... 3; the workshop owns the guide,
// the guide's sprites belong to the workshop and its first tower page.
#pragma once

#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "widgets/ScrollView.h"

class FactoryGuide : public ScrollGuide {
public:
    // Step 1 on `screen` (the guide layer at depth 22), with the carousel's pages.
    FactoryGuide(engine::Layer* screen, ScrollView* carousel);

    bool stepShowing() const override;
    // Steps 2, 4 and 6: the touch that ends a message.
    void finishStep() override;
    // Step 3: the first tower page has come to the front.
    void pageSettled(int page) override;
    // Step 5: the guided tower has been made.
    void manufactured();

    engine::Layer* guideLayer = nullptr;
    engine::Sprite* girl = nullptr;
    engine::Sprite* message = nullptr;
    engine::Sprite* swipeHand = nullptr;
    engine::Sprite* buttonBlink = nullptr;
    engine::Sprite* buttonHand = nullptr;

private:
    // The guide layer shown with the girl sliding in and message N.
    void say(int message);

    engine::Layer* screen_;
    ScrollView* carousel_;
};
