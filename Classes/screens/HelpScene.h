// HelpScene: the help screen, three tabs that explain the defence, attack and boss levels,
// and a close button back to the main menu. The layer owns its sprites.
#pragma once

#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class HelpScene : public engine::Layer {
public:
    // What the current touch pressed: 1 close, 2 ... 4 the tabs, -1 nothing.
    static int buttonid3;

    static engine::RefPtr<engine::Scene> Help();
    static engine::RefPtr<HelpScene> create();
    bool init() override;

    void helpCloseCallback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Back does what the close button does.
    void onBackKey() override;

    engine::Sprite* closeButton = nullptr;
    engine::Sprite* tabs[3] = {};  // defence, attack, boss
    engine::Sprite* content = nullptr;
    int currentTab = 1;            // 1 defence, 2 attack, 3 boss

    // Shows tab 1 ... 3 (its selected picture and its page).
    void selectTab(int tab);

protected:
    HelpScene() = default;
    friend engine::RefPtr<HelpScene> engine::makeInit<HelpScene>();
};
