// The battle's end under test by the outcome kill test (tests/reliability): in the resource
// root ROOT (the battle fixture's tables, one level-4 battle of one unit) and the progress
// store in DIR, a player whose newest level is 4 of theme 1 wins it at full health with 90
// gold. It prints, each on a line of its own once it holds:
//   ready   the progress before the battle is on disk
//   ending  the last unit is about to fall
//   done    the panel has landed and the whole outcome is on disk
// and then runs on until it is killed.
//   outcome_kill_child ROOT DIR
#include <cstdio>
#include <functional>
#include <string>

#include "app/Controller.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "store/Settings.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "battle/GameEndLayer.h"
#include "battle/GameScene.h"
#include "HeadlessHost.h"
#include "screens/LoadingScene.h"
#include "widgets/StepLayer.h"

namespace {

engine::HeadlessHost* host = nullptr;

void frame() {
    StepLayer::settle();
    host->runFrames(1);
}

bool runUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) frame();
    return done();
}

GameScene* battle() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children())
        if (auto* b = dynamic_cast<GameScene*>(child)) return b;
    return nullptr;
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: outcome_kill_child ROOT DIR\n");
        return 2;
    }
    engine::HeadlessHost::Options options;
    options.frameSize = {1120, 640};
    engine::HeadlessHost headless(options);
    host = &headless;
    engine::setLogSink([](const std::string&) {});
    Controller::resetGame();
    engine::FileUtils::instance().setResourceRoot(argv[1]);
    engine::FileUtils::instance().setWritableDir(argv[2]);
    engine::Settings::instance().setDirectory(argv[2]);

    GameData* data = GameData::sharedDate();
    data->readData();
    data->needNovice = false;
    data->boosNovice = data->ObNovice = data->MaterialNovice = true;
    data->maxTheme = 1;
    data->maxLevel = 4;
    data->saveData();
    if (!engine::Settings::instance().sync()) return 3;
    say("ready");

    data->curTheme = 1;
    data->curLevel = 4;
    ScreenState::shared().currentScreen = 2;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("MapGame.plist");
    engine::Director::instance().runWithScene(LoadingScene::Loading(3).get());
    if (!runUntil([] { return battle() != nullptr; }, 600)) return 4;
    headless.tap(1100, 20);
    if (!runUntil([] { return !battle()->enemies.empty(); }, 900)) return 5;
    battle()->gold = 80;  // the kill pays 10
    engine::RefPtr<Tower> blow = Tower::create();
    blow->damage = 100000;
    say("ending");
    battle()->enemies.front()->getDamaged(blow.get());
    frame();  // the end of the step settles the battle
    const GameEndLayer* end = GameEndLayer::current();
    if (!end) return 6;
    if (!runUntil([&] { return end->isTouchEnabled(); }, 600)) return 7;
    if (!engine::Settings::instance().sync()) return 8;
    say("done");
    for (;;) frame();
}
