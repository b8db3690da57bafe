#include "battle/TowerMenu.h"

#include "data/Achievement.h"
#include "data/GameData.h"
#include "battle/GameScene.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "widgets/PopUp.h"
#include "battle/Tower.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"

using namespace engine;

namespace {

// Lifetime builds that reach a tower-count achievement, in the order they are checked.
constexpr struct {
    int builds;
    int achievement;
} kBuildAchievements[] = {{100, 15}, {800, 16}, {8000, 17}};

bool unlocked(int type) { return type >= 1 && type <= 10 && GameData::sharedDate()->isTower[type - 1]; }

}  // namespace

RefPtr<TowerMenu> TowerMenu::create() { return makeInit<TowerMenu>(); }

bool TowerMenu::init() {
    if (!Layer::init()) return false;
    const float s = VisibleRect::mapScale();
    iconLayer = Layer::create();
    iconLayer->setAnchorPoint({0, 0});
    iconLayer->setPosition(0, 0);
    addChild(iconLayer.get());
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCountsForPosition(true);
    setContentSize({600 * s, 240 * s});
    setTouchMode(-7, true);
    return true;
}

int TowerMenu::buildCost(int type) {
    const std::vector<TowerInfo>& rows = GameData::sharedDate()->towers;
    if (type < 1 || type > int(rows.size())) return TowerInfo{}.cost[0];
    return rows[size_t(type - 1)].cost[0];
}

std::vector<int> TowerMenu::offeredTypes(const LevelInfo& level) {
    std::vector<int> types;
    for (int type = 1; type <= 10; ++type) {
        if (level.towerSlot(type) == 0) continue;
        const size_t k = types.size();
        if (k == 0 && type == 1) types.push_back(5);
        else if (k == 4 && type == 5) types.push_back(1);
        else types.push_back(type);
    }
    return types;
}

void TowerMenu::initTowerMenu(GameScene* owner, Vec2 spot, int spotColumn, int spotRow) {
    scene = owner;
    spotPosition = spot;
    column = spotColumn;
    row = spotRow;
    guideStepDone = false;
    if (scene->spotMarker) {
        scene->spotMarker->setPosition(spot);
        scene->spotMarker->setVisible(true);
    }
    for (int type : offeredTypes(scene->levelRow())) {
        RefPtr<Sprite> icon = addTower(type);
        iconLayer->addChild(icon.get());
        slots[slotCount] = {icon, type};
        slotCount += 1;
    }

    const float s = VisibleRect::mapScale();
    const int n = slotCount;
    const bool twoRows = n >= 6;
    iconLayer->setPosition(twoRows ? Vec2{0, 180 * s} : Vec2{(240 - 60 * (n - 1)) * s, 120 * s});
    placed_ = spot + Vec2{0, (twoRows ? 180 : 120) * s};
    // Keep the box on the screen sideways, and show it under a spot high on the map.
    const float half = twoRows ? 300 * s : 60 * n * s;
    const float leftRoom = (80 * column + 40) * s;
    const float rightRoom = (1040 - 80 * column + 40) * s;
    if (half > leftRoom) placed_.x += half - leftRoom;
    else if (half > rightRoom) placed_.x -= half - rightRoom;
    if (row > 3) placed_.y -= (twoRows ? 360 : 240) * s;
    setPosition(placed_);

    PopUp::popIn(this, [this] { novicecallback(); });
    scheduleUpdate();
    // In guided play the guide's pointer has to be in place first (novicecallback).
    if (!scene->noviceActive) setTouchEnabled(true);
}

RefPtr<Sprite> TowerMenu::addTower(int type) {
    const float s = VisibleRect::mapScale();
    const int k = slotCount;
    RefPtr<Sprite> icon = Sprite::createWithSpriteFrameName(formatName("Object/tubiao/T%dNO.png", type));
    icon->setPosition(k < 5 ? Vec2{(60 + 120 * k) * s, 0} : Vec2{(60 + 120 * (k - 5)) * s, -120 * s});
    PopUp::addPricePlate(icon.get(), unlocked(type) ? buildCost(type) : -1);
    if (!unlocked(type)) {
        RefPtr<Sprite> lock = Sprite::createWithSpriteFrameName("Object/tubiao/tubiaonobuild.png");
        lock->setPosition(40, 15);
        icon->addChild(lock.get());
    }
    icon->setScale(1.5f * s);
    Picture::button(icon.get());
    return icon;
}

