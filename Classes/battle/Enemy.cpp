/*
 * Runs one unit of the battle, a walker or an obstacle, from spawn to removal. The scene's tick
 * drives update(), which moves a walker from waypoint to waypoint until arrive() charges the home,
 * while towers call getDamaged(), which ends in destroy() once the points run out. Both ends meet
 * in isDeathcallback(), which clears the towers' targets and takes the unit off the scene's lists.
 * The HP bar and effect sprites are children of the battle layer, not of the unit, so they have to
 * be moved, hidden and removed by hand. Timers are named, and the names used to schedule and
 * unschedule them must match.
 */
#include "battle/Enemy.h"

#include <algorithm>

#include "data/Achievement.h"
#include "data/GameData.h"
#include "data/LoadedResources.h"
#include "data/FrameCaches.h"
#include "battle/GameScene.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "widgets/RectNumber.h"
#include "battle/Tower.h"
#include "battle/Waypoint.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "base/Random.h"

using namespace engine;

namespace {

// How a type's walk pictures are laid out: four or three frames per direction in one list, a
// single still per direction, or nothing to change. startWalkPicture() picks its branch by this.
enum class WalkGroup { fourFrames, threeFrames, singleImage, none };

// Types 13 to 23 are settled by range and the rest by the two lists; a type found in neither, such
// as 0 or 33, gets `none` and keeps the picture it was made with.
WalkGroup walkGroup(int type) {
    static constexpr int kFour[] = {3, 4, 6, 7, 8, 9, 10, 11, 27, 28, 30, 31, 32};
    static constexpr int kThree[] = {1, 2, 5, 12, 24, 25, 26, 29};
    if (type >= 13 && type <= 23) return WalkGroup::singleImage;
    if (std::find(std::begin(kFour), std::end(kFour), type) != std::end(kFour)) return WalkGroup::fourFrames;
    if (std::find(std::begin(kThree), std::end(kThree), type) != std::end(kThree)) return WalkGroup::threeFrames;
    return WalkGroup::none;
}

bool isBoss(int type) { return type >= 25; }
bool hasDeathSounds(int type) { return (type >= 1 && type <= 12) || (type >= 24 && type <= 32); }

// The slow of tower types 3, 8 and 10 by the tower's level, a factor of the base speed.
constexpr float kSlowFactor[3] = {0.8f, 0.6f, 0.4f};

// Tower types count from 1 and the table from 0. Effects drawn from a tower's sheet ask this
// first, because their frames exist only once that sheet is loaded.
bool towerAtlasLoaded(int type) { return LoadedResources::shared().towerSheetLoaded[type - 1]; }
bool shockAtlasLoaded() { return towerAtlasLoaded(4); }
bool slowAtlasLoaded() { return towerAtlasLoaded(3) || towerAtlasLoaded(8) || towerAtlasLoaded(10); }

// A destructible obstacle kind's look and strength.
struct ObstacleKind {
    // Starting points, copied to the obstacle's maxHp.
    float maxHp;
    // Gold paid when the obstacle is destroyed, outside attack levels.
    int reward;
    // Number of cells covered: 1, 2 side by side, or 4 as a 2 x 2 block. The position shift, the
    // radius and coveredCells() depend on it.
    int sizeClass;
};

// The remainder by 4 decides: kind 8 gives 4000 points, 50 gold and four cells, kind 6 gives 2000,
// 30 and two, kind 5 gives 1000, 16 and one.
ObstacleKind obstacleKind(int kind) {
    if (kind % 4 == 0) return {4000, 50, 4};
    if (kind % 4 == 2) return {2000, 30, 2};
    return {1000, 16, 1};
}

}  // namespace

RefPtr<Enemy> Enemy::create() { return RefPtr<Enemy>(new Enemy()); }

// Type n reads row n - 1. Obstacles number their types from 1 as well, so without the isObstacle
// test they would pick up a walker's row; they and types outside the table get default values
// instead. The result refers into the table, so it must not be kept across a change of that
// vector.
const EnemyInfo& Enemy::info() const {
    static const EnemyInfo kDefaults;
    const std::vector<EnemyInfo>& rows = GameData::sharedDate()->enemies;
    if (isObstacle || type < 1 || type > int(rows.size())) return kDefaults;
    return rows[size_t(type - 1)];
}

