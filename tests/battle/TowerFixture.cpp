/*
 * Sets up towers and units directly in a running battle, without taps or waves. SetUp() unlocks
 * the towers before it enters the battle, since entering loads their atlases.
 */
#include "TowerFixture.h"
#include "base/Geometry.h"
#include "base/Ref.h"

using namespace engine;

void TowerFixture::SetUp() {
    BattleFixture::SetUp();
    for (bool& unlocked : data->isTower) unlocked = true;
    ASSERT_TRUE(enterBattle(1, 7));
}

Tower* TowerFixture::build(int type, int column, int row, int level) {
    GameScene* scene = battle();
    scene->gold += 1000;
    RefPtr<Tower> tower = Tower::create();
    tower->initTower(scene, type, cell(column, row));
    // The scene's list shares ownership, which keeps the returned raw pointer valid while the
    // tower stays in it.
    scene->towers.push_back(tower);
    if (level != 1) {
        tower->level = level;
        tower->updateTower();
    }
    return tower.get();
}

Enemy* TowerFixture::unitAt(Vec2 at, int type) {
    Enemy* unit = spawn(type);
    unit->moving = false;
    place(unit, at);
    return unit;
}

void TowerFixture::place(Enemy* unit, Vec2 at) {
    unit->position = at;
    // The unit's logical position and its sprite are separate and must move together.
    unit->body->setPosition(at);
}

std::vector<Bullet*> TowerFixture::shots() const {
    std::vector<Bullet*> out;
    for (const auto& child : battle()->children())
        if (auto* shot = dynamic_cast<Bullet*>(&*child)) out.push_back(shot);
    return out;
}
