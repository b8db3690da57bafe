/*
 * Turns the state of the running game into one JSON object, which StateDump::json opens, fills
 * section by section and closes. The helpers share a single JsonWriter and append to the object
 * that is open when they are called, so each one must close what it opens. The state itself is
 * read from the game's shared objects and the Director at the moment of the call, while the host,
 * the log and the render figures are passed in.
 */
#include "StateDump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "BattleDump.h"
#include "audio/Audio.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "FrontEndDump.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "battle/GameScene.h"
#include "HeadlessHost.h"
#include "JsonWriter.h"
#include "Screenshot.h"

namespace {

// Writes one key for each element of a field, straight into the enclosing object. The pointer that
// is set decides the element type; bools is read only when both ints and floats are null, so it
// must be set then.
void writeSavedFields(JsonWriter& w, GameData& data) {
    for (const GameData::SavedField& f : data.savedFields()) {
        for (int i = 0; i < f.count; ++i) {
            w.key(f.key(i));
            if (f.ints) w.value(f.ints[i]);
            else if (f.floats) w.value(f.floats[i]);
            else w.value(f.bools[i]);
        }
    }
}

void writeGameData(JsonWriter& w, GameData& data) {
    w.key("gameData").beginObject();
    writeSavedFields(w, data);
    w.key("currentScreen").value(ScreenState::shared().currentScreen);
    w.key("curLevel").value(data.curLevel);
    w.key("curTheme").value(data.curTheme);
    // The running battle's state under the names it had in the game data; outside a battle
    // the grid is empty.
    static constexpr int kNoGrid[8][14] = {};
    const GameScene* battle = GameScene::running();
    w.key("gameTimeScale").value(GameScene::gameTimeScale());
    w.key("buildGrid").beginArray();  // row 0 (the bottom) first
    // Both arms have to be the same 8 by 14 array type, otherwise the conditional would yield a
    // pointer that the range-for cannot walk.
    for (const auto& row : battle ? battle->buildGrid : kNoGrid) w.array(row, 14);
    w.endArray();
    w.endObject();
}

void writeResources(JsonWriter& w) {
    const LoadedResources& d = LoadedResources::shared();
    const GameScene* battle = GameScene::running();
    w.key("resources").beginObject();
    // The lengths here and on the next array are given by hand and have to follow the array sizes
    // in LoadedResources.
    w.key("enemySheetLoaded").array(d.enemySheetLoaded, 32);
    w.key("towerSheetLoaded").array(d.towerSheetLoaded, 10);
    // alarmPlaying comes from the running battle, unlike the other flags, and is false when there
    // is none.
    const std::pair<const char*, bool> flags[] = {
        {"commonSheetLoaded", d.commonSheetLoaded}, {"iconSheetLoaded", d.iconSheetLoaded},
        {"effectSheetLoaded", d.effectSheetLoaded}, {"map2Loaded", d.map2Loaded},
        {"clickSoundLoaded", d.clickSoundLoaded}, {"flagSoundLoaded", d.flagSoundLoaded},
        {"materialSoundLoaded", d.materialSoundLoaded}, {"winSoundLoaded", d.winSoundLoaded},
        {"loseSoundLoaded", d.loseSoundLoaded}, {"battleSoundsLoaded", d.battleSoundsLoaded},
        {"battleMusicOn", d.battleMusicOn}, {"alarmPlaying", battle && battle->alarmPlaying},
    };
    for (auto [name, on] : flags) w.key(name).value(on);
    w.key("loadedTheme").value(d.loadedTheme);
    w.key("textures").array(engine::TextureCache::instance().keys());
    w.key("atlases").array(engine::SpriteFrameCache::instance().loadedPlists());
    w.endObject();
}

// Both keys are written even without a recording audio: music is then null and effects an empty
// array.
void writeAudio(JsonWriter& w) {
    w.key("audio").beginObject();
    engine::RecordingAudio* audio = engine::Audio::recording();
    std::string music = audio ? audio->currentMusic() : std::string();
    w.key("music");
    if (music.empty()) w.null();
    else w.value(music);
    w.key("effects").array(audio ? audio->takePlayedEffects() : std::vector<std::string>());
    w.endObject();
}

}  // namespace

// Names the object's dynamic type, not the static Node. A global class GameScene, for instance,
// has the mangled name 9GameScene and comes out as GameScene.
std::string StateDump::className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

// Takes the first child whatever its class, whereas sceneName looks for the first Layer. Null when
// no scene runs or the scene has no children.
engine::Node* StateDump::runningLayer() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene && !scene->children().empty() ? scene->children().front() : nullptr;
}

std::string StateDump::sceneName() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return {};
    // The scene is named after its first Layer child; its own class serves only when it has none.
    for (engine::Node* child : scene->children())
        if (dynamic_cast<engine::Layer*>(child)) return className(*child);
    return className(*scene);
}

std::string StateDump::json(const engine::HeadlessHost& host, const std::vector<std::string>& log,
                            const RenderFigures* render) {
    JsonWriter w;
    w.beginObject();
    std::string scene = sceneName();
    w.key("scene");
    // An empty name means no scene is running, which the dump shows as null.
    if (scene.empty()) w.null();
    else w.value(scene);
    w.key("frame").value(host.frames());
    // To the microsecond: the sum of float frame steps carries noise below that.
    w.key("time").value(std::round(host.time() * 1e6) / 1e6);
    GameData& data = *GameData::sharedDate();
    writeGameData(w, data);
    writeResources(w);
    writeAudio(w);
    FrontEndDump::write(w);
    BattleDump::write(w);
    // Without render figures the whole key is left out, not written as null.
    if (render) {
        w.key("render").beginObject();
        w.key("drawCalls").value(render->drawCalls);
        w.key("quads").value(render->quads);
        w.key("pages").value(int64_t(render->pages));
        w.key("gpuTextureBytes").value(int64_t(render->gpuTextureBytes));
        w.endObject();
    }
    w.key("log").array(log);
    w.endObject();
    return w.str();
}
