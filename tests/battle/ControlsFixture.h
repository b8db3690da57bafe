// Test support for the battle's controls: the battle fixture with the map "spots.tmx"
// (free build spots in the corners, in rows 3 and 4, side by side, a kind-R obstacle) laid
// under any level, every tower type unlocked, and touches aimed at what the player sees.
#pragma once

#include <initializer_list>
#include <string>

#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/SpriteFinder.h"

#include "BattleFixture.h"
#include "data/Names.h"
#include "battle/MenuLayer.h"
#include "battle/TowerMenu.h"
#include "battle/TowerUpdate.h"

class ControlsFixture : public BattleFixture {
protected:
    void SetUp() override;

    // The level's row plays on "spots.tmx", offers `types` and starts with `gold`.
    void prepareLevel(int theme, int level, std::initializer_list<int> types, int gold = 1000);
    // Enters that level and gives the start touch; false when the battle did not open.
    bool playLevel(int theme, int level, std::initializer_list<int> types = {1, 2, 3, 4, 5}, int gold = 1000);

    // Screen points of the field and of what the player sees.
    engine::Vec2 cell(int column, int row) const { return battle()->cellCentre(column, row); }
    // Sprites showing `picture` (topmost first) and the centre of the n-th.
    size_t shown(const std::string& picture) const;
    engine::Vec2 centreOf(const std::string& picture, size_t n = 0) const;
    void tapAt(engine::Vec2 at) { host->tap(at.x, at.y); }
    void tapOn(const std::string& picture, size_t n = 0) { tapAt(centreOf(picture, n)); }
    // A touch down at `from` and up at `to` (one frame between).
    void press(engine::Vec2 from, engine::Vec2 to);
    // The centre of a node's bounding box (in the battle layer, which is the screen).
    static engine::Vec2 middle(const engine::Node* node);

    // A level-`level` tower of `type` built on a free spot as the build menu would.
    Tower* buildAt(int column, int row, int type = 2, int level = 1);
    // Opens the build or upgrade menu on a cell by a tap and lets it pop in.
    TowerMenu* openBuildMenu(int column, int row);
    TowerUpdate* openUpgradeMenu(int column, int row);
    MenuLayer* pauseMenu() const;
    // The picture a sprite shows.
    static std::string picture(const engine::Sprite* sprite);
};
