// GameScene: the wave director. Defence and boss levels play the level's wave rows one by
// one; attack levels release the units the player queues on the people bar against a base
// guarded by the scripted enemy towers of each wave.
#include <algorithm>

#include "data/GameData.h"
#include "data/FrameList.h"
#include "battle/GameScene.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/WeakPtr.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "schedule/Scheduler.h"

using namespace engine;

namespace {

// Where the people bar puts its buttons and counters, by the number of slots (from the
// bottom point, times s). One and two slots follow the spacing of the others.
struct PeopleLayout {
    Vec2 button[5];
    Vec2 counter[5];
};

constexpr PeopleLayout kPeopleLayouts[5] = {
    {{{0, 55}}, {{20, 30}}},
    {{{-60, 55}, {60, 55}}, {{-40, 30}, {80, 30}}},
    {{{-120, 55}, {0, 55}, {120, 55}}, {{-100, 30}, {20, 30}, {140, 30}}},
    {{{-180, 55}, {-60, 55}, {60, 55}, {180, 55}}, {{-160, 30}, {-40, 30}, {80, 30}, {200, 30}}},
    {{{-240, 60}, {-120, 60}, {0, 60}, {120, 60}, {240, 60}}, {{-220, 35}, {-100, 35}, {20, 35}, {140, 35}, {260, 35}}},
};

bool waveSpawned(const RefreshInfo& wave) { return wave.R_EN1 < 1 && wave.R_EN2 < 1 && wave.R_EN3 < 1; }

}  // namespace

// --- the start signal -------------------------------------------------------------------

void GameScene::isstart() { GameStart(); }

void GameScene::GameStart() {
    if (startShown) return;
    if (waveStarted) {
        AddWave();
        return;
    }
    startShown = true;
    const Vec2 entrance = waypointsA.back()->position;
    const bool mirrored = waypointsA[waypointsA.size() - 2]->position.x < entrance.x;
    const float side = mirrored ? -1.0f : 1.0f;
    auto arrow = [&](const char* frame, float dx) {
        RefPtr<Sprite> a = frameSprite(frame, entrance + Vec2{dx * side, -4} * s_, 2, s_);
        a->setFlipX(mirrored);
        a->setOpacity(0);
        return a;
    };
    startArrow3 = arrow("Game/Ga_start3.png", 50);
    startArrow2 = arrow("Game/Ga_start2.png", 80);
    startArrow1 = arrow("Game/Ga_start1.png", 110);
    const unsigned blinks = isAttackLevel() ? 1 : 3;
    // The wave follows the farthest arrow's last blink: 5.1 s after the touch (2.3 s in
    // attack levels).
    startArrow3->runAction(Sequence::create(
        {DelayTime::create(0.3f), Repeat::create(Sequence::create({FadeIn::create(0.5f), DelayTime::create(0.8f),
                                                                   FadeOut::create(0.3f)}),
                                                 blinks)}).get());
    startArrow2->runAction(Sequence::create(
        {DelayTime::create(0.7f), Repeat::create(Sequence::create({FadeIn::create(0.5f), DelayTime::create(0.4f),
                                                                   FadeOut::create(0.2f), DelayTime::create(0.4f)}),
                                                 blinks)}).get());
    startArrow1->runAction(Sequence::create(
        {DelayTime::create(0.3f),
         Repeat::create(Sequence::create({DelayTime::create(0.8f), FadeIn::create(0.5f), FadeOut::create(0.1f)}), blinks),
         DelayTime::create(0.6f), CallFunc::create([this] {
             // One call: removing the arrows stops this very sequence.
             removestart();
             AddWave();
         })}).get());
}

void GameScene::removestart() {
    for (RefPtr<Sprite>* arrow : {&startArrow1, &startArrow2, &startArrow3}) {
        if (*arrow) (*arrow)->removeFromParent();
        arrow->reset();
    }
    if (!isBoosLevel()) return;
    timeIcon->runAction(RepeatForever::create(Sequence::create({DelayTime::create(4), RotateTo::create(1, 720)})).get());
    tickClock();
    // A second off the clock every second from the next step on, read at each step's end.
    clockRunning_ = true;
    clockElapsed_ = 0;
}

