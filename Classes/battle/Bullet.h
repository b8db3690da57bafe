// Bullet: one shot of a tower, by the tower's type (the shot's kind): a homing projectile
// (2, 3, 5, 6; kind 2 explodes), a piercing bolt (1), a lightning stretch (4) or an area
// pulse (7 ... 10). The node sits in the battle layer at the origin, one depth above its
// tower; `sprite` is its child and carries all positions.
//
// The shot holds its target (and a bolt the units it hit) until it is removed, so they can
// be read after they left the field; `tower` is a checked link: a shot whose tower is gone
// ends at its next tick. Its clock (pulses, explosion ticks, the lightning's strike, its
// life) runs in its tick, so it stands still while the battle is paused, and the sprite's
// animations pause with it.
#pragma once

#include <vector>

#include "base/Geometry.h"
#include "base/ObjectPool.h"
#include "base/Ref.h"
#include "base/WeakPtr.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "battle/Enemy.h"
#include "battle/Tower.h"

class GameScene;

class Bullet : public engine::Node {
public:
    static engine::RefPtr<Bullet> create();

    bool goingRight = false;
    bool vertical = false;
    bool goingDown = false;
    bool atTarget = false;
    engine::RefPtr<engine::Sprite> sprite;
    int32_t kind = 1;  // the firing tower's type
    float speed = 0;   // homing kinds: screen pixels per frame
    engine::Vec2 position;
    engine::Vec2 heading;
    engine::Vec2 targetPoint;
    engine::WeakPtr<Tower> tower;
    engine::RefPtr<Enemy> target;
    engine::PoolVector<engine::RefPtr<Enemy>> hitList;  // kind 1: the units this bolt has hit

    // Sets the shot up and puts it on the battle layer; the tower makes the object first.
    void initBullet(Tower* tower, Enemy* target);
    // The per-frame tick: flight and hits, and the shot's clock.
    void update(float dt) override;
    // The projectile has reached or passed `targetPoint` along its flight.
    bool isSuper() const;
    // Whether p lies within r of the segment a-b's line and beside the segment along the axis
    // the segment runs most along (x when it runs as much along both).
    static bool pointlineCollision(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float r);
    void ForDamageEnemy();
    // One area pulse.
    void bulletcallback(float dt);
    void bulletcallback() { bulletcallback(0); }
    // One explosion tick (kind 2).
    void bullet2callback(float dt);
    // Ends the shot: its tick, its animations and its hold on units.
    void removeBullet();

    bool exploding() const { return exploding_; }
    // Area pulses or explosion ticks done so far.
    int pulses() const { return pulses_; }

    // The points a test tries on a unit: with `wideRule` a wide obstacle's left and right
    // halves first (40 s off its centre, s the map scale), then always its centre.
    template <class Test>
    static bool anyPointOf(const Enemy& unit, bool wideRule, float s, Test&& test) {
        if (wideRule && unit.isWideObstacle()) {
            const engine::Vec2 half{40 * s, 0};
            if (test(unit.position - half) || test(unit.position + half)) return true;
        }
        return test(unit.position);
    }

    // A first look for the scans over every unit: false only when b lies clearly farther than
    // `distance` from a, so that the exact tests, run on the rest, decide every close case.
    // Most units of a scan lie off to the side: the one square turns them away first (a sum
    // of squares is never below either, so the answer is the same).
    static bool roughlyWithin(engine::Vec2 a, engine::Vec2 b, float distance) {
        const float dx = b.x - a.x, dy = b.y - a.y, limit = distance * distance * 1.0001f;
        return dx * dx <= limit && dx * dx + dy * dy <= limit;
    }
    // The largest radius of a unit or obstacle, 70 s.
    static float largestRadius(float s) { return 70 * s; }
    // How far from the middle of a bolt's 130 s test segment a point within `r` of it can
    // lie: half the segment, and r stretched by at most the square root of 2 where the
    // segment slants off the axis it is judged along.
    static float boltReach(float s, float r) { return 65 * s + 1.415f * r; }

protected:
    Bullet() = default;
    ~Bullet() override;

private:
    void makeSprite(const Tower& from);
    void setDirection();
    void aim();
    void home(float dt);
    void hit(Tower& from);
    void explode(Tower& from);
    void fly(float dt);
    void strike(Tower& from);
    void stretch(const Tower& from);
    void runPulses();
    void runExplosion();
    bool followBattlePause();
    bool due(double at) const;

    GameScene* scene_ = nullptr;
    double age_ = 0;  // game seconds since the shot (or its explosion) began
    int pulses_ = 0;
    bool exploding_ = false;
    bool frozen_ = false;  // the sprite's animations stand still with the battle
    bool removed_ = false;
};
