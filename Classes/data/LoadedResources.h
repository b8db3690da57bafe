// LoadedResources: which sounds and atlases are loaded and which music plays, so that each is
// loaded once and unloaded only when it was loaded. Set by the logo and loading screens and
// the screens that play music; never saved.
#pragma once

#include <string>
#include <vector>

struct LoadedResources {
    static LoadedResources& shared();
    static void reset();

    bool clickSoundLoaded = false, flagSoundLoaded = false, materialSoundLoaded = false,
         winSoundLoaded = false, loseSoundLoaded = false, battleSoundsLoaded = false;
    bool battleMusicOn = false, mapMusicOn = false;
    bool enemySheetLoaded[32] = {}, enemySheetNeeded[32] = {};  // [enemy id - 1]
    bool towerSheetLoaded[10] = {}, towerSheetNeeded[10] = {};  // [tower type - 1]
    bool iconSheetLoaded = false;    // "Game/Gtubiao"
    bool commonSheetLoaded = false;  // "Game/putong"
    bool map2Loaded = false;         // "Game/Ga_map2.png"
    bool effectSheetLoaded = false;  // "Game/B3"
    int loadedTheme = -1;            // theme of the loaded "Game/Theme%d" atlas, -1 none
    bool muteTowerSounds = false;

    // The battle's effect files in preload order; the tower sounds only when asked for.
    static std::vector<std::string> battleEffectFiles(bool withTowerSounds);
    // Effects guarded by one of the loaded flags above: preloaded or unloaded only when the
    // flag says so, and the flag follows.
    static void preloadEffectOnce(const char* file, bool& loaded);
    static void unloadEffectIfLoaded(const char* file, bool& loaded);
};
