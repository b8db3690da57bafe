/*
 * Runs the in-battle menu: four framed items over a dimmed battle. A touch lights the item under
 * it and stores its number in buttonid2, and the release runs that item's callback only if it ends
 * on the same item. Resume closes the menu, again and return leave through the loading screen, and
 * the workshop item keeps the menu for the way back. initMenu must follow create, since it sets
 * the scene the callbacks use.
 */
#include "battle/MenuLayer.h"
#include "data/SceneBuilders.h"

#include "data/GameData.h"
#include "data/LoadedResources.h"
#include "data/FrameCaches.h"
#include "battle/GameScene.h"
#include "widgets/Picture.h"
#include "widgets/PopUp.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Color.h"

using namespace engine;

// The item pressed by the current touch, 1 to 4, or -1 for none. It is static, so init clears what
// an earlier menu may have left.
int MenuLayer::buttonid2 = -1;

namespace {

// The four items from the top: their height above the centre (times S) and their label.
constexpr struct {
    float dy;
    const char* label;
} kItems[4] = {{228, "Game/Ga_resume.png"}, {77, "Game/Ga_again.png"}, {-77, "Game/Ga_option.png"},
               {-228, "Game/Ga_return.png"}};

// Item numbers count from 1 in the order of kItems, so item n has its row at n - 1.
constexpr int kResume = 1, kAgain = 2, kWorkshop = 3, kReturn = 4;

void switchTo(int target) {
    SceneBuilders::showLoading(target);
}

}  // namespace

RefPtr<MenuLayer> MenuLayer::create() { return makeInit<MenuLayer>(); }

bool MenuLayer::init() {
    if (!Layer::init()) return false;
    buttonid2 = -1;
    setTouchMode(-7, true);
    return true;
}

bool MenuLayer::guided() const { return GameData::sharedDate()->needNovice; }

void MenuLayer::initMenu(GameScene* battle) {
    scene = battle;
    // Normal speed while the menu is up; the double-speed flag stays for the resume.
    if (scene->fastSpeed) GameScene::setGameTimeScale(1);
    dimLayer = ColorLayer::create(Color4B{0, 0, 0, 200});
    // The dimmer is a child of the battle, not of the menu, so it does not slide in with the items
    // and has to be removed separately on resume.
    scene->addChild(dimLayer.get(), 19);

    // The outer frames reach 301 units from the middle (228 + 73): on screens less than 612
    // units tall the menu shrinks a little rather than cut them.
    const float S = VisibleRect::fitScale(306);
    const Vec2 centre = VisibleRect::center();
    RefPtr<Sprite>* frames[4] = {&resumeFrame, &againFrame, &workshopFrame, &returnFrame};
    for (int i = 0; i < 4; ++i) {
        RefPtr<Sprite> item = Sprite::createWithSpriteFrameName("Game/Ga_Meframe.png");
        Picture::button(item.get());
        item->setScale(S);
        item->setPosition(centre + Vec2{0, kItems[i].dy * S});
        // In guided play the workshop item gets a different label, loaded as a picture of its own
        // rather than as a sprite frame.
        const bool unavailable = i + 1 == kWorkshop && guided();
        RefPtr<Sprite> label = unavailable ? Sprite::create("Game/Ga_nopaota.png")
                                           : Sprite::createWithSpriteFrameName(kItems[i].label);
        label->setPosition(319, 74);
        item->addChild(label.get());
        addChild(item.get(), 1);
        *frames[i] = item;
    }

    // The menu starts one screen height down, overshoots its place by 10 * S and settles at 0
    // after 0.28 s.
    setPosition(0, -VisibleRect::top().y);
    runAction(Sequence::create({MoveTo::create(0.2f, Vec2{0, 10 * S}), MoveTo::create(0.08f, Vec2{0, 0})}).get());
    setTouchEnabled(true);
}

Sprite* MenuLayer::frame(int item) const {
    const RefPtr<Sprite>* frames[4] = {&resumeFrame, &againFrame, &workshopFrame, &returnFrame};
    return item >= 1 && item <= 4 ? frames[item - 1]->get() : nullptr;
}

int MenuLayer::itemAt(Vec2 screen) const {
    const Vec2 local = convertToNodeSpace(screen);  // the menu may still be sliding in
    for (int item = 1; item <= 4; ++item)
        if (PopUp::hits(frame(item), local)) return item;
    return -1;
}

