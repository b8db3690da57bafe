/*
 * Turns touches into volume changes, a close or a confirmed reset of progress. A press records its
 * target in buttonid2 and, on a slider, raises a drag flag; moves go through moveKnob, which sets
 * the knob, GameData and the audio together; the release saves a drag or acts, provided it lands
 * on the button that was pressed. While confirmFrame is non-null, presses and releases go to the
 * confirm methods instead. The flags in ScreenState tell the menu's Back key which dialog is in
 * front, so opening and closing must keep them in step.
 */
#include "screens/OptionLayer.h"

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "base/Color.h"
#include "scene/ColorLayer.h"

using namespace engine;

int OptionLayer::buttonid2 = -1;

namespace {

// Half and full length of the track before scaling; the second must stay twice the first, or the
// ends no longer match volumes 0 and 1.
constexpr float kHalfTrack = 157, kTrack = 314;
// Heights of the two rows from the screen centre: at scale 1 the music knob sits 53 above it and
// the sound knob 82 below.
constexpr float kMusicRow = 53, kSoundRow = -82;

// The area around a slider's track: 28 beyond each end, 40 high around the knob's row.
Node* trackArea(Node* parent, float row, const char* name) {
    const float S = VisibleRect::screenScale();
    const Vec2 c = VisibleRect::center();
    RefPtr<Node> area = Node::create();
    area->setAnchorPoint({0.5f, 0.5f});
    area->setContentSize({kTrack * S + 56 * S, 40 * S});
    area->setPosition(c.x, c.y + row * S);
    parent->addChild(area.get(), 1);
    return Picture::button(area.get(), name);
}

}  // namespace

RefPtr<OptionLayer> OptionLayer::Option() { return create(); }

RefPtr<OptionLayer> OptionLayer::create() { return makeInit<OptionLayer>(); }

// Inverse of volumeAt within the track. At scale 1 with the centre at x 480, volume 0.25 gives 480
// - 157 + 78.5 = 401.5.
float OptionLayer::knobX(float volume) {
    const float S = VisibleRect::screenScale();
    return VisibleRect::center().x - kHalfTrack * S + volume * kTrack * S;
}

// The ends give exactly 0 and 1, whatever the rounding of the track's ends.
float OptionLayer::volumeAt(float x) {
    const float S = VisibleRect::screenScale();
    const float lo = VisibleRect::center().x - kHalfTrack * S, hi = VisibleRect::center().x + kHalfTrack * S;
    if (x >= hi) return 1.0f;
    if (x <= lo) return 0.0f;
    // With the centre at 480 and scale 1, x 558.5 lies 235.5 from the left end, and 235.5 / 314
    // gives 0.75.
    return (x - lo) / (kTrack * S);
}

bool OptionLayer::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::sharedDate();
    const float S = VisibleRect::screenScale();
    const Vec2 c = VisibleRect::center();
    // The id is static and outlives a dialog, so a new one must start with nothing pressed.
    buttonid2 = -1;
    addChild(ColorLayer::create(Color4B{0, 0, 0, 200}).get(), -1);
    Picture::place(this, "Main/Op_frame.png", c, 0, S);
    musicKnob = Picture::button(Picture::place(this, "Main/Op_menu.png", {knobX(data->MusicVolume), c.y + kMusicRow * S}, 1, S));
    soundKnob = Picture::button(Picture::place(this, "Main/Op_menu.png", {knobX(data->SoundVolume), c.y + kSoundRow * S}, 1, S));
    closeButton = Picture::button(Picture::place(this, "Check/Fa_exit.png", c + Vec2(184, 191) * S, 1, S));
    // MainScene::Main sets code 1; under another code resetButton stays null and the dialog offers
    // no reset.
    if (ScreenState::shared().currentScreen == 1)
        resetButton = Picture::button(Picture::place(this, "Main/Op_reset.png", c + Vec2(0, -189) * S, 1, S));
    musicArea = trackArea(this, kMusicRow, "music slider");
    soundArea = trackArea(this, kSoundRow, "sound slider");
    // Over the menu, taking every touch while it is open.
    setTouchMode(-1, true);
    setTouchEnabled(true);
    return true;
}

// --- sliders --------------------------------------------------------------------------

void OptionLayer::moveKnob(bool music, float x) {
    const float S = VisibleRect::screenScale();
    const float lo = VisibleRect::center().x - kHalfTrack * S, hi = VisibleRect::center().x + kHalfTrack * S;
    // Clamped before the knob is placed, so a finger dragged past an end leaves the knob on the
    // track.
    x = x > hi ? hi : (x < lo ? lo : x);
    const float v = volumeAt(x);
    GameData* data = GameData::sharedDate();
    Sprite* knob = music ? musicKnob : soundKnob;
    knobPosition = {x, knob->position().y};
    knob->setPosition(knobPosition);
    if (music) {
        data->MusicVolume = v;
        Audio::instance().setBackgroundMusicVolume(v);
    } else {
        data->SoundVolume = v;
        Audio::instance().setEffectsVolume(v);
    }
}

// Remembers where knob and finger were, so that onTouchMoved can shift the knob by the finger's
// travel: a knob at 400 grabbed at 410 stands at 440 once the finger reaches 450, with no jump to
// the finger.
void OptionLayer::startDrag(bool music, Vec2 touch) {
    (music ? draggingMusic : draggingSound) = true;
    (music ? musicKnobStart : soundKnobStart) = (music ? musicKnob : soundKnob)->position();
    touchStart = touch;
    Picture::click();
    buttonid2 = music ? 1 : 2;
}

