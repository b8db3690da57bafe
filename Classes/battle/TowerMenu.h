// TowerMenu: the build menu over a free build spot. It offers the level's tower types with
// their build costs, shows in colour what the gold covers now, and builds the chosen tower
// on the spot. A child of the battle layer (depth 15) that takes every touch while open and
// removes itself when it closes; it owns its icons (children of `iconLayer`), not `scene`.
#pragma once

#include <vector>

#include "data/DataRows.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class GameScene;

class TowerMenu : public engine::Layer {
public:
    static engine::RefPtr<TowerMenu> create();
    bool init() override;

    struct Slot {
        engine::RefPtr<engine::Sprite> icon;
        int type = 0;  // 1 ... 10; 0 for an unused slot
    };

    bool guideStepDone = false;
    engine::RefPtr<engine::Layer> iconLayer;
    GameScene* scene = nullptr;
    engine::Vec2 spotPosition;
    int column = 0;
    int row = 0;
    int slotCount = 0;
    bool slotEnabled[10] = {};
    Slot slots[10];

    // The tower types a level row offers, in slot order: slot 0 shows type 5 for type 1 and
    // slot 4 type 1 for type 5, so a level offering types 1 ... 5 shows 5, 2, 3, 4, 1.
    static std::vector<int> offeredTypes(const LevelInfo& level);
    // T_OG of level 1: what building `type` costs.
    static int buildCost(int type);

    void initTowerMenu(GameScene* scene, engine::Vec2 spot, int column, int row);
    engine::RefPtr<engine::Sprite> addTower(int type);
    // The colour picture of `type` when enabled, else the grey one.
    void initaddTower(engine::Sprite* icon, int type, bool enabled);
    // The build flash on the spot.
    void animationJT();
    // Closes the menu at once (no shrink).
    void removeSDelegate();
    void novicecallback();
    // Per-frame refresh of the icons' colour.
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Whether slot k builds now: its type is unlocked and the gold covers its cost.
    bool buildable(int k) const;
    // The centre of slot k's icon on the screen once the menu has popped in.
    engine::Vec2 slotCentre(int k) const;

protected:
    TowerMenu() = default;
    friend engine::RefPtr<TowerMenu> engine::makeInit<TowerMenu>();

private:
    void build(int k);
    void close();
    void leave();
    // The menu's position once placed (its centre, the anchor counting).
    engine::Vec2 placed_;
};
