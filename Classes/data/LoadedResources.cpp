/*
 * Keeps the record of what is loaded in one shared object, lets callers preload or unload an
 * effect under a flag, and lists the battle's effect files.
 */
#include "data/LoadedResources.h"

#include "audio/Audio.h"

namespace {

constexpr const char* kBattleEffectsBefore[] = {
    "Music/hadenemy.mp3", "Music/dead1.mp3", "Music/dead2.mp3", "Music/dead3.mp3",
    "Music/dead4.mp3",    "Music/dead5.mp3", "Music/dead6.mp3", "Music/deadb.mp3",
    "Music/palpitation.mp3",
};
constexpr const char* kTowerEffects[] = {
    "Music/t2.mp3", "Music/t2_1.mp3", "Music/t3.mp3", "Music/t4.mp3", "Music/t1.mp3",
    "Music/t6.mp3", "Music/t7.mp3",   "Music/t8.mp3", "Music/t9.mp3", "Music/t10.mp3",
};
constexpr const char* kBattleEffectsAfter[] = {
    "Music/begin.mp3", "Music/home.mp3", "Music/stopl.mp3", "Music/tag.mp3",
};

}  // namespace

LoadedResources& LoadedResources::shared() {
    static LoadedResources loaded;
    return loaded;
}

// Clears the records only: nothing is unloaded here, so an effect still in memory will be
// preloaded again on the next request.
void LoadedResources::reset() { shared() = LoadedResources(); }

// The flag must belong to this one file; sharing it between two would leave the second unloaded.
void LoadedResources::preloadEffectOnce(const char* file, bool& loaded) {
    if (loaded) return;
    engine::Audio::instance().preloadEffect(file);
    loaded = true;
}

void LoadedResources::unloadEffectIfLoaded(const char* file, bool& loaded) {
    if (!loaded) return;
    engine::Audio::instance().unloadEffect(file);
    loaded = false;
}

// Gives 9 + 10 + 4 = 23 files with the tower sounds, 13 without.
std::vector<std::string> LoadedResources::battleEffectFiles(bool withTowerSounds) {
    std::vector<std::string> files(std::begin(kBattleEffectsBefore), std::end(kBattleEffectsBefore));
    if (withTowerSounds) files.insert(files.end(), std::begin(kTowerEffects), std::end(kTowerEffects));
    files.insert(files.end(), std::begin(kBattleEffectsAfter), std::end(kBattleEffectsAfter));
    return files;
}
