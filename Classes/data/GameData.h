// GameData: the one game-wide object. It owns the data tables (read-only once loaded; the
// wave, people and attack-tower rows are those of the level last loaded), the saved progress
// and settings (kept in the engine's settings store under the keys of savedFields()) and
// the level the player chose. The running battle keeps its own state; the front end's
// run-time flags are ScreenState's, the loaded sounds and atlases LoadedResources', the
// animation frames FrameCaches'.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/DataRows.h"

class GameData : public engine::Ref {
public:
    // Created on the first call; its constructor reads the enemy, tower and level tables.
    static GameData* sharedDate();
    // Drops the instance (tests start from a fresh one; Controller::resetGame drops the
    // run-time state beside it too).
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

    // --- the level chosen -----------------------------------------------------------
    int curLevel = 1;  // 1 ... 10 within the theme
    int curTheme = 1;  // 1 ... 4; 5 for the guided first play

    // --- tables ---------------------------------------------------------------------
    float towerMultiple[10][3] = {};  // the score's multiple of a standing tower
    int homeMaterial[8][3] = {};      // attack levels: the base's drops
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
        char type;           // 'i', 'f' or 'b'
        std::string key(int index) const;
    };
    // Every saved key, in the order saveData writes them.
    std::vector<SavedField> savedFields();
    // The same keys with no values behind them (the pointers null), without making the game
    // data (and reading its tables): for a tool that writes the store before the game reads it.
    static std::vector<SavedField> savedKeys();

    void saveData();
    // A new game: every saved value but the two volumes and `needNovice` back to its
    // fresh-install value (no tower type unlocked). Saves nothing.
    void resetProgress();
    // Values outside their valid range (a damaged or hand-edited store) are brought back
    // into it, with a log line naming key and value. A needNovice that is missing or not a
    // truth value reads as false (logged, the file copied aside) when any other progress is
    // there: progress that reads is never lost to the guided first play's new game.
    void readData();
    void saveEdead();
    void saveOdead();
    void saveSound();
    void saveBtower();
    void saveStower();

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

private:
    GameData();
    ~GameData() override;

    void flush();
    static std::vector<SavedField> fieldsOf(GameData* d);
    bool progressPresent(const std::vector<SavedField>& fields);
};
