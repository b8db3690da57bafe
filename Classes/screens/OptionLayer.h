// OptionLayer: the options dialog laid over the main menu: music and effects volume
// sliders (applied as they move, saved when the touch ends), a close button and, on the
// main menu, a reset of all progress behind a confirmation. The dialog owns its sprites;
// the menu owns the dialog (tag 1).
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class OptionLayer : public engine::Layer {
public:
    // What the current touch pressed: 1 music, 2 sound, 3 close, 4 reset, 5 OK, 6 Cancel,
    // -1 nothing.
    static int buttonid2;

    static engine::RefPtr<OptionLayer> Option();
    static engine::RefPtr<OptionLayer> create();
    bool init() override;

    void optionCloseCallback();
    void optionResetCallback();
    void optionMusicCallback() {}
    void optionSoundCallback() {}

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    engine::Sprite* musicKnob = nullptr;
    engine::Sprite* soundKnob = nullptr;
    engine::Sprite* closeButton = nullptr;
    engine::Sprite* resetButton = nullptr;  // only on the main menu
    // Around each slider's track: nodes that draw nothing, so that they are buttons too.
    engine::Node* musicArea = nullptr;
    engine::Node* soundArea = nullptr;
    engine::Vec2 musicKnobStart, soundKnobStart;
    engine::Vec2 touchStart;
    engine::Vec2 knobPosition;
    bool draggingMusic = false, draggingSound = false;
    // The reset dialog (null while closed).
    engine::Sprite* confirmFrame = nullptr;
    engine::Node* confirmDim = nullptr;  // under the reset dialog, over the options
    engine::Sprite* confirmOk = nullptr;
    engine::Sprite* confirmCancel = nullptr;

    // The knob's x for a volume, and the volume for a knob's x (clamped to the track).
    static float knobX(float volume);
    static float volumeAt(float x);

protected:
    OptionLayer() = default;
    friend engine::RefPtr<OptionLayer> engine::makeInit<OptionLayer>();

private:
    void startDrag(bool music, engine::Vec2 touch);
    void moveKnob(bool music, float x);
    void openConfirm();
    void closeConfirm();
    bool confirmTouchBegan(engine::Vec2 p);
    void confirmTouchEnded(engine::Vec2 p);
};