bool MenuLayer::onTouchBegan(Touch* touch) {
    const int item = itemAt(touch->location);
    // A touch that misses the items is claimed too, and buttonid2 stays -1, so its release does
    // nothing.
    if (item == -1) return true;
    // In guided play the workshop cannot be opened: a refusal sound, the frame unchanged.
    if (item == kWorkshop && guided()) {
        Audio::instance().playEffect("Music/stopl.mp3", false);
    } else {
        frame(item)->setSpriteFrame("Game/Ga_MeframeF.png");
        Audio::instance().playEffect("Music/click.mp3", false);
    }
    buttonid2 = item;
    return true;
}

// Resets all items rather than just the pressed one; the workshop frame is skipped in guided play
// because it was never lit.
void MenuLayer::restoreFrames() {
    for (int item = 1; item <= 4; ++item)
        if (frame(item) && !(item == kWorkshop && guided())) frame(item)->setSpriteFrame("Game/Ga_Meframe.png");
}

void MenuLayer::onTouchCancelled(Touch*) {
    restoreFrames();
    buttonid2 = -1;
}

void MenuLayer::onTouchEnded(Touch* touch) {
    restoreFrames();
    const int pressed = buttonid2;
    buttonid2 = -1;
    // Sliding off cancels the choice: pressed on item 1 and released on item 2, or beside the
    // items, nothing runs.
    if (pressed == -1 || itemAt(touch->location) != pressed) return;
    switch (pressed) {
    case kResume: menuResumeCallback(); break;
    case kAgain: menuAgainCallback(); break;
    case kWorkshop:
        if (!guided()) menuOptionCallback();
        break;
    case kReturn: menuReturnCallback(); break;
    }
}

void MenuLayer::menuResumeCallback() {
    // Keeps the menu alive after removeFromParent drops the parent's reference.
    RefPtr<MenuLayer> hold(this);
    // Must come before AddWave, which only defers the wave again while menuOpen is set.
    scene->menuOpen = false;
    // A battle also paused by its button stays paused when the menu closes, and a deferred wave
    // keeps waiting with it.
    if (!scene->pausedByButton) {
        scene->resumeLayer();
        if (scene->waveDeferred) {
            // Cleared before the call, because AddWave may set the flag again and that must not be
            // lost.
            scene->waveDeferred = false;
            scene->AddWave();
        }
        scene->showWaitingHint(GameScene::kHintOrderOnResume);
    }
    // initMenu slowed the game to normal without touching fastSpeed, so the flag still tells
    // whether to go back to double speed.
    if (scene->fastSpeed) GameScene::setGameTimeScale(2);
    setTouchEnabled(false);
    if (dimLayer) dimLayer->removeFromParent();
    removeFromParent();
}

void MenuLayer::menuAgainCallback() {
    scene->stopAlarm();
    setTouchEnabled(false);
    // The time scale is not tied to this battle, so it is set back to 1 before leaving; otherwise
    // double speed would carry over.
    GameScene::setGameTimeScale(1);
    LoadedResources::shared().battleMusicOn = false;
    if (guided()) GameScene::resetToFirstPlay();
    switchTo(3);
}

void MenuLayer::menuOptionCallback() {
    // Touches go off before the workshop opens, so a second tap cannot open it twice; onEnter
    // turns them on again on the way back.
    setTouchEnabled(false);
    workshopShown_ = scene->openWorkshop();
    // Without a workshop to go to, the menu stays as it was.
    if (!workshopShown_) setTouchEnabled(true);
}

void MenuLayer::menuReturnCallback() {
    setTouchEnabled(false);
    GameScene::setGameTimeScale(1);
    FrameCaches::shared().releaseALLFrame();
    scene->stopAlarm();
    LoadedResources::shared().mapMusicOn = false;
    LoadedResources::shared().battleMusicOn = false;
    if (guided()) GameScene::endGuidedPlay();
    switchTo(2);
}

// Also runs when the menu first appears; workshopShown_ singles out the return from the workshop
// and is cleared so that it counts once.
void MenuLayer::onEnter() {
    Layer::onEnter();
    if (!workshopShown_) return;
    workshopShown_ = false;
    setTouchEnabled(true);
}
