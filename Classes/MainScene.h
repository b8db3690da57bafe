// MainScene: stand-in for the main menu until that screen is built. It only marks the screen
// code, reads the saved progress as the menu does on entry, and shows the menu background
// with a note that the menu is not built yet.
#pragma once

#include "Engine.h"

class MainScene : public engine::Layer {
public:
    // Screen code 1, then a scene holding a new MainScene.
    static engine::RefPtr<engine::Scene> Main();
    static engine::RefPtr<MainScene> create();
    bool init() override;

protected:
    MainScene() = default;
    friend engine::RefPtr<MainScene> engine::makeInit<MainScene>();
};