// A clock that the level's table starts at 0 or below reads 0 from its first second on.
void GameScene::tickClock() { timeLeft = timeLeft > 0 ? timeLeft - 1 : 0; }

// Counted as the scheduler counts an interval of 1 s; the clock stands while the battle is
// paused or under a screen pushed over it.
bool GameScene::runClock(double dt) {
    if (!clockRunning_ || Director::instance().scheduler().isTargetPaused(this)) return false;
    constexpr double kSlack = 1e-6;  // steps of 1/60 s are not exact in binary
    clockElapsed_ += dt;
    bool ranOut = false;
    while (clockRunning_ && clockElapsed_ + kSlack >= 1.0) {
        clockElapsed_ -= 1.0;
        ranOut = boosgameover(1) || ranOut;
    }
    return ranOut;
}

bool GameScene::boosgameover(float) {
    if (battleWon || paused) return false;
    tickClock();
    if (timeLeft < 1) {
        clockRunning_ = false;
        return true;
    }
    if (timeLeft <= 10 && !alarmPlaying) {
        alarmSoundId = int(Audio::instance().playEffect("Music/palpitation.mp3", true));
        alarmPlaying = true;
    }
    return false;
}

// --- the end of the step -----------------------------------------------------------------

void GameScene::startResolvingSteps() {
    static unsigned serial = 0;
    const std::string key = "battle " + std::to_string(++serial);
    Director::instance().scheduler().setLateUpdateHook(key, [self = WeakPtr<GameScene>(this), key](double dt) {
        GameScene* battle = self.get();
        if (!battle) return Director::instance().scheduler().removeLateUpdateHook(key);
        if (battle->isRunning()) battle->resolveStep(dt);
    });
}

// In a fixed order: the home (its fall ends the battle, lost or in attack levels won), the
// wave (its last unit gone: the next wave, or the battle won), the boss clock (which runs on
// after a lost battle and stops with a won one).
void GameScene::resolveStep(double dt) {
    const bool unitsLeft = std::exchange(unitsLeft_, false);
    if (!battleOver() && home && !menuOpen && home->fallen()) {
        home->GameEnd();
        (isAttackLevel() ? battleWon : battleLost) = true;
        unschedule("MakeWave");
        showGameEnd();
    }
    if (!battleOver() && unitsLeft) isAddWave();
    if (!runClock(dt)) return;
    unschedule("MakeWave");
    timeIcon->stopAllActions();
    battleLost = true;
    showGameEnd();
}

// --- waves ------------------------------------------------------------------------------

void GameScene::AddWave() {
    if (battleOver()) return;
    GameData* data = GameData::sharedDate();
    if (isAttackLevel()) {
        if (releasing) return;
        MakeWave(0);
        schedule("MakeWave", [this](float dt) { MakeWave(dt); },
                         waves[size_t(waveIndex)].R_T);
        releasing = true;
        waveStarted = true;
        startShown = false;
        return;
    }
    if (paused || menuOpen) {
        waveDeferred = true;
        return;
    }
    if (waveIndex + 1 >= int(waves.size())) return;
    waveIndex += 1;
    schedule("MakeWave", [this](float dt) { MakeWave(dt); }, waves[size_t(waveIndex)].R_T);
    if (!data->ObNovice && waveIndex == 1) hintDue(5);
}

void GameScene::MakeWave(float) {
    if (isAttackLevel()) {
        if (pendingPeople.empty() || battleOver()) {
            unschedule("MakeWave");
            releasing = false;
            return;
        }
        const int type = pendingPeople.front();
        pendingPeople.erase(pendingPeople.begin());
        spawnUnit(type);
        return;
    }
    const RefreshInfo& wave = waves[size_t(waveIndex)];
    if (waveSpawned(wave) || battleOver()) unschedule("MakeWave");
    else AddEnemy();
}

void GameScene::AddEnemy() {
    RefreshInfo& wave = waves[size_t(waveIndex)];
    if (waveSpawned(wave) || battleOver()) {
        unschedule("MakeWave");
        return;
    }
    int group = 1;
    while (wave.enemyCount(group) < 1) ++group;
    wave.enemyCount(group) -= 1;
    spawnUnit(wave.enemyId(group));
}