// --- spawn ------------------------------------------------------------------------------

void Enemy::initEnemy(GameScene* owner, int unitType) {
    // Set before the first info() call below, which would return the defaults for an obstacle.
    isObstacle = false;
    alive = true;
    moving = true;
    isShadowObstacle = false;
    scene = owner;
    type = unitType;
    GameData* data = GameData::sharedDate();
    if (isBoss(type) && !data->boosNovice && !scene->battleOver()) scene->hintDue(4);
    attackers.clear();
    speed = info().E_SP;
    body = Sprite::createWithSpriteFrameName(lookupName("Object/G%d/G%d_1.png", type, type));

    // The unit enters at the route's last waypoint (number 1) and walks towards index 0.
    const int route = info().E_TY;
    // Route 2 takes list B, route 3 list C, and any other value falls back to list A.
    const std::vector<RefPtr<Waypoint>>& way =
        route == 2 ? scene->waypointsB : (route == 3 ? scene->waypointsC : scene->waypointsA);
    if (!way.empty()) {
        position = way.back()->position;
        nextWaypoint = way.back()->next;
    }
    // Without a next waypoint the target is the unit's own position, so startFacing() finds no
    // difference and leaves the direction as it was.
    nextPoint = nextWaypoint ? nextWaypoint->position : position;
    heading = (nextPoint - position).normalized();
    // Needs `body`, `nextPoint` and `type` in place, since it starts the walk pictures on the
    // body.
    startFacing();

    const float s = scene->mapScale();
    body->setPosition(position);
    body->setScale(isBoss(type) ? 1.3f * s : s);
    addChild(body.get(), 0);
    if (!scene->isAttackLevel()) Picture::button(body.get());  // a tap marks it

    const auto& waves = scene->waves;
    // The wave scales the base points: E_HP 200 with R_HP 1.5 gives 300. An index outside the wave
    // list counts as a factor of 1.
    const float waveHp = (scene->waveIndex >= 0 && scene->waveIndex < int(waves.size()))
                             ? waves[size_t(scene->waveIndex)].R_HP
                             : 1.0f;
    maxHp = info().E_HP * waveHp;
    hp = maxHp;
    makeHpBar();
    makeHitFlash();
    Enemycallback();
    scene->addChild(this, 1);
    scheduleUpdate();
}

// Turns the unit to dx / dy towards its next point (no turn when they are equal).
void Enemy::startFacing() {
    // The x difference is looked at first, so a slanted stretch counts as sideways however steep
    // it is. isSuperhigh() then judges the passing of the point along that same axis.
    const Vec2 d = nextPoint - position;
    if (d.x > 0) setEnemyLeft(false);
    else if (d.x < 0) setEnemyLeft(true);
    else if (d.y > 0) setEnemyTop(true);
    else if (d.y < 0) setEnemyTop(false);
}

// maxHp, hp and position must be set before this, because it ends by placing the bar from them.
void Enemy::makeHpBar() {
    const float s = scene->mapScale();
    hpBar = Sprite::createWithSpriteFrameName("Game/Ga_HP.png");
    hpBar->setScale(s);
    hpBar->setVisible(false);
    scene->addChild(hpBar.get(), 5);
    hpLost = Sprite::create("Game/Ga_HPframe.png", Rect(0, 0, 0, 8));
    hpLost->setScale(s);
    hpLost->setVisible(false);
    scene->addChild(hpLost.get(), 5);
    placeHpBar();
}

