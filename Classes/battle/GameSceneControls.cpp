// GameScene: the player's controls. Touch begin and end on the battle layer (the start
// touch, the display buttons, closing hints, picking up drops, the priority mark, the
// refusal mark, opening the build and upgrade menus), the Back key, pausing and double
// speed, the workshop push and the re-entry after it.
#include "battle/GameScene.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "battle/MenuLayer.h"
#include "widgets/PopUp.h"
#include "data/SceneBuilders.h"
#include "battle/TowerMenu.h"
#include "battle/TowerUpdate.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// After a hint is closed, the next waiting one in this order (rows: hint 4, 5, 6 closed).
constexpr int kHintOrderAfter[3][3] = {{5, 6, 4}, {4, 6, 5}, {4, 5, 6}};

// A touch closer than this to an edge of the screen (times s) is a slip, not a tap.
constexpr float kEdgeSlip = 25;

void play(const char* effect) { Audio::instance().playEffect(effect, false); }

}  // namespace

// --- touches ------------------------------------------------------------------------------

bool GameScene::onTouchBegan(Touch* touch) {
    // The hint takes the whole touch. hintTouchDown records that the press began while it was
    // showing, so a finger already down when the hint came up does not close it on lifting.
    if (shownHint()) {
        hintTouchDown = true;
        return true;
    }
    if (!battleStarted) {
        // Before the battle starts noviceTouch claims each press, so in the guided play startTouch
        // is not reached, and GameStart waits for noviceUpgradeStep.
        if (GameData::sharedDate()->needNovice && !isAttackLevel() && noviceTouch(touch, true)) return true;
        startTouch();
        return true;
    }
    // While noviceActive is set noviceTouch claims the touch, so neither the display buttons nor
    // the field react during the guided steps.
    if (noviceActive && noviceTouch(touch, true)) return true;
    if (battleOver()) return true;
    if (pressButton(touch->location)) return true;
    // Unit icons share buttonid with the display buttons: pressButton uses 1 to 3, the icons start
    // at 4, so icon 0 is stored as 4 and icon 2 as 6. There is no break, so where icons overlap
    // the last one counts.
    for (int n = 0; isAttackLevel() && n < peopleTypeCount; ++n)
        if (peopleReady[n] && PopUp::hits(peopleIcons[n].get(), touch->location)) buttonid = 4 + n;
    return true;
}

// Carries out what onTouchBegan only noted. The order of the checks decides who gets the tap:
// hint, guide, display buttons, drops, then unit icons in attack levels, or the priority mark and
// the build grid elsewhere.
void GameScene::onTouchEnded(Touch* touch) {
    if (shownHint()) {
        if (hintTouchDown) closeHint();
        return;
    }
    if (!battleStarted) {
        // An ordinary battle counts as started at the first release. In the guided play
        // noviceTouch claims the first release and lets the second through, so the flag is set
        // then.
        if (!(GameData::sharedDate()->needNovice && !isAttackLevel() && noviceTouch(touch, false)))
            battleStarted = true;
        return;
    }
    if (noviceActive && noviceTouch(touch, false)) return;
    const Vec2 at = touch->location;
    // The press is copied and cleared, and the buttons redrawn, before the battleOver check, so no
    // button stays drawn as pressed. It also has to precede the callbacks, which set their own
    // pictures.
    const int pressed = buttonid;
    buttonid = -1;
    restoreButtons();
    if (battleOver()) return;
    const Sprite* buttons[3] = {menuButton.get(), pauseButton.get(), speedButton.get()};
    bool onButton = false;
    for (int k = 0; k < 3; ++k) {
        if (!PopUp::hits(buttons[k], at)) continue;
        onButton = true;
        // k + 1 is the number pressButton stored. Pressing pause (2) and releasing on speed (k =
        // 2, so 3) sets onButton but runs no callback.
        if (pressed != k + 1) continue;
        if (k == 0) gameMenuCallback();
        else if (k == 1) gamePauseCallback();
        else gameQuicklyCallback();
    }
    // A press taken off its button, or a release on another, is no tap on the field below.
    if (onButton || (pressed >= 1 && pressed <= 3)) return;
    // Drops are tried before marking and the field, so a drop lying over a unit or a tower is
    // collected and nothing else happens with that tap.
    if (pickUpMaterial(at)) return;
    if (isAttackLevel()) {
        // With nothing pressed this is -1 - 4 = -5, which the n >= 0 test rejects. The release
        // must also be on the same icon as the press.
        const int n = pressed - 4;
        if (n >= 0 && n < peopleTypeCount && peopleReady[n] && PopUp::hits(peopleIcons[n].get(), at)) peopleTapped(n);
        return;
    }
    if (markTarget(at)) return;
    touchField(at);
}

