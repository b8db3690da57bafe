// GameScene: the battle's actions, each done in one place for the build and upgrade menus,
// the waves, the attack levels' scripted towers and tools alike.
#include <algorithm>

#include "audio/Audio.h"
#include "actions/Actions.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "battle/GameScene.h"
#include "data/Achievement.h"

using namespace engine;

Tower* GameScene::placeTower(int type, int column, int row) {
    RefPtr<Tower> tower = Tower::create();
    tower->initTower(this, type, cellCentre(column, row));
    towers.push_back(tower);
    buildGrid[row][column] = 2;
    return tower.get();
}

int GameScene::upgradePrice(const Tower& tower) {
    const int level = std::clamp(int(tower.level), 1, 3);
    return level < 3 ? tower.info().cost[level] : 0;
}

void GameScene::upgradeTower(Tower* tower) {
    const int price = upgradePrice(*tower);
    tower->level += 1;
    tower->updateTower();
    addGold(-static_cast<long long>(price));
}

void GameScene::removeTower(Tower* tower, int column, int row) {
    tower->removeTower();
    buildGrid[row][column] = 1;
}

Enemy* GameScene::spawnUnit(int type) {
    RefPtr<Enemy> unit = Enemy::create();
    unit->initEnemy(this, type);
    enemies.push_back(unit);
    // The whole unit fades in, so that a turn (which restarts the body's walk) cannot cut
    // the fade short.
    unit->setOpacity(0);
    unit->runAction(FadeIn::create(0.4f).get());
    Audio::instance().playEffect("Music/hadenemy.mp3", false);
    return unit.get();
}

Material* GameScene::dropMaterial(int kind, Vec2 at) {
    RefPtr<Material> drop = Material::create();
    drop->initMaterial(this, kind, at);
    materials.push_back(drop);
    Audio::instance().playEffect("Music/material.mp3", false);
    Achievement::grant(6);
    return drop.get();
}
