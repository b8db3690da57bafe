#include "screens/MainScene.h"

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "screens/OptionLayer.h"
#include "widgets/Picture.h"
#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Color.h"
#include "base/Random.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "scene/Node.h"

using namespace engine;

int MainScene::buttonid = -1;

namespace {

constexpr const char* kClick = "Music/click.mp3";

// The menu's items in the order a press tests them; the logo has no pressed picture.
struct Item {
    int id;
    const char* picture;
};
constexpr Item kItems[] = {
    {1, "Main/Ma_play.png"}, {3, "Main/Ma_huodong.png"}, {5, "Main/Ma_info.png"}, {6, nullptr},
    {7, "Check/Fa_exit.png"},
};

// The menu's pictures lie at depth 0 and below, so that the options dialog (depth 1) covers them.
constexpr int kBackDepth = -2, kBorderDepth = -1, kFrontDepth = 0;
constexpr int kDialogDepth = 10;

// The play button's lower edge lies 328 units below the centre: on screens less than 680
// units tall the whole menu shrinks a little, so that it keeps 12 units off the edge.
float menuScale() { return VisibleRect::fitScale(340); }

}  // namespace

RefPtr<Scene> MainScene::Main() {
    ScreenState::shared().currentScreen = 1;
    return SceneBuilders::sceneWith(create().get());
}

RefPtr<MainScene> MainScene::create() { return makeInit<MainScene>(); }

bool MainScene::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::sharedDate();
    seedRandom(static_cast<uint32_t>(wallClockNow()));
    data->readData();
    ScreenState::shared().mainMenuFront = true;
    ScreenState::shared().optionsOpen = false;
    buttonid = -1;

    Picture::place(this, "Main/Ma_background.png", VisibleRect::center(), kBackDepth, VisibleRect::coverScale());
    buildBorderAndTitle();
    buildPanel();

    AudioBackend& audio = Audio::instance();
    audio.setBackgroundMusicVolume(data->MusicVolume);
    audio.setEffectsVolume(data->SoundVolume);
    LoadedResources::preloadEffectOnce(kClick, LoadedResources::shared().clickSoundLoaded);
    audio.playBackgroundMusic("Music/main.mp3", true);
    setTouchMode(0, true);
    return true;
}

void MainScene::buildBorderAndTitle() {
    const float S = menuScale();
    const Vec2 leftTop = VisibleRect::leftTop(), top = VisibleRect::top();
    // Twelve tiles span a screen up to 1236 units wide; a wider one gets as many more as it
    // takes to reach its right edge, so that the joints never stand beyond the border.
    const float right = VisibleRect::right().x;
    for (int k = 0; k < 12 || 99 * k * S < right; ++k)  // tile k starts 99 k in
        Picture::place(this, "Main/Ma_logoUp.png", leftTop + Vec2(50 * S + 99 * k * S, -34 * S), kBorderDepth, S);
    for (int k = 1; k < 12; ++k)
        Picture::place(this, "Main/Ma_logoUp2.png", leftTop + Vec2(k * right / 12, -16 * S), kBorderDepth, S);
    logo = Picture::button(Picture::place(this, "Main/Ma_logo.png", top + Vec2(0, 56) * S, kFrontDepth, 0.8f * S));
    logo->runAction(Sequence::create({DelayTime::create(0.3f), MoveTo::create(0.08f, top),
                                      MoveTo::create(0.04f, top + Vec2(0, -56) * S),
                                      MoveTo::create(0.04f, top + Vec2(0, -60) * S),
                                      MoveTo::create(0.02f, top + Vec2(0, -56) * S)}).get());
}