// The bar above the unit, and the cover over the share of points it has lost.
void Enemy::placeHpBar() {
    const float s = scene->mapScale();
    // The share of points left, held to 0 ... 1 because the last hit can push hp below zero; maxHp
    // of 0 counts as nothing left.
    const float left = maxHp > 0 ? std::clamp(hp / maxHp, 0.0f, 1.0f) : 0.0f;
    hpBar->setPosition(position + Vec2{0, 45 * s});
    const float width = (1 - left) * 35;
    // The texture rectangle is touched only when the width changes, as this runs on each step of a
    // walk.
    if (width != hpLostWidth_) {
        hpLost->setTextureRect(Rect(0, 0, width, 8));
        hpLostWidth_ = width;
    }
    // Shifting the cover by half the remaining width keeps it at the bar's right end. With s = 1
    // and half the points left it is 17.5 wide and centred 8.75 to the right, so it spans 0 ...
    // 17.5 of a bar reaching from -17.5 to 17.5.
    hpLost->setPosition(position + Vec2{35 * s * left / 2, 45 * s});
}

// A hidden effect on the battle layer at the unit, looping positions first ... last of
// `frames` at 0.06 s.
RefPtr<Sprite> Enemy::makeEffect(const char* picture, const FrameList* frames, size_t first, size_t last) {
    RefPtr<Sprite> effect = Sprite::createWithSpriteFrameName(picture);
    effect->setPosition(position);
    effect->setScale(scene->mapScale());
    effect->setVisible(false);
    effect->runAction(loopFrames(frames, first, last, 0.06f).get());
    scene->addChild(effect.get(), 2);
    return effect;
}

void Enemy::makeHitFlash() {
    hitFlash = makeEffect("Object/jizhong1.png", FrameCaches::shared().getGFrame(98), 0, 2);
}

// Does nothing until tower type 4's sheet is loaded, so a call that came too early can be
// repeated; the flag keeps a repeat from adding a second mark.
void Enemy::OBcallback() {
    if (!shockAtlasLoaded() || shockMarkMade) return;
    shockMark = makeEffect("Object/B4/B4_9.png", FrameCaches::shared().getBFrame(4), 8, 17);
    shockMarkMade = true;
}

// The walker's version: the shock mark plus the slow mark. Obstacles call OBcallback() directly,
// since getDamaged() never slows them.
void Enemy::Enemycallback() {
    OBcallback();
    if (!slowAtlasLoaded() || slowMarkMade) return;
    slowMark = makeEffect("Object/B3/B3_2.png", FrameCaches::shared().getBFrame(3), 0, 4);
    slowMarkMade = true;
}

// --- facing -----------------------------------------------------------------------------

void Enemy::setEnemyLeft(bool left) {
    direction = left ? 3 : 4;
    startWalkPicture();
}

void Enemy::setEnemyTop(bool up) {
    direction = up ? 1 : 2;
    startWalkPicture();
}

// The walk of the current direction, started afresh: up, down or sideways (sideways
// pictures face right and are mirrored for the other way).
void Enemy::startWalkPicture() {
    // Index of the picture set: 0 up, 1 down, 2 sideways. For a four-frame type, sideways plays
    // positions 8 ... 11; for a three-frame type, 6 ... 8.
    const int walk = direction == 1 ? 0 : (direction == 2 ? 1 : 2);
    // The sideways pictures of these three types are flipped the other way round: mirrored when
    // walking right, plain when walking left.
    const bool mirroredArt = type == 14 || type == 16 || type == 18;
    body->setFlipX(walk == 2 && ((direction == 3) != mirroredArt));
    switch (walkGroup(type)) {
    case WalkGroup::fourFrames:
    case WalkGroup::threeFrames: {
        const size_t n = walkGroup(type) == WalkGroup::fourFrames ? 4 : 3;
        body->stopAllActions();
        body->runAction(loopFrames(FrameCaches::shared().getGFrame(type), walk * n, walk * n + n - 1, 0.1f).get());
        break;
    }
    case WalkGroup::singleImage:
        body->setSpriteFrame(lookupName("Object/G%d/G%d_%d.png", type, type, walk + 1));
        break;
    case WalkGroup::none:
        break;
    }
}

