#include "battle/Bullet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/GameData.h"
#include "data/FrameCaches.h"
#include "battle/GameScene.h"
#include "battle/Tower.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Log.h"

using namespace engine;

namespace {

// The picture of each kind: a frame of its tower's atlas, or (file) an image file; the
// bolt and the lightning grow from their foot.
struct ShotLook {
    const char* picture;
    bool file;
    bool fromFoot;
};

constexpr ShotLook kLooks[10] = {
    {"Object/B1/B1_1.png", false, true},   {"Object/B2/B2_1.png", false, false},
    {"Object/B3/B3_1.png", false, false},  {"Object/B4/B4_1.png", false, true},
    {"Object/B5/B5_1.png", true, false},   {"Object/B6/B6_1.png", false, false},
    {"Object/B5/B5_1.png", true, false},   {"Object/B8/B8_1.png", false, false},
    {"Object/B9/B9_1.png", false, false},  {"Object/B10/B10_1.png", false, false},
};

// Homing kinds start this far along their heading (design units).
constexpr float kHomingStart[10] = {0, 40, 30, 0, 30, 0, 0, 0, 0, 0};

// The life of the area kinds 7 ... 10 (seconds) and their pulses, every 0.2 s from the
// first at once (kind 7 pulses once).
constexpr double kAreaLife[4] = {0.5, 1.2, 1.0, 1.2};
constexpr int kAreaPulses[4] = {1, 6, 5, 6};
constexpr double kPulseSeconds = 0.2;
// The explosion: 18 frames of 0.08 s, a tick every 0.2 s from 0.2 s on.
constexpr double kExplosionSeconds = 18 * 0.08;
constexpr int kExplosionTicks = int(kExplosionSeconds / kPulseSeconds);
// A kind-2 tower's damage once its missile has exploded, by the tower's level.
constexpr int32_t kExplosionDamage[3] = {4, 6, 9};
// The lightning strikes after 0.2 s and is gone 0.2 s later.
constexpr double kStrikeSeconds = 0.2, kLightningSeconds = 0.4;
// Float sums of frame times land a hair short of exact times.
constexpr double kClockEpsilon = 1e-5;

bool isHoming(int kind) { return kind == 2 || kind == 3 || kind == 5 || kind == 6; }
bool isArea(int kind) { return kind >= 7; }

bool isKnown(const PoolVector<RefPtr<Enemy>>& list, const Enemy* unit) {
    return std::any_of(list.begin(), list.end(), [unit](const RefPtr<Enemy>& u) { return u.get() == unit; });
}

// A bolt crossing a crowd hits more units than a small list holds, and its list outgrows
// the object pool's blocks. The lists of bolts gone serve the next ones, so that long flights
// allocate only while the first lists grow.
class HitLists {
public:
    static void take(PoolVector<RefPtr<Enemy>>& list) {
        if (spares().empty()) {
            list.reserve(8);
            return;
        }
        list = std::move(spares().back());
        spares().pop_back();
    }
    static void giveBack(PoolVector<RefPtr<Enemy>>& list) {
        list.clear();
        if (list.capacity() > 8 && spares().size() < kKept) spares().push_back(std::move(list));
    }

private:
    static constexpr size_t kKept = 16;
    static std::vector<PoolVector<RefPtr<Enemy>>>& spares() {
        static std::vector<PoolVector<RefPtr<Enemy>>> lists = [] {
            std::vector<PoolVector<RefPtr<Enemy>>> v;
            v.reserve(kKept);
            return v;
        }();
        return lists;
    }
};

// Units struck by one pulse, tick or bolt step are gathered first and hit afterwards: a
// unit that dies leaves the battle's lists at once, and every other one must still be hit.
// One buffer serves every shot (all run on the main thread); a nested use makes its own.
class Struck {
public:
    Struck() : units_(std::move(spare_)) { units_.clear(); }
    ~Struck() {
        units_.clear();
        spare_ = std::move(units_);
    }
    void add(Enemy* unit) { units_.emplace_back(unit); }
    const std::vector<RefPtr<Enemy>>& units() const { return units_; }
    void hitAll(Tower* tower) {
        for (const RefPtr<Enemy>& unit : units_) unit->getDamaged(tower);
    }

private:
    static inline std::vector<RefPtr<Enemy>> spare_;
    std::vector<RefPtr<Enemy>> units_;
};

}  // namespace