bool OptionLayer::onTouchBegan(Touch* touch) {
    const Vec2 p = touch->location;
    if (confirmFrame) return confirmTouchBegan(p);
    // The knobs are tested before the track areas they lie on; the other way round, grabbing a
    // knob off its middle would make it jump under the finger.
    if (Picture::contains(musicKnob, p)) {
        startDrag(true, p);
    } else if (Picture::contains(soundKnob, p)) {
        startDrag(false, p);
    } else if (Picture::contains(musicArea, p) || Picture::contains(soundArea, p)) {
        const bool music = Picture::contains(musicArea, p);
        // The knob moves first, because startDrag records its position as the origin of the drag.
        moveKnob(music, p.x);
        startDrag(music, p);
    } else if (Picture::contains(closeButton, p)) {
        Picture::click();
        buttonid2 = 3;
    } else if (Picture::contains(resetButton, p)) {
        Picture::show(resetButton, "Main/Op_resetF.png");
        Picture::click();
        buttonid2 = 4;
    }
    return true;
}

void OptionLayer::onTouchMoved(Touch* touch) {
    if (draggingMusic) moveKnob(true, musicKnobStart.x + (touch->location.x - touchStart.x));
    else if (draggingSound) moveKnob(false, soundKnobStart.x + (touch->location.x - touchStart.x));
}

// A cancelled touch keeps what a knob was dragged to and starts nothing.
void OptionLayer::onTouchCancelled(Touch* touch) {
    // Cleared before the shared release path, so that no button of the options or the confirmation
    // acts, while a drag is still saved.
    buttonid2 = -1;
    onTouchEnded(touch);
}

void OptionLayer::onTouchEnded(Touch* touch) {
    const Vec2 p = touch->location;
    if (confirmFrame) return confirmTouchEnded(p);
    // moveKnob changes the values in memory at each move; they are saved once, when the drag ends.
    if (draggingMusic || draggingSound) GameData::sharedDate()->saveSound();
    draggingMusic = draggingSound = false;
    Picture::show(resetButton, "Main/Op_reset.png");
    // Copied and cleared before acting, so that nothing is left to do after a close.
    const int pressed = buttonid2;
    buttonid2 = -1;
    if (pressed == 3 && Picture::contains(closeButton, p)) optionCloseCallback();  // may destroy this layer
    else if (pressed == 4 && Picture::contains(resetButton, p)) openConfirm();
}

// --- close and reset ------------------------------------------------------------------

void OptionLayer::optionCloseCallback() {
    GameData* data = GameData::sharedDate();
    // Closed by Back while a knob is held: that touch will never end here, so its volume is
    // saved now.
    if (draggingMusic || draggingSound) data->saveSound();
    draggingMusic = draggingSound = false;
    ScreenState::shared().mainMenuFront = true;
    ScreenState::shared().optionsOpen = false;
    setTouchEnabled(false);
    // Comes last: the parent may hold the final reference, so no member may be used after it.
    removeFromParent();
}

void OptionLayer::optionResetCallback() {
    GameData* data = GameData::sharedDate();
    data->resetProgress();
    // Set after resetProgress, so that these two entries are saved as true whatever the reset left
    // in them.
    data->isTower[1] = data->isTower[4] = true;  // types 2 and 5 stay usable
    // Sends the next play from the menu down the first-run branch of menuPlayCallback.
    data->needNovice = true;
    data->saveData();
}

void OptionLayer::openConfirm() {
    const float S = VisibleRect::screenScale();
    const Vec2 c = VisibleRect::center();
    // Makes the menu's Back key do nothing while the question is open.
    ScreenState::shared().confirmDialogOpen = true;
    // The dialog dims the options under it, as the other dialogs do what lies under them.
    RefPtr<ColorLayer> dim = ColorLayer::create(Color4B{0, 0, 0, 150});
    confirmDim = dim.get();
    addChild(confirmDim, 4);
    // A non-null confirmFrame is also what tells the touch handlers that the question is open.
    confirmFrame = Picture::place(this, "TS_frame.png", c, 5, S);
    Picture::place(confirmFrame, "TS_framec2.png", {299, 166}, 1, 1);
    confirmOk = Picture::button(Picture::place(this, "TS_ok.png", c + Vec2(-110, -81) * S, 6, S));
    confirmCancel = Picture::button(Picture::place(this, "TS_cancel.png", c + Vec2(110, -81) * S, 6, S));
}

void OptionLayer::closeConfirm() {
    ScreenState::shared().confirmDialogOpen = false;
    for (Node* s : {static_cast<Node*>(confirmFrame), static_cast<Node*>(confirmOk),
                    static_cast<Node*>(confirmCancel), confirmDim})
        s->removeFromParent();
    // These plain pointers would otherwise outlast the removed nodes; clearing confirmFrame also
    // hands touches back to the options.
    confirmFrame = confirmOk = confirmCancel = nullptr;
    confirmDim = nullptr;
}

bool OptionLayer::confirmTouchBegan(Vec2 p) {
    if (Picture::contains(confirmOk, p)) {
        Picture::show(confirmOk, "TS_okF.png");
        buttonid2 = 5;
        Picture::click();
    } else if (Picture::contains(confirmCancel, p)) {
        Picture::show(confirmCancel, "TS_cancelF.png");
        buttonid2 = 6;
        Picture::click();
    }
    return true;
}

void OptionLayer::confirmTouchEnded(Vec2 p) {
    Picture::show(confirmOk, "TS_ok.png");
    Picture::show(confirmCancel, "TS_cancel.png");
    const int pressed = buttonid2;
    buttonid2 = -1;
    // Press and release must be on the same button: sliding from OK to Cancel does nothing and
    // leaves the question open.
    if (pressed == 5 && Picture::contains(confirmOk, p)) {
        closeConfirm();
        optionResetCallback();
    } else if (pressed == 6 && Picture::contains(confirmCancel, p)) {
        closeConfirm();
    }
}
