// GameScene: the battle. One layer that owns the level's map, its routes, the lists of live
// units, towers, obstacles and drops, the home and the heads-up display, and that runs the
// wave director. The lists own their entries (which are also children of the layer); the
// routes own their waypoints; `home`, `focusTarget` and the menus are not owned.
#pragma once

#include <string>
#include <vector>

#include "data/DataRows.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/WeakPtr.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TmxMap.h"
#include "battle/Enemy.h"
#include "battle/Home.h"
#include "battle/Material.h"
#include "widgets/RectNumber.h"
#include "battle/Tower.h"
#include "battle/Waypoint.h"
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
    // The battle layer last built, while it lives (also under a workshop pushed over it).
    static GameScene* running() { return running_.get(); }
    // The game's time scale, 1 or 2 (the speed button's): the engine scheduler's.
    static int gameTimeScale();
    static void setGameTimeScale(int k);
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

    // --- the field ------------------------------------------------------------------------
    // [row][column], row 0 at the bottom: 0 nothing, 1 free build spot, 2 tower, 3 obstacle
    // of kind Y, 4 obstacle of kind R.
    int buildGrid[8][14] = {};

    // --- economy and waves ----------------------------------------------------------------
    int gold = 0;
    // The level's wave rows, counted down as their units are sent.
    std::vector<RefreshInfo> waves;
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
    bool alarmPlaying = false;  // the looping alarm of a boss clock or a falling home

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

    // --- the battle's actions (GameSceneActions.cpp): the one way each is done -------------------
    // Gold paid (a negative amount: spent), held within the range of an int whatever the
    // tables say, and shown on the gold counter at once.
    void addGold(long long amount);
    // A new tower of `type` in a free cell, its price taken outside attack levels; the cell
    // holds a tower from now on.
    Tower* placeTower(int type, int column, int row);
    // One level up, its price taken; what the next level costs (0 at the top level).
    void upgradeTower(Tower* tower);
    static int upgradePrice(const Tower& tower);
    // The tower leaves the field and its cell is a free build spot again.
    void removeTower(Tower* tower, int column, int row);
    // A unit of enemy `type` enters its route, fading in.
    Enemy* spawnUnit(int type);
    // A material of `kind` dropped at `at` (credited to the stock at once).
    Material* dropMaterial(int kind, engine::Vec2 at);

    // True when the two circles touch or overlap.
    static bool circleCollision(engine::Vec2 a, float ra, engine::Vec2 b, float rb);

    // --- wave director ----------------------------------------------------------------------
    void GameStart();
    void removestart();
    void AddWave();
    void MakeWave(float dt);
    void AddEnemy();
    // Whether the wave is over (its units all gone): then the next wave, or the battle won.
    void isAddWave();
    // One second off the boss clock; true when it has run out.
    bool boosgameover(float dt);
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

    // --- the end of each step ------------------------------------------------------------------
    // Units die and reach the home in the middle of a step, while other units, towers and
    // shots are still moving; what that decides (the next wave, an attack level's next enemy
    // towers, the battle's end) and the boss clock wait until every one has moved.
    // A unit or obstacle left the field.
    void unitLeft() { unitsLeft_ = true; }
    // Registered once the battle is built: resolveStep once every node has moved in a step
    // (a late-update hook of the scheduler), while the battle is on stage.
    void startResolvingSteps();
    void resolveStep(double dt);

    // Where every battle ends, once battleWon or battleLost is set: the result layer.
    void showGameEnd();
    // Takes a first-time hint on screen away without showing the next (the battle is over).
    void closeShownHint();

    // Per-frame refresh of the display.
    void update(float dt) override;

    // --- the player's controls (GameSceneControls.cpp) ---------------------------------------
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // A cancelled touch only lets go of the button it pressed.
    void onTouchCancelled(engine::Touch* touch) override;
    void onBackKey() override;
    // Back from a scene pushed over the battle (the workshop): the layer stays paused.
    void onEnter() override;
    // The menu, pause and speed buttons.
    void gameMenuCallback();
    void gamePauseCallback();
    void gameQuicklyCallback();
    // Ends of short effects: remove a node with its children; hide a sprite.
    void removecallback(engine::Node* node);
    void removeHadmaterial(engine::Node* node);
    void removenodeNULL(engine::Sprite* sprite);

    // Open the build menu on a free spot, or the upgrade menu on the tower standing in a
    // cell (a tower drawn over `at` from next door when none stands there).
    void openTowerMenu(int column, int row);
    void openTowerUpdate(engine::Vec2 at, int column, int row);
    // Closes an open build or upgrade menu at once (the tower's upgrade mark back on) and
    // hides the spot marker.
    void closeMenus();
    // The hint on screen (4 boss, 5 obstacle, 6 material), 0 for none.
    int shownHint() const;
    // Shows the first waiting hint of `order` unless one is on screen; true if it showed one.
    bool showWaitingHint(const int (&order)[3]);
    static constexpr int kHintOrderOnResume[3] = {4, 5, 6};
    // Stops the looping alarm of a boss clock or a falling home.
    void stopAlarm();
    // Registers the workshop's atlas and pushes the tower workshop over the battle (the
    // caller has stopped its touches); false, with a log line, while the game has no
    // workshop screen.
    bool openWorkshop();
    // The progress a guided first play leaves: on a restart, the first-play state again; at
    // its end (result or pause menu), no tower unlocked and two of each of the first three
    // materials more. Both are saved.
    static void resetToFirstPlay();
    static void endGuidedPlay();

    // --- the start overlay and the guided first play (GameSceneGuide.cpp) ---------------------
    // The start overlay: the level's briefing, or in guided play the guide's greeting; the
    // blinking free build spots under it.
    void initbeginning();
    // Removes the guide dialog of message 3 when it closes: the guided part is over.
    void removebeginning2(engine::Node* node);
    // The number of the level's briefing picture "Game/Ga_beginning%d.png".
    static int getbeginningCheck();
    // The guide's touch steps; true when the guide took the touch.
    bool noviceTouch(engine::Touch* touch, bool began);
    // Points the guide (highlight and hand, both shown) at a place on the screen.
    void novicePoint(engine::Vec2 place);
    // The scripted touch in the build menu (built or not) and in the upgrade menu.
    void noviceBuildStep(bool built);
    void noviceUpgradeStep(bool upgraded);
    // Where the guided play stands, for tools: "intro", "intro2", "build", "buildMenu",
    // "upgrade", "upgradeMenu", "battle" (message 3 up) or "done".
    const char* guideStep() const;
    // The guide message on screen (1 ... 6), 0 for none.
    int guideMessageShown() const;
    // The cell the guide points at; false when the pointer is not shown.
    bool guidePointerCell(int& column, int& row) const;
    // The guided spot, where the guided play builds and upgrades its tower.
    static constexpr int kGuideColumn = 5, kGuideRow = 4;

    // Guide dialog parts (of the overlay layer `hintPopup`) and the guide's pointer.
    engine::RefPtr<engine::Sprite> guideCharacter, guideMessage;
    engine::RefPtr<engine::Sprite> guideHighlight, guideHand;
    bool closingMessageShown = false;  // message 3, which ends the guided part, is on screen
    bool introStepDone = false, buildStepDone = false, upgradeStepDone = false;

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
    void closeHint();
    bool pressButton(engine::Vec2 at);
    void restoreButtons();
    bool pickUpMaterial(engine::Vec2 at);
    bool markTarget(engine::Vec2 at);
    void unmarkTarget();
    void touchField(engine::Vec2 at);
    void showRefusal(engine::Vec2 at);
    bool nearScreenEdge(engine::Vec2 at) const;
    void addGuide(engine::Layer* overlay, int message);
    void addBriefing(engine::Layer* overlay);
    void markObstacleFootprints();
    void addSpotMarkers(engine::Layer* overlay);
    bool introTouch(bool began);
    void pointGuide(engine::Vec2 place, bool fromNear);
    void hideGuidePointer();
    // One second off the boss clock.
    void tickClock();
    void refreshPeopleButtons();
    void endAttackWave();
    void replaceAttackTower(const AttackingInfo& row, const AttackingInfo* before);
    engine::RefPtr<RectNumber> counter(int value, engine::Vec2 at, int depth, float scale);
    engine::RefPtr<engine::Sprite> frameSprite(const std::string& frame, engine::Vec2 at, int depth,
                                               float scale);

    static engine::WeakPtr<GameScene> running_;

    Kind kind_ = Kind::defence;
    int mapId_ = 0;
    LevelInfo level_;
    std::string mapFile_;
    engine::RefPtr<engine::TmxMap> map_;
    bool entered_ = false;       // onEnter ran once: later entries are returns
    bool unitsLeft_ = false;     // in this step, a unit left the field
    bool clockRunning_ = false;  // the boss clock counts down
    double clockElapsed_ = 0;    // into its current second
    bool runClock(double dt);
    int guideMessage_ = 0;       // the number of the guide message on screen
    bool guideTouchDown_ = false;  // a touch began while message 3 was up
    float s_ = 1;        // map scale
    engine::Vec2 c_;     // visible centre
};
