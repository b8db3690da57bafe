/*
 * Keeps the one shared node that registers the resource search paths, and puts the game's shared
 * state back to its starting values on request.
 */
#include "Controller.h"

#include "GameData.h"
#include "LoadingScene.h"
#include "LogoScene.h"
#include "SceneBuilders.h"
#include "VisibleRect.h"

using engine::RefPtr;

namespace {

// A local static, so the slot exists from its first use; sharedController() and resetGame() work
// on this same reference.
RefPtr<Controller>& instanceSlot() {
    static RefPtr<Controller> instance;
    return instance;
}

constexpr const char* kSearchPaths[] = {
    "Published-iOS", "Published-iOS/resources-iphonehd", "music", "animation", "imgs", "config",
};

}  // namespace

Controller* Controller::sharedController() {
    RefPtr<Controller>& slot = instanceSlot();
    // After resetGame() the slot is empty, and the next call builds and initialises a new node.
    if (!slot) {
        slot = RefPtr<Controller>(new Controller());
        slot->init();
    }
    return slot.get();
}

bool Controller::init() {
    if (!Node::init()) return false;
    for (const char* path : kSearchPaths) engine::FileUtils::instance().addSearchPath(path);
    return true;
}

void Controller::resetGame() {
    instanceSlot().reset();
    GameData::reset();
    VisibleRect::reset();
    SceneBuilders::reset();
    LogoScene::close.store(false);
    LoadingScene::close.store(false);
    LoadingScene::Scenetype = -1;
}
