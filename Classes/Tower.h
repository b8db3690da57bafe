// Tower: a tower on a build spot of the battle map. The node sits in the battle layer at
// the origin (depth 4) and owns its pictures; `upgradeMark` is a child of the battle layer.
// `target` and `scene` are not owned: a unit that leaves the field clears every target
// that points to it.
//
// This class builds, re-levels and removes a tower; targeting, turning and firing (the
// per-frame tick) belong to the towers-and-shots work.
#pragma once

#include "DataRows.h"
#include "Engine.h"

class Enemy;
class GameScene;

class Tower : public engine::Node {
public:
    static engine::RefPtr<Tower> create();

    Enemy* target = nullptr;
    engine::RefPtr<engine::Sprite> upgradeMark;
    bool upgradeMarkOn = true;
    bool turning = false;
    bool reloading = false;
    bool aimed = true;
    engine::RefPtr<engine::Sprite> body;
    GameScene* scene = nullptr;
    // The build spot's centre (screen pixels); hides Node::position(), which stays at the
    // origin.
    engine::Vec2 position;
    int32_t type = 1;   // 1 ... 10
    int32_t level = 1;  // 1 ... 3
    int32_t damage = 0;
    int32_t facing = 4;
    int32_t wantedFacing = 4;

    // Builds a level-1 tower of `type` at `spot`; outside attack levels it takes the build
    // price from the battle's gold. The caller appends it to the battle's `towers`.
    void initTower(GameScene* scene, int type, engine::Vec2 spot);
    // Applies a level the caller has just set (1 ... 3; others are brought into range).
    void updateTower();
    // Takes the tower out of the battle's `towers` and off the layer.
    void removeTower();

    void ForAttackEnemy(Enemy* unit);
    void ReleaseAttackEnemy(Enemy* unit);
    void ForDamageEnemy(Enemy* unit);
    void startAcallback();
    void startBcallback();

    bool isTurret() const { return type == 1 || type == 2 || type == 3 || type == 5; }
    // The tower table's row of this type.
    const TowerInfo& info() const;

protected:
    Tower() = default;

private:
    void showLevelLook();
    void startIdleLoop();
    engine::RefPtr<engine::Sprite> base_;  // type 1's base, type 4's base loop
};
