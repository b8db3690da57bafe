// Entering a real battle for a benchmark: a fresh game on the real content, a player past the
// guided first play and its hints, the battle of one level opened as from the level map,
// through the real loading screen. `prepare` may change the progress first (say, which tower
// types are unlocked, which decides the atlases the loading screen brings).
#pragma once

#include <functional>
#include <string>

#include "app/Controller.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "store/Settings.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "battle/GameScene.h"
#include "HeadlessHost.h"
#include "screens/LoadingScene.h"
#include "widgets/StepLayer.h"

namespace bench {

inline GameScene* runningBattle() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* b = dynamic_cast<GameScene*>(child)) return b;
    return nullptr;
}

inline GameScene* openBattle(engine::HeadlessHost& host, const std::string& settings, int theme, int level,
                             const std::function<void(GameData&)>& prepare = {}) {
    Controller::resetGame();
    auto& files = engine::FileUtils::instance();
    files.setResourceRoot(std::string(TOWERDEF_SOURCE_DIR) + "/Resources");
    files.setWritableDir(settings);
    engine::Settings::instance().setDirectory(settings);
    Controller::sharedController();
    GameData* data = GameData::sharedDate();
    data->needNovice = false;
    data->boosNovice = data->ObNovice = data->MaterialNovice = true;
    if (prepare) prepare(*data);
    data->curTheme = theme;
    data->curLevel = level;
    ScreenState::shared().currentScreen = 2;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("MapGame.plist");
    engine::Director::instance().runWithScene(LoadingScene::Loading(3).get());
    for (int i = 0; i < 600 && !runningBattle(); ++i) {
        StepLayer::settle();
        host.runFrames(1);
    }
    return runningBattle();
}

}  // namespace bench