// Forgets the press without running any button's action.
void GameScene::onTouchCancelled(Touch*) {
    buttonid = -1;
    hintTouchDown = false;
    if (battleStarted) restoreButtons();
    // The start touch started the battle as it went down; the next touch must not start it
    // again (in attack levels that would build the first wave's towers a second time).
    else if (!(GameData::sharedDate()->needNovice && !isAttackLevel())) battleStarted = true;
}

// The touch that starts the battle (the guided first play takes it over while it runs).
void GameScene::startTouch() {
    play("Music/begin.mp3");
    // In attack levels the towers follow 0.3 seconds after the touch; elsewhere GameStart runs at
    // once, while the finger is still down. battleStarted is set later, by onTouchEnded or
    // onTouchCancelled.
    if (isAttackLevel()) scheduleOnce("initAttackTower", [this](float) { initAttackTower(); }, 0.3f);
    else GameStart();
    if (hintPopup) {
        hintPopup->removeFromParent();
        hintPopup.reset();
    }
}

// Only shows the press and stores its number in buttonid; the action waits for onTouchEnded. On a
// miss it returns false and leaves buttonid alone, so the caller can go on to test the unit icons.
bool GameScene::pressButton(Vec2 at) {
    int pressed = -1;
    if (PopUp::hits(menuButton.get(), at)) {
        menuButton->setSpriteFrame("Game/Ga_menuF.png");
        pressed = 1;
    } else if (PopUp::hits(pauseButton.get(), at)) {
        pauseButton->setSpriteFrame(paused ? "Game/Ga_bofangF.png" : "Game/Ga_pauseF.png");
        pressed = 2;
    } else if (PopUp::hits(speedButton.get(), at)) {
        speedButton->setSpriteFrame("Game/Ga_quicklyF.png");
        pressed = 3;
    }
    if (pressed == -1) return false;
    play("Music/click.mp3");
    buttonid = pressed;
    return true;
}

// Draws each button from the current state rather than from what was pressed. The speed button's
// pressed picture is also its switched-on picture, so it stays while fastSpeed is set.
void GameScene::restoreButtons() {
    menuButton->setSpriteFrame("Game/Ga_menu.png");
    pauseButton->setSpriteFrame(paused ? "Game/Ga_bofang.png" : "Game/Ga_pause.png");
    speedButton->setSpriteFrame(fastSpeed ? "Game/Ga_quicklyF.png" : "Game/Ga_quickly.png");
}

// The latest drop first: it lies on top.
bool GameScene::pickUpMaterial(Vec2 at) {
    for (auto it = materials.rbegin(); it != materials.rend(); ++it) {
        // A counted reference keeps the drop alive until the end of this block, even if
        // removeMaterial takes it out of the list. The return right after that call means the
        // iterator is not used again.
        RefPtr<Material> drop = *it;
        if (!PopUp::hits(drop->icon.get(), at)) continue;
        const float s = s_;
        RefPtr<Sprite> sign = Sprite::createWithSpriteFrameName("Game/Ga_hadmaterial.png");
        sign->setScale(0.9f * s);
        sign->setPosition(drop->point + Vec2{0, 30 * s});
        RefPtr<Sprite> icon = Sprite::createWithSpriteFrameName(Material::iconName(drop->kind));
        // Given without s, because the icon is a child of the sign and takes on its scale: 0.18 *
        // 0.9 * s = 0.162 * s on the screen.
        icon->setScale(0.18f);
        icon->setPosition(-17, 11);
        sign->addChild(icon.get());
        sign->setOpacity(0);
        addChild(sign.get(), 6);
        // The sign rises from 30 * s to 80 * s above the drop, then removes itself. The callback
        // runs from the sign's own action, so the plain pointer is still valid at that moment.
        sign->runAction(Sequence::create({FadeIn::create(0.1f), MoveTo::create(0.5f, drop->point + Vec2{0, 80 * s}),
                                          CallFunc::create([this, node = sign.get()] { removeHadmaterial(node); })})
                            .get());
        drop->removeMaterial(0);
        play("Music/material.mp3");
        return true;
    }
    return false;
}

