/*
 * Ends a battle: works out what the result is worth, writes it into the shared GameData and shows
 * it on a panel that drops in from above. After init, initGameEnd does the records, the pictures
 * and one save in a fixed order, then starts the drop. At the landing, initcallback starts the
 * stars or the advice and switches touch on. Touches then lead to the workshop, another battle,
 * the map, or out of the guided play. S_ scales the pictures, and the static buttonid3 carries the
 * pressed button from touch down to touch up.
 */
#include "battle/GameEndLayer.h"
#include "data/SceneBuilders.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/Achievement.h"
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
#include "base/Log.h"
#include "base/Random.h"
#include "base/WallClock.h"
#include "director/Director.h"

using namespace engine;

WeakPtr<GameEndLayer> GameEndLayer::current_;

// The button the current touch went down on, or -1 for none. It is static, so init resets it, or a
// press left from an earlier panel would still be there.
int GameEndLayer::buttonid3 = -1;

namespace {

// How far below the top edge the panel hangs (in S).
constexpr float kHang = 12;

constexpr int kLeft = 1, kRight = 2, kAdviceOk = 5, kAdviceCancel = 6;

// Stars of a won battle: the first row of the level's kind whose range holds the value (the
// base's points, or the boss clock's seconds left).
struct StarRow {
    int kind;  // 0 defence, 1 attack, 2 boss
    int lo, hi;
    int stars;
};
// Within a kind the ranges do not overlap and together cover every int, so the order of the rows
// does not matter; keep it so when changing a bound. In attack levels the scale is reversed,
// because there fewer points left in the base are better.
constexpr StarRow kStarRows[] = {
    {0, 10, INT_MAX, 3}, {0, 7, 9, 2},      {0, 1, 6, 1},   {0, INT_MIN, 0, 0},
    {1, INT_MIN, 0, 3},  {1, 1, 3, 2},      {1, 4, 9, 1},   {1, 10, INT_MAX, 0},
    {2, 15, INT_MAX, 3}, {2, INT_MIN, 0, 3}, {2, 8, 14, 2}, {2, 1, 7, 1},
};

// Achievements of the result (0-based numbers).
constexpr int kDefenceWon = 4, kFirstLoss = 5, kLastThemeOpened = 20, kThemeCleared = 21,
              kThemeAllStars = 22, kAllBosses = 23;

// The three stars' places across the panel (times S from its middle).
constexpr float kStarDx[3] = {-120, 0, 120};

}  // namespace

RefPtr<GameEndLayer> GameEndLayer::create() { return makeInit<GameEndLayer>(); }

bool GameEndLayer::init() {
    if (!Layer::init()) return false;
    seedRandom(uint32_t(wallClockNow()));
    current_ = this;
    adviceShown = false;
    stars = 0;
    buttonid3 = -1;
    // Must be set before the first picture is placed, since top() and place() both multiply by it.
    // Touch is not switched on here but in initcallback, so the panel cannot be pressed while it
    // falls.
    S_ = panelScale();
    setTouchMode(-7, true);
    return true;
}

GameEndLayer::~GameEndLayer() = default;

// A boss level is judged by the clock alone and the other kinds by the points alone; `boss` takes
// precedence over `attack`. For example, 12 seconds left against a boss falls in 8 to 14 and gives
// 2 stars, while an attack level with 2 points left falls in 1 to 3 and also gives 2.
int GameEndLayer::starsFor(bool attack, bool boss, int points, int secondsLeft) {
    const int kind = boss ? 2 : (attack ? 1 : 0);
    const int value = boss ? secondsLeft : points;
    for (const StarRow& row : kStarRows)
        if (row.kind == kind && value >= row.lo && value <= row.hi) return row.stars;
    return 0;
}

// --- opening ------------------------------------------------------------------------------

