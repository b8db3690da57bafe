// GameEndLayer: the overlay that ends every battle. It dims the battle, drops the result panel
// in (caption, banner, stars, score, best score, buttons; the guide's closing images in the
// guided first play), writes the battle's outcome into the progress in one save, and after
// some losses advises a visit to the workshop. A child of the battle layer at depth 20 that
// owns its sprites; `scene` and the battle that holds `dimLayer` are not owned.
#pragma once

#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/WeakPtr.h"
#include "input/Touch.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "widgets/RectNumber.h"

class GameScene;

class GameEndLayer : public engine::Layer {
public:
    // Where a point of the panel lands, given as the visible top plus an offset in design
    // units: the panel is 620 tall and hangs 12 below the top, and on screens less than 644
    // units tall the whole layer is drawn smaller (panelScale) rather than cut.
    static engine::Vec2 panelPoint(float dx, float dy);
    static float panelScale();
    static engine::RefPtr<GameEndLayer> create();
    bool init() override;
    // The result layer last made, while it lives.
    static GameEndLayer* current() { return current_.get(); }

    bool adviceShown = false;
    engine::RefPtr<engine::Sprite> adviceOkButton;
    engine::RefPtr<engine::Sprite> adviceCancelButton;
    engine::RefPtr<engine::Sprite> adviceFrame;
    engine::RefPtr<engine::ColorLayer> adviceDim;  // under the advice, over the panel
    int stars = 0;
    engine::RefPtr<engine::ColorLayer> dimLayer;
    engine::RefPtr<engine::Sprite> leftButtonBase;
    engine::RefPtr<engine::Sprite> rightButtonBase;
    GameScene* scene = nullptr;

    // The button a touch began on: 1 left, 2 right, 5 advice OK, 6 advice cancel, -1 none.
    static int buttonid3;

    // --- the outcome as recorded (the panel shows it; tools read it) -------------------------
    bool guided = false;     // the guided first play ended: closing images, nothing scored
    int score = 0;
    int best = 0;            // the level's best score after this battle
    bool newRecord = false;  // a win that beat the best score
    bool leftAgain = false;  // the left button replays the level rather than going on
    bool unlockShown = false;
    bool adviceDue = false;  // the workshop advice opens when the panel has landed

    // Builds the result screen and records the outcome; touch is off until the panel lands.
    void initGameEnd(GameScene* scene);
    // The panel has landed: stars or the advice, then touch.
    void initcallback();
    void starcallback();
    void star2callback();
    void removeUnlocking(engine::Node* node);
    void TSfactory();
    void INfactory();
    void endAgainCallback();
    void endReturnCallback();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // A cancelled touch only lets go of the button it pressed.
    void onTouchCancelled(engine::Touch* touch) override;
    // Back from the workshop pushed over the battle: touches again.
    void onEnter() override;

    // The stars a won battle earns, by level kind: `points` is the base's points (defence
    // and attack levels), `secondsLeft` the boss clock.
    static int starsFor(bool attack, bool boss, int points, int secondsLeft);

protected:
    GameEndLayer() = default;
    ~GameEndLayer() override;
    friend engine::RefPtr<GameEndLayer> engine::makeInit<GameEndLayer>();

private:
    static engine::WeakPtr<GameEndLayer> current_;

    // The outcome, all in GameData and then one save: nothing is written before the end.
    void recordWin();
    void recordUnlock();
    void recordClears();
    void recordStars();
    void recordLossAdvice();
    int winScore() const;
    int lossScore() const;
    // The slot of the level in the per-level progress arrays, or -1 outside themes 1 ... 4.
    int levelSlot() const;

    void buildCaption();
    void buildGuideEnding();
    void buildScoreAndButtons();
    void showUnlocking();
    void showStar(float dx, void (GameEndLayer::*then)());
    void dropIn();
    void closeAdvice();
    void endGuidedPlay();
    void leaveFor(int target);
    engine::RefPtr<engine::Sprite> frameSprite(const char* frame, engine::Vec2 at, int depth);
    engine::RefPtr<engine::Sprite> imageSprite(const char* file, engine::Vec2 at, int depth);
    // A picture of the panel: scale S, at `at`, a child at `depth`.
    engine::RefPtr<engine::Sprite> place(engine::RefPtr<engine::Sprite> sprite, engine::Vec2 at, int depth);
    engine::RefPtr<RectNumber> number(int value, const char* strip, engine::Vec2 at, int depth);
    // A point of the panel (panelPoint).
    engine::Vec2 top(float dx, float dy) const;
    bool hits(const engine::Sprite* sprite, engine::Vec2 screen) const;

    std::vector<int> landingPrompts_;  // achievements reached whose prompt shows at the landing
    bool workshopShown_ = false;
    float S_ = 1;
};