void MainScene::buildPanel() {
    const float S = menuScale();
    const Vec2 c = VisibleRect::center();
    RefPtr<Layer> layer = Layer::create();
    panel = layer.get();
    addChild(panel, kFrontDepth);
    // The panel's frame and band run across the whole width, as wide as the screen is.
    const float across = VisibleRect::coverScale();
    Picture::place(panel, "Main/Ma_frameALL.png", c + Vec2(0, -307) * S, 0, S)->setScaleX(across);
    playButton = Picture::button(Picture::place(panel, "Main/Ma_play.png", c + Vec2(0, -273) * S, 1, S));
    optionsButton = Picture::button(Picture::place(panel, "Main/Ma_huodong.png", c + Vec2(432, -270) * S, 1, S));
    helpButton = Picture::button(Picture::place(panel, "Main/Ma_info.png", c + Vec2(-432, -270) * S, 1, S));
    // Under the buttons: its top reaches 9 units over the play button's lower edge.
    if (c.y < 359 * S) Picture::place(panel, "Main/Ma_ban.png", c + Vec2(0, -349) * S, 0, S)->setScaleX(across);

    // The running strip: two copies hang off its left end, so that it covers the width
    // wherever it is in its 120-unit loop.
    const Vec2 from = c + Vec2(154, -349) * S, to = c + Vec2(34, -349) * S;
    Sprite* strip = Picture::place(panel, "Main/Ma_frameALL2.png", from, 3, S);
    Sprite* end = strip;
    for (int i = 0; i < 2; ++i) {
        Sprite* copy = Picture::place(end, "Main/Ma_frameALL2.png", {34, 0}, 0, 1);
        copy->setAnchorPoint({1, 0});
        end = copy;
    }
    strip->runAction(RepeatForever::create(Sequence::create({MoveTo::create(2.0f, to), Place::create(from)})).get());

    exitButton = Picture::button(
        Picture::place(this, "Check/Fa_exit.png", VisibleRect::rightTop() + Vec2(-77, -77) * S, kFrontDepth, S));
    exitButton->setVisible(false);

    // The panel rises from below the screen (every item of it lies below the centre).
    const Vec2 below(0, -c.y);
    panel->setPosition(below);
    panel->runAction(Sequence::create({DelayTime::create(0.3f), MoveTo::create(0.12f, {0, 0}),
                                       MoveTo::create(0.04f, Vec2(0, 5 * S)), MoveTo::create(0.02f, {0, 0}),
                                       CallFunc::create([this] { callback(); })}).get());
}