void GameEndLayer::initGameEnd(GameScene* battle) {
    // The raw scene pointer is read by nearly every later step, so this runs before any other
    // method that looks at the battle. The records come before the pictures because the score rows
    // show values that the records have just changed.
    scene = battle;
    GameData* data = GameData::sharedDate();
    guided = data->needNovice;
    // The closing words reach 567 below the panel's top: the guided ending shrinks further
    // where they would lie in the band at the bottom that a prompt rises into (92 S).
    if (guided)
        S_ = std::min(S_, (Director::instance().frameSize().height - 92 * VisibleRect::screenScale()) / (567 + kHang + 1));
    scene->stopAlarm();
    GameScene::setGameTimeScale(1);
    scene->closeMenus();
    // A first-time hint that came up with the last blow would cover the result for good.
    scene->closeShownHint();

    // The dimming is a child of the battle, not of this layer, so it stays still over the field
    // while the panel drops.
    dimLayer = ColorLayer::create(Color4B{0, 0, 0, 200});
    scene->addChild(dimLayer.get(), 19);
    frameSprite("Game/End_frame.png", top(9, 0), 0)->setAnchorPoint({0.5f, 1});
    if (!guided) buildCaption();

    const bool won = scene->battleWon;
    Audio::instance().playEffect(won ? "Music/win.mp3" : "Music/lose.mp3", false);
    frameSprite(won ? "Game/End_win.png" : "Game/End_lose.png", top(0, -81), 1)->setAnchorPoint({0.5f, 1});
    if (won) {
        recordWin();
    } else if (Achievement::reach(kFirstLoss)) {
        // Achievement numbers are 0-based for reach() but 1-based for showPrompt(), hence the + 1
        // here and at the other prompts.
        Achievement::showPrompt(kFirstLoss + 1);
    }
    if (won) recordStars();
    else recordLossAdvice();

    // The guided ending makes no score rows and no buttons, so leftButtonBase and rightButtonBase
    // stay null there. The touch methods rely on `guided` or a null test before using them. It
    // also means that a guided battle writes no best score.
    if (guided) buildGuideEnding();
    else buildScoreAndButtons();
    // Everything the battle earned is in place: one save writes it, so that a process killed
    // at any moment leaves either the progress before the battle or all of the outcome.
    data->saveData();
    // Comes after the save, so whatever must be kept has to be recorded above. The landing only
    // shows results.
    dropIn();
}

// An ordinary level reads theme, dash, level. An attack or boss level puts a letter picture in the
// theme's place and shows its index plus one, so index 0 appears as 1.
void GameEndLayer::buildCaption() {
    const float y = -68;
    frameSprite("Game/End_guanqia.png", top(-201, y), 2);
    const char* strip = "Game/End_checknum.png";
    if (scene->isAttackLevel()) {
        frameSprite("Game/End_guanqiaT.png", top(-154, y), 2);
        number(scene->getAttackingLevel() + 1, strip, top(-114, y), 2);
    } else if (scene->isBoosLevel()) {
        frameSprite("Game/End_guanqiaB.png", top(-154, y), 2);
        number(scene->getBoosLevel() + 1, strip, top(-114, y), 2);
    } else {
        number(GameData::sharedDate()->curTheme, strip, top(-154, y), 2);
        number(scene->getCurLevel(), strip, top(-114, y), 2);
    }
    frameSprite("Game/End_guanqiaH.png", top(-134, y), 2);
}

void GameEndLayer::buildGuideEnding() {
    imageSprite("Novice/End_framei.png", top(5, -480), 2);
    imageSprite("Novice/End_framei2.png", top(5, -460), 2);
    RefPtr<Sprite> prompt = imageSprite("Novice/End_framei3.png", top(5, -545), 2);
    // One cycle lasts 2.6 seconds, 1.3 out and 1.3 in, and repeats for as long as the prompt
    // exists.
    prompt->runAction(RepeatForever::create(Sequence::create({FadeOut::create(1.3f), FadeIn::create(1.3f)})).get());
}