void TowerMenu::initaddTower(Sprite* icon, int type, bool enabled) {
    icon->setSpriteFrame(formatName(enabled ? "Object/tubiao/T%d.png" : "Object/tubiao/T%dNO.png", type));
}

bool TowerMenu::buildable(int k) const {
    if (k < 0 || k >= slotCount || !scene) return false;
    const int type = slots[k].type;
    return unlocked(type) && scene->gold >= buildCost(type);
}

Vec2 TowerMenu::slotCentre(int k) const {
    const float s = VisibleRect::mapScale();
    const Vec2 origin = placed_ - Vec2{300 * s, 120 * s} + iconLayer->position();
    return k >= 0 && k < slotCount ? origin + slots[k].icon->position() : spotPosition;
}

void TowerMenu::update(float) {
    for (int k = 0; k < slotCount; ++k) {
        const bool wanted = buildable(k);
        if (wanted == slotEnabled[k]) continue;
        slotEnabled[k] = wanted;
        initaddTower(slots[k].icon.get(), slots[k].type, wanted);
    }
}

bool TowerMenu::onTouchBegan(Touch* touch) {
    // The placement undone by hand, so a touch during the pop-in counts where the icons land.
    const float s = VisibleRect::mapScale();
    const Vec2 local = touch->location - (placed_ - Vec2{300 * s, 120 * s}) - iconLayer->position();
    // A slot builds when it shows in colour and the gold still covers it now: two touches in
    // one frame can never build on the same gold.
    auto builds = [&](int k) {
        return slotEnabled[k] && slots[k].icon && PopUp::hits(slots[k].icon.get(), local) && buildable(k);
    };
    if (scene->noviceActive && !guideStepDone) {
        guideStepDone = true;
        const bool built = slotCount > 1 && builds(1);
        if (built) build(1);
        else close();
        scene->noviceBuildStep(built);
        return true;
    }
    for (int k = 0; k < slotCount; ++k) {
        if (!builds(k)) continue;
        build(k);
        return true;
    }
    close();
    return true;
}

void TowerMenu::build(int k) {
    const int type = slots[k].type;
    Audio::instance().playEffect("Music/click.mp3", false);
    animationJT();
    GameData* data = GameData::sharedDate();
    data->buildtower += 1;
    data->saveBtower();
    for (auto [builds, achievement] : kBuildAchievements)
        if (data->buildtower >= builds) Achievement::grant(achievement);
    scene->placeTower(type, column, row);
    leave();
}

// A touch that builds nothing: the click, then the menu goes.
void TowerMenu::close() {
    Audio::instance().playEffect("Music/click.mp3", false);
    leave();
}

// Every way out but removeSDelegate: no more touches, the shrink, the spot marker hidden.
void TowerMenu::leave() {
    setTouchEnabled(false);
    PopUp::shrink(this, [this] { removeSDelegate(); });
    if (scene->spotMarker) scene->spotMarker->setVisible(false);
}

void TowerMenu::animationJT() { scene->animationJT(spotPosition); }

void TowerMenu::removeSDelegate() {
    RefPtr<TowerMenu> hold(this);
    // A menu still shrinking when the next one opened must not close the next one's books.
    if (scene && scene->towerMenu == this) {
        scene->towerMenuOpen = false;
        scene->towerMenu = nullptr;
    }
    setTouchEnabled(false);
    removeFromParent();
}

void TowerMenu::novicecallback() {
    if (!scene->noviceActive) return;
    scene->novicePoint(slotCentre(slotCount > 1 ? 1 : -1));
    setTouchEnabled(true);
}
