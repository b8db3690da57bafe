// Test support for the battle: a fresh game on the headless host at 1120 x 640 (map scale 1,
// so the field is the screen), the fixture tables and maps of tests/fixtures/battle and the
// game's real art. A battle is entered as from the level map, through the loading screen.
#pragma once

#include <string>
#include <vector>

#include "data/GameData.h"
#include "GameFixture.h"
#include "battle/GameScene.h"
#include "base/Ref.h"

class BattleFixture : public GameFixture {
protected:
    BattleFixture() { frameSize = {1120, 640}; }
    void SetUp() override;

    // Loads and opens the battle of `level` in `theme`: true once it runs, false when the
    // level is refused (or nothing happened within 5 s).
    bool enterBattle(int theme, int level);
    // The running battle layer, or null.
    GameScene* battle() const;
    // The first touch (down, one frame, up) on an empty spot of the field.
    void startBattle();
    void run(double seconds) { host->runSeconds(seconds); }

    // A tower that is never placed: only its type, level and damage count for a hit.
    engine::RefPtr<Tower> hitter(int type, int level, int damage) const;
    // A unit of `type` put on the field now, as the wave director would.
    Enemy* spawn(int type);
    // Effects played since the last call.
    std::vector<std::string> effects() const;
    size_t played(const std::string& effect) const;

    GameData* data = nullptr;
};

std::string battleFixture(const std::string& relative);
