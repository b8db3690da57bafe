/*
 * Puts a known map and a chosen set of towers under a level, then works the battle's controls by
 * taps at points taken from the field or from sprites on the screen. The level's row is changed in
 * the loaded table, so that has to happen before the battle is entered, as playLevel does. Menus
 * and towers are read back from the running battle.
 */
#include "ControlsFixture.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <algorithm>

using namespace engine;

void ControlsFixture::SetUp() {
    BattleFixture::SetUp();
    // Comes after the base set-up, which creates the tmx folder this copy needs.
    fs::copy_file(std::string(TOWERDEF_FIXTURES_DIR) + "/controls/tmx/spots.tmx", root / "tmx" / "spots.tmx");
    std::fill(std::begin(data->isTower), std::end(data->isTower), true);
}

void ControlsFixture::prepareLevel(int theme, int level, std::initializer_list<int> types, int gold) {
    // Themes and levels count from 1, with ten rows to a theme: theme 2, level 3 is row (2 - 1) *
    // 10 + 3 - 1 = 12.
    LevelInfo& row = data->levels[size_t((theme - 1) * 10 + level - 1)];
    // Type t uses entry t - 1, so types must lie in 1 to 10; nothing checks this.
    int LevelInfo::*const flags[10] = {&LevelInfo::L_T1, &LevelInfo::L_T2, &LevelInfo::L_T3, &LevelInfo::L_T4,
                                       &LevelInfo::L_T5, &LevelInfo::L_T6, &LevelInfo::L_T7, &LevelInfo::L_T8,
                                       &LevelInfo::L_T9, &LevelInfo::L_T10};
    for (auto flag : flags) row.*flag = 0;
    for (int type : types) row.*flags[type - 1] = 1;
    row.L_NA = "spots.tmx";
    row.L_M = gold;
}

// Also false when the battle opened but the tap did not start it.
bool ControlsFixture::playLevel(int theme, int level, std::initializer_list<int> types, int gold) {
    prepareLevel(theme, level, types, gold);
    if (!enterBattle(theme, level)) return false;
    tapAt(cell(6, 0));  // an empty cell: the start touch
    return battle()->battleStarted;
}

size_t ControlsFixture::shown(const std::string& name) const {
    return findSprites(Director::instance().runningScene(), name).size();
}

Vec2 ControlsFixture::centreOf(const std::string& name, size_t n) const {
    std::vector<FoundSprite> found = findSprites(Director::instance().runningScene(), name);
    EXPECT_GT(found.size(), n) << name << " is not on the screen";
    // The failed expectation does not stop the test, so a point off the screen is returned rather
    // than reading past the end of the list.
    if (found.size() <= n) return {-1, -1};
    return {found[n].rect.midX(), found[n].rect.midY()};
}

// No frame runs after the release; a caller that needs one must run it.
void ControlsFixture::press(Vec2 from, Vec2 to) {
    host->touchDown(from.x, from.y);
    host->runFrames(1);
    host->touchUp(to.x, to.y);
}

Vec2 ControlsFixture::middle(const Node* node) {
    const Rect box = node->boundingBox();
    return {box.midX(), box.midY()};
}

Tower* ControlsFixture::buildAt(int column, int row, int type, int level) {
    RefPtr<Tower> tower = Tower::create();
    tower->initTower(battle(), type, cell(column, row));
    tower->level = level;
    // The level is set directly after initTower, so the tower has to be updated to take it on.
    tower->updateTower();
    battle()->towers.push_back(tower);
    // The grid is indexed row first, unlike cell(): column 3, row 4 is buildGrid[4][3].
    battle()->buildGrid[row][column] = 2;
    return tower.get();
}

// The menu is read from the battle after the 0.35 s, not at the tap.
TowerMenu* ControlsFixture::openBuildMenu(int column, int row) {
    tapAt(cell(column, row));
    run(0.35);
    return battle()->towerMenu;
}

TowerUpdate* ControlsFixture::openUpgradeMenu(int column, int row) {
    tapAt(cell(column, row));
    run(0.35);
    return battle()->towerUpdate;
}

// Null when no child carries the tag.
MenuLayer* ControlsFixture::pauseMenu() const {
    return dynamic_cast<MenuLayer*>(battle()->getChildByTag(MenuLayer::kTag));
}

// A null sprite or one without a frame gives an empty name, so a comparison fails instead of
// crashing.
std::string ControlsFixture::picture(const Sprite* sprite) {
    return sprite && sprite->spriteFrame() ? sprite->spriteFrame()->name() : std::string();
}
