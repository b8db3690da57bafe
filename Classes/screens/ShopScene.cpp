/*
 * Puts the five shop pages into a carousel inside the common screen frame and leads back to the
 * workshop or the level map. The pages handle buying, while this layer handles the close button
 * and the Back key. Both ways out end in shopCloseCallback, which picks the next screen from
 * shopFromFactory.
 */
#include "screens/ShopScene.h"

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "widgets/Picture.h"
#include "data/SceneBuilders.h"
#include "widgets/ScreenFrame.h"
#include "widgets/ScrollView.h"
#include "screens/ShopLayer.h"

using namespace engine;

int ShopScene::buttonid6 = -1;

RefPtr<Scene> ShopScene::Shop() {
    RefPtr<ShopScene> layer = create();
    return SceneBuilders::sceneWith(layer.get());
}

RefPtr<ShopScene> ShopScene::create() { return makeInit<ShopScene>(); }

ShopScene::~ShopScene() = default;

bool ShopScene::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::sharedDate();
    buttonid6 = -1;
    // The first visit saves the flag at once; later visits skip the write.
    if (!data->mapNovice1) {
        data->mapNovice1 = true;
        data->saveData();
    }
    closeButton = ScreenFrame::build(this, "Check/shop.png");
    RefPtr<ScrollView> view = ScrollView::create();
    carousel = view.get();
    carousel->setWindow(ScreenFrame::window());
    addChild(carousel, -3);
    for (int tag = 0; tag < 5; ++tag) {
        RefPtr<ShopLayer> page = ShopLayer::ShopScroll();
        if (!page) continue;
        // Must come before initshop, which chooses the page's pack by this tag.
        page->setTag(tag);
        carousel->addPage(page.get());
        page->initshop();
    }
    pageDot = ScreenFrame::pageDots(this, 5, 85);
    carousel->setPageDot(pageDot);
    carousel->setHolds(ScreenState::shared().carouselHolds());
    setTouchMode(-2, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

bool ShopScene::onTouchBegan(Touch* touch) {
    return ScreenFrame::pressClose(closeButton, touch->location, buttonid6);
}

void ShopScene::onTouchEnded(Touch* touch) {
    if (ScreenFrame::releaseClose(closeButton, &touch->location, buttonid6)) shopCloseCallback();
}

// A cancel passes no location and ignores the result, so the shop stays open.
void ShopScene::onTouchCancelled(Touch*) { ScreenFrame::releaseClose(closeButton, nullptr, buttonid6); }

void ShopScene::onBackKey() {
    setKeypadEnabled(false);  // once: the screen is on its way out
    Picture::click();
    shopCloseCallback();
}

void ShopScene::shopCloseCallback() {
    setTouchEnabled(false);
    // The carousel takes touches by itself, so turning off this layer's alone would leave the
    // pages live.
    carousel->setTouchEnabled(false);
    // Read before the flag is cleared; the clearing makes it count for one visit, so a later one
    // from the level map returns there.
    const Screen next = ScreenState::shared().shopFromFactory ? Screen::workshop : Screen::levelMap;
    ScreenState::shared().shopFromFactory = false;
    SceneBuilders::show(next);
}