void GameEndLayer::buildScoreAndButtons() {
    GameData* data = GameData::sharedDate();
    const bool won = scene->battleWon;
    // The number is first built with the plain gold (0 in an attack level) and then updated to the
    // full win score. On a loss both values are the same.
    const int shownFirst = won ? (scene->isAttackLevel() ? 0 : scene->gold) : lossScore();
    frameSprite("Game/End_rowScore.png", top(18, -443), 0);
    frameSprite("Game/End_rowBest.png", top(18, -403), 0);
    RefPtr<RectNumber> scoreNumber = number(shownFirst, "Game/End_scorenum.png", top(104, -443), 0);
    score = won ? winScore() : shownFirst;
    scoreNumber->UpdateNumber(score);

    const int slot = levelSlot();
    // The best score is raised before `best` is read, so the lower row already includes this
    // battle: with 800 stored and a score of 950, both rows show 950. An equal score is not a
    // record. Slot -1 has no stored best, and the row then repeats the score.
    if (slot >= 0 && data->maxfencount[slot] < score) {
        data->maxfencount[slot] = score;
        newRecord = won;  // a loss may raise the best score, but it is no record to announce
    }
    if (newRecord) frameSprite("Game/End_Newrecord.png", top(199, -63), 2);
    best = slot >= 0 ? data->maxfencount[slot] : score;
    number(best, "Game/End_scorenum.png", top(104, -403), 0);

    const bool lastLevel = data->curTheme == 4 && data->curLevel == 8;
    // Chooses only the picture. endAgainCallback decides for itself whether to move on, using the
    // same tests, so the two must be changed together or the button will promise the wrong thing.
    leftAgain = !won || !scene->isDefenceLevel() || lastLevel;
    frameSprite(leftAgain ? "Game/End_again.png" : "Game/End_next.png", top(133, -535), 2);
    // The plate lies at depth 1 under its label at depth 2. Touches test the plate, and pressing
    // changes the plate's picture while the label stays.
    leftButtonBase = frameSprite("Game/End_diban.png", top(133, -535), 1);
    Picture::button(leftButtonBase.get());
    frameSprite("Game/End_return.png", top(-132, -535), 2);
    rightButtonBase = frameSprite("Game/End_diban.png", top(-132, -535), 1);
    Picture::button(rightButtonBase.get());
}

// From one screen height up: a drop, a small bounce, then the landing.
void GameEndLayer::dropIn() {
    const Vec2 bottomLeft = VisibleRect::leftBottom();
    // The pictures are placed for a layer standing at leftBottom, so starting at leftTop shifts
    // the whole panel up by one screen. The steps add up to 0.43 seconds, after which initcallback
    // runs.
    setPosition(VisibleRect::leftTop());
    runAction(Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.2f, bottomLeft + Vec2{0, 8 * S_}),
                                MoveTo::create(0.05f, bottomLeft + Vec2{0, 13 * S_}),
                                MoveTo::create(0.08f, bottomLeft), CallFunc::create([this] { initcallback(); })})
                  .get());
}

// --- the outcome --------------------------------------------------------------------------

int GameEndLayer::levelSlot() const {
    // Index into the 40 entries shared by maxfencount and starcount, ten per theme: theme 3, level
    // 7 gives 2 * 10 + 6 = 26. Anything outside themes 1 to 4 and levels 1 to 10 gives -1, which
    // callers must test before indexing.
    const GameData* data = GameData::sharedDate();
    if (data->curTheme < 1 || data->curTheme > 4 || data->curLevel < 1 || data->curLevel > 10) return -1;
    return (data->curTheme - 1) * 10 + data->curLevel - 1;
}

void GameEndLayer::recordWin() {
    if (scene->isDefenceLevel() && Achievement::reach(kDefenceWon)) Achievement::showPrompt(kDefenceWon + 1);
    recordUnlock();
    recordClears();
}

// Only the newest open level moves the frontier: 4 opens the special levels and 7, 8 the
// next theme.
void GameEndLayer::recordUnlock() {
    GameData* data = GameData::sharedDate();
    // Once theme 4 is finished maxTheme is 5, and the first test stops further moves. Replaying an
    // older level fails the other two.
    if (data->maxTheme > 4 || data->curTheme != data->maxTheme || data->curLevel != data->maxLevel) return;
    // From 2-4 the frontier jumps to 2-7, and from 2-8 to 3-1; both show the notice. Other levels
    // just add one without a notice. Only the frontier moves here: curTheme and curLevel must
    // stay, since the later records still need the level just played.
    if (data->maxLevel == 4) {
        data->maxLevel = 7;
        showUnlocking();
    } else if (data->maxLevel == 8) {
        data->maxLevel = 1;
        data->maxTheme += 1;
        showUnlocking();
        if (data->maxTheme == 5 && Achievement::reach(kLastThemeOpened)) Achievement::showPrompt(kLastThemeOpened + 1);
    } else {
        data->maxLevel += 1;
    }
}