// Whether the unit has gone past its next point along the axis it faces. It catches a step long
// enough to jump over the point without coming near it in any tick.
bool Enemy::isSuperhigh() const {
    switch (direction) {
    case 1: return position.y > nextPoint.y;
    case 2: return position.y < nextPoint.y;
    case 3: return position.x < nextPoint.x;
    default: return position.x > nextPoint.x;
    }
}

// --- the tick ---------------------------------------------------------------------------

void Enemy::update(float dt) {
    // `finished` has to be tested before the branch that stops the body's actions: after arrive()
    // the body is still fading out, and the end of that fade is what removes the unit.
    if (scene->paused || scene->menuOpen || finished) return;
    if (isObstacle) {
        if (alive && !scene->battleOver()) placeHpBar();
        return;
    }
    if (!moving || !alive || scene->battleOver()) {
        body->stopAllActions();
        return;
    }
    // The arrival radius is smaller than a step: at speed 1, dt 1/60 and s = 1 it is about 0.28
    // against a step of 1. Hence the second test, isSuperhigh().
    const float r = speed * 17 * dt * scene->mapScale();
    if (GameScene::circleCollision(position, r, nextPoint, r) || isSuperhigh()) {
        if (nextWaypoint && nextWaypoint->next) {
            // Snapping to the waypoint drops the small miss of the last step, so errors don't add
            // up along the route.
            position = nextWaypoint->position;
            nextWaypoint = nextWaypoint->next;
            nextPoint = nextWaypoint->position;
            heading = (nextPoint - position).normalized();
            startFacing();
        } else {
            arrive();
        }
    }
    // arrive() clears both flags, so a unit that has just reached the end takes no further step.
    if (moving && alive) walk(dt);
}

void Enemy::walk(float dt) {
    // A stopped unit comes through here too, with speed 0: it keeps `moving` set and simply adds
    // nothing.
    position += heading * (speed * 60 * dt * scene->mapScale());
    body->setPosition(position);
    placeHpBar();
    // Used without a null test, because only walkers get here and initEnemy() gives each of them a
    // flash.
    hitFlash->setPosition(position);
    if (shockMarkMade && shockAtlasLoaded()) shockMark->setPosition(position);
    if (slowMarkMade && slowAtlasLoaded()) slowMark->setPosition(position);
}

// The end of the route: the home loses the unit's points; in attack levels the base gives
// up a material at each threshold it falls below.
void Enemy::arrive() {
    if (Home* home = scene->home) {
        // The clamp keeps the value within what int32_t can hold; converting a float outside that
        // range is undefined. A fraction is cut off towards zero.
        const float left = std::clamp(float(home->hp) - info().E_HU, -1e6f, 1e6f);
        home->hp = int32_t(left);
    }
    if (scene->isAttackLevel()) {
        Achievement::grant(12);
        static constexpr int kThresholds[3] = {8, 5, 2};
        const int attackLevel = scene->getAttackingLevel();
        for (int k = 0; k < 3 && scene->home; ++k) {
            // The flags let each threshold drop once, and one arrival can cross several: home
            // points going from 9 to 4 pass 8 and 5 but not 2. Exactly 8 does not yet count as
            // below 8.
            if (scene->home->hp >= kThresholds[k] || scene->homeDropMade[k]) continue;
            scene->homeDropMade[k] = true;
            if (attackLevel < 0) continue;
            scene->dropMaterial(GameData::sharedDate()->homeMaterial[attackLevel][k], position)->setZOrder(6);
        }
    }
    alive = false;
    moving = false;
    // From here update() and getDamaged() ignore the unit, though it stays in the scene's list
    // until the fade ends. isDeathcallback() reads the flag to tell an arrival from a kill.
    finished = true;
    body->runAction(Sequence::create({FadeOut::create(0.1f), CallFunc::create([this] { isDeathcallback(); })}).get());
}

// --- obstacles --------------------------------------------------------------------------

// What both obstacle kinds start with: standing, at the map point, attacked by no one.
void Enemy::startObstacle(GameScene* owner, int kind, Vec2 at, bool shadow) {
    // First half of an obstacle's setup. The caller then sets maxHp, sizeClass and the final
    // position before showObstacle(), which copies maxHp to hp and places picture and bar.
    isObstacle = true;
    alive = true;
    moving = false;
    isShadowObstacle = shadow;
    scene = owner;
    number = kind;
    position = at;
    attackers.clear();
}

