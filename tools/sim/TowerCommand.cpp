/*
 * Carries out two simulator commands on the running battle and reports the outcome as text, where
 * an empty string means success. Both run their checks before changing anything, so a refusal
 * leaves the battle as it was.
 */
#include "TowerCommand.h"

#include "BattleDump.h"
#include "data/GameData.h"
#include "battle/GameScene.h"
#include "audio/Audio.h"

namespace {

std::string cellName(int column, int row) {
    return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// The build price and every upgrade price up to `level` (in 64 bits: odd rows may be vast).
long long priceTo(const TowerInfo& row, int level) {
    // Level 3 with costs 100, 80 and 120 gives 300; level 0 gives 0.
    long long price = 0;
    for (int l = 0; l < level; ++l) price += row.cost[l];
    return price;
}

}  // namespace

std::string TowerCommand::place(int type, int level, int column, int row) {
    GameScene* battle = BattleDump::runningBattle();
    if (!battle) return "no battle is running";
    if (battle->isAttackLevel()) return "the player builds no towers in attack levels";
    if (battle->battleOver()) return "the battle is over";
    GameData* data = GameData::sharedDate();
    // The grid is indexed row first, although the arguments come column first.
    const int cell = battle->buildGrid[row][column];
    if (cell != 1) return cellName(column, row) + " is not a free build spot (grid value " + std::to_string(cell) + ")";
    // Types count from 1 but the tables from 0: type 3 reads isTower[2] and its message names
    // isTower2.
    if (!data->isTower[type - 1])
        return "tower type " + std::to_string(type) + " is not unlocked (set isTower" + std::to_string(type - 1) +
               " 1 before the level)";
    if (type > int(data->towers.size())) return "the tower table has no row for type " + std::to_string(type);
    const long long price = priceTo(data->towers[size_t(type - 1)], level);
    // The whole price is checked up front, so gold can't run out between upgrades.
    if (battle->gold < price)
        return "tower type " + std::to_string(type) + " at level " + std::to_string(level) + " costs " +
               std::to_string(price) + " gold; the battle has " + std::to_string(battle->gold);

    engine::Audio::instance().playEffect("Music/click.mp3", false);
    battle->animationJT(battle->cellCentre(column, row));
    Tower* tower = battle->placeTower(type, column, row);
    while (tower->level < level) battle->upgradeTower(tower);
    return {};
}

std::string TowerCommand::setGold(int gold) {
    GameScene* battle = BattleDump::runningBattle();
    if (!battle) return "no battle is running";
    if (battle->isAttackLevel()) return "attack levels have no gold";
    if (battle->battleOver()) return "the battle is over";
    // Passes the difference, negative when lowering: from 320, a target of 500 adds 180 and 50
    // adds -270. The cast makes the subtraction 64-bit.
    battle->addGold(static_cast<long long>(gold) - battle->gold);
    return {};
}