void MainScene::callback() {
    panelArrived = true;
    exitButton->setVisible(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

// --- touches --------------------------------------------------------------------------

Sprite* MainScene::buttonOf(int id) const {
    switch (id) {
    case 1: return playButton;
    case 3: return optionsButton;
    case 5: return helpButton;
    case 6: return logo;
    case 7: return exitButton;
    case 8: return exitOk.get();
    case 9: return exitCancel.get();
    default: return nullptr;
    }
}

int MainScene::itemAt(Vec2 p) const {
    if (exitDialogOpen) {
        if (Picture::contains(exitOk.get(), p)) return 8;
        if (Picture::contains(exitCancel.get(), p)) return 9;
        return -1;
    }
    for (const Item& item : kItems)
        if (Picture::contains(buttonOf(item.id), p)) return item.id;
    return -1;
}

bool MainScene::onTouchBegan(Touch* touch) {
    buttonid = itemAt(touch->location);
    if (buttonid == 8 || buttonid == 9) {
        Picture::show(buttonOf(buttonid), buttonid == 8 ? "TS_okF.png" : "TS_cancelF.png");
    } else if (buttonid != -1) {
        for (const Item& item : kItems)
            if (item.id == buttonid && item.picture) Picture::show(buttonOf(item.id), Picture::pressed(item.picture));
        Picture::click();
    }
    return true;
}

void MainScene::restorePictures() {
    for (const Item& item : kItems)
        if (item.picture) Picture::show(buttonOf(item.id), item.picture);
    if (exitDialogOpen) {
        Picture::show(exitOk.get(), "TS_ok.png");
        Picture::show(exitCancel.get(), "TS_cancel.png");
    }
}

// A cancelled touch lets go of what it pressed and starts nothing.
void MainScene::onTouchCancelled(Touch*) {
    restorePictures();
    buttonid = -1;
}

void MainScene::onTouchEnded(Touch* touch) {
    restorePictures();
    const int pressed = buttonid;
    buttonid = -1;
    if (pressed == -1 || itemAt(touch->location) != pressed) return;
    switch (pressed) {
    case 1: menuPlayCallback(); break;
    case 3: menuActivityCallback(); break;
    case 5: menuInfoCallback(); break;
    case 7: openExitDialog(); break;
    case 8:
        closeExitDialog();
        menuCloseCallback();
        break;
    case 9: closeExitDialog(); break;
    default: break;  // the logo does nothing
    }
}

void MainScene::onBackKey() {
    if (exitDialogOpen) return;
    if (ScreenState::shared().mainMenuFront && !ScreenState::shared().optionsOpen && !ScreenState::shared().confirmDialogOpen) {
        Picture::click();
        openExitDialog();
    } else if (ScreenState::shared().optionsOpen && !ScreenState::shared().confirmDialogOpen) {
        if (auto* options = dynamic_cast<OptionLayer*>(getChildByTag(1))) options->optionCloseCallback();
        Picture::click();
    }
}

// --- the four actions -----------------------------------------------------------------

void MainScene::menuPlayCallback() {
    setTouchEnabled(false);
    GameData* data = GameData::sharedDate();
    if (!data->needNovice) {
        SceneBuilders::showLoading(2);
        return;
    }
    // A first run: a new game, with every tower type for the guided battle.
    data->curLevel = 1;
    data->curTheme = 5;
    data->resetProgress();
    for (bool& t : data->isTower) t = true;
    data->saveData();
    SceneBuilders::showLoading(3);
}

void MainScene::menuActivityCallback() {
    RefPtr<OptionLayer> options = OptionLayer::Option();
    if (!options) return;
    addChild(options.get(), 1, 1);
    ScreenState::shared().optionsOpen = true;
    ScreenState::shared().mainMenuFront = false;
}

void MainScene::menuInfoCallback() {
    setTouchEnabled(false);
    SceneBuilders::show(Screen::help);
}

void MainScene::menuCloseCallback() {
    GameData::sharedDate()->saveData();
    Director::instance().end();
}

// --- the exit dialog ------------------------------------------------------------------

void MainScene::openExitDialog() {
    const float S = menuScale();
    const Vec2 c = VisibleRect::center();
    Node* host = parent() ? parent() : this;
    exitDialogOpen = true;
    exitDim = ColorLayer::create(Color4B{0, 0, 0, 200});
    host->addChild(exitDim.get(), kDialogDepth);
    exitFrame = Picture::sprite("TS_frame.png");
    exitFrame->setScale(S);
    exitFrame->setPosition(c);
    host->addChild(exitFrame.get(), kDialogDepth + 1);
    Picture::place(exitFrame.get(), "TS_framec4.png", {299, 166}, 1, 1);
    exitOk = Picture::sprite("TS_ok.png");
    exitCancel = Picture::sprite("TS_cancel.png");
    const std::pair<Sprite*, Vec2> buttons[] = {{exitOk.get(), {-110, -81}}, {exitCancel.get(), {110, -81}}};
    for (auto [button, offset] : buttons) {
        Picture::button(button);
        button->setScale(S);
        button->setPosition(c + offset * S);
        host->addChild(button, kDialogDepth + 2);
    }
}

void MainScene::closeExitDialog() {
    for (Node* n : {static_cast<Node*>(exitDim.get()), static_cast<Node*>(exitFrame.get()),
                    static_cast<Node*>(exitOk.get()), static_cast<Node*>(exitCancel.get())})
        if (n) n->removeFromParent();
    exitDim.reset();
    exitFrame.reset();
    exitOk.reset();
    exitCancel.reset();
    exitDialogOpen = false;
}
