// GameScene: the battle. One layer that owns the level's map, its routes, the lists of live
// units, towers, obstacles and drops, the home and the heads-up display, and that runs the
// wave director. The lists own their entries (which are also children of the layer); the
// routes own their waypoints; `home`, `focusTarget` and the menus are not owned.
#pragma once

#include <string>
#include <vector>

#include "DataRows.h"
#include "Engine.h"
#include "Enemy.h"
#include "Home.h"
#include "Material.h"
#include "RectNumber.h"
#include "Tower.h"
#include "Waypoint.h"
#include "resources/TmxMapInfo.h"

namespace engine {
class TmxMap;
}
class TowerMenu;
class TowerUpdate;

class GameScene : public engine::Layer {
public:
    // Screen code 3, then a scene holding a new battle layer; a level that cannot be played
    // gives the loading screen back to the level map instead.
    static engine::RefPtr<engine::Scene> Game();
    static engine::RefPtr<GameScene> create();
    bool init() override;
    void initTheme();
    void initTMX();

    // --- routes: index 0 is the end of the route, the last element the entrance -----------
    std::vector<engine::RefPtr<Waypoint>> waypointsA, waypointsB, waypointsC;

    // --- units ----------------------------------------------------------------------------
    std::vector<engine::RefPtr<Enemy>> enemies;
    std::vector<engine::RefPtr<Tower>> towers;
    std::vector<engine::RefPtr<Material>> materials;
    std::vector<engine::RefPtr<Enemy>> obstaclesY;
    std::vector<engine::RefPtr<Enemy>> obstaclesR;
    Home* home = nullptr;
    engine::WeakPtr<Enemy> focusTarget;  // the unit or obstacle the player marked

    // --- economy and waves ----------------------------------------------------------------
    int gold = 0;
    int waveIndex = -1;
    int timeLeft = 0;

    // --- battle state ---------------------------------------------------------------------
    bool battleStarted = false, battleWon = false, battleLost = false, paused = false,
         pausedByButton = false, menuOpen = false, fastSpeed = false, waveDeferred = false,
         startShown = false, waveStarted = false, releasing = false, towerMenuOpen = false,
         towerUpdateOpen = false, noviceActive = false;
    bool bossHintShown = false, obstacleHintShown = false, materialHintShown = false;
    bool bossHintPending = false, obstacleHintPending = false, materialHintPending = false;
    bool hintTouchDown = false;
    bool unitDestroyed = false;      // some unit or obstacle was destroyed in this battle
    int materialsDropped = 0;        // drops of ordinary units in this battle
    bool homeDropMade[3] = {};       // attack levels: the base's drops at < 8, < 5, < 2 points

    // --- open menus (not owned) -----------------------------------------------------------
    TowerMenu* towerMenu = nullptr;
    TowerUpdate* towerUpdate = nullptr;

    // --- display --------------------------------------------------------------------------
    engine::RefPtr<engine::Sprite> menuButton, pauseButton, speedButton;
    engine::RefPtr<RectNumber> waveCounter, goldCounter, timeCounter;
    engine::RefPtr<engine::Sprite> timeIcon, tagMarker, spotMarker;
    engine::RefPtr<engine::Sprite> startArrow1, startArrow2, startArrow3;
    engine::RefPtr<engine::Layer> hintPopup;  // the start prompt or a guide dialog
    int alarmSoundId = -1;

    // --- attack levels --------------------------------------------------------------------
    std::vector<int> pendingPeople;  // unit types queued for release, oldest first
    int peopleTypeCount = 0;
    engine::RefPtr<engine::Sprite> peopleIcons[5];
    int peopleSent[5] = {};
    engine::RefPtr<RectNumber> peopleCounters[5];
    bool peopleReady[5] = {};
    int peopleTypes[5] = {};

    // The display button a touch began on: 1 menu, 2 pause, 3 speed, 4 ... 8 people
    // buttons 0 ... 4; -1 none.
    static int buttonid;

