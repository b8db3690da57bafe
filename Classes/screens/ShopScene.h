// ShopScene: the material shop. The common frame, a close button, the page dots and a
// carousel of five ShopLayer pages, one per material kind. Opened from the level map or from
// the workshop's not-enough dialog, and closing goes back where it came from.
#pragma once

#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class ScrollView;

class ShopScene : public engine::Layer {
public:
    // 1 while the close button is pressed, -1 otherwise.
    static int buttonid6;

    static engine::RefPtr<engine::Scene> Shop();
    static engine::RefPtr<ShopScene> create();
    bool init() override;

    void shopCloseCallback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Back does what the close button does.
    void onBackKey() override;

    engine::Sprite* closeButton = nullptr;
    ScrollView* carousel = nullptr;
    engine::Sprite* pageDot = nullptr;

protected:
    ShopScene() = default;
    ~ShopScene() override;
    friend engine::RefPtr<ShopScene> engine::makeInit<ShopScene>();
};
