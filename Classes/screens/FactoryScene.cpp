/*
 * Puts the workshop together: the frame with its close button, a carousel of eleven pages and,
 * during the first play, the guide. The carousel passes touches to the pages, while this layer
 * handles the close button and the Back key. Leaving depends on where the player came from: the
 * level map is shown anew, but a waiting battle is popped back to, after its sprite sheets have
 * been matched to the towers now made.
 */
#include "screens/FactoryScene.h"

#include "screens/FactoryGuide.h"
#include "screens/FactoryLayer.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "data/SceneBuilders.h"
#include "widgets/ScreenFrame.h"
#include "widgets/ScrollView.h"
#include "widgets/VisibleRect.h"
#include "base/Log.h"
#include "director/Director.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

using namespace engine;

int FactoryScene::buttonid2 = -1;

namespace {

// The stock page and one for each of the ten tower types.
constexpr int kPages = 11;

}  // namespace

FactoryScene::FactoryScene() = default;

FactoryScene::~FactoryScene() = default;

RefPtr<Scene> FactoryScene::Factory() {
    RefPtr<FactoryScene> layer = create();
    return SceneBuilders::sceneWith(layer.get());
}

RefPtr<FactoryScene> FactoryScene::create() { return makeInit<FactoryScene>(); }

bool FactoryScene::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::sharedDate();
    // Static, so a value from an earlier visit would still be there.
    buttonid2 = -1;
    if (!data->mapNovice3) {
        data->mapNovice3 = true;
        data->saveData();
    }
    closeButton = ScreenFrame::build(this, "Check/Fa_title.png");

    RefPtr<ScrollView> view = ScrollView::create();
    carousel = view.get();
    carousel->setWindow(ScreenFrame::window());
    addChild(carousel, -3);
    for (int tag = 0; tag < kPages; ++tag) {
        RefPtr<FactoryLayer> page = FactoryLayer::FactoryScroll();
        if (!page) continue;
        // Must come before initfactory, which reads the tag to choose what to build.
        page->setTag(tag);
        carousel->addPage(page.get());
        page->initfactory(this);
    }
    pageDot = ScreenFrame::pageDots(this, kPages, 215);
    carousel->setPageDot(pageDot);
    carousel->setHolds(ScreenState::shared().carouselHolds());
    if (data->needNovice) {
        // Owned here; the carousel gets a plain pointer. It comes after the pages because it later
        // looks up page 1.
        guide = std::make_unique<FactoryGuide>(this, carousel);
        carousel->setGuide(guide.get());
    }
    // Ahead of the carousel, taking only presses on the close button.
    setTouchMode(-2, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// --- the close button -----------------------------------------------------------------

bool FactoryScene::onTouchBegan(Touch* touch) {
    const GameData& d = *GameData::sharedDate();
    // The screen cannot be closed under an open dialog or during the guided first play.
    if (ScreenState::shared().confirmDialogOpen || d.needNovice) return false;
    return ScreenFrame::pressClose(closeButton, touch->location, buttonid2);
}

void FactoryScene::onTouchEnded(Touch* touch) {
    if (ScreenFrame::releaseClose(closeButton, &touch->location, buttonid2)) factoryCloseCallback();
}

// With no release point it only lets go of the button; the result is not used, so nothing closes.
void FactoryScene::onTouchCancelled(Touch*) { ScreenFrame::releaseClose(closeButton, nullptr, buttonid2); }

void FactoryScene::onBackKey() {
    if (ScreenState::shared().confirmDialogOpen) {
        // The page in front holds the dialog's references, although the sprites hang on the scene.
        if (auto* page = dynamic_cast<FactoryLayer*>(carousel->page(carousel->currentPage))) page->closeDialogByBack();
        return;
    }
    if (GameData::sharedDate()->needNovice) return;
    setKeypadEnabled(false);  // once: the screen is on its way out
    Picture::click();
    factoryCloseCallback();
}

void FactoryScene::stopTouches() {
    setTouchEnabled(false);
    // The pages get their touches through the carousel, so both must be switched off.
    carousel->setTouchEnabled(false);
}

// --- leaving --------------------------------------------------------------------------

void FactoryScene::factoryCloseCallback() {
    stopTouches();
    GameData* data = GameData::sharedDate();
    if (!ScreenState::shared().factoryFromBattle) {
        SceneBuilders::show(Screen::levelMap);
        return;
    }
    SpriteFrameCache::instance().removeSpriteFramesFromFile("Check/Check2.plist");
    // Towers may have been made during the visit, so the sheets are brought up to date before the
    // battle scene returns.
    if (!data->isAttackLevel()) followTowerSheets();
    // The battle's units take up their moves again as its scene comes back (and the battle
    // itself stays paused under its menu).
    Director::instance().popScene();
}

void FactoryScene::followTowerSheets() {
    GameData* data = GameData::sharedDate();
    // Acts only where wanted and loaded differ. A failed load leaves loaded false, so the next
    // call tries again.
    auto follow = [](bool wanted, bool& loaded, const std::string& stem) {
        if (wanted && !loaded) {
            loaded = SpriteFrameCache::instance().addSpriteFramesWithFile(stem + ".plist");
            if (!loaded) log("FactoryScene: %s.plist could not be loaded for the battle", stem.c_str());
        } else if (!wanted && loaded) {
            SpriteFrameCache::instance().removeSpriteFramesFromFile(stem + ".plist");
            // The frames go first, then the texture they were cut from.
            TextureCache::instance().removeTextureForKey(stem + ".png");
            loaded = false;
        }
    };
    // Type 5, for example, is isTower[4], towerSheetLoaded[4] and "Game/T5".
    for (int t = 1; t <= 10; ++t) follow(data->isTower[t - 1], LoadedResources::shared().towerSheetLoaded[t - 1], formatName("Game/T%d", t));
    // One sheet serves types 3, 8 and 10, so it stays while any of them is made.
    follow(data->isTower[2] || data->isTower[7] || data->isTower[9], LoadedResources::shared().effectSheetLoaded, "Game/B3");
}

// --- the guide -------------------------------------------------------

void FactoryScene::guideManufactured() {
    // There is no guide outside the first play.
    if (guide) guide->manufactured();
}