RefPtr<Bullet> Bullet::create() { return RefPtr<Bullet>(new Bullet()); }

Bullet::~Bullet() = default;

// --- set-up ---------------------------------------------------------------------------------

void Bullet::initBullet(Tower* from, Enemy* unit) {
    if (!from || !unit || !from->scene) {
        log("Bullet: a shot needs its tower and its target; none made");
        return;
    }
    tower = from;
    target = unit;
    scene_ = from->scene;
    position = from->position;
    kind = std::clamp(from->type, 1, 10);
    targetPoint = unit->position;
    const float s = scene_->mapScale();
    makeSprite(*from);
    if (kind == 1) HitLists::take(hitList);  // made with the shot, so that a hit allocates nothing
    if (kind == 1 || isHoming(kind)) {
        setDirection();
        aim();
        position += heading * (kHomingStart[kind - 1] * s);
        speed = isHoming(kind) ? 20 * s : 0;
    }
    if (kind == 4) position = from->position + Vec2{s, 22 * s};
    if (kind == 7) position = from->position + Vec2{0, 10 * s};
    sprite->setPosition(position);
    if (kind == 4) stretch(*from);
    addChild(sprite.get(), 0);
    scene_->addChild(this, from->zOrder() + 1);
    scheduleUpdate();
    if (isArea(kind)) bulletcallback();
}

void Bullet::makeSprite(const Tower& from) {
    const ShotLook& look = kLooks[kind - 1];
    sprite = look.file ? Sprite::create(look.picture) : Sprite::createWithSpriteFrameName(look.picture);
    if (look.fromFoot) sprite->setAnchorPoint({0.5f, 0});
    const float s = scene_->mapScale();
    const float reach = from.rangeCells() + 0.5f;
    switch (kind) {
    case 1:
        sprite->setScale(0.6f * s);
        sprite->runAction(loopFrames(FrameCaches::shared().getBFrame(1), 0, 3, 0.1f).get());
        sprite->setOpacity(0);
        sprite->runAction(FadeIn::create(0.05f).get());
        break;
    case 2:
        sprite->setScale(s);
        sprite->runAction(loopFrames(FrameCaches::shared().getBFrame(2), 0, 2, 0.1f).get());
        break;
    case 4:
        sprite->setScale(s);
        sprite->runAction(loopFrames(FrameCaches::shared().getBFrame(4), 0, 3, 0.05f).get());
        break;
    case 7:
        sprite->setScale(3 * s);
        sprite->runAction(RepeatForever::create(RotateTo::create(0.5f, 720)).get());
        break;
    case 8:
        sprite->setScale(reach / 1.1f * s);
        sprite->runAction(animateFrames(FrameCaches::shared().getBFrame(8), 0, 6, 0.15f).get());
        break;
    case 9:
        sprite->setOpacity(220);
        sprite->setScale(reach / 1.1f * 0.4f * s);
        sprite->runAction(RepeatForever::create(Spawn::create({RotateTo::create(0.8f, 720),
                                                               ScaleTo::create(0.8f, reach / 1.1f * s)}))
                              .get());
        break;
    case 10:
        sprite->setScale(reach / 1.3f * s);
        sprite->runAction(animateFrames(FrameCaches::shared().getBFrame(10), 0, 11, 0.15f).get());
        break;
    default:  // 3, 5, 6
        sprite->setScale(s);
        break;
    }
}

void Bullet::setDirection() {
    atTarget = false;
    if (position.x > targetPoint.x) {
        goingRight = false;
        vertical = false;
    } else if (position.x < targetPoint.x) {
        goingRight = true;
        vertical = false;
    } else if (position.y != targetPoint.y) {
        vertical = true;
        goingDown = position.y > targetPoint.y;
    } else {
        vertical = false;
        atTarget = true;
    }
}

