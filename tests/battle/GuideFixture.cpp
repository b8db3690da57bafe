/*
 * Plays the guided first battle through taps and reads back what the screen shows.
 * enterGuidedBattle has to succeed first, because the build and upgrade helpers and pointer() rely
 * on battle() being non-null. battle() looks the layer up afresh in the running scene on each
 * call, so no pointer to it goes stale here.
 */
#include "GuideFixture.h"

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "screens/LoadingScene.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "resources/FileUtils.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"

using namespace engine;

void GuideFixture::SetUp() {
    GameFixture::SetUp();
    FileUtils& files = FileUtils::instance();
    files.setResourceRoot(std::string(TOWERDEF_SOURCE_DIR) + "/Resources");
    for (const char* p : {"Published-iOS", "Published-iOS/resources-iphonehd", "music", "animation", "imgs", "config"})
        files.addSearchPath(p);
    data = GameData::sharedDate();
    // The main menu's Play on a first run.
    GameScene::resetToFirstPlay();
    ScreenState::shared().currentScreen = 1;
}

bool GuideFixture::enterGuidedBattle() {
    Director::instance().runWithScene(LoadingScene::Loading(3).get());
    // battle() stays null while the loading scene runs, so the wait ends as soon as a GameScene is
    // a child of the running scene.
    return runUntil([&] { return battle() != nullptr; }, 5.0);
}

GameScene* GuideFixture::battle() const {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->children())
        if (auto* b = dynamic_cast<GameScene*>(child)) return b;
    return nullptr;
}

void GuideFixture::passTheGreeting() {
    tapAt({600, 20});
    tapAt({600, 20});
}

void GuideFixture::buildOnTheSpot() {
    tapAt(spot());
    run(0.35);
    // A failed assert leaves only this helper; the calling test goes on.
    ASSERT_NE(battle()->towerMenu, nullptr);
    tapAt(battle()->towerMenu->slotCentre(1));
    run(0.15);
}

void GuideFixture::upgradeOnTheSpot() {
    tapAt(spot());
    run(0.35);
    ASSERT_NE(battle()->towerUpdate, nullptr);
    const Rect button = battle()->towerUpdate->upgradeButton->boundingBox();
    tapAt({button.midX(), button.midY()});
}

Vec2 GuideFixture::pointer() const {
    const GameScene* b = battle();
    // A highlight that is still held but hidden, or detached from its parent, counts as not shown.
    if (!b->guideHighlight || !b->guideHighlight->isVisible() || !b->guideHighlight->parent()) return {-1, -1};
    return b->guideHighlight->position();
}

std::vector<std::string> GuideFixture::effects() const { return Audio::recording()->takePlayedEffects(); }

size_t GuideFixture::shown(const std::string& picture) const {
    return findSprites(Director::instance().runningScene(), picture).size();
}
