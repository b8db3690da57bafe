#include "battle/Tower.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/Bullet.h"
#include "battle/Enemy.h"
#include "data/GameData.h"
#include "data/FrameCaches.h"
#include "battle/GameScene.h"
#include "data/Names.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "render/SpriteFrame.h"

using namespace engine;

namespace {

// The firing sound of each tower type (type 5 shares type 2's).
constexpr const char* kFiringSounds[10] = {"Music/t1.mp3", "Music/t2.mp3", "Music/t3.mp3", "Music/t4.mp3",
                                           "Music/t2.mp3", "Music/t6.mp3", "Music/t7.mp3", "Music/t8.mp3",
                                           "Music/t9.mp3", "Music/t10.mp3"};

constexpr float kTurnFrameSeconds = 0.08f;
constexpr float kIdleFrameSeconds = 0.06f;
// Float sums of frame times land a hair short of exact reload periods.
constexpr float kClockEpsilon = 1e-5f;

// T_AP cut to whole points; a table value beyond what an int32 holds reads as the nearest.
int32_t truncatedAttack(float attack) {
    if (attack >= 2147483648.0f) return INT32_MAX;
    if (attack <= -2147483648.0f) return INT32_MIN;
    return int32_t(attack);
}

}  // namespace

RefPtr<Tower> Tower::create() { return RefPtr<Tower>(new Tower()); }

Tower::~Tower() {
    if (Enemy* unit = target.get()) unit->ReleaseAttacked(this);
}

const TowerInfo& Tower::info() const {
    static const TowerInfo kDefaults;
    const std::vector<TowerInfo>& rows = GameData::sharedDate()->towers;
    if (type < 1 || type > int(rows.size())) return kDefaults;
    return rows[size_t(type - 1)];
}

float Tower::rangeCells() const { return info().range[level - 1]; }

float Tower::range() const { return (rangeCells() + 0.5f) * 80 * scene->mapScale(); }

// --- building -----------------------------------------------------------------------------

void Tower::initTower(GameScene* owner, int towerType, Vec2 spot) {
    aimed = true;
    reloading = false;
    turning = false;
    target = nullptr;
    scene = owner;
    position = spot;
    if (towerType < 1 || towerType > 10) log("Error! tower type %d (types 1 ... 10)", towerType);
    type = std::clamp(towerType, 1, 10);
    level = 1;
    damage = truncatedAttack(info().attack[0]);
    const float s = scene->mapScale();
    // Turrets are built facing up (frame 4); the others show their level-1 picture.
    body = Sprite::createWithSpriteFrameName(formatName("Object/T%d/T%d_%d.png", type, type, isTurret() ? 4 : 1));
    if (isTurret()) facing = wantedFacing = 4;
    body->setScale(s);
    body->setPosition(position);
    addChild(body.get(), 0);
    if (type == 1) {
        base_ = Sprite::createWithSpriteFrameName("Object/T1/TD.png");
        base_->setScale(s);
        base_->setPosition(position);
        addChild(base_.get(), -1);
    }
    if (!scene->isAttackLevel()) scene->addGold(-static_cast<long long>(info().cost[0]));
    scene->addChild(this, 4);
    if (!scene->isAttackLevel()) {
        upgradeMark = Sprite::createWithSpriteFrameName("Game/Ga_canUp1.png");
        upgradeMark->setScale(0.6f * s);
        upgradeMark->setPosition(position + Vec2{0, 60 * s});
        upgradeMark->setVisible(false);
        upgradeMark->runAction(RepeatForever::create(animateNames({"Game/Ga_canUp2.png", "Game/Ga_canUp1.png"}, 0.3f)).get());
        scene->addChild(upgradeMark.get(), 5);
    }
    scheduleUpdate();
    if (isTurret()) updatetowerAnimation();
    if (type == 6 || type == 9) startIdleLoop();
    if (type == 4) {
        base_ = Sprite::createWithSpriteFrameName("Object/B4/B4_5.png");
        base_->setScale(s);
        base_->setPosition(position);
        base_->runAction(loopFrames(FrameCaches::shared().getBFrame(4), 4, 7, 0.3f).get());
        addChild(base_.get(), 1);
    }
    UseBullet();
}

