/*
 * Builds the help screen and turns touches into tab changes or a return to the main menu. init()
 * places the sprites once; after that selectTab() only swaps the pictures they show. A touch is
 * tried on the close button first and then on the tabs, and what it pressed is kept in buttonid3.
 * Tabs react on the press while the close button reacts on the release, so a cancelled touch has
 * only the close button to put back.
 */
#include "screens/HelpScene.h"

#include "widgets/Picture.h"
#include "data/SceneBuilders.h"
#include "widgets/ScreenFrame.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "base/Geometry.h"

using namespace engine;

int HelpScene::buttonid3 = -1;

namespace {

struct Tab {
    const char* normal;
    const char* selected;
    const char* page;
    float y;
};
// Listed from top to bottom, with y measured from the screen centre before scaling. The page
// numbers do not follow the tab order (the first tab shows He_2), so a page must be looked up here
// and not built from the tab number.
constexpr Tab kTabs[3] = {
    {"Main/He_putong.png", "Main/He_putongF.png", "Main/He_2.png", 150},
    {"Main/He_tuji.png", "Main/He_tujiF.png", "Main/He_1.png", -40},
    {"Main/He_boos.png", "Main/He_boosF.png", "Main/He_3.png", -230},
};

}  // namespace

RefPtr<Scene> HelpScene::Help() { return SceneBuilders::sceneWith(create().get()); }

RefPtr<HelpScene> HelpScene::create() { return makeInit<HelpScene>(); }

bool HelpScene::init() {
    if (!Layer::init()) return false;
    // The close button and the lowest tab reach about 322 units from the centre.
    const float S = VisibleRect::fitScale(330);
    const Vec2 c = VisibleRect::center();
    // Static, so a value left by an earlier visit would otherwise carry over into this one.
    buttonid3 = -1;
    Audio::instance().playBackgroundMusic("Music/checkmap.mp3", true);

    // The two background halves fill the top and the bottom, each mirrored on the right,
    // and cover the whole screen.
    const float cover = VisibleRect::coverScale();
    const std::pair<const char*, float> halves[] = {{"Main/He_background1.png", 200}, {"Main/He_background2.png", -200}};
    for (auto [picture, y] : halves) {
        Picture::place(this, picture, c + Vec2(-284, y) * cover, -1, cover);
        Picture::place(this, picture, c + Vec2(284, y) * cover, -1, cover)->setFlipX(true);
    }
    Picture::place(this, "Main/He_help.png", c + Vec2(0, 278) * S, 0, S);
    content = Picture::place(this, kTabs[0].page, c + Vec2(120, -36) * S, 0, S);
    for (int i = 0; i < 3; ++i)
        tabs[i] = Picture::button(Picture::place(this, kTabs[i].normal, c + Vec2(-363, kTabs[i].y) * S, 0, S));
    closeButton = Picture::button(Picture::place(this, "Check/Fa_exit.png", c + Vec2(470, 282) * S, 0, S));
    // Needs the three tabs and the content sprite, so it comes after they are placed.
    selectTab(1);
    setTouchMode(0, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void HelpScene::selectTab(int tab) {
    currentTab = tab;
    for (int i = 0; i < 3; ++i) Picture::show(tabs[i], i + 1 == tab ? kTabs[i].selected : kTabs[i].normal);
    Picture::show(content, kTabs[tab - 1].page);
}

bool HelpScene::onTouchBegan(Touch* touch) {
    const Vec2 p = touch->location;
    if (ScreenFrame::pressClose(closeButton, p, buttonid3)) return true;
    for (int i = 0; i < 3; ++i) {
        if (!Picture::contains(tabs[i], p)) continue;
        // 1 means the close button, so index 1, the second tab, is stored as 3 here but passed to
        // selectTab() as 2.
        buttonid3 = i + 2;
        if (currentTab != i + 1) {
            Picture::click();
            selectTab(i + 1);
        }
        break;
    }
    return true;
}

void HelpScene::onTouchEnded(Touch* touch) {
    if (ScreenFrame::releaseClose(closeButton, &touch->location, buttonid3)) helpCloseCallback();
}

void HelpScene::onTouchCancelled(Touch*) { ScreenFrame::releaseClose(closeButton, nullptr, buttonid3); }

void HelpScene::onBackKey() {
    setKeypadEnabled(false);  // once: the screen is on its way out
    Picture::click();
    helpCloseCallback();
}

void HelpScene::helpCloseCallback() {
    // Stops further touches first, so a second tap cannot start the switch again.
    setTouchEnabled(false);
    SceneBuilders::show(Screen::mainMenu);
}