void GameScene::isAddWave() {
    if (!enemies.empty() || battleOver()) return;
    const bool lastWave = waveIndex >= int(waves.size()) - 1;
    if (isAttackLevel()) {
        bool allSent = pendingPeople.empty();
        for (int n = 0; n < peopleTypeCount; ++n) allSent = allSent && peopleLeft(n) <= 0;
        if (!home || home->hp <= 0 || !allSent) return;
        if (!lastWave) return endAttackWave();
        // The base must have been hurt: sending every unit without a hit is a defeat.
        if (home->hp > 9) battleLost = true;
        else battleWon = true;
        return showGameEnd();
    }
    if (waveIndex < 0 || !waveSpawned(waves[size_t(waveIndex)])) return;
    if (isDefenceLevel() && (!home || home->hp < 1)) return;
    if (!lastWave) {
        scheduleOnce("AddWave", [this](float) { AddWave(); }, 2.0f);
        return;
    }
    if (isBoosLevel()) {
        timeIcon->stopAllActions();
        clockRunning_ = false;
    }
    battleWon = true;
    showGameEnd();
}

// --- attack levels --------------------------------------------------------------------

int GameScene::peopleLeft(int n) const {
    const std::vector<PeopleInfo>& rows = GameData::sharedDate()->peoples;
    if (waveIndex < 0 || waveIndex >= int(rows.size()) || n < 0 || n >= 5) return 0;
    return rows[size_t(waveIndex)].peopleCount(n + 1) - peopleSent[n];
}

void GameScene::buildPeopleBar() {
    const Vec2 bottom = VisibleRect::bottom();
    int slots = 0;
    for (int k = 1; k <= 5; ++k) slots += level_.towerSlot(k) > 0;
    const PeopleLayout& layout = kPeopleLayouts[std::max(slots, 1) - 1];
    peopleTypeCount = 0;
    for (int k = 1; k <= 5; ++k) {
        const int type = level_.towerSlot(k);
        if (type <= 0) continue;
        const int n = peopleTypeCount++;
        peopleTypes[n] = type;
        peopleSent[n] = 0;
        peopleIcons[n] = addPeople(type);
        peopleIcons[n]->setPosition(bottom + layout.button[n] * s_);
        addChild(peopleIcons[n].get(), 15);
        peopleCounters[n] = counter(peopleLeft(n), bottom + layout.counter[n] * s_, 16, 0.7f * s_);
    }
    refreshPeopleButtons();
    if (peopleTypeCount == 5) frameSprite("Game/Ga_boos.png", peopleIcons[4]->position() + Vec2{-18, 30} * s_, 16, s_);
}

// A slot is ready while the wave allows it more units (a slot the wave gives none starts
// used up, so that tapping it cannot hold the wave open).
void GameScene::refreshPeopleButtons() {
    for (int n = 0; n < peopleTypeCount; ++n) {
        peopleReady[n] = peopleLeft(n) > 0;
        updatePeople(peopleIcons[n].get(), peopleTypes[n], peopleReady[n]);
        peopleCounters[n]->UpdateNumber(peopleLeft(n));
    }
}

RefPtr<Sprite> GameScene::addPeople(int type) {
    RefPtr<Sprite> button = Sprite::create();
    Picture::button(button.get());
    button->setScale(s_);
    updatePeople(button.get(), type, true);
    return button;
}

void GameScene::updatePeople(Sprite* button, int type, bool enabled) {
    const int picture = type >= 25 ? type - 24 : type;
    button->setSpriteFrame(formatName(enabled ? "Object/Gtubiao/G%d.png" : "Object/Gtubiao/G%dNO.png", picture));
}

void GameScene::peopleTapped(int n) {
    pendingPeople.push_back(peopleTypes[n]);
    peopleSent[n] += 1;
    if (peopleLeft(n) <= 0) {
        peopleReady[n] = false;
        updatePeople(peopleIcons[n].get(), peopleTypes[n], false);
    }
    isstart();
    peopleCounters[n]->UpdateNumber(peopleLeft(n));
}