void Tower::startIdleLoop() {
    const FrameList* frames = FrameCaches::shared().getTFrame(type, level);
    if (frames && frames->size() > 0) body->setSpriteFrame(frames->at(0));
    body->runAction(loopFrames(frames, 0, frames ? frames->size() - 1 : 0, kIdleFrameSeconds).get());
}

void Tower::updateTower() {
    if (level < 1 || level > 3) {
        log("Error! tower level %d (levels 1 ... 3)", level);
        level = std::clamp(level, 1, 3);
    }
    damage = truncatedAttack(info().attack[level - 1]);
    showLevelLook();
}

void Tower::showLevelLook() {
    if (isTurret()) {
        body->stopAllActions();
        aimed = true;
        turning = false;  // a turn under way ends here
        showTurretFrame(facing);
    } else if (type == 6 || type == 9) {
        body->stopAllActions();
        startIdleLoop();
    } else {
        body->setSpriteFrame(formatName("Object/T%d/T%d_%d.png", type, type, level));
    }
}

// --- the tick -------------------------------------------------------------------------------

void Tower::update(float dt) {
    refreshUpgradeMark();
    if (scene->ticksStopped()) return;
    // The reload runs on the tower's own (scaled) clock and stands still with the battle.
    if (reloading && (reloadLeft_ -= dt) <= kClockEpsilon) startBcallback();
    if (isTurret()) updatetowerAnimation();
    UseBullet();
    chooseTarget();
    // Last, as an animation steps after the ticks: a turn begun this tick has had this
    // frame's time too.
    if (turning) stepTurn(dt);
}

void Tower::refreshUpgradeMark() {
    if (!upgradeMark) return;
    const bool affordable = level < 3 && scene->gold >= info().cost[level];
    upgradeMark->setVisible(upgradeMarkOn && affordable);
}

bool Tower::inRange(const Enemy& unit, bool focusRule) const {
    const float R = range(), r = unit.getMyRadius();
    return Bullet::anyPointOf(unit, focusRule, scene->mapScale(), [&](Vec2 p) { return GameScene::circleCollision(position, R, p, r); });
}

// A marked unit in range takes over; a target that left the range is dropped (the next
// one is picked in the next tick); an idle tower takes the first unit in range.
void Tower::chooseTarget() {
    Enemy* marked = scene->focusTarget.get();
    if (Enemy* current = target.get()) {
        if (marked && marked != current && inRange(*marked, true)) {
            ReleaseAttackEnemy(current);
            ForAttackEnemy(marked);
        } else if (!inRange(*current, false)) {
            ReleaseAttackEnemy(current);
        }
        return;
    }
    if (marked && inRange(*marked, true)) {
        ForAttackEnemy(marked);
        return;
    }
    const float R = range(), reach = R + Bullet::largestRadius(scene->mapScale());
    const Vec2 at = position;  // held in registers through the scan
    for (const RefPtr<Enemy>& unit : scene->enemies) {
        if (Bullet::roughlyWithin(at, unit->position, reach) &&
            GameScene::circleCollision(at, R, unit->position, unit->getMyRadius())) {
            ForAttackEnemy(unit.get());
            return;
        }
    }
}

// --- turning and firing -------------------------------------------------------------------

void Tower::updatetowerAnimation() {
    if (!target || scene->ticksStopped() || turning) return;
    turning = true;
    aimed = false;
    wantedFacing = getframewithangle();
    if (wantedFacing == facing) {
        startAcallback();
        return;
    }
    turn_ = turnFrames(facing, wantedFacing);
    turnTime_ = 0;
    showTurretFrame(turn_.frames[0]);
    facing = wantedFacing;
}