    // --- level kind and layout ------------------------------------------------------------
    bool isAttackLevel() const { return kind_ == Kind::attack; }
    bool isBoosLevel() const { return kind_ == Kind::boss; }
    bool isDefenceLevel() const { return kind_ == Kind::defence; }
    bool battleOver() const { return battleWon || battleLost; }
    // Ticks of every battle object stand still while any of these is set.
    bool ticksStopped() const { return paused || menuOpen || battleOver(); }
    int getAttackingLevel() const;
    int getBoosLevel() const;
    int getCurLevel() const;
    int mapId() const { return mapId_; }
    const LevelInfo& levelRow() const { return level_; }
    const std::string& mapFile() const { return mapFile_; }
    float mapScale() const { return s_; }

    // The screen position of a point of the 1120 x 640 field, and the centre of a cell.
    engine::Vec2 fieldToScreen(engine::Vec2 field) const;
    engine::Vec2 cellCentre(int column, int row) const;
    // The cell under a screen point; false when it lies outside the 14 x 8 field.
    bool cellAt(engine::Vec2 screen, int& column, int& row) const;
    // The tower standing in a cell, or null.
    Tower* towerAt(int column, int row) const;

    // True when the two circles touch or overlap.
    static bool circleCollision(engine::Vec2 a, float ra, engine::Vec2 b, float rb);

    // --- wave director ----------------------------------------------------------------------
    void GameStart();
    void removestart();
    void AddWave();
    void MakeWave(float dt);
    void AddEnemy();
    void isAddWave();
    void boosgameover(float dt);
    void initAttackTower();
    engine::RefPtr<engine::Sprite> addPeople(int type);
    void updatePeople(engine::Sprite* button, int type, bool enabled);
    // A tap on people button n (attack levels).
    void peopleTapped(int n);
    void isstart();
    void animationJT(engine::Vec2 at);
    void removeAN(engine::Node* node);
    // P_CO(n + 1) of the current wave's people row, minus what slot n has sent.
    int peopleLeft(int n) const;

    // --- pausing and hints ------------------------------------------------------------------
    // Pauses / resumes the layer's own timers, update and actions (units test the flags).
    void pauseLayer();
    void resumeLayer();
    // First-time hints 4 (boss), 5 (obstacle), 6 (material): shown now, or left waiting
    // while the battle is paused by the button or the menu or another hint is up.
    void hintDue(int hint);
    void showHint(int hint);
    // The guide dialog with message `message`.
    void initbeginning2(int message);

    // Where every battle ends, once battleWon or battleLost is set: the result layer.
    void showGameEnd();

    // Per-frame refresh of the display.
    void update(float dt) override;
    // Back from the workshop pushed over the battle: the layer stays paused under its menu.
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    GameScene() = default;
    ~GameScene() override;
    friend engine::RefPtr<GameScene> engine::makeInit<GameScene>();

private:
    enum class Kind { defence, boss, attack };

    // Reads the level row, the map and the tables, and refuses (with a log line naming the
    // file and the reason) a level that cannot be played, before anything is built.
    bool openLevel();
    bool refuse(const std::string& file, const std::string& reason) const;
    bool checkRoutes(const engine::TmxObjectGroup& objects);
    bool checkWaves();
    std::vector<int> unitTypes() const;
    void resetState();
    void startSounds();
    void readObject(const engine::TmxProperties& object);
    void linkRoutes();
    void placeLevelKindElements();
    void buildDisplay();
    void buildMarkers();
    void buildPeopleBar();
    void startTouch();
    void refreshPeopleButtons();
    void endAttackWave();
    void replaceAttackTower(const AttackingInfo& row, const AttackingInfo* before);
    engine::RefPtr<RectNumber> counter(int value, engine::Vec2 at, int depth, float scale);
    engine::RefPtr<engine::Sprite> frameSprite(const std::string& frame, engine::Vec2 at, int depth,
                                               float scale);

    Kind kind_ = Kind::defence;
    int mapId_ = 0;
    LevelInfo level_;
    std::string mapFile_;
    engine::RefPtr<engine::TmxMap> map_;
    float s_ = 1;        // map scale
    engine::Vec2 c_;     // visible centre
};
