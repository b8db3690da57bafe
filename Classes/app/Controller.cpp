/*
 * Holds the single game-wide node and sets up or resets what the game shares. The first
 * sharedController() call creates the node and runs init(); resetGame() empties the slot, so the
 * next call starts again.
 */
#include "app/Controller.h"

#include "data/FrameCaches.h"
#include "data/GameData.h"
#include "data/LoadedResources.h"
#include "data/ScreenState.h"
#include "screens/LoadingScene.h"
#include "screens/LogoScene.h"
#include "app/ScreenTable.h"
#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "base/Ref.h"
#include "resources/FileUtils.h"

using engine::RefPtr;

namespace {

// Returns a reference to the slot itself, so that resetGame() can empty it.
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
    if (!slot) {
        slot = RefPtr<Controller>(new Controller());
        // The slot is already filled, so a nested call during init() would find this node instead
        // of making another.
        slot->init();
    }
    return slot.get();
}

bool Controller::init() {
    if (!Node::init()) return false;
    for (const char* path : kSearchPaths) engine::FileUtils::instance().addSearchPath(path);
    // A host or a test that stood in for a screen keeps it.
    if (SceneBuilders::empty()) ScreenTable::install();
    return true;
}

void Controller::resetGame() {
    instanceSlot().reset();
    GameData::reset();
    ScreenState::reset();
    LoadedResources::reset();
    FrameCaches::reset();
    VisibleRect::reset();
    // Unlike init(), this installs the table without a check, so builders set by a host or test
    // are replaced.
    ScreenTable::install();
    LogoScene::close.store(false);
    LoadingScene::close.store(false);
    LoadingScene::Scenetype = -1;
}
