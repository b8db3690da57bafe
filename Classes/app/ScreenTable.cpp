/*
 * Fills the scene builders' table with one function per screen code, plus the loading screen's
 * builder. Each entry makes its scene only when called, so installing the table builds no screen.
 */
#include "app/ScreenTable.h"

#include "battle/GameScene.h"
#include "data/SceneBuilders.h"
#include "screens/AchieveScene.h"
#include "screens/CheckMapScene.h"
#include "screens/FactoryScene.h"
#include "screens/HelpScene.h"
#include "screens/LoadingScene.h"
#include "screens/LogoScene.h"
#include "screens/MainScene.h"
#include "screens/ShopScene.h"

void ScreenTable::install() {
    // The reset has to come first, or it would undo the entries set below.
    SceneBuilders::reset();
    SceneBuilders::setBuilder(Screen::logo, [] { return LogoScene::Logo(); });
    SceneBuilders::setBuilder(Screen::mainMenu, [] { return MainScene::Main(); });
    SceneBuilders::setBuilder(Screen::levelMap, [] { return CheckMapScene::CheckMap(); });
    SceneBuilders::setBuilder(Screen::battle, [] { return GameScene::Game(); });
    SceneBuilders::setBuilder(Screen::workshop, [] { return FactoryScene::Factory(); });
    SceneBuilders::setBuilder(Screen::shop, [] { return ShopScene::Shop(); });
    SceneBuilders::setBuilder(Screen::achievements, [] { return AchieveScene::Achieve(); });
    SceneBuilders::setBuilder(Screen::help, [] { return HelpScene::Help(); });
    // Loading is set apart from the table because its builder needs the target code to switch to.
    SceneBuilders::setLoading([](int target) { return LoadingScene::Loading(target); });
}