// The picture at the (final) position, full points and the HP bar.
void Enemy::showObstacle(RefPtr<Sprite> picture) {
    body = std::move(picture);
    body->setPosition(position);
    body->setScale(scene->mapScale());
    addChild(body.get(), 0);
    hp = maxHp;
    makeHpBar();
}

void Enemy::initObstacleR(GameScene* owner, int kind, Vec2 at) {
    startObstacle(owner, kind, at, false);
    // Kinds outside 1 ... 15 become type 16, while `number` keeps the kind as it was passed in.
    type = (kind >= 1 && kind <= 15) ? kind : 16;
    const ObstacleKind k = obstacleKind(type);
    maxHp = k.maxHp;
    reward = k.reward;
    sizeClass = k.sizeClass;
    const float s = scene->mapScale();
    // `at` is the centre of the lower-left cell; larger obstacles move to the centre of their
    // footprint. With s = 1 a two-cell obstacle at (100, 200) ends at (140, 200). coveredCells()
    // takes the same shift back, so the two must change together.
    if (sizeClass == 2) position += Vec2{40 * s, 0};
    if (sizeClass == 4) position += Vec2{40 * s, 40 * s};
    showObstacle(Sprite::create(formatName("Game/Ga_obR%d.png", type)));
    Picture::button(body.get());  // a tap marks it
    makeHitFlash();
    OBcallback();
    scene->addChild(this, 1);
    scheduleUpdate();
}

// Makes neither a hit flash nor a shock mark, which is why the code shared with other units tests
// for them.
void Enemy::initObstacleY(GameScene* owner, int kind, Vec2 at) {
    startObstacle(owner, kind, at, true);
    type = kind;
    maxHp = 100;
    sizeClass = 1;
    showObstacle(Sprite::createWithSpriteFrameName("Game/ying.png"));
    scene->addChild(this, 1);
    scheduleUpdate();
}

// The types for which obstacleKind() gives two cells. Bullet::anyPointOf() tries both halves of
// these, 40 s to each side of the centre.
bool Enemy::isWideObstacle() const {
    return isObstacle && !isShadowObstacle && (type == 2 || type == 6 || type == 10 || type == 14);
}

std::vector<std::pair<int, int>> Enemy::coveredCells() const {
    const float s = scene->mapScale();
    Vec2 corner = position;  // the centre of the footprint's lower-left cell
    if (sizeClass == 2) corner -= Vec2{40 * s, 0};
    if (sizeClass == 4) corner -= Vec2{40 * s, 40 * s};
    int column = 0, row = 0;
    // A corner outside the grid yields an empty list, so freeCells() then changes nothing.
    if (!scene->cellAt(corner, column, row)) return {};
    std::vector<std::pair<int, int>> cells = {{column, row}};
    if (sizeClass >= 2) cells.push_back({column + 1, row});
    // The upper half of a 2 x 2 footprint is left alone in the top row.
    if (sizeClass == 4 && row + 1 < 7) {
        cells.push_back({column, row + 1});
        cells.push_back({column + 1, row + 1});
    }
    // Column 13 is the last: a two-cell footprint starting there would name column 14, which is
    // dropped here so that freeCells() doesn't write past the row.
    std::erase_if(cells, [](const std::pair<int, int>& c) { return c.first > 13 || c.second > 7; });
    return cells;
}

void Enemy::freeCells() {
    // The pairs hold the column first, while the grid is indexed by row first.
    for (auto [column, row] : coveredCells()) scene->buildGrid[row][column] = 1;
}

float Enemy::getMyRadius() const {
    const float s = scene->mapScale();
    // Bullet::largestRadius() repeats these 70 s as the upper limit for its rough scans; a larger
    // radius here needs the same change there, or close units could be passed over.
    if (isObstacle && !isShadowObstacle && sizeClass == 4) return 70 * s;
    return 35 * s;
}

