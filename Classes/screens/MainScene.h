// MainScene: the title screen. Reads the saved progress, plays the title music, brings the
// title and the button panel in, and offers play (the level map, or the guided first battle
// on a first run), the options dialog, help and exit; the Back key asks before the game
// ends. The layer owns its sprites and the exit dialog's (added to its scene).
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class MainScene : public engine::Layer {
public:
    // What the current touch pressed: 1 play, 3 options, 5 help, 6 logo, 7 exit, 8 OK,
    // 9 Cancel, -1 nothing.
    static int buttonid;

    // Screen code 1, then a scene holding a new MainScene.
    static engine::RefPtr<engine::Scene> Main();
    static engine::RefPtr<MainScene> create();
    bool init() override;

    void menuPlayCallback();
    void menuActivityCallback();
    void menuInfoCallback();
    void menuCloseCallback();
    // The panel has arrived: input on, the exit button shown.
    void callback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;

    engine::Sprite* playButton = nullptr;
    engine::Sprite* optionsButton = nullptr;
    engine::Sprite* helpButton = nullptr;
    engine::Sprite* exitButton = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Layer* panel = nullptr;
    // The exit dialog (children of the running scene while it is open).
    engine::RefPtr<engine::ColorLayer> exitDim;
    engine::RefPtr<engine::Sprite> exitFrame, exitOk, exitCancel;
    bool exitDialogOpen = false;
    bool panelArrived = false;

protected:
    MainScene() = default;
    friend engine::RefPtr<MainScene> engine::makeInit<MainScene>();

private:
    void buildBorderAndTitle();
    void buildPanel();
    void openExitDialog();
    void closeExitDialog();
    // The item under a touch, in the order presses are tested (-1 none).
    int itemAt(engine::Vec2 point) const;
    engine::Sprite* buttonOf(int id) const;
    void restorePictures();
};