void GameScene::endAttackWave() {
    pendingPeople.clear();
    // Nothing is left to release, so the old wave's release timer stops here rather than
    // on its next tick, and the next wave starts with its own interval.
    unschedule("MakeWave");
    releasing = false;
    waveIndex += 1;
    initAttackTower();
    for (int& sent : peopleSent) sent = 0;
    refreshPeopleButtons();
}

void GameScene::initAttackTower() {
    // Above the people bar, whose buttons stand where the banner would otherwise fade in.
    RefPtr<Sprite> banner = frameSprite("Game/Ga_tujikuang.png", VisibleRect::bottom() + Vec2{0, 160} * s_, 16, s_);
    banner->setOpacity(0);
    banner->runAction(Sequence::create(
        {Repeat::create(Sequence::create({FadeIn::create(0.6f), DelayTime::create(0.4f), FadeOut::create(0.8f)}), 3),
         RemoveSelf::create()}).get());

    GameData* data = GameData::sharedDate();
    const std::vector<PeopleInfo>& waves = data->peoples;
    const std::vector<AttackingInfo>& rows = data->attackings;
    const int w = waveIndex;
    if (w < 0 || w >= int(waves.size())) return;
    auto rowsUpTo = [&](int wave) { return wave < 0 ? 0 : waves[size_t(wave)].P_TCO; };
    int end = rowsUpTo(w);
    if (end > int(rows.size())) {
        log("Error! P_TCO=%d of wave %d of map %d: xml/Attacking.xml has %d rows for it", end, w + 1, mapId_,
            int(rows.size()));
        end = int(rows.size());
    }
    const int previousCount = rowsUpTo(w - 1) - rowsUpTo(w - 2);
    for (int i = std::max(rowsUpTo(w - 1), 0); i < end; ++i) {
        const int match = i - previousCount;
        const bool hasMatch = w > 0 && match >= 0 && match < int(rows.size());
        replaceAttackTower(rows[size_t(i)], hasMatch ? &rows[size_t(match)] : nullptr);
    }
}

// One enemy tower of the wave: kept, re-levelled, removed or replaced, by the row of the
// previous wave that stood in its place.
void GameScene::replaceAttackTower(const AttackingInfo& row, const AttackingInfo* before) {
    if (row.A_CX < 1 || row.A_CX > 14 || row.A_CY < 1 || row.A_CY > 8) {
        log("Error! A_CX=%d A_CY=%d of map %d (columns 1 ... 14, rows 1 ... 8); no tower", row.A_CX, row.A_CY, mapId_);
        return;
    }
    const int column = row.A_CX - 1, gridRow = 8 - row.A_CY;
    Tower* standing = buildGrid[gridRow][column] == 2 ? towerAt(column, gridRow) : nullptr;
    if (standing && before && row.A_TY == before->A_TY) {
        if (row.A_LE == 0) {
            animationJT(standing->position);
            removeTower(standing, column, gridRow);
        } else if (row.A_LE != before->A_LE) {
            animationJT(standing->position);
            standing->level = row.A_LE;
            standing->updateTower();
        }
        return;
    }
    if (standing) {
        animationJT(standing->position);
        removeTower(standing, column, gridRow);
    }
    if (row.A_TY == 0) return;
    if (row.A_TY < 1 || row.A_TY > 10) {
        log("Error! A_TY=%d of map %d (tower types 1 ... 10); no tower", row.A_TY, mapId_);
        return;
    }
    Tower* tower = placeTower(row.A_TY, column, gridRow);
    animationJT(tower->position);
    tower->level = row.A_LE;
    tower->updateTower();
}

void GameScene::animationJT(Vec2 at) {
    RefPtr<Sprite> flash = frameSprite("Game/Ga_jianta1.png", at, 5, s_);
    flash->runAction(Sequence::create(
        {animateNames({"Game/Ga_jianta1.png", "Game/Ga_jianta2.png", "Game/Ga_jianta3.png", "Game/Ga_jianta4.png"}, 0.15f),
         CallFunc::create([this, f = flash.get()] { removeAN(f); })}).get());
}

void GameScene::removeAN(Node* node) { node->removeFromParent(); }