// --- hits ---------------------------------------------------------------------------------

void Enemy::getAttacked(Tower* tower) { attackers.push_back(tower); }

// Erases one entry only; a tower entered twice needs two calls. A tower that isn't listed is
// ignored.
void Enemy::ReleaseAttacked(Tower* tower) {
    auto it = std::find(attackers.begin(), attackers.end(), tower);
    if (it != attackers.end()) attackers.erase(it);
}

// Clears the towers' targets but keeps the list itself, unlike isDeathcallback(), which empties it
// too.
void Enemy::removeAttacked() {
    for (Tower* tower : attackers) tower->target = nullptr;
}

void Enemy::getDamaged(Tower* tower) {
    // The test on hp makes a kill count once: with 30 points left, a hit of 50 leaves -20 and
    // destroys the unit, and a second shot landing afterwards returns here.
    if (!tower || hp <= 0 || scene->battleOver() || finished) return;
    // destroy() can take the unit off its list and its layer; this reference keeps the object
    // alive until the method returns.
    RefPtr<Enemy> hold(this);
    hp -= float(tower->damage);
    hpBar->setVisible(true);
    hpLost->setVisible(true);
    scheduleOnce("removeHP", [this](float dt) { removeHP(dt); }, 3.0f);
    if (tower->type == 4) {
        if (shockMarkMade) shockMark->setVisible(true);
        // Flash and shock mark share one timer name, and removejizhong() hides both.
        scheduleOnce("removejizhong", [this](float dt) { removejizhong(dt); }, 0.6f);
    } else if (tower->type != 2 && hitFlash) {
        hitFlash->setVisible(true);
        scheduleOnce("removejizhong", [this](float dt) { removejizhong(dt); }, 0.3f);
    }
    if (!isObstacle) {
        if (tower->type == 3 || tower->type == 8 || tower->type == 10) slowBy(*tower);
        if (tower->type == 6) stopBy();
    }
    if (hp <= 0) destroy(tower);
}

void Enemy::slowBy(const Tower& tower) {
    // Computed from the base speed, not the current one, so repeated hits don't add up: base 2 at
    // tower level 2 gives 1.2 however often it is hit. A stopped unit is left at 0.
    if (speed != 0) speed = info().E_SP * kSlowFactor[std::clamp(tower.level, 1, 3) - 1];
    scheduleOnce("removeslow", [this](float dt) { removeslow(dt); }, 1.5f);
    if (slowMarkMade) slowMark->setVisible(true);
}

void Enemy::stopBy() {
    // A hit on a unit already stopped is ignored, so it neither restarts nor lengthens the stop.
    if (speed == 0 || frozen) return;
    speed = 0;
    frozen = true;
    if (!freezeMarkMade) {
        freezeMark = Sprite::createWithSpriteFrameName("Object/B6/B6_2.png");
        freezeMark->setScale(0.5f * scene->mapScale());
        scene->addChild(freezeMark.get(), 2);
        freezeMarkMade = true;
    }
    freezeMark->setPosition(position);
    freezeMark->setVisible(true);
    freezeMark->stopAllActions();
    // The stop runs as a chain: 16 frames of 0.05 s, a wait of 0.8 s in callbackSpeed0(), then 7
    // closing frames in removeSpeed0(), after which removeSpeed0_1() gives the speed back, about
    // 1.95 s in all.
    freezeMark->runAction(Sequence::create({animateFrames(FrameCaches::shared().getBFrame(6), 1, 16, 0.05f),
                                            CallFunc::create([this] { callbackSpeed0(); })}).get());
}

void Enemy::removeHP(float) {
    hpBar->setVisible(false);
    hpLost->setVisible(false);
}

void Enemy::removejizhong(float) {
    if (hitFlash) hitFlash->setVisible(false);
    if (shockMarkMade && shockAtlasLoaded()) shockMark->setVisible(false);
    unschedule("removejizhong");
}

