// Test support for the guided first play on the real content: a fresh game at 1136 x 800 on
// the game's own resources, a first-time player as the main menu leaves one (the progress
// reset to a first play, every tower type unlocked) and the guided battle (theme 5, level 1,
// map 41) entered from the main menu through the loading screen.
#pragma once

#include "data/GameData.h"
#include "GameFixture.h"
#include "battle/GameScene.h"
#include "battle/TowerMenu.h"
#include "battle/TowerUpdate.h"
#include "base/Geometry.h"

class GuideFixture : public GameFixture {
protected:
    void SetUp() override;

    // Builds the guided battle; false when it did not open within 5 s.
    bool enterGuidedBattle();
    GameScene* battle() const;
    void run(double seconds) { host->runSeconds(seconds); }
    void tapAt(engine::Vec2 at) { host->tap(at.x, at.y); }
    engine::Vec2 spot() const { return battle()->cellCentre(GameScene::kGuideColumn, GameScene::kGuideRow); }
    // The two touches on the greeting.
    void passTheGreeting();
    // Opens the build menu on the guided spot and builds slot 1; opens the upgrade menu there
    // and upgrades: message 3 comes up and the waves start.
    void buildOnTheSpot();
    void upgradeOnTheSpot();
    // Where the guide's highlight stands, or (-1, -1) when it is not shown.
    engine::Vec2 pointer() const;
    // Two screen points within a hundredth of a pixel.
    static bool near(engine::Vec2 a, engine::Vec2 b) { return a.distance(b) < 0.01f; }
    // Effects played since the last call.
    std::vector<std::string> effects() const;
    size_t shown(const std::string& picture) const;

    GameData* data = nullptr;
};