void GameEndLayer::recordClears() {
    GameData* data = GameData::sharedDate();
    const int t = data->curTheme;
    if (t >= 1 && t <= 4) {
        // Each theme owns two neighbouring entries in both arrays: levels 6 and 10 in maxboos, 5
        // and 9 in maxAttacking. Winning theme 3, level 10 gives first = 4 and sets maxboos[5].
        const int first = 2 * (t - 1);
        switch (data->curLevel) {
        case 6: data->maxboos[first] = 1; break;
        case 10: data->maxboos[first + 1] = 1; break;
        case 5: data->maxAttacking[first] = 1; break;
        case 9: data->maxAttacking[first + 1] = 1; break;
        default: break;
        }
    }
    // The starting values matter: themeCleared begins false and turns true if one theme has all
    // four of its special levels, while allBosses begins true and survives only if all eight boss
    // entries are 1.
    bool themeCleared = false, allBosses = true;
    for (int theme = 0; theme < 4; ++theme) {
        const int k = 2 * theme;
        themeCleared |= data->maxAttacking[k] && data->maxAttacking[k + 1] && data->maxboos[k] && data->maxboos[k + 1];
        allBosses &= data->maxboos[k] == 1 && data->maxboos[k + 1] == 1;
    }
    if (themeCleared && Achievement::reach(kThemeCleared)) Achievement::showPrompt(kThemeCleared + 1);
    if (allBosses && Achievement::reach(kAllBosses)) Achievement::showPrompt(kAllBosses + 1);
}

// The stars are decided here and only shown when the panel lands, so that they go into the
// same save as the rest of the outcome.
void GameEndLayer::recordStars() {
    GameData* data = GameData::sharedDate();
    // Without a base the points count as 0, which means no stars in a defence level but three in
    // an attack level.
    const int points = scene->home ? scene->home->hp : 0;
    stars = starsFor(scene->isAttackLevel(), scene->isBoosLevel(), points, scene->timeLeft);
    const int slot = levelSlot();
    // Keeps the better of old and new stars. A guided battle still shows its stars but does not
    // store them.
    if (!guided && slot >= 0 && data->starcount[slot] < stars) data->starcount[slot] = stars;
    // Runs after the new stars are stored, so the win that completes a theme counts at once. The
    // prompt is queued for initcallback instead of being shown before the panel has landed.
    for (int theme = 0; theme < 4; ++theme) {
        bool allThree = true;
        for (int level = 0; level < 10; ++level) allThree &= data->starcount[theme * 10 + level] == 3;
        if (allThree && Achievement::reach(kThemeAllStars)) landingPrompts_.push_back(kThemeAllStars + 1);
    }
}

// The advice shows on the first loss ever, and then on every second loss.
void GameEndLayer::recordLossAdvice() {
    if (guided) return;
    GameData* data = GameData::sharedDate();
    // Loss 1 sets firstfail and shows the advice, loss 2 raises failcount to 1, loss 3 shows it
    // again and clears the count, loss 4 only counts, and so on. The counters change now, ahead of
    // the save; adviceDue waits for the landing.
    if (!data->firstfail) {
        adviceDue = true;
        data->firstfail = true;
    } else if (data->failcount < 1) {
        data->failcount += 1;
    } else {
        adviceDue = true;
        data->failcount = 0;
    }
}

