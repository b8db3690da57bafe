// TowerUpdate: the upgrade menu over a built tower. It shows the tower's range, the price of
// the next level and the refund, and upgrades or sells the tower. A child of the battle
// layer (depth 11) that takes every touch while open and removes itself when it closes; it
// owns its circle and buttons (children of `contentLayer`), neither `scene` nor `tower`.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/WeakPtr.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "battle/Tower.h"

class GameScene;

class TowerUpdate : public engine::Layer {
public:
    static engine::RefPtr<TowerUpdate> create();
    bool init() override;

    bool guideStepDone = false;
    engine::RefPtr<engine::Layer> contentLayer;
    GameScene* scene = nullptr;
    engine::WeakPtr<Tower> tower;
    int upgradeState = 1;  // 1 next level not affordable, 2 upgrade possible, 3 top level
    int column = 0;
    int row = 0;
    bool towerSold = false;
    engine::RefPtr<engine::Sprite> upgradeButton;
    engine::RefPtr<engine::Sprite> sellButton;

    void initTowerUpdate(GameScene* scene, Tower* tower, int column, int row);
    // The build flash on the tower.
    void animationJT();
    // Closes the menu at once (no shrink).
    void removeSDelegate();
    void novicecallback();
    // Per-frame refresh of the upgrade button.
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

    // The price of the tower's next level (0 at the top level) and its refund now.
    int upgradePrice() const;
    int refund() const;
    // What the upgrade button shows for the tower's level and the gold now.
    int wantedState() const;

protected:
    TowerUpdate() = default;
    friend engine::RefPtr<TowerUpdate> engine::makeInit<TowerUpdate>();

private:
    bool upgradeHit(engine::Vec2 at) const;
    void upgrade();
    void sell();
    void close();
    void leave();
};
