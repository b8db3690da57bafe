/*
 * Puts the achievements list and a close button on one layer and leads back to the level map.
 * Touches pass through ScreenFrame with buttonid3 as the shared press state; a release it accepts
 * and the back key both end in achieveCloseCallback.
 */
#include "screens/AchieveScene.h"

#include "screens/AchieveTableView.h"
#include "data/GameData.h"
#include "widgets/Picture.h"
#include "data/SceneBuilders.h"
#include "widgets/ScreenFrame.h"

using namespace engine;

int AchieveScene::buttonid3 = -1;

RefPtr<Scene> AchieveScene::Achieve() { return SceneBuilders::sceneWith(create().get()); }

RefPtr<AchieveScene> AchieveScene::create() { return makeInit<AchieveScene>(); }

bool AchieveScene::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::sharedDate();
    buttonid3 = -1;
    // The map draws its second hint until this is set, so the first visit ends it and later visits
    // save nothing.
    if (!data->mapNovice2) {
        data->mapNovice2 = true;
        data->saveData();
    }
    closeButton = ScreenFrame::build(this, "Check/chengjiu.png");
    RefPtr<AchieveTableView> table = AchieveTableView::create();
    if (!table) return false;
    list = table.get();
    addChild(list, 3);
    setTouchMode(-2, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

bool AchieveScene::onTouchBegan(Touch* touch) {
    return ScreenFrame::pressClose(closeButton, touch->location, buttonid3);
}

void AchieveScene::onTouchEnded(Touch* touch) {
    if (ScreenFrame::releaseClose(closeButton, &touch->location, buttonid3)) achieveCloseCallback();
}

// The result is ignored, so a cancelled touch never closes the screen.
void AchieveScene::onTouchCancelled(Touch*) { ScreenFrame::releaseClose(closeButton, nullptr, buttonid3); }

void AchieveScene::onBackKey() {
    setKeypadEnabled(false);  // once: the screen is on its way out
    Picture::click();
    achieveCloseCallback();
}

void AchieveScene::achieveCloseCallback() {
    // Off first, so no second touch can close again.
    setTouchEnabled(false);
    SceneBuilders::show(Screen::levelMap);
}