// Towers multiply what is left of gold and life: each adds its hundredths of the base value.
// Worked in 64 bits and held to the int range: a level row's gold or clock can be anything.
int GameEndLayer::winScore() const {
    const long long points = scene->home ? scene->home->hp : 0;
    long long total = 0;
    if (scene->isAttackLevel()) {
        // Each point left in the base costs 50, so 3 points give 350. The min keeps negative
        // points from lifting the score above 500.
        total = std::min(500LL, 500 - 50 * points);
    } else {
        const long long base = scene->isBoosLevel() ? scene->gold + 25LL * scene->timeLeft : scene->gold + 50 * points;
        GameData* data = GameData::sharedDate();
        // Called before the loop reads towerMultiple.
        data->initTowerMultiple();
        // In whole hundredths, so that 0.06 x 500 is 30 and not a hair below it.
        long long hundredths = 0;
        // The hundredths of all towers are summed before the single division, so fractions are not
        // lost tower by tower. With gold 200 and 6 points the base is 500; one tower at 0.06 adds
        // 6 * 500 = 3000 hundredths, and the total is 530.
        for (const RefPtr<Tower>& tower : scene->towers) {
            // The table is indexed by type - 1 and level - 1 with 10 types and 3 levels, so a
            // tower outside that range must be skipped or it would read past the table.
            if (tower->type < 1 || tower->type > 10 || tower->level < 1 || tower->level > 3) {
                log("Error! GameEndLayer: a tower of type %d level %d has no score multiple; it adds nothing",
                    tower->type, tower->level);
                continue;
            }
            hundredths += std::lround(data->towerMultiple[tower->type - 1][tower->level - 1] * 100) * base;
        }
        total = base + hundredths / 100;
    }
    return int(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

int GameEndLayer::lossScore() const {
    // A loss pays half the remaining gold, rounded down (125 gives 62), but only if a unit was
    // destroyed, so a battle lost without a kill scores 0.
    if (scene->isAttackLevel() || !scene->unitDestroyed) return 0;
    return scene->gold / 2;
}

void GameEndLayer::showUnlocking() {
    unlockShown = true;
    const Vec2 bottom = VisibleRect::bottom();
    RefPtr<Sprite> notice = Sprite::createWithSpriteFrameName("Game/End_Unlocking.png");
    notice->setScale(S_);
    notice->setAnchorPoint({0.5f, 1});
    // Hung by its top edge 82 S below the screen, the notice starts out of sight, rises to 97 S,
    // settles at 92 S and stays for 3 seconds.
    notice->setPosition(bottom - Vec2{0, 82 * S_});
    scene->addChild(notice.get(), 25);
    notice->runAction(Sequence::create({MoveTo::create(0.7f, bottom + Vec2{0, 97 * S_}),
                                        MoveTo::create(0.1f, bottom + Vec2{0, 92 * S_}), DelayTime::create(3),
                                        // The notice lives on the battle layer: it may outlast this layer.
                                        CallFunc::create([self = WeakPtr<GameEndLayer>(this), n = notice.get()] {
                                            if (GameEndLayer* end = self.get()) end->removeUnlocking(n);
                                            else n->removeFromParent();
                                        })})
                          .get());
}

void GameEndLayer::removeUnlocking(Node* node) {
    if (node) node->removeFromParent();
}

// --- landing: stars, advice, touch ----------------------------------------------------------

void GameEndLayer::initcallback() {
    // Runs once the panel is at rest. The first star starts the chain showStar, starcallback,
    // star2callback, where each link checks the count again. Touch comes last, when the advice, if
    // due, is already built.
    for (int prompt : landingPrompts_) Achievement::showPrompt(prompt);
    landingPrompts_.clear();
    if (scene->battleLost) {
        if (adviceDue) TSfactory();
    } else if (stars >= 1) {
        showStar(kStarDx[0], &GameEndLayer::starcallback);
    }
    setTouchEnabled(true);
}

void GameEndLayer::starcallback() {
    if (stars >= 2) showStar(kStarDx[1], &GameEndLayer::star2callback);
}

void GameEndLayer::star2callback() {
    if (stars >= 3) showStar(kStarDx[2], nullptr);
}

void GameEndLayer::showStar(float dx, void (GameEndLayer::*then)()) {
    RefPtr<Sprite> star = frameSprite("Game/End_star.png", top(dx, -297), 2);
    // Grows from 0.2 to 1.2 of the panel's scale and settles at 1 within 0.3 seconds, then calls
    // `then`, which shows the next star. The third star passes null, which ends the chain.
    star->setScale(0.2f * S_);
    star->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f * S_), ScaleTo::create(0.1f, S_),
                                      then ? CallFunc::create([this, then] { (this->*then)(); }) : nullptr})
                        .get());
}

// --- the workshop advice --------------------------------------------------------------------

void GameEndLayer::TSfactory() {
    // While this flag is set, the touch methods look only at the advice's two buttons and the
    // panel's own are out of reach. Depths 9 and 10 lie above the panel's pictures, which use 0 to
    // 2.
    adviceShown = true;
    // The question dims the panel under it, as the other dialogs do what lies under them.
    const Size frame = Director::instance().frameSize();
    adviceDim = ColorLayer::create(Color4B{0, 0, 0, 150}, frame.width, frame.height + kHang * S_);
    addChild(adviceDim.get(), 9);
    adviceFrame = imageSprite("TS_frame.png", top(0, -370), 10);
    adviceFrame->setScale(1.15f * S_);
    RefPtr<Sprite> text = Sprite::create("TS_framec3.png");
    text->setPosition(299, 166);
    adviceFrame->addChild(text.get());
    adviceOkButton = imageSprite("TS_ok.png", top(-110, -451), 10);
    adviceCancelButton = imageSprite("TS_cancel.png", top(110, -451), 10);
    Picture::button(adviceOkButton.get());
    Picture::button(adviceCancelButton.get());
}

