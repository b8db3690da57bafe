#include "MainScene.h"

#include <cstdlib>

#include "GameData.h"

using engine::RefPtr;

RefPtr<engine::Scene> MainScene::Main() {
    GameData::sharedDate()->currentScreen = 1;
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<MainScene> layer = create();
    if (scene && layer) scene->addChild(layer.get());
    return scene;
}

RefPtr<MainScene> MainScene::create() {
    RefPtr<MainScene> layer(new MainScene());
    return layer->init() ? layer : nullptr;
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    std::srand(static_cast<unsigned>(engine::wallClockNow()));
    GameData::sharedDate()->readData();
    return true;
}
