#include "PlayerPath.h"

#include "screens/AchieveScene.h"
#include "screens/CheckMapScene.h"
#include "screens/FactoryScene.h"
#include "director/Director.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "battle/GameScene.h"
#include "screens/HelpScene.h"
#include "screens/LoadingScene.h"
#include "screens/MainScene.h"
#include "battle/MenuLayer.h"
#include "data/SceneBuilders.h"
#include "screens/ShopScene.h"
#include "StateDump.h"

using namespace engine;

namespace {

// Far more than any way between two screens takes (each loading screen shows 2 s).
constexpr unsigned kMaxFrames = 60 * 60;

// The screen on show, unless another is about to replace it.
template <class T>
T* running() {
    return Director::instance().pendingScene() ? nullptr : StateDump::running<T>();
}

enum class Step { Arrived, Wait, Stuck };

// One step from the screen on show towards the level map (`toMap`) or the main menu.
Step stepTowards(bool toMap, std::string& why) {
    if (Director::instance().pendingScene()) return Step::Wait;
    if (CheckMapScene* map = running<CheckMapScene>()) {
        if (toMap) return Step::Arrived;
        map->mapCloseCallback();
        return Step::Wait;
    }
    if (MainScene* menu = running<MainScene>()) {
        if (!menu->panelArrived) return Step::Wait;
        if (!toMap) return Step::Arrived;
        GameData::sharedDate()->needNovice = false;  // the menu has just read the saved value
        menu->menuPlayCallback();
        return Step::Wait;
    }
    if (HelpScene* help = running<HelpScene>()) {
        help->helpCloseCallback();
        return Step::Wait;
    }
    // The map's own screens close back to it (a workshop over a battle back to the battle),
    // as their close buttons do once a dialog on them has been closed.
    if (FactoryScene* factory = running<FactoryScene>()) {
        ScreenState::shared().confirmDialogOpen = ScreenState::shared().pageButtonHeld = false;
        factory->factoryCloseCallback();
        return Step::Wait;
    }
    if (ShopScene* shop = running<ShopScene>()) {
        ScreenState::shared().pageButtonHeld = false;
        shop->shopCloseCallback();
        return Step::Wait;
    }
    if (AchieveScene* achieve = running<AchieveScene>()) {
        achieve->achieveCloseCallback();
        return Step::Wait;
    }
    if (LoadingScene* loading = running<LoadingScene>()) {
        // A loading screen whose target has no screen stays for ever.
        if (SceneBuilders::builder(loading->target())) return Step::Wait;
        why = "the loading screen's target " + std::to_string(loading->target()) + " has no screen yet";
        return Step::Stuck;
    }
    if (StateDump::sceneName() == "LogoScene") return Step::Wait;
    if (GameScene* battle = running<GameScene>()) {
        // Back to the map as the pause menu's return does (its own clean-up included).
        battle->gameMenuCallback();
        if (auto* menu = dynamic_cast<MenuLayer*>(battle->getChildByTag(MenuLayer::kTag))) {
            menu->menuReturnCallback();
            return Step::Wait;
        }
        why = "the battle's pause menu did not open";
        return Step::Stuck;
    }
    why = "no way from " + (StateDump::sceneName().empty() ? std::string("no screen") : StateDump::sceneName());
    return Step::Stuck;
}

std::string walk(bool toMap, const PlayerPath::RunFrames& run) {
    const std::string where = toMap ? "the level map" : "the main menu";
    std::string why;
    for (unsigned i = 0; i < kMaxFrames && !Director::instance().hasEnded(); ++i) {
        switch (stepTowards(toMap, why)) {
        case Step::Arrived: return {};
        case Step::Stuck: return "cannot reach " + where + ": " + why;
        case Step::Wait: run(1); break;
        }
    }
    return where + " did not come";
}

}  // namespace

std::string PlayerPath::toMainMenu(const RunFrames& run) { return walk(false, run); }

std::string PlayerPath::toLevel(int theme, int level, const RunFrames& run) {
    GameData* data = GameData::sharedDate();
    if (theme == 5) {
        std::string problem = walk(false, run);
        if (!problem.empty()) return problem;
        data->needNovice = true;
        running<MainScene>()->menuPlayCallback();
        return {};
    }
    data->needNovice = false;  // a player who picks levels on the map has finished the guide
    std::string problem = walk(true, run);
    if (!problem.empty()) return problem;
    data->curTheme = theme;
    data->curLevel = level;
    running<CheckMapScene>()->mapCheckCallback();
    return {};
}
