// Enemy: a unit walking a route of the battle (the attackers, or in attack levels the
// player's own units) and, set up differently, a map obstacle. The node sits in the battle
// layer at the origin; `body` is its child, while the HP bar and the effect sprites are
// children of the battle layer that follow `position`. The enemy owns its `attackers` list
// (the towers themselves are not owned) and its timers; `scene` and `nextWaypoint` are not
// owned.
#pragma once

#include <vector>

#include "data/DataRows.h"
#include "base/Geometry.h"
#include "base/ObjectPool.h"
#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class FrameList;
class GameScene;
class Tower;
class Waypoint;

class Enemy : public engine::Node {
public:
    static engine::RefPtr<Enemy> create();

    bool slowMarkMade = false;
    bool shockMarkMade = false;
    bool alive = false;
    bool moving = false;
    bool isObstacle = false;
    int32_t reward = 0;
    bool isShadowObstacle = false;
    bool finished = false;
    int32_t type = 0;          // units: enemy id; obstacles: the kind in effect
    float hp = 0;
    float maxHp = 0;
    float speed = 0;           // design units per 1/60 s
    int32_t sizeClass = 1;
    int32_t direction = 1;     // 1 up, 2 down, 3 left, 4 right
    engine::PoolVector<Tower*> attackers;
    GameScene* scene = nullptr;
    // The map position (screen pixels). It hides Node::position(), which stays at the
    // origin: the unit's pictures are placed at this point, not the node.
    engine::Vec2 position;
    Waypoint* nextWaypoint = nullptr;
    engine::Vec2 nextPoint;
    engine::Vec2 heading;
    engine::RefPtr<engine::Sprite> body;
    engine::RefPtr<engine::Sprite> hpBar, hpLost;
    engine::RefPtr<engine::Sprite> hitFlash;
    engine::RefPtr<engine::Sprite> shockMark;
    engine::RefPtr<engine::Sprite> slowMark;
    engine::RefPtr<engine::Sprite> freezeMark;
    bool frozen = false;
    bool freezeMarkMade = false;
    int32_t number = 0;        // obstacles: the number the map gave

    // --- walking units ------------------------------------------------------------------
    void initEnemy(GameScene* scene, int type);
    void update(float dt) override;
    void setEnemyLeft(bool left);
    void setEnemyTop(bool up);
    bool isSuperhigh() const;
    void Enemycallback();

    // --- obstacles ----------------------------------------------------------------------
    void initObstacleR(GameScene* scene, int kind, engine::Vec2 at);
    void initObstacleY(GameScene* scene, int kind, engine::Vec2 at);
    void OBcallback();
    // The build-spot cells the obstacle covers, as (column, row), inside the field.
    std::vector<std::pair<int, int>> coveredCells() const;
    // Kinds 2, 6, 10 and 14: towers and shots test them at three points.
    bool isWideObstacle() const;

    // --- hits and removal ---------------------------------------------------------------
    float getMyRadius() const;
    void getAttacked(Tower* tower);
    void ReleaseAttacked(Tower* tower);
    void removeAttacked();
    void getDamaged(Tower* tower);
    void isDeathcallback();
    void playdead();
    void removeEnemy();
    void DropMaterial();

    // The enemy table's row of this unit (units only).
    const EnemyInfo& info() const;

    // Timer and action callbacks of the hit effects.
    void removeHP(float dt);
    void removejizhong(float dt);
    void removeslow(float dt);
    void removeSpeed0(float dt);
    void callbackSpeed0();
    void removeSpeed0_1();

protected:
    Enemy() = default;

private:
    void startFacing();
    void startWalkPicture();
    void arrive();
    void walk(float dt);
    void placeHpBar();
    void makeHpBar();
    void makeHitFlash();
    engine::RefPtr<engine::Sprite> makeEffect(const char* picture, const FrameList* frames, size_t first, size_t last);
    void destroy(Tower* tower);
    void popGold();
    void countKill();
    void endEffects();
    void slowBy(const Tower& tower);
    void stopBy();
    void freeCells();
    void startObstacle(GameScene* scene, int kind, engine::Vec2 at, bool shadow);
    void showObstacle(engine::RefPtr<engine::Sprite> picture);
    void leaveLayer(engine::RefPtr<engine::Sprite>& sprite);

    float hpLostWidth_ = -1;  // the width hpLost was last cut to
};
