/*
 * Builds a tower, applies its levels and takes it off the battle. initTower() must run first,
 * since updateTower() and removeTower() use the body and scene it sets. After that a caller
 * changes the level and calls updateTower(), which refreshes damage and picture. Damage comes from
 * the table row of the type, and turrets choose their picture by facing instead of showing one per
 * level.
 */
#include "Tower.h"

#include <algorithm>

#include "Enemy.h"
#include "GameData.h"
#include "GameScene.h"
#include "Names.h"

using namespace engine;

RefPtr<Tower> Tower::create() { return RefPtr<Tower>(new Tower()); }

// Types count from 1 and rows from 0, so type 3 reads row 2. A type outside the table gets a
// static default row, which keeps the returned reference valid.
const TowerInfo& Tower::info() const {
    static const TowerInfo kDefaults;
    const std::vector<TowerInfo>& rows = GameData::sharedDate()->towers;
    if (type < 1 || type > int(rows.size())) return kDefaults;
    return rows[size_t(type - 1)];
}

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
    // The type must be set by now, because info() looks the row up by it.
    damage = int32_t(info().attack[0]);
    const float s = scene->mapScale();
    // Turrets are built facing up (frame 4); the others show their level-1 picture.
    body = Sprite::createWithSpriteFrameName(formatName("Object/T%d/T%d_%d.png", type, type, isTurret() ? 4 : 1));
    if (isTurret()) facing = 4;
    body->setScale(s);
    body->setPosition(position);
    addChild(body.get(), 0);
    if (type == 1) {
        base_ = Sprite::createWithSpriteFrameName("Object/T1/TD.png");
        base_->setScale(s);
        base_->setPosition(position);
        addChild(base_.get(), -1);
    }
    if (!scene->isAttackLevel()) {
        scene->gold -= info().cost[0];
        if (scene->goldCounter) scene->goldCounter->UpdateNumber(scene->gold);
    }
    scene->addChild(this, 4);
    // The mark hangs on the battle layer, not on this node, so removeTower() has to remove it
    // separately.
    if (!scene->isAttackLevel()) {
        upgradeMark = Sprite::createWithSpriteFrameName("Game/Ga_canUp1.png");
        upgradeMark->setScale(0.6f * s);
        upgradeMark->setPosition(position + Vec2{0, 60 * s});
        upgradeMark->setVisible(false);
        upgradeMark->runAction(RepeatForever::create(animateNames({"Game/Ga_canUp2.png", "Game/Ga_canUp1.png"}, 0.3f)).get());
        scene->addChild(upgradeMark.get(), 5);
    }
    if (type == 6 || type == 9) startIdleLoop();
    if (type == 4) {
        base_ = Sprite::createWithSpriteFrameName("Object/B4/B4_5.png");
        base_->setScale(s);
        base_->setPosition(position);
        base_->runAction(loopFrames(GameData::sharedDate()->getBFrame(4), 4, 7, 0.3f).get());
        addChild(base_.get(), 1);
    }
}

void Tower::startIdleLoop() {
    const FrameList* frames = GameData::sharedDate()->getTFrame(type, level);
    if (frames && frames->size() > 0) body->setSpriteFrame(frames->at(0));
    // For an empty list size() - 1 wraps to the largest size_t, but animateFrames() also stops at
    // size(), so no frame is read.
    body->runAction(loopFrames(frames, 0, frames ? frames->size() - 1 : 0, 0.06f).get());
}

void Tower::updateTower() {
    // The level is brought into range before it indexes the attack values: level 1 reads entry 0,
    // level 3 entry 2.
    if (level < 1 || level > 3) {
        log("Error! tower level %d (levels 1 ... 3)", level);
        level = std::clamp(level, 1, 3);
    }
    damage = int32_t(info().attack[level - 1]);
    showLevelLook();
}

void Tower::showLevelLook() {
    if (isTurret()) {
        body->stopAllActions();
        // Stopping the actions ends any turn in progress, so the flags get the values
        // startAcallback() would give them.
        aimed = true;
        turning = false;
        const FrameList* frames = GameData::sharedDate()->getTFrame(type, level);
        // Facing counts from 1, so facing 4 takes frame 3. at() gives null past the end, and the
        // old picture then stays.
        if (frames && frames->at(size_t(facing - 1))) body->setSpriteFrame(frames->at(size_t(facing - 1)));
    } else if (type == 6 || type == 9) {
        // The old loop must stop first, or two loops would change the same picture.
        body->stopAllActions();
        startIdleLoop();
    } else {
        body->setSpriteFrame(formatName("Object/T%d/T%d_%d.png", type, type, level));
    }
}

void Tower::removeTower() {
    // The unit keeps a list of the towers aiming at it: leave it before going away.
    if (target) ReleaseAttackEnemy(target);
    // The list and the parent may hold the last references; this one keeps the tower alive until
    // the method returns.
    RefPtr<Tower> hold(this);
    std::erase_if(scene->towers, [this](const RefPtr<Tower>& t) { return t.get() == this; });
    if (upgradeMark) upgradeMark->removeFromParent();
    removeFromParent();
}

// Links both sides: the tower keeps the unit, and the unit is told of the tower. A null unit just
// clears the target.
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