void GameEndLayer::closeAdvice() {
    adviceShown = false;
    // The loop takes the addresses of the members, so reset() clears the members themselves and
    // not copies.
    for (RefPtr<Sprite>* sprite : {&adviceFrame, &adviceOkButton, &adviceCancelButton}) {
        if (*sprite) (*sprite)->removeFromParent();
        sprite->reset();
    }
    if (adviceDim) adviceDim->removeFromParent();
    adviceDim.reset();
}

void GameEndLayer::INfactory() {
    // Touch goes off before the workshop opens and comes back either in onEnter, when this layer
    // is entered again, or right here if nothing was opened.
    setTouchEnabled(false);
    workshopShown_ = scene->openWorkshop();
    // Without a workshop to go to, the result stays as it was.
    if (!workshopShown_) setTouchEnabled(true);
}

void GameEndLayer::onEnter() {
    Layer::onEnter();
    // The panel's first entry must leave here: turning touch on then would accept presses during
    // the drop. Only a return from the workshop passes.
    if (!workshopShown_) return;
    workshopShown_ = false;
    setTouchEnabled(true);
}

// --- touches --------------------------------------------------------------------------------

bool GameEndLayer::hits(const Sprite* sprite, Vec2 screen) const {
    // The buttons are children of this layer, so the screen point is brought into the layer's
    // space first.
    return PopUp::hits(sprite, convertToNodeSpace(screen));
}

bool GameEndLayer::onTouchBegan(Touch* touch) {
    const Vec2 at = touch->location;
    buttonid3 = -1;
    if (adviceShown) {
        if (hits(adviceOkButton.get(), at)) {
            adviceOkButton->setImage("TS_okF.png");
            buttonid3 = kAdviceOk;
        } else if (hits(adviceCancelButton.get(), at)) {
            adviceCancelButton->setImage("TS_cancelF.png");
            buttonid3 = kAdviceCancel;
        }
    } else if (guided) {
        // The guided ending reacts to the touch down anywhere on the screen and does not wait for
        // the release.
        endGuidedPlay();
        return true;
    } else if (hits(leftButtonBase.get(), at)) {
        leftButtonBase->setSpriteFrame("Game/End_dibanF.png");
        buttonid3 = kLeft;
    } else if (hits(rightButtonBase.get(), at)) {
        rightButtonBase->setSpriteFrame("Game/End_dibanF.png");
        buttonid3 = kRight;
    }
    // Only the panel's own buttons click; the advice's buttons answer with their pictures.
    if (buttonid3 == kLeft || buttonid3 == kRight) Audio::instance().playEffect("Music/click.mp3", false);
    // Every touch is claimed, also one that misses the buttons.
    return true;
}

void GameEndLayer::onTouchEnded(Touch* touch) {
    const Vec2 at = touch->location;
    // Copied because buttonid3 is cleared before the panel's callbacks run. A button acts only if
    // the touch went down and came up on it; sliding off restores the picture and does nothing.
    const int pressed = buttonid3;
    if (adviceShown) {
        // The pictures must be restored before closeAdvice, which sets both button pointers to
        // null.
        adviceOkButton->setImage("TS_ok.png");
        adviceCancelButton->setImage("TS_cancel.png");
        if (pressed == kAdviceOk && hits(adviceOkButton.get(), at)) {
            closeAdvice();
            INfactory();
        } else if (pressed == kAdviceCancel && hits(adviceCancelButton.get(), at)) {
            closeAdvice();
        }
        buttonid3 = -1;
        return;
    }
    if (guided) return;
    leftButtonBase->setSpriteFrame("Game/End_diban.png");
    rightButtonBase->setSpriteFrame("Game/End_diban.png");
    buttonid3 = -1;
    if (pressed == kLeft && hits(leftButtonBase.get(), at)) endAgainCallback();
    else if (pressed == kRight && hits(rightButtonBase.get(), at)) endReturnCallback();
}