// Tapping the marked unit again lets it go; tapping another unit or a kind-R obstacle moves
// the mark there.
bool GameScene::markTarget(Vec2 at) {
    if (Enemy* marked = focusTarget.get(); marked && PopUp::hits(marked->body.get(), at)) {
        play("Music/tag.mp3");
        unmarkTarget();
        return true;
    }
    Enemy* hit = nullptr;
    // Units come before obstacles, so a unit walking in front of an obstacle gets the mark. Within
    // a list the first hit wins.
    for (const auto* list : {&enemies, &obstaclesR}) {
        auto found = std::find_if(list->begin(), list->end(),
                                  [&](const RefPtr<Enemy>& e) { return PopUp::hits(e->body.get(), at); });
        if (found != list->end()) {
            hit = found->get();
            break;
        }
    }
    if (!hit) return false;
    play("Music/tag.mp3");
    // Must come before the assignment below: it releases the old target and then sets focusTarget
    // to null, which would wipe out the new one.
    unmarkTarget();
    focusTarget = hit;
    if (tagMarker) {
        tagMarker->setPosition(hit->position);
        tagMarker->setVisible(true);
    }
    return true;
}

// Also used when nothing is marked; then it only hides the marker. The target is told through
// removeAttacked before the pointer to it is dropped.
void GameScene::unmarkTarget() {
    if (tagMarker) tagMarker->setVisible(false);
    if (Enemy* marked = focusTarget.get()) marked->removeAttacked();
    focusTarget = nullptr;
}

// Chooses by the cell's value in buildGrid, indexed row first: 1 is free, 2 holds a tower, 0 is
// refused, and other values, such as the 4 of markObstacleFootprints, do nothing. Outside the grid
// the refusal appears at the touch itself, as there is no cell to centre it on.
void GameScene::touchField(Vec2 at) {
    int column = 0, row = 0;
    if (!cellAt(at, column, row)) {
        if (!nearScreenEdge(at)) showRefusal(at);
        return;
    }
    switch (buildGrid[row][column]) {
    case 1: openTowerMenu(column, row); break;
    case 2: openTowerUpdate(at, column, row); break;
    case 0: showRefusal(cellCentre(column, row)); break;
    default: break;  // an obstacle stands there
    }
}

// Takes the smallest distance to the four edges. With s_ = 1, a touch 20 from the left edge gives
// 20 <= 25 and counts as a slip; one 30 away does not. A point beyond an edge gives a negative
// distance and is a slip too.
bool GameScene::nearScreenEdge(Vec2 at) const {
    const Rect v = VisibleRect::getVisibleRect();
    const float nearest = std::min({at.x - v.minX(), v.maxX() - at.x, at.y - v.minY(), v.maxY() - at.y});
    return nearest <= kEdgeSlip * s_;
}

// The mark lasts 0.7 seconds and then removes itself, so no member has to keep track of it.
void GameScene::showRefusal(Vec2 at) {
    RefPtr<Sprite> mark = Sprite::createWithSpriteFrameName("Game/Ga_NO.png");
    mark->setScale(s_);
    mark->setPosition(at);
    mark->setOpacity(0);
    addChild(mark.get(), 6);
    mark->runAction(Sequence::create({FadeIn::create(0.2f), FadeOut::create(0.5f),
                                      CallFunc::create([this, node = mark.get()] { removecallback(node); })})
                        .get());
    play("Music/stopl.mp3");
}

// Called for a tap on a free cell and by the guided build step. The pointer serves closeMenus and
// the flag serves onBackKey, so both are set together.
void GameScene::openTowerMenu(int column, int row) {
    play("Music/click.mp3");
    RefPtr<TowerMenu> menu = TowerMenu::create();
    menu->initTowerMenu(this, cellCentre(column, row), column, row);
    addChild(menu.get(), 15);
    towerMenu = menu.get();
    towerMenuOpen = true;
}

void GameScene::openTowerUpdate(Vec2 at, int column, int row) {
    play("Music/click.mp3");
    // The tower on the tapped spot; a tower drawn over the spot from next door otherwise.
    Tower* tower = towerAt(column, row);
    for (size_t k = 0; !tower && k < towers.size(); ++k)
        if (PopUp::hits(towers[k]->body.get(), at)) tower = towers[k].get();
    if (!tower) {
        // The grid says 2 but no tower was found, so no menu opens and towerUpdateOpen stays as it
        // was.
        log("Error! GameScene: the grid holds a tower at column %d row %d, but none stands there", column, row);
        return;
    }
    RefPtr<TowerUpdate> menu = TowerUpdate::create();
    menu->initTowerUpdate(this, tower, column, row);
    addChild(menu.get(), 11);
    towerUpdate = menu.get();
    towerUpdateOpen = true;
}

