// Test support for towers and shots: a defence battle on the obstacles map (route A along
// row 0, the destructible obstacles in rows 3 and 6) with every tower type unlocked, so that
// every tower atlas is loaded; towers built where a test wants them and units standing
// still where it puts them.
#pragma once

#include <vector>

#include "BattleFixture.h"
#include "battle/Bullet.h"
#include "base/Geometry.h"

class TowerFixture : public BattleFixture {
protected:
    void SetUp() override;

    // A tower of `type` on cell (column, row), at `level`, as a build would make it (the
    // gold is topped up first, so the build never runs short).
    Tower* build(int type, int column, int row, int level = 1);
    // A unit of `type` (500 points by default) standing at `at`: it does not walk.
    Enemy* unitAt(engine::Vec2 at, int type = 4);
    // Moves a standing unit.
    static void place(Enemy* unit, engine::Vec2 at);
    engine::Vec2 cell(int column, int row) const { return battle()->cellCentre(column, row); }
    void frames(unsigned n) { host->runFrames(n); }
    // The shots on the battle layer, in drawing order.
    std::vector<Bullet*> shots() const;
};