// The art points up and rotation is clockwise. A shot fired at a unit standing on the
// tower has no way to go: it keeps the direction its picture shows (right), so a bolt
// still leaves the screen.
void Bullet::aim() {
    heading = (targetPoint - position).normalized();
    if (heading == Vec2{}) heading = {1, 0};
    sprite->setRotation(90 - Tower::getenemyangle(targetPoint, position));
}

bool Bullet::isSuper() const {
    if (atTarget) return true;
    if (!vertical) return goingRight ? position.x >= targetPoint.x : position.x <= targetPoint.x;
    return goingDown ? position.y <= targetPoint.y : position.y >= targetPoint.y;
}

// --- the tick -------------------------------------------------------------------------------

void Bullet::update(float dt) {
    if (removed_ || !followBattlePause()) return;
    // Held for the tick: in an attack level a hit that fells a wave's last unit starts the
    // next wave at once, which may replace this very tower.
    const RefPtr<Tower> from = tower.lock();
    if (!from) {
        removeBullet();
        return;
    }
    age_ += dt;
    if (kind == 1) fly(dt);
    else if (kind == 4) strike(*from);
    else if (isArea(kind)) runPulses();
    else if (exploding_) runExplosion();
    else home(dt);
}

// False while the battle stands still; the sprite's animations stand still with it.
bool Bullet::followBattlePause() {
    const bool stopped = scene_->ticksStopped();
    if (stopped != frozen_) {
        frozen_ = stopped;
        if (stopped) sprite->pauseSchedulerAndActions();
        else sprite->resumeSchedulerAndActions();
    }
    return !stopped;
}

bool Bullet::due(double at) const { return age_ + kClockEpsilon >= at; }

void Bullet::home(float dt) {
    const float s = scene_->mapScale();
    if (GameScene::circleCollision(position, 10 * s, targetPoint, 20 * s) || isSuper()) {
        hit(*tower.get());
        return;
    }
    speed += 60 * dt * s;
    if (target->alive && target->hp > 0) targetPoint = target->position;
    setDirection();
    aim();
    position += heading * speed;  // one step a frame, as the shots were tuned
    sprite->setPosition(position);
}

void Bullet::hit(Tower& from) {
    ForDamageEnemy();
    if (kind == 2) explode(from);
    else removeBullet();
}

void Bullet::explode(Tower& from) {
    exploding_ = true;
    age_ = 0;
    pulses_ = 0;
    position = targetPoint;
    sprite->setPosition(targetPoint);
    setZOrder(1);
    sprite->setRotation(0);
    sprite->stopAllActions();
    sprite->runAction(animateFrames(FrameCaches::shared().getBFrame(2), 3, 20, 0.08f).get());
    from.damage = kExplosionDamage[std::clamp(from.level, 1, 3) - 1];
    Audio::instance().playEffect("Music/t2_1.mp3", false);
}

// A long frame that runs past the end still makes the ticks and pulses due before it.
void Bullet::runExplosion() {
    while (!removed_ && pulses_ < kExplosionTicks && due(kPulseSeconds * (pulses_ + 1))) {
        ++pulses_;
        bullet2callback(0);
    }
    if (!removed_ && due(kExplosionSeconds)) removeBullet();
}

void Bullet::runPulses() {
    while (!removed_ && tower && pulses_ < kAreaPulses[kind - 7] && due(kPulseSeconds * pulses_)) bulletcallback();
    if (!removed_ && due(kAreaLife[kind - 7])) removeBullet();
}

void Bullet::strike(Tower& from) {
    if (target->alive && target->hp > 0) targetPoint = target->position;
    stretch(from);
    if (pulses_ == 0 && due(kStrikeSeconds)) {
        pulses_ = 1;
        ForDamageEnemy();
    }
    if (due(kLightningSeconds)) removeBullet();
}

// The art is 200 units long; the bolt reaches from the tower to the target point.
void Bullet::stretch(const Tower& from) {
    const float s = scene_->mapScale();
    sprite->setScaleY(from.position.distance(targetPoint) / (200 * s) * s);
    sprite->setRotation(90 - Tower::getenemyangle(targetPoint, position));
}

