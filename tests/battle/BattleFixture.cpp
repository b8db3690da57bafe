/*
 * Lays out a test's resource folder from fixture data and real art, then takes the game into a
 * battle and puts units into it. SetUp has to finish before a battle is entered, since the loading
 * screen works on the files and flags it leaves. The helpers then find the battle afresh in the
 * running scene, so they need one that is open.
 */
#include "BattleFixture.h"
#include "data/ScreenState.h"

#include <algorithm>

#include "screens/LoadingScene.h"
#include "widgets/StepLayer.h"
#include "audio/Audio.h"
#include "base/WeakPtr.h"
#include "director/Director.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"

using namespace engine;

std::string battleFixture(const std::string& relative) {
    return std::string(TOWERDEF_FIXTURES_DIR) + "/battle/" + relative;
}

void BattleFixture::SetUp() {
    GameFixture::SetUp();
    // fs::copy without an overwrite option throws on a file that already exists, so any earlier
    // xml folder has to go first.
    fs::remove_all(root / "xml");
    fs::copy(battleFixture("xml"), root / "xml", fs::copy_options::recursive);
    fs::copy(battleFixture("tmx"), root / "tmx", fs::copy_options::recursive);
    const fs::path art = fs::path(TOWERDEF_SOURCE_DIR) / "Resources";
    // These are links into the source tree, so a test that wrote into one of the folders would
    // change the real art.
    for (const char* folder : {"Game", "Object", "Check", "Novice", "Music", "Ex", "Main"})
        fs::create_directory_symlink(art / folder, root / folder);
    for (const char* file : {"MapGame.png", "MapGame.plist"}) fs::create_symlink(art / file, root / file);
    data = GameData::sharedDate();
    // A player past the guided first play and its hints; tests that want a hint clear its flag.
    data->needNovice = false;
    data->boosNovice = data->ObNovice = data->MaterialNovice = true;
}

bool BattleFixture::enterBattle(int theme, int level) {
    data->curTheme = theme;
    data->curLevel = level;
    ScreenState::shared().currentScreen = 2;
    // The level map leaves the material icons and the prompt box registered.
    SpriteFrameCache::instance().addSpriteFramesWithFile("MapGame.plist");
    // The wait below ends on a logged refusal; the mark keeps one from an earlier entry from
    // ending it at once.
    markLog();
    // On a second entry the old battle still runs for a while. Holding it weakly lets built() wait
    // until it is gone, instead of taking it for the new one.
    const WeakPtr<GameScene> before(battle());
    RefPtr<Scene> loading = LoadingScene::Loading(3);
    if (Director::instance().runningScene()) Director::instance().replaceScene(loading.get());
    else Director::instance().runWithScene(loading.get());
    loading.reset();
    auto built = [&] { return !before && battle() != nullptr; };
    runUntil([&] { return built() || loggedSince("cannot be played") > 0; }, 5.0);
    // Asked again because the wait also ends on a refusal or the timeout, and both must give
    // false.
    return built();
}

// Looks only at direct children of the running scene, and gives null while the loading screen is
// up.
GameScene* BattleFixture::battle() const {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* b = dynamic_cast<GameScene*>(child)) return b;
    return nullptr;
}

void BattleFixture::startBattle() { host->tap(1100, 20); }

RefPtr<Tower> BattleFixture::hitter(int type, int level, int damage) const {
    RefPtr<Tower> tower = Tower::create();
    tower->type = type;
    tower->level = level;
    tower->damage = damage;
    return tower;
}

// The battle's enemies list keeps the reference, so the returned pointer is good only while
// something there still holds the unit.
Enemy* BattleFixture::spawn(int type) {
    RefPtr<Enemy> unit = Enemy::create();
    unit->initEnemy(battle(), type);
    battle()->enemies.push_back(unit);
    return unit.get();
}

std::vector<std::string> BattleFixture::effects() const { return Audio::recording()->takePlayedEffects(); }

// Empties the record for every effect, not just the one counted: a second call for another name
// straight after the first gives 0.
size_t BattleFixture::played(const std::string& effect) const {
    std::vector<std::string> all = effects();
    return size_t(std::count(all.begin(), all.end(), effect));
}
