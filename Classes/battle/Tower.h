// Tower: a tower on a build spot of the battle map. It picks a unit in range (or the one the
// player marked), turns towards it if it is a turret and fires one Bullet per reload period.
// The node sits in the battle layer at the origin (depth 4) and owns its pictures;
// `upgradeMark` is a child of the battle layer. `target` and `scene` are not owned: a unit
// that leaves the field clears every target that points to it, and `target` reads null
// once the unit is gone in any case.
#pragma once

#include "data/DataRows.h"
#include "battle/Enemy.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/WeakPtr.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class GameScene;

class Tower : public engine::Node {
public:
    static engine::RefPtr<Tower> create();

    engine::WeakPtr<Enemy> target;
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
    // The per-frame tick: upgrade mark, turning, firing, targeting.
    void update(float dt) override;
    // Applies a level the caller has just set (1 ... 3; others are brought into range).
    void updateTower();
    // Turrets: starts the turn towards the target (or ends it at once when already facing).
    // The turn's frames then play on `body`, 0.08 s each, on the tower's own clock, which
    // stands still with the battle.
    void updatetowerAnimation();
    // Fires one shot at the target when aimed and reloaded.
    void UseBullet();
    // Degrees in [0, 360) from `from` towards `to`, counter-clockwise from the right; 0 when
    // the points are equal.
    static float getenemyangle(engine::Vec2 to, engine::Vec2 from);
    // The turret facing 1 ... 12 towards the target; the current facing when there is none
    // or it stands on the tower.
    int getframewithangle() const;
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
    // T_RA of the current level, in cells, and the range R in screen pixels.
    float rangeCells() const;
    float range() const;
    // Whether the unit is in range: by its centre, or for a marked target (`focusRule`)
    // also by the two halves of a wide obstacle.
    bool inRange(const Enemy& unit, bool focusRule) const;

    // The frames (numbers 1 ... 12, in order) a turret shows turning from one facing to
    // another; none when they are equal.
    struct TurnFrames {
        int count = 0;
        int frames[12] = {};
    };
    static TurnFrames turnFrames(int from, int to);

protected:
    Tower() = default;
    // Leaves its target's list of attackers, if the unit is still there.
    ~Tower() override;

private:
    void chooseTarget();
    void stepTurn(float dt);
    void showTurretFrame(int frame);
    void showLevelLook();
    void startIdleLoop();
    void refreshUpgradeMark();
    void leaveEveryUnit();
    engine::RefPtr<engine::Sprite> base_;  // type 1's base, type 4's base loop
    float reloadLeft_ = 0;                 // game seconds until `reloading` clears
    // The turn under way: its frames, shown 0.08 s each on the tower's own clock.
    TurnFrames turn_;
    float turnTime_ = 0;
};