void GameEndLayer::onTouchCancelled(Touch*) {
    if (adviceShown) {
        adviceOkButton->setImage("TS_ok.png");
        adviceCancelButton->setImage("TS_cancel.png");
    } else if (leftButtonBase && rightButtonBase) {
        // A cancelled touch only restores the pictures and runs no button. The null test covers
        // the guided ending, which has no buttons.
        leftButtonBase->setSpriteFrame("Game/End_diban.png");
        rightButtonBase->setSpriteFrame("Game/End_diban.png");
    }
    buttonid3 = -1;
}

// --- leaving --------------------------------------------------------------------------------

void GameEndLayer::endAgainCallback() {
    GameData* data = GameData::sharedDate();
    // Only a won defence level moves on, stepping as the frontier does: level 4 to 7, level 8 to
    // level 1 of the next theme, otherwise one up. After a loss, a special level or 4-8 the
    // current level is left as it is, so the same battle loads again.
    if (scene->battleWon && scene->isDefenceLevel()) {
        stopAllActions();
        const bool lastLevel = data->curTheme == 4 && data->curLevel == 8;
        if (!lastLevel && data->curTheme <= 4) {
            if (data->curLevel == 4) {
                data->curLevel = 7;
            } else if (data->curLevel == 8) {
                data->curLevel = 1;
                data->curTheme += 1;
            } else {
                data->curLevel += 1;
            }
        }
    }
    LoadedResources::shared().battleMusicOn = false;
    leaveFor(3);
}

void GameEndLayer::endReturnCallback() {
    // Going back to the map drops the cached frames and clears both music flags, while
    // endAgainCallback keeps the frames and clears only the battle's flag.
    FrameCaches::shared().releaseALLFrame();
    LoadedResources::shared().mapMusicOn = false;
    LoadedResources::shared().battleMusicOn = false;
    leaveFor(2);
}

// The guided first play's last touch: its ending leaves no tower unlocked and a few
// materials for the workshop's guide, then the level map.
void GameEndLayer::endGuidedPlay() {
    setTouchEnabled(false);
    FrameCaches::shared().releaseALLFrame();
    LoadedResources::shared().mapMusicOn = false;
    LoadedResources::shared().battleMusicOn = false;
    GameScene::endGuidedPlay();
    SceneBuilders::showLoading(2);
}

void GameEndLayer::leaveFor(int target) {
    // Touch goes off first, so a second press cannot start another load.
    setTouchEnabled(false);
    SceneBuilders::showLoading(target);
}

// --- pictures -------------------------------------------------------------------------------

Vec2 GameEndLayer::top(float dx, float dy) const { return VisibleRect::top() + Vec2{dx, dy - kHang} * S_; }

// The panel hangs kHang below the top edge instead of touching it.
Vec2 GameEndLayer::panelPoint(float dx, float dy) {
    // Uses the unshrunk panelScale(), so in a guided ending whose S_ was reduced it can differ
    // from top(). At scale 2, dy = -81 lies (81 + 12) * 2 = 186 below the top edge.
    return VisibleRect::top() + Vec2{dx, dy - kHang} * panelScale();
}

float GameEndLayer::panelScale() { return VisibleRect::fitScale(322); }

RefPtr<Sprite> GameEndLayer::frameSprite(const char* frame, Vec2 at, int depth) {
    return place(Sprite::createWithSpriteFrameName(frame), at, depth);
}

RefPtr<Sprite> GameEndLayer::imageSprite(const char* file, Vec2 at, int depth) {
    return place(Sprite::create(file), at, depth);
}

RefPtr<Sprite> GameEndLayer::place(RefPtr<Sprite> sprite, Vec2 at, int depth) {
    // Scale and position both come from S_, so changing S_ later does not affect pictures already
    // placed; initGameEnd therefore shrinks it before making the first one.
    sprite->setScale(S_);
    sprite->setPosition(at);
    addChild(sprite.get(), depth);
    return sprite;
}

RefPtr<RectNumber> GameEndLayer::number(int value, const char* strip, Vec2 at, int depth) {
    RefPtr<RectNumber> digits = RectNumber::create();
    digits->setNumber(value, strip, 0, false);
    digits->setPosition(at);
    digits->setScale(S_);
    addChild(digits.get(), depth);
    return digits;
}