// --- hints ----------------------------------------------------------------------------------

int GameScene::shownHint() const {
    // Returns the hint's number, or 0 for none. Other methods use number - 4 as an index, so the
    // order boss, obstacle, material has to match their arrays.
    if (bossHintShown) return 4;
    if (obstacleHintShown) return 5;
    return materialHintShown ? 6 : 0;
}

// Needs a hint to be showing: with 0 from shownHint the index closed - 4 would be negative.
// onTouchEnded checks this before it calls.
void GameScene::closeHint() {
    const int closed = shownHint();
    bool* shown[3] = {&bossHintShown, &obstacleHintShown, &materialHintShown};
    play("Music/click.mp3");
    hintTouchDown = false;
    *shown[closed - 4] = false;
    if (hintPopup) {
        hintPopup->removeFromParent();
        hintPopup.reset();
    }
    // Closing hint 5 reads row 1, so 4 is tried first, then 6, then 5. If another hint comes up,
    // the battle stays stopped behind it.
    if (showWaitingHint(kHintOrderAfter[closed - 4])) return;
    // The player's own pause or the open pause menu outlasts the hint. waveDeferred is left set,
    // so the wave is not lost.
    if (pausedByButton || menuOpen) return;
    paused = false;
    resumeLayer();
    if (waveDeferred) {
        // Cleared before AddWave, so that the flag is not wiped if that call puts a wave off
        // again.
        waveDeferred = false;
        AddWave();
    }
}

bool GameScene::showWaitingHint(const int (&order)[3]) {
    const bool* pending[3] = {&bossHintPending, &obstacleHintPending, &materialHintPending};
    // One hint at a time: with one already up the waiting ones keep waiting.
    if (shownHint()) return false;
    for (int hint : order) {
        if (!*pending[hint - 4]) continue;
        showHint(hint);
        return true;
    }
    return false;
}

void GameScene::closeMenus() {
    if (towerMenu) towerMenu->removeSDelegate();
    if (towerUpdate) {
        // The tower is reached through the menu, so its mark is switched back on before the menu
        // is told to go.
        if (Tower* t = towerUpdate->tower.get()) t->upgradeMarkOn = true;
        towerUpdate->removeSDelegate();
    }
    if (spotMarker) spotMarker->setVisible(false);
}

// --- the display buttons and the Back key ---------------------------------------------------

void GameScene::gameMenuCallback() {
    if (menuOpen) return;  // one pause menu at a time
    menuOpen = true;
    RefPtr<MenuLayer> menu = MenuLayer::create();
    menu->setTag(MenuLayer::kTag);
    menu->initMenu(this);
    addChild(menu.get(), 30);
    // paused is left unchanged, so menuOpen alone says that the menu holds the battle; closeHint
    // checks it for that reason.
    if (!paused) pauseLayer();
}

// pausedByButton separates the player's pause from one made for a hint, and closeHint resumes only
// when it is false.
void GameScene::gamePauseCallback() {
    paused = !paused;
    if (paused) {
        pausedByButton = true;
        pauseLayer();
        pauseButton->setSpriteFrame("Game/Ga_bofang.png");
        return;
    }
    pausedByButton = false;
    resumeLayer();
    pauseButton->setSpriteFrame("Game/Ga_pause.png");
    if (waveDeferred) {
        waveDeferred = false;
        AddWave();
    }
    // Comes after the deferred wave. If that has already brought up a hint, this call does
    // nothing.
    showWaitingHint(kHintOrderOnResume);
}

void GameScene::gameQuicklyCallback() {
    fastSpeed = !fastSpeed;
    speedButton->setSpriteFrame(fastSpeed ? "Game/Ga_quicklyF.png" : "Game/Ga_quickly.png");
    setGameTimeScale(fastSpeed ? 2 : 1);
}