void Enemy::removeslow(float) {
    speed = info().E_SP;
    if (slowMarkMade) slowMark->setVisible(false);
    unschedule("removeslow");
}

void Enemy::callbackSpeed0() {
    scheduleOnce("removeSpeed0", [this](float dt) { removeSpeed0(dt); }, 0.8f);
}

void Enemy::removeSpeed0(float) {
    unschedule("removeSpeed0");
    if (!frozen || !freezeMark) return;
    freezeMark->runAction(Sequence::create({animateFrames(FrameCaches::shared().getBFrame(6), 17, 23, 0.05f),
                                            CallFunc::create([this] { removeSpeed0_1(); })}).get());
}

void Enemy::removeSpeed0_1() {
    if (!frozen) return;
    speed = info().E_SP;
    freezeMark->setVisible(false);
    frozen = false;
}

// --- destruction ----------------------------------------------------------------------

void Enemy::destroy(Tower*) {
    if (!scene->isAttackLevel()) popGold();
    countKill();
    scene->unitDestroyed = true;
    alive = false;
    moving = false;
    // Comes before isDeathcallback() because the freeze mark's running action would call back into
    // this unit; here it is stopped and released, and leaveLayer() later skips the empty
    // reference.
    endEffects();
    if (!scene->isAttackLevel()) {
        scene->addGold(isObstacle ? reward : info().E_MO);
    }
    if (isObstacle) {
        isDeathcallback();
        return;
    }
    DropMaterial();
    isDeathcallback();
    body->stopAllActions();
    // Without this the next update() would find `alive` false and stop the body's actions, cutting
    // off the animation below together with its call to removeEnemy().
    unscheduleUpdate();
    setZOrder(6);
    body->setOpacity(255);
    body->runAction(Sequence::create({animateFrames(FrameCaches::shared().getGFrame(99), 0, 10, 0.1f),
                                      CallFunc::create([this] { removeEnemy(); })}).get());
}

void Enemy::popGold() {
    const float s = scene->mapScale();
    RefPtr<Sprite> popup = Sprite::createWithSpriteFrameName("Game/Ga_hadmoney.png");
    popup->setScale(1.1f * s);
    popup->setPosition(position + Vec2{0, 30 * s});
    RefPtr<RectNumber> amount = RectNumber::create();
    amount->setNumber(isObstacle ? reward : info().E_MO, "Game/Ga_num.png", 0, false);
    amount->setScale(0.4f);
    amount->setPosition(28, 11);
    popup->addChild(amount.get());
    popup->setOpacity(0);
    // Added to the layer and removing itself at the end, so the popup outlives an obstacle, which
    // is gone at once.
    scene->addChild(popup.get(), 10);
    popup->runAction(Sequence::create({FadeIn::create(0.1f), MoveTo::create(0.5f, position + Vec2{0, 80 * s}),
                                       RemoveSelf::create()}).get());
}

// The lifetime counters, their sounds and the achievements they reach.
void Enemy::countKill() {
    GameData* data = GameData::sharedDate();
    if (isObstacle) {
        Audio::instance().playEffect("Music/deadb.mp3", false);
        data->deadob += 1;
        data->saveOdead();
        Achievement::grant(1);
        if (data->deadob >= 50) Achievement::grant(11);
        return;
    }
    // Kills in attack levels don't raise the counters, but the thresholds below are still checked
    // against the stored totals.
    if (!scene->isAttackLevel()) {
        data->deadenemy += 1;
        if (isBoss(type)) data->deadboos += 1;
        data->saveEdead();
    }
    if (data->deadenemy >= 500) Achievement::grant(7);
    if (data->deadenemy >= 1500) Achievement::grant(13);
    if (hasDeathSounds(type)) playdead();
    else Audio::instance().playEffect("Music/deadb.mp3", false);
    if (isBoss(type) && !scene->isAttackLevel()) Achievement::grant(3);
    if (data->deadboos >= 20) Achievement::grant(14);
}

