#include "battle/TowerUpdate.h"

#include <algorithm>

#include "data/Achievement.h"
#include "data/GameData.h"
#include "battle/GameScene.h"
#include "widgets/Picture.h"
#include "widgets/PopUp.h"
#include "battle/Tower.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

// The upgrade button's picture for states 1 (not affordable), 2 (upgrade) and 3 (top level).
constexpr const char* kUpgradeImages[3] = {"Game/Ga_NoUp.png", "Game/Ga_Up.png", "Game/Ga_MAX.png"};

// Lifetime sales that reach achievement 10 (the first sale reaches achievement 0).
constexpr int kSalesForAchievement10 = 50;

int levelOf(const Tower& t) { return std::clamp(int(t.level), 1, 3); }

// Below the tower, unless that is off the bottom of the screen: then to its right, or to its
// left where the right is off the screen too (the last column).
Vec2 sellOffset(Vec2 tower, int row, float s) {
    if (row != 0 || tower.y > 119 * s) return {0, -80 * s};
    const float buttonHalf = 40 * s;
    if (tower.x + 80 * s + buttonHalf <= VisibleRect::getVisibleRect().maxX()) return {80 * s, 0};
    return {-80 * s, 0};
}

}  // namespace

RefPtr<TowerUpdate> TowerUpdate::create() { return makeInit<TowerUpdate>(); }

bool TowerUpdate::init() {
    if (!Layer::init()) return false;
    contentLayer = Layer::create();
    contentLayer->setAnchorPoint({0, 0});
    contentLayer->setPosition(0, 0);
    addChild(contentLayer.get());
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCountsForPosition(true);
    setPosition(VisibleRect::center());
    towerSold = false;
    setTouchMode(-7, true);
    return true;
}

int TowerUpdate::upgradePrice() const {
    const Tower* t = tower.get();
    return t ? GameScene::upgradePrice(*t) : 0;
}

int TowerUpdate::refund() const {
    const Tower* t = tower.get();
    return t ? t->info().refund[levelOf(*t) - 1] : 0;
}

int TowerUpdate::wantedState() const {
    const Tower* t = tower.get();
    if (!t) return upgradeState;
    if (t->level < 3 && scene->gold >= upgradePrice()) return 2;
    return t->level >= 3 ? 3 : 1;
}

void TowerUpdate::initTowerUpdate(GameScene* owner, Tower* target, int spotColumn, int spotRow) {
    guideStepDone = false;
    scene = owner;
    tower = target;
    column = spotColumn;
    row = spotRow;
    target->upgradeMarkOn = false;
    target->setZOrder(13);
    const Vec2 at = target->position;
    const float s = VisibleRect::mapScale();
    if (scene->spotMarker) {
        scene->spotMarker->setPosition(at);
        scene->spotMarker->setVisible(true);
    }

    RefPtr<Sprite> range = Sprite::createWithSpriteFrameName("Game/Ga_blackframe.png");
    range->setPosition(at);
    range->setScale((target->info().range[levelOf(*target) - 1] + 0.5f) / 1.5f * s);
    contentLayer->addChild(range.get(), 0);

    upgradeState = wantedState();
    upgradeButton = Sprite::createWithSpriteFrameName(kUpgradeImages[upgradeState - 1]);
    Picture::button(upgradeButton.get());
    upgradeButton->setScale(s);
    upgradeButton->setPosition(at + Vec2{0, 80 * s});
    PopUp::addPricePlate(upgradeButton.get(), upgradeState == 3 ? -1 : upgradePrice());
    contentLayer->addChild(upgradeButton.get(), 1);

    sellButton = Sprite::createWithSpriteFrameName("Game/Ga_deleteT.png");
    Picture::button(sellButton.get());
    sellButton->setScale(s);
    sellButton->setPosition(at + sellOffset(at, row, s));
    PopUp::addPricePlate(sellButton.get(), refund());
    contentLayer->addChild(sellButton.get(), 1);

    // The children sit at their screen places while the menu scales about the tower.
    contentLayer->setPosition(VisibleRect::center() - at);
    setPosition(at);
    PopUp::popIn(this, [this] { novicecallback(); });
    scheduleUpdate();
    if (!scene->noviceActive) setTouchEnabled(true);
}

void TowerUpdate::update(float) {
    if (towerSold) return;
    const int wanted = wantedState();
    if (wanted == upgradeState) return;
    upgradeState = wanted;
    upgradeButton->setSpriteFrame(kUpgradeImages[upgradeState - 1]);
}

// Only while the button offers the upgrade, and only when the gold covers it this moment.
bool TowerUpdate::upgradeHit(Vec2 at) const {
    const Tower* t = tower.get();
    return t && upgradeState == 2 && PopUp::hits(upgradeButton.get(), at) && t->level < 3 &&
           scene->gold >= upgradePrice();
}

bool TowerUpdate::onTouchBegan(Touch* touch) {
    // The buttons are laid out in screen coordinates.
    const Vec2 at = touch->location;
    if (scene->noviceActive && !guideStepDone) {
        guideStepDone = true;
        const bool upgraded = upgradeHit(at);
        if (upgraded) upgrade();
        else close();
        scene->noviceUpgradeStep(upgraded);
        return true;
    }
    if (upgradeHit(at)) upgrade();
    else if (tower && PopUp::hits(sellButton.get(), at)) sell();
    else close();
    return true;
}

void TowerUpdate::upgrade() {
    Tower* t = tower.get();
    Audio::instance().playEffect("Music/click.mp3", false);
    animationJT();
    t->upgradeMarkOn = true;
    scene->upgradeTower(t);
    leave();
}

void TowerUpdate::sell() {
    RefPtr<Tower> t = tower.lock();
    Audio::instance().playEffect("Music/click.mp3", false);
    animationJT();
    t->upgradeMarkOn = true;
    scene->addGold(refund());
    GameData* data = GameData::sharedDate();
    data->selltower += 1;
    data->saveStower();
    Achievement::grant(0);
    if (data->selltower >= kSalesForAchievement10) Achievement::grant(10);
    scene->removeTower(t.get(), column, row);
    towerSold = true;
    leave();
}

// A touch on neither button: the click, the tower's mark back, and the menu goes.
void TowerUpdate::close() {
    Audio::instance().playEffect("Music/click.mp3", false);
    if (Tower* t = tower.get()) t->upgradeMarkOn = true;
    leave();
}

// Every way out but removeSDelegate: no more touches, the shrink, the spot marker hidden.
void TowerUpdate::leave() {
    setTouchEnabled(false);
    PopUp::shrink(this, [this] { removeSDelegate(); });
    if (scene->spotMarker) scene->spotMarker->setVisible(false);
}

void TowerUpdate::animationJT() {
    if (Tower* t = tower.get()) scene->animationJT(t->position);
}

void TowerUpdate::removeSDelegate() {
    RefPtr<TowerUpdate> hold(this);
    if (Tower* t = tower.get(); t && !towerSold) t->setZOrder(4);
    if (scene && scene->towerUpdate == this) {
        scene->towerUpdateOpen = false;
        scene->towerUpdate = nullptr;
    }
    setTouchEnabled(false);
    removeFromParent();
}

void TowerUpdate::novicecallback() {
    if (!scene->noviceActive) return;
    if (Tower* t = tower.get()) scene->novicePoint(t->position + Vec2{0, 80 * VisibleRect::mapScale()});
    setTouchEnabled(true);
}