// Opens the pause menu, or resumes from it when it is open. The key is ignored while a hint, the
// guide or a tower menu has the screen, and before and after the battle.
void GameScene::onBackKey() {
    const GameData* data = GameData::sharedDate();
    if (shownHint() || !battleStarted || (data->needNovice && noviceActive) || battleOver() || towerMenuOpen ||
        towerUpdateOpen)
        return;
    play("Music/click.mp3");
    if (!menuOpen) {
        gameMenuCallback();
        return;
    }
    if (auto* menu = dynamic_cast<MenuLayer*>(getChildByTag(MenuLayer::kTag))) menu->menuResumeCallback();
}

// --- clean-up helpers -----------------------------------------------------------------------

void GameScene::removecallback(Node* node) {
    if (node) node->removeFromParent();
}

void GameScene::removeHadmaterial(Node* node) { removecallback(node); }

void GameScene::removenodeNULL(Sprite* sprite) {
    if (sprite) sprite->setVisible(false);
}

// --- leaving and coming back ----------------------------------------------------------------

void GameScene::stopAlarm() {
    if (!alarmPlaying) return;
    // -1 stands for no sound. It has to be ruled out before the cast, which would turn it into a
    // very large unsigned id.
    if (alarmSoundId != -1) Audio::instance().stopEffect(unsigned(alarmSoundId));
    alarmSoundId = -1;
    alarmPlaying = false;
}

// Returns false, with the battle still in front, if there is no builder or it yields no scene.
// factoryFromBattle is set only after a successful push, as onEnter takes it to mean a return from
// the workshop.
bool GameScene::openWorkshop() {
    SpriteFrameCache::instance().addSpriteFramesWithFile("Check/Check2.plist");
    SceneBuilders::Builder workshop = SceneBuilders::workshop();
    if (!workshop) {
        log("GameScene: the tower workshop screen is not there yet; the battle stays");
        return false;
    }
    RefPtr<Scene> scene = workshop();
    if (!scene) return false;
    Director::instance().pushScene(scene.get());
    ScreenState::shared().factoryFromBattle = true;
    return true;
}

void GameScene::onEnter() {
    Layer::onEnter();
    // Read before entered_ is set, so the first entry counts as not returning and skips the block
    // below.
    const bool returning = entered_;
    entered_ = true;
    // Entering brought the layer's timers back; the pause menu is still open over the battle.
    if (returning && ScreenState::shared().factoryFromBattle) {
        // Has to follow Layer::onEnter, which would otherwise undo the pause. The flag is then
        // cleared, so one visit is handled once.
        pauseLayer();
        ScreenState::shared().factoryFromBattle = false;
        // Tower types made in the workshop brought their atlases: the units and obstacles
        // already on the field get those types' hit effects too.
        for (const RefPtr<Enemy>& unit : enemies) unit->Enemycallback();
        for (const RefPtr<Enemy>& obstacle : obstaclesR) obstacle->OBcallback();
    }
}

// Puts progress and counters back to their starting values and saves once at the end. isTower is
// true throughout until endGuidedPlay sets it to false.
void GameScene::resetToFirstPlay() {
    GameData* data = GameData::sharedDate();
    data->curLevel = 1;
    data->curTheme = 5;
    std::fill(std::begin(data->isAchieve), std::end(data->isAchieve), 0);
    std::fill(std::begin(data->maxboos), std::end(data->maxboos), 0);
    std::fill(std::begin(data->maxAttacking), std::end(data->maxAttacking), 0);
    std::fill(std::begin(data->starcount), std::end(data->starcount), 0);
    std::fill(std::begin(data->maxfencount), std::end(data->maxfencount), 0);
    std::fill(std::begin(data->Material), std::end(data->Material), 0);
    std::fill(std::begin(data->isTower), std::end(data->isTower), true);
    data->maxLevel = data->maxTheme = 1;
    data->deadenemy = data->selltower = data->deadob = data->deadboos = data->buildtower = data->buyshop = 0;
    data->mapNovice1 = data->mapNovice2 = data->mapNovice3 = data->mapNovice4 = false;
    data->boosNovice = data->MaterialNovice = data->ObNovice = false;
    data->firstfail = false;
    data->failcount = 0;
    data->saveData();
}

void GameScene::endGuidedPlay() {
    GameData* data = GameData::sharedDate();
    std::fill(std::begin(data->isTower), std::end(data->isTower), false);
    // Adds to what is there instead of setting it: after resetToFirstPlay the first three kinds go
    // from 0 to 2, and a second call would make them 4.
    for (int k = 0; k < 3; ++k) data->Material[k] += 2;
    data->saveData();
}