// Hides the HP bar and every effect and ends their timers.
void Enemy::endEffects() {
    hpBar->setVisible(false);
    hpLost->setVisible(false);
    unschedule("removeHP");
    unschedule("removejizhong");
    if (hitFlash) hitFlash->setVisible(false);
    if (shockMarkMade && shockAtlasLoaded()) shockMark->setVisible(false);
    if (isObstacle) return;
    unschedule("removeslow");
    if (slowMarkMade && slowAtlasLoaded()) slowMark->setVisible(false);
    if (freezeMarkMade) {
        unschedule("removeSpeed0");
        freezeMark->stopAllActions();
        freezeMark->removeFromParent();
        freezeMark.reset();
        frozen = false;
        freezeMarkMade = false;
    }
}

void Enemy::playdead() {
    static constexpr const char* kSounds[6] = {"Music/dead1.mp3", "Music/dead2.mp3", "Music/dead3.mp3",
                                               "Music/dead4.mp3", "Music/dead5.mp3", "Music/dead6.mp3"};
    // Splits 0 ... 1 into six equal parts: a roll of 0.4 passes 1/6 and 2/6 but not 3/6, so k is 2
    // and dead3 plays. Stopping at 5 keeps the index inside the table.
    const double r = randomRoll();
    int k = 0;
    while (k < 5 && r >= double(k + 1) / 6) ++k;
    Audio::instance().playEffect(kSounds[k], false);
}

void Enemy::DropMaterial() {
    if (scene->isAttackLevel()) return;
    GameData* data = GameData::sharedDate();
    const EnemyInfo& row = info();
    const double r = randomRoll();
    bool drop = false;
    if (!isBoss(type)) {
        // Ordinary units share a limit of two drops, counted on the scene. Bosses neither count
        // towards it nor are held back by it.
        if (scene->materialsDropped >= 2) return;
        drop = r <= row.E_PR1;
        if (drop) scene->materialsDropped += 1;
    } else {
        // A boss drops without regard to the roll on a boss level or while MaterialNovice is
        // unset; otherwise its own chance decides, as for ordinary units.
        drop = scene->isBoosLevel() || !data->MaterialNovice || r <= row.E_PR1;
    }
    if (!drop) return;
    if (row.E_CL1 < 1 || row.E_CL1 > 5) {
        log("Error! E_CL1=%d of enemy %d (material kinds 1 ... 5); nothing dropped", row.E_CL1, type);
        return;
    }
    scene->dropMaterial(row.E_CL1, position);
}

// --- leaving ----------------------------------------------------------------------------

void Enemy::leaveLayer(RefPtr<Sprite>& sprite) {
    if (sprite) sprite->removeFromParent();
}

void Enemy::isDeathcallback() {
    // Erasing the list entry and leaving the layer can each drop a reference, while the sprites
    // are still to be removed after that.
    RefPtr<Enemy> hold(this);  // the lists and the layer may hold the last references
    for (Tower* tower : attackers) tower->target = nullptr;
    attackers.clear();
    if (scene->focusTarget.get() == this) {
        if (scene->tagMarker) scene->tagMarker->setVisible(false);
        scene->focusTarget = nullptr;
    }
    if (isObstacle) {
        std::erase_if(scene->obstaclesR, [this](const RefPtr<Enemy>& e) { return e.get() == this; });
        freeCells();
        if (scene->obstaclesR.empty()) Achievement::grant(2);
        for (RefPtr<Sprite>* s : {&hpBar, &hpLost, &hitFlash, &shockMark}) leaveLayer(*s);
        removeEnemy();
        return;
    }
    std::erase_if(scene->enemies, [this](const RefPtr<Enemy>& e) { return e.get() == this; });
    // Called after the unit has been erased, so the scene sees the list without it.
    scene->unitLeft();
    // A unit that arrived has finished fading and goes now; a destroyed one stays on the layer
    // until its death animation calls removeEnemy().
    if (finished) removeEnemy();
    for (RefPtr<Sprite>* s : {&hpBar, &hpLost, &hitFlash, &shockMark, &slowMark, &freezeMark}) leaveLayer(*s);
}

void Enemy::removeEnemy() { removeFromParent(); }
