#include "MainScene.h"

#include <cstdlib>

#include "GameData.h"
#include "SceneBuilders.h"

using engine::RefPtr;

RefPtr<engine::Scene> MainScene::Main() {
    GameData::sharedDate()->currentScreen = 1;
    return SceneBuilders::sceneWith(create().get());
}

RefPtr<MainScene> MainScene::create() { return engine::makeInit<MainScene>(); }

bool MainScene::init() {
    if (!Layer::init()) return false;
    std::srand(static_cast<unsigned>(engine::wallClockNow()));
    GameData::sharedDate()->readData();
    return true;
}
