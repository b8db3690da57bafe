// Waypoint: one point of a route of the battle map. The battle's route arrays own the
// waypoints; `next` and `scene` do not own (a route's last link may close a loop).
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

class GameScene;

class Waypoint : public engine::Ref {
public:
    static engine::RefPtr<Waypoint> create();
    void addWaypoint(GameScene* scene, engine::Vec2 position);

    GameScene* scene = nullptr;
    engine::Vec2 position;      // on the screen
    Waypoint* next = nullptr;   // null at the end of the route
    int number = 0;             // order number from the map, 1 = entrance

private:
    Waypoint() = default;
};
