// CheckMapScene: the level map. One large map picture the player drags, a flag for each of
// the 40 levels in the look of its state (passed with stars, open, current, locked; levels
// further ahead are not drawn), the theme regions, four buttons (return, achievements,
// workshop, shop), the one-time hint bubbles and, during the guided first play, the pointer
// to the workshop. The layer owns its sprites.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class GameData;

class CheckMapScene : public engine::Layer {
public:
    // What the current touch pressed: 1 ... 40 a flag, 41 return, 42 achievements,
    // 43 workshop, 44 shop, -1 nothing.
    static int buttonid;

    enum class FlagState { Hidden, Locked, Open, Current, Passed };
    // The state of the flag of `slot` (1 ... 10) in `theme` (1 ... 4) for the saved progress.
    static FlagState flagState(int theme, int slot, const GameData& data);
    // "1-1" ... "1-6", "T-1", "B-1", ...
    static std::string flagLabel(int theme, int slot);
    // The flag's design offset from the map centre (the table of the level map's places).
    static engine::Vec2 flagOffset(int theme, int slot);
    // How far apart the map's places stand on the screen: the screen scale S times the map's
    // zoom (its picture is drawn that much larger than the table's units, so that forty
    // flags of S's size read apart), and at least enough for the map to cover the width.
    static float placeScale();
    // Where the flag of (theme, slot) stands with the map's centre at `mapPosition`.
    static engine::Vec2 flagPosition(engine::Vec2 mapPosition, int theme, int slot);

    // Screen code 2, and a scene holding a new level map.
    static engine::RefPtr<engine::Scene> CheckMap();
    static engine::RefPtr<CheckMapScene> create();
    bool init() override;

    // Children of a flag: the emblem of its kind (1 defence, 2 attack, 3 boss) and state
    // (1 passed, 2 open or current, 3 locked), and its label.
    void initchecktubiao(engine::Sprite* flag, int kind, int state);
    void initcheckcount(engine::Sprite* flag, const std::string& label, bool passedLook);
    // The three stars of a passed flag, lit up to `count`.
    void initstar(engine::Sprite*& star1, engine::Sprite*& star2, engine::Sprite*& star3, engine::Sprite* flag,
                  int count);
    void Movestar(engine::Sprite* star1, engine::Sprite* star2, engine::Sprite* star3, engine::Sprite* flag);
    engine::Vec2 getCurFlagPoint() const;
    // The press look (pressed) or the normal look; null parts are skipped.
    void scale(engine::Sprite* flag, engine::Sprite* base, engine::Sprite* star1, engine::Sprite* star2,
               engine::Sprite* star3, bool pressed);
    // Puts every flag, base, star, region and the map's hint at its place on the map.
    void Move();

    void mapShopCallback();
    void mapAHCallback();
    void mapFactoryCallback();
    void mapCloseCallback();
    void mapCheckCallback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Back: to the main menu, as the return button (not while the guide leads to the
    // workshop).
    void onBackKey() override;

    // Within the drag bounds (the right and top bounds are tested first).
    static engine::Vec2 clampMapPosition(engine::Vec2 p);

    // The map's window between the frame's bands, on the screen.
    static engine::Rect fieldWindow();

    engine::Node* field = nullptr;  // what the window shows: the map and what stands on it
    engine::Sprite* map = nullptr;
    engine::Vec2 mapPosition, dragStartPosition, touchStart, dragDelta;
    bool dragEnabled = true;
    bool pressedFlags[40] = {};
    struct Flag {
        engine::Sprite* flag = nullptr;  // null when hidden
        engine::Sprite* base = nullptr;  // the current defence flag's only
        engine::Sprite* stars[3] = {};   // passed flags only
        FlagState state = FlagState::Hidden;
    };
    Flag flags[40];
    engine::Sprite* regions[4] = {};
    engine::Sprite* returnButton = nullptr;
    engine::Sprite* achieveButton = nullptr;
    engine::Sprite* factoryButton = nullptr;
    engine::Sprite* shopButton = nullptr;
    // The hint over level "1-1", which follows the map.
    engine::Sprite* mapHintBubble = nullptr;
    engine::Sprite* mapHintText = nullptr;
    // The guided first play's pointer to the workshop.
    engine::Sprite* guideButton = nullptr;
    engine::Sprite* guideHand = nullptr;

protected:
    CheckMapScene() = default;
    ~CheckMapScene() override;
    friend engine::RefPtr<CheckMapScene> engine::makeInit<CheckMapScene>();

private:
    void buildFrame();
    void buildFlag(int index);
    void buildRegions();
    void buildHints();
    void buildGuide();
    void setMapPosition(engine::Vec2 p);
    void showRegion(int theme);
    // The item under a screen point, in the order a press tests them (-1 none); a press
    // that begins on the frame presses nothing.
    int itemAt(engine::Vec2 p, bool pressing) const;
    bool onFrame(engine::Vec2 p) const;
    void finishTouch(engine::Vec2 p, bool act);
    void leaveTo(engine::RefPtr<engine::Scene> scene);
};