void Bullet::fly(float dt) {
    const float s = scene_->mapScale();
    const Vec2 corner = VisibleRect::rightTop();
    if (position.x < 0 || position.x > corner.x || position.y < 0 || position.y > corner.y) {
        hitList.clear();
        removeBullet();
        return;
    }
    const Vec2 a = position, b = position + heading * (130 * s);
    const Vec2 middle = position + heading * (65 * s);
    const float reach = boltReach(s, largestRadius(s) - 10 * s);  // units count 10 s less
    Struck struck;
    for (const RefPtr<Enemy>& unit : scene_->enemies) {
        if (roughlyWithin(middle, unit->position, reach) &&
            pointlineCollision(unit->position, a, b, unit->getMyRadius() - 10 * s) && !isKnown(hitList, unit.get()))
            struck.add(unit.get());
    }
    for (const RefPtr<Enemy>& obstacle : scene_->obstaclesR) {
        const float r = obstacle->getMyRadius();
        if (anyPointOf(*obstacle, true, s, [&](Vec2 p) { return pointlineCollision(p, a, b, r); }) &&
            !isKnown(hitList, obstacle.get()))
            struck.add(obstacle.get());
    }
    hitList.insert(hitList.end(), struck.units().begin(), struck.units().end());
    struck.hitAll(tower.get());
    if (removed_) return;
    position += heading * (300 * dt * s);
    sprite->setPosition(position);
}

// The segment is judged along the axis it runs most along: judged along x, a nearly
// upright bolt would reach units far up and down its line, wherever they stand.
bool Bullet::pointlineCollision(Vec2 p, Vec2 a, Vec2 b, float r) {
    if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y)) {
        if (a.x != b.x && (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x))) return false;
    } else if (p.y < std::min(a.y, b.y) || p.y > std::max(a.y, b.y)) {
        return false;
    }
    const float A = a.y - b.y, B = b.x - a.x, C = a.x * b.y - b.x * a.y;
    const float length = std::sqrt(A * A + B * B);
    // A segment of no length is its one point.
    if (length == 0) return p.distance(a) <= r;
    return std::fabs(A * p.x + B * p.y + C) / length <= r;
}

// --- hits -----------------------------------------------------------------------------------

void Bullet::ForDamageEnemy() {
    if (Tower* from = tower.get()) from->ForDamageEnemy(target.get());
}

void Bullet::bulletcallback(float) {
    Tower* from = tower.get();
    if (!from || removed_) return;
    ++pulses_;
    const float s = scene_->mapScale();
    const float R = from->range();
    const Vec2 centre = from->position;
    Struck struck;
    const float reach = R + largestRadius(s);
    for (const RefPtr<Enemy>& unit : scene_->enemies)
        if (roughlyWithin(centre, unit->position, reach) &&
            GameScene::circleCollision(centre, R, unit->position, unit->getMyRadius()))
            struck.add(unit.get());
    for (const RefPtr<Enemy>& obstacle : scene_->obstaclesR) {
        const float r = obstacle->getMyRadius();
        if (anyPointOf(*obstacle, true, s, [&](Vec2 p) { return GameScene::circleCollision(centre, R, p, r); }))
            struck.add(obstacle.get());
    }
    struck.hitAll(from);
}

void Bullet::bullet2callback(float) {
    Tower* from = tower.get();
    if (!from || removed_) return;
    const Rect blast = sprite->boundingBox();
    Struck struck;
    for (auto* list : {&scene_->enemies, &scene_->obstaclesR})
        for (const RefPtr<Enemy>& unit : *list)
            if (unit->body && unit->body->boundingBox().intersectsRect(blast)) struck.add(unit.get());
    struck.hitAll(from);
}

// --- removal --------------------------------------------------------------------------------

void Bullet::removeBullet() {
    if (removed_) return;
    removed_ = true;
    RefPtr<Bullet> hold(this);
    unscheduleUpdate();
    removeFromParent(true);
    HitLists::giveBack(hitList);
    target.reset();
}
