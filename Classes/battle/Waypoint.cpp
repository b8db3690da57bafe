/*
 * Creates waypoints and sets their scene and position; `next` and `number` stay untouched.
 */
#include "battle/Waypoint.h"

engine::RefPtr<Waypoint> Waypoint::create() { return engine::RefPtr<Waypoint>(new Waypoint()); }

void Waypoint::addWaypoint(GameScene* owner, engine::Vec2 at) {
    scene = owner;
    position = at;
}