// Frame k of the turn shows from k x 0.08 s on; the turn ends once all have had their time.
void Tower::stepTurn(float dt) {
    turnTime_ += dt;
    const int shown = int(std::floor(turnTime_ / kTurnFrameSeconds + 1e-3f));
    if (shown >= turn_.count) {
        showTurretFrame(turn_.frames[turn_.count - 1]);
        startAcallback();
        return;
    }
    showTurretFrame(turn_.frames[shown]);
}

void Tower::showTurretFrame(int frame) {
    const FrameList* list = FrameCaches::shared().getTFrame(type, level);
    SpriteFrame* picture = list ? list->at(size_t(frame - 1)) : nullptr;
    if (picture && !body->isFrameDisplayed(picture)) body->setSpriteFrame(picture);
}

Tower::TurnFrames Tower::turnFrames(int from, int to) {
    TurnFrames turn;
    auto add = [&turn](int frame) {
        if (turn.count < 12) turn.frames[turn.count++] = frame;
    };
    const int d = to - from;
    if (d >= 1 && d <= 6) {
        for (int f = from + 1; f <= to; ++f) add(f);
    } else if (d >= 7) {
        for (int f = from - 1; f >= 1; --f) add(f);
        for (int f = 12; f >= to; --f) add(f);
    } else if (d <= -1 && d >= -6) {
        for (int f = from - 1; f >= to; --f) add(f);
    } else if (d <= -7) {
        // This way round the turn starts on the frame already shown.
        for (int f = from; f <= 12; ++f) add(f);
        for (int f = 1; f <= to; ++f) add(f);
    }
    return turn;
}

float Tower::getenemyangle(Vec2 to, Vec2 from) {
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    if (dx == 0) return dy > 0 ? 90.0f : (dy < 0 ? 270.0f : 0.0f);
    double a = std::atan(dy / dx) * 180.0 / 3.14159265358979323846;
    if (a > 0) {
        if (dx < 0) a += 180;
    } else if (a < 0) {
        a += dx < 0 ? 180 : 360;
    } else {
        a = dx > 0 ? 0 : 180;
    }
    const float degrees = float(a);
    return degrees >= 360.0f ? 0.0f : degrees;
}

int Tower::getframewithangle() const {
    const Enemy* unit = target.get();
    if (!unit || unit->position == position) return facing;
    const float a = getenemyangle(unit->position, position);
    if (a < 15 || a >= 345) return 1;
    return std::min(12, int((a - 15) / 30) + 2);
}

void Tower::UseBullet() {
    Enemy* unit = target.get();
    if (!unit || scene->ticksStopped() || !aimed || reloading) return;
    reloading = true;
    reloadLeft_ = info().speed[level - 1];
    Audio::instance().playEffect(kFiringSounds[type - 1], false);
    RefPtr<Bullet> shot = Bullet::create();
    shot->initBullet(this, unit);
}

// --- links to units -------------------------------------------------------------------------

void Tower::ForAttackEnemy(Enemy* unit) {
    target = unit;
    if (unit) unit->getAttacked(this);
}

void Tower::ReleaseAttackEnemy(Enemy* unit) {
    target = nullptr;
    if (unit) unit->ReleaseAttacked(this);
}

void Tower::ForDamageEnemy(Enemy* unit) {
    if (unit) unit->getDamaged(this);
}

void Tower::startAcallback() {
    aimed = true;
    turning = false;
}

void Tower::startBcallback() { reloading = false; }

// --- removal --------------------------------------------------------------------------------

void Tower::removeTower() {
    RefPtr<Tower> hold(this);
    if (Enemy* unit = target.get()) ReleaseAttackEnemy(unit);
    leaveEveryUnit();
    std::erase_if(scene->towers, [this](const RefPtr<Tower>& t) { return t.get() == this; });
    if (upgradeMark) upgradeMark->removeFromParent();
    removeFromParent();
}

// A unit whose mark was taken away (removeAttacked) still lists the towers that aimed at
// it; none of them may point at a tower that is gone.
void Tower::leaveEveryUnit() {
    for (auto* list : {&scene->enemies, &scene->obstaclesR})
        for (const RefPtr<Enemy>& unit : *list) std::erase(unit->attackers, this);
}
