// GameData: the one game-wide object. It owns the data tables, the saved progress and
// settings (kept in the engine's settings store under the keys of savedFields()), the
// state one battle shares, which sounds and atlases are loaded, and the frame caches.
// The links to the current layers are weak: the scene graph owns the layers, and a link
// reads null once its layer is gone.
#pragma once

#include <string>
#include <vector>

#include "data/DataRows.h"
#include "Engine.h"
#include "data/FrameList.h"
#include "base/WeakPtr.h"
#include "widgets/ScrollView.h"

class GameScene;
class CheckMapScene;
class GameEndLayer;
class ShopScene;
class FactoryScene;

class GameData : public engine::Ref {
public:
    // Created on the first call; its constructor reads the enemy, tower and level tables.
    static GameData* sharedDate();
    // Drops the instance (tests and the simulator start each run from a fresh one).
    static void reset();

    // --- saved progress and settings ------------------------------------------------
    int isAchieve[24];
    int maxboos[8];
    int maxAttacking[8];
    int starcount[40];
    int maxfencount[40];
    int Material[5];
    bool isTower[10];
    int maxLevel;
    int maxTheme;
    float MusicVolume;
    float SoundVolume;
    int deadenemy, selltower, deadob, deadboos, buildtower, buyshop;
    bool needNovice, mapNovice1, mapNovice2, mapNovice3, mapNovice4, boosNovice, MaterialNovice,
        ObNovice, firstfail;
    int failcount;

    // --- current battle -------------------------------------------------------------
    int curLevel = 1;  // 1 ... 10 within the theme
    int curTheme = 1;  // 1 ... 4; 5 for the guided first play
    engine::WeakPtr<GameScene> gameScene;
    int buildGrid[8][14] = {};  // [row][column], row 0 at the bottom
    int gameTimeScale = 1;
    float towerMultiple[10][3] = {};
    int homeMaterial[8][3] = {};

    // --- screens --------------------------------------------------------------------
    int currentScreen = 1;  // 1 main menu, 2 level map, 3 battle
    engine::WeakPtr<CheckMapScene> checkMapLayer;
    engine::WeakPtr<GameEndLayer> gameEndLayer;
    engine::WeakPtr<ShopScene> shopLayer;        // the shop screen's layer
    engine::WeakPtr<FactoryScene> factoryLayer;  // the workshop screen's layer
    bool factoryFromBattle = false;
    bool shopFromFactory = false;
    // Run-time flags of the front end (never saved). Which of the main menu and its options
    // dialog has the input; a confirmation dialog of the options or the workshop is open;
    // the level map's music is playing.
    bool mainMenuFront = false, optionsOpen = false, confirmDialogOpen = false;
    bool mapMusicOn = false;
    // A carousel page's own button is held (the carousel does not scroll meanwhile); the
    // workshop guide waits for a swipe, or shows step 1, 2 or 3.
    bool pageButtonHeld = false;
    bool guideSwipePending = false, guideStep1 = false, guideStep2 = false, guideStep3 = false;

    // The workshop's and the shop's holds on their carousel.
    ScrollHolds carouselHolds();

    // --- loaded resources -----------------------------------------------------------
    bool clickSoundLoaded = false, flagSoundLoaded = false, materialSoundLoaded = false,
         winSoundLoaded = false, loseSoundLoaded = false, battleSoundsLoaded = false,
         battleMusicOn = false, alarmPlaying = false;
    bool enemySheetLoaded[32] = {}, enemySheetNeeded[32] = {};  // [enemy id - 1]
    bool towerSheetLoaded[10] = {}, towerSheetNeeded[10] = {};  // [tower type - 1]
    bool iconSheetLoaded = false;    // "Game/Gtubiao"
    bool commonSheetLoaded = false;  // "Game/putong"
    bool map2Loaded = false;         // "Game/Ga_map2.png"
    bool effectSheetLoaded = false;  // "Game/B3"
    int loadedTheme = -1;            // theme of the loaded "Game/Theme%d" atlas, -1 none
    bool muteTowerSounds = false;

    // --- tables ---------------------------------------------------------------------
    std::vector<LevelInfo> levels;
    std::vector<RefreshInfo> refreshes;
    std::vector<AttackingInfo> attackings;
    std::vector<PeopleInfo> peoples;
    std::vector<TowerInfo> towers;
    std::vector<EnemyInfo> enemies;

    // --- the progress store ---------------------------------------------------------
    // One group of saved keys: `format` holds %d for arrays of `count` entries.
    struct SavedField {
        const char* name;    // "isAchieve", "maxLevel", ...
        const char* format;  // "isAchieve%d", "maxLevel"
        int count;           // 1 for a single key
        int* ints;           // exactly one of the three is set
        float* floats;
        bool* bools;
        float def, lo, hi;   // default and valid range of each value
        std::string key(int index) const;
    };
    // Every saved key, in the order saveData writes them.
    std::vector<SavedField> savedFields();

    void saveData();
    // A new game: every saved value but the two volumes and `needNovice` back to its
    // fresh-install value (no tower type unlocked). Saves nothing.
    void resetProgress();
    // Values outside their valid range (a damaged or hand-edited store) are brought back
    // into it, with a log line naming key and value.
    void readData();
    void saveEdead();
    void saveOdead();
    void saveSound();
    void saveBtower();
    void saveStower();

    void setGameTimeScale(int k);
    void initHomeMaterial();
    void initTowerMultiple();

    // --- data tables ----------------------------------------------------------------
    void initXml();
    void initLevel();
    void initAttacking();

    // --- level kinds (from curLevel; map id from curTheme too) ---------------------------
    int mapId() const { return (curTheme - 1) * 10 + curLevel; }
    bool isAttackLevel() const { return curLevel == 5 || curLevel == 9; }
    bool isBoosLevel() const { return curLevel == 6 || curLevel == 10; }
    bool isDefenceLevel() const { return !isAttackLevel() && !isBoosLevel(); }
    // 0 ... 7 for the attack levels of themes 1 ... 4, else -1.
    int getAttackingLevel() const;
    // 0 ... 7 for the boss levels of themes 1 ... 4, else -1.
    int getBoosLevel() const;
    // curLevel with 7 read as 5 and 8 as 6.
    int getCurLevel() const;
    // The level row of the current map, or null when the level table has none.
    const LevelInfo* currentLevelRow() const;

    // The battle's effect files in preload order; the tower sounds only when asked for.
    static std::vector<std::string> battleEffectFiles(bool withTowerSounds);
    // Effects guarded by one of the loaded flags above: preloaded or unloaded only when the
    // flag says so, and the flag follows.
    static void preloadEffectOnce(const char* file, bool& loaded);
    static void unloadEffectIfLoaded(const char* file, bool& loaded);

    // --- frame caches ---------------------------------------------------------------
    // Built on first request from the sprite-frame cache and kept; null for a type, level
    // or kind without animation.
    FrameList* getTFrame(int type, int level);
    FrameList* getGFrame(int key);
    FrameList* getBFrame(int kind);
    void releaseALLTFrame();
    void releaseALLGFrame();
    void releaseALLBFrame();
    void releaseALLFrame();

private:
    GameData();
    ~GameData() override;

    void flush();

    engine::RefPtr<FrameList> towerFrames_[18];
    engine::RefPtr<FrameList> unitFrames_[23];
    engine::RefPtr<FrameList> bulletFrames_[7];
};
