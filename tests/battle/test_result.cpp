// The level result played on fixture levels: the worked scores and stars of each level kind,
// unlocking and the special levels' clears with their achievements, the panel's pictures and
// drop-in, the buttons and the level each one plays next, the workshop advice's pacing, and
// the outcome reaching the disk in one save.
#include "ResultFixture.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"
#include "store/Settings.h"
#include "battle/GameScene.h"

using namespace engine;

namespace {

// Maps a 1-based theme and level to the flat index used by starcount and maxfencount, ten slots to
// a theme. Level 1-1 is slot 0, level 2-8 is (2 - 1) * 10 + 8 - 1 = 17, and theme 4 fills slots 30
// to 39. No range is checked, so a level above 10 would land in the next theme's slots.
int slotOf(int theme, int level) { return (theme - 1) * 10 + level - 1; }

}  // namespace

// Adds nothing to ResultFixture; the separate name gives these tests a suite of their own.
class Result : public ResultFixture {};

// The expected scores share one pattern: gold plus 50 for a point of the base's health, or 25 for
// a second left in a boss level, raised by a share for each tower. Row one: 100 + 10 * 50 = 600,
// two towers at 0.18 each, 600 * 1.36 = 816. The boss row: (100 + 10 * 25) * 1.18 = 413. The lost
// defence row halves 75 gold and drops the fraction, giving 37.
TEST_F(Result, ScoresAndStarsOfEachLevelKind) {
    // The rows use ten different levels of theme 1. That matters because the best score is kept
    // per level: a level played twice could show an earlier row's best instead of its own score.
    struct Case {
        const char* name;
        int theme, level;
        bool won;
        int gold;            // at the end
        int points;          // the base's, where there is one
        int secondsLeft;     // boss levels
        std::vector<std::pair<int, int>> towers;  // type, level
        bool destroyed;      // a unit or obstacle was destroyed in the battle
        int score, stars;
    } cases[] = {
        {"defence won at full health with two level-1 towers of type 1", 1, 1, true, 100, 10, 0, {{1, 1}, {1, 1}}, false, 816, 3},
        {"a multiple of 0.06 on 500 adds 30, not 29", 1, 2, true, 100, 8, 0, {{2, 1}}, false, 530, 2},
        {"each tower's own type and level", 1, 3, true, 0, 6, 0, {{10, 3}, {5, 2}}, false, 438, 1},
        {"attack won with the base at 0", 1, 5, true, 0, 0, 0, {}, false, 500, 3},
        {"boss won with 10 seconds left", 1, 6, true, 100, 0, 10, {{1, 1}}, false, 413, 2},
        {"a loss after a unit was destroyed scores half the gold", 1, 7, false, 75, 0, 0, {}, true, 37, 0},
        {"a loss with nothing destroyed scores nothing", 1, 8, false, 75, 0, 0, {}, false, 0, 0},
        {"an attack loss scores nothing", 1, 9, false, 75, 0, 0, {}, true, 0, 0},
        {"a row's vast gold holds the score at the top of the int range", 1, 4, true, INT_MAX, 10, 0, {{10, 3}}, false, INT_MAX, 3},
        {"a boss clock far past any real one does the same", 1, 10, true, 0, 0, 1000000000, {{1, 1}}, false, INT_MAX, 3},
    };
    // Build cells as column and row, used in the order of a row's towers. There are three, so a
    // row with a fourth tower would read past the end of the array.
    const std::pair<int, int> spots[] = {{0, 7}, {13, 7}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(play(c.theme, c.level));
        GameScene* b = battle();
        for (size_t k = 0; k < c.towers.size(); ++k)
            buildAt(spots[k].first, spots[k].second, c.towers[k].first, c.towers[k].second);
        if (b->isAttackLevel()) {
            if (c.won) winNow();
            else loseNow();
        } else {
            waitForTheWave();
            const bool kills = c.won;  // the kill pays 10 gold before the battle ends
            // Set only after the towers stand, so that whatever building did to the gold cannot
            // reach the score. The kill's 10 is taken off beforehand: a row of 100 starts the last
            // blow at 90. In the INT_MAX row this also keeps the payment from wrapping, since
            // INT_MAX - 10 rises exactly to INT_MAX.
            b->gold = c.gold - (kills ? 10 : 0);
            b->timeLeft = c.secondsLeft;
            b->unitDestroyed = c.destroyed;
            // Boss levels have no base to set. For a loss the health goes to 0 and the single
            // frame run below is enough for the battle to notice it and end.
            if (b->home) b->home->hp = c.won ? c.points : 0;
            if (kills) killTheWave();
            else host->runFrames(1);
        }
        GameEndLayer* end = result();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->score, c.score);
        EXPECT_EQ(end->stars, c.stars);
        // The first result of each level is its best; only a win announces it.
        EXPECT_EQ(end->best, c.score);
        EXPECT_EQ(data->maxfencount[slotOf(c.theme, c.level)], c.score);
        // A loss may store a best score too, as the 37 points do, but it must not be announced as
        // a record. That is why this follows the win and not the score.
        EXPECT_EQ(end->newRecord, c.won);
        EXPECT_EQ(shown("Game/End_Newrecord.png"), c.won ? 1u : 0u);
        EXPECT_EQ(data->starcount[slotOf(c.theme, c.level)], c.stars);
        // Score, stars and best are checked before the panel lands because they are settled when
        // the battle ends. The star pictures and the win or lose caption are counted only after
        // the drop-in.
        land();
        EXPECT_EQ(shown("Game/End_star.png"), size_t(c.stars));
        EXPECT_EQ(shown(c.won ? "Game/End_win.png" : "Game/End_lose.png"), 1u);
    }
}

// The rows stand on both sides of each step. Defence: 10 gives three stars, 7 to 9 two, 1 to 6
// one, 0 none. Attack runs the other way on the enemy base's health: 0 gives three, 1 to 3 two, 4
// to 9 one, 10 none. Boss levels count seconds: 15 or more give three, 8 to 14 two, 1 to 7 one.
TEST_F(Result, StarTable) {
    struct Case {
        bool attack, boss;
        int value;
        int stars;
    } cases[] = {
        {false, false, 10, 3}, {false, false, 9, 2}, {false, false, 7, 2}, {false, false, 6, 1},
        {false, false, 1, 1},  {false, false, 0, 0}, {true, false, 0, 3},  {true, false, 1, 2},
        {true, false, 3, 2},   {true, false, 4, 1},  {true, false, 9, 1},  {true, false, 10, 0},
        {false, true, 60, 3},  {false, true, 15, 3}, {false, true, 14, 2}, {false, true, 8, 2},
        {false, true, 7, 1},   {false, true, 1, 1},  {false, true, 0, 3},
    };
    // The one value column feeds two parameters: the base's health for defence and attack, the
    // seconds left for a boss. The parameter that does not apply is passed as 0.
    for (const Case& c : cases)
        EXPECT_EQ(GameEndLayer::starsFor(c.attack, c.boss, c.boss ? 0 : c.value, c.boss ? c.value : 0), c.stars)
            << (c.boss ? "boss" : c.attack ? "attack" : "defence") << " at " << c.value;
}

// Plays one level twice, first well and then worse. The result must show the new, lower score
// beside the old best, while the saved best and stars stay at the first run's values.
TEST_F(Result, ABestScoreOnlyGrowsAndStarsNeverFall) {
    ASSERT_TRUE(play(1, 2));
    waitForTheWave();
    battle()->gold = 190;
    killTheWave();  // 200 + 500
    EXPECT_EQ(result()->best, 700);
    ASSERT_TRUE(play(1, 2));
    waitForTheWave();
    // Five points of health are worth 250 and fall in the one-star range, so both the score and
    // the stars come out below the first run's 700 and three.
    battle()->home->hp = 5;
    killTheWave();  // 310 + 250: less, and one star
    EXPECT_EQ(result()->score, 560);
    EXPECT_EQ(result()->best, 700);
    EXPECT_FALSE(result()->newRecord);
    EXPECT_EQ(shown("Game/End_Newrecord.png"), 0u);
    // Reads the digits drawn on the panel's best-score row, so the picture is checked as well as
    // the field.
    EXPECT_EQ(numbersIn(result(), GameEndLayer::panelPoint(0, -403).y), std::vector<int>{700});
    EXPECT_EQ(data->maxfencount[1], 700);
    EXPECT_EQ(data->starcount[1], 3);
}

// The pair maxTheme and maxLevel marks the newest open level. Winning exactly that level moves it
// on: 4 jumps to 7 because 5 and 6 are special levels, and 8 moves to level 1 of the next theme.
// Any other win leaves it alone. Only the steps from 4 and 8 raise the unlocking notice.
TEST_F(Result, WinningTheNewestLevelOpensTheNextOnes) {
    struct Case {
        const char* name;
        int maxTheme, maxLevel;  // before
        int theme, level;        // the level won
        int afterTheme, afterLevel;
        bool notice;
        bool lastThemeOpened;  // achievement 20
        const char* left;
    } cases[] = {
        {"level 4 opens the special levels and level 7", 1, 4, 1, 4, 1, 7, true, false, "Game/End_next.png"},
        {"won again, level 4 opens nothing", 1, 7, 1, 4, 1, 7, false, false, "Game/End_next.png"},
        {"an ordinary level opens the next without a notice", 1, 1, 1, 1, 1, 2, false, false, "Game/End_next.png"},
        {"level 7 opens level 8", 2, 7, 2, 7, 2, 8, false, false, "Game/End_next.png"},
        {"level 8 opens the next theme", 2, 8, 2, 8, 3, 1, true, false, "Game/End_next.png"},
        {"level 8 of theme 4 opens the end", 4, 8, 4, 8, 5, 1, true, true, "Game/End_again.png"},
        {"a special level is never the frontier", 1, 7, 1, 5, 1, 7, false, false, "Game/End_again.png"},
        {"an older theme's level moves nothing", 3, 2, 2, 2, 3, 2, false, false, "Game/End_next.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frontier and achievement 20 are written anew for each row, since a win in the row
        // before may have moved the one and set the other. Without the reset, the rows after 4-8
        // would still find the achievement reached.
        data->maxTheme = c.maxTheme;
        data->maxLevel = c.maxLevel;
        data->isAchieve[20] = 0;
        win(c.theme, c.level);
        ASSERT_NE(result(), nullptr);
        EXPECT_EQ(data->maxTheme, c.afterTheme);
        EXPECT_EQ(data->maxLevel, c.afterLevel);
        EXPECT_EQ(result()->unlockShown, c.notice);
        EXPECT_EQ(data->isAchieve[20], c.lastThemeOpened ? 1 : 0);
        EXPECT_EQ(shown(c.left), 1u);
        // The notice is looked for twice: on screen 0.8 s after the win, and gone after another
        // 3.5 s. For rows without a notice both looks must find nothing.
        run(0.8);  // the notice rises from below the screen on the battle layer
        EXPECT_EQ(shown("Game/End_Unlocking.png"), c.notice ? 1u : 0u);
        run(3.5);
        EXPECT_EQ(shown("Game/End_Unlocking.png"), 0u);
    }
}

// Both special-level arrays hold two entries per theme: levels 5 and 9 in maxAttacking, levels 6
// and 10 in maxboos. Level 2-10 is therefore maxboos[3], 3-5 is maxAttacking[4] and 3-6 is
// maxboos[4].
TEST_F(Result, SpecialLevelsAreClearedAndTheirAchievementsReached) {
    // Theme 2 has everything but its second boss; every other boss level of themes 1-4 is won.
    std::fill(std::begin(data->maxboos), std::end(data->maxboos), 1);
    data->maxboos[3] = 0;
    data->maxAttacking[2] = data->maxAttacking[3] = 1;
    // This one win fills the last gap of two achievements at once: theme 2's special levels and
    // the bosses of themes 1 to 4.
    win(2, 10);
    EXPECT_EQ(data->maxboos[3], 1);
    EXPECT_EQ(data->isAchieve[21], 1);  // theme 2 fully cleared
    EXPECT_EQ(data->isAchieve[23], 1);  // every boss
    EXPECT_EQ(data->isAchieve[4], 0);   // no defence level was won
    win(3, 5);
    EXPECT_EQ(data->maxAttacking[4], 1);
    EXPECT_EQ(data->isAchieve[4], 0);
    win(3, 9);
    EXPECT_EQ(data->maxAttacking[5], 1);
    win(3, 6);
    EXPECT_EQ(data->maxboos[4], 1);
    EXPECT_EQ(data->maxboos[5], 1);  // from the start

    // Three stars in all ten levels of a theme: achievement 22, its prompt once landed.
    std::fill(data->starcount + 30, data->starcount + 40, 3);
    // Slot 33 is level 4-4, the one won next. At two stars it is all that keeps theme 4 from being
    // complete, and the win at full health lifts it to three.
    data->starcount[33] = 2;
    win(4, 4);
    EXPECT_EQ(data->isAchieve[22], 1);
    EXPECT_EQ(data->isAchieve[4], 1);  // a defence level won at last
    EXPECT_EQ(shown("Check/AC/Ac_d23.png"), 0u);  // its prompt waits for the landing
    land();
    EXPECT_EQ(shown("Check/AC/Ac_d23.png"), 1u);
}

// Achievement n has its prompt in picture n + 1, so 5 shows Ac_d6 and 4 shows Ac_d5. Unlike the
// prompt of achievement 22, these two are up before the panel lands. The repeats at the end must
// bring no second prompt, because the achievement is already set.
TEST_F(Result, AchievementsOfTheResultAreReachedOnce) {
    lose(1, 2);
    EXPECT_EQ(data->isAchieve[5], 1);
    EXPECT_EQ(shown("Check/AC/Ac_d6.png"), 1u);
    win(1, 1);
    EXPECT_EQ(data->isAchieve[4], 1);
    EXPECT_EQ(shown("Check/AC/Ac_d5.png"), 1u);
    lose(1, 2);
    EXPECT_EQ(shown("Check/AC/Ac_d6.png"), 0u);
    win(1, 1);
    EXPECT_EQ(shown("Check/AC/Ac_d5.png"), 0u);
}

// The number on the panel is not the stored level. Ordinary levels skip the two special ones, so
// 1-7 reads 1-5. Special levels are counted through the themes, two of a kind in each: 2-9 is the
// second attack level of theme 2, number 4, and 4-6 is the first boss of theme 4, number 7.
TEST_F(Result, ThePanelNamesTheLevelAndDropsInBeforeItTakesTouches) {
    struct Case {
        int theme, level;
        const char* kindMark;  // between "Level" and the number; null for defence levels
        std::vector<int> numbers;
    } cases[] = {
        {1, 7, nullptr, {1, 5}},
        {3, 2, nullptr, {3, 2}},
        {2, 9, "Game/End_guanqiaT.png", {4}},
        {4, 6, "Game/End_guanqiaB.png", {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + "-" + std::to_string(c.level));
        win(c.theme, c.level);
        GameEndLayer* end = result();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->zOrder(), 20);
        EXPECT_EQ(end->dimLayer->parent(), battle());
        // The dimming layer belongs to the battle, not to the panel, and sits one step below the
        // panel's 20. It therefore covers the field at once and does not fall with the panel.
        EXPECT_EQ(end->dimLayer->zOrder(), 19);
        EXPECT_EQ(end->dimLayer->opacity(), 200);
        EXPECT_EQ(numbersIn(end, GameEndLayer::panelPoint(0, -68).y), c.numbers);
        for (const char* mark : {"Game/End_guanqiaT.png", "Game/End_guanqiaB.png"})
            EXPECT_EQ(findSprites(end, mark).size(), c.kindMark && std::string(mark) == c.kindMark ? 1u : 0u);
        // One screen up, falling: no touch is taken yet.
        EXPECT_EQ(end->position(), VisibleRect::leftTop());
        EXPECT_FALSE(end->isTouchEnabled());
        // The fall lasts longer than 0.3 s and is over by 0.5 s. Touches open only when the panel
        // is in place, so a tap meant for the battle cannot press a button in passing.
        run(0.3);
        EXPECT_FALSE(end->isTouchEnabled());
        run(0.2);
        EXPECT_EQ(end->position(), VisibleRect::leftBottom());
        EXPECT_TRUE(end->isTouchEnabled());
    }
}

// Brings the battle into the states that must not outlive it, namely double speed, the running
// alarm and an open upgrade menu, and then wins. Each state is asserted before the last blow, so a
// check afterwards cannot pass merely because the state never arose.
TEST_F(Result, TheEndStopsTheAlarmTheDoubleSpeedAndTheOpenMenus) {
    ASSERT_TRUE(play(1, 6));
    Tower* tower = buildAt(13, 1, 1, 1);
    waitForTheWave();
    tapAt(middle(battle()->speedButton.get()));
    EXPECT_EQ(GameScene::gameTimeScale(), 2);
    // A boss clock this low starts the alarm within the next run.
    battle()->timeLeft = 5;
    run(1.1);
    EXPECT_TRUE(battle()->alarmPlaying);
    openUpgradeMenu(13, 1);
    ASSERT_TRUE(battle()->towerUpdateOpen);
    effects();
    killTheWave();
    EXPECT_FALSE(battle()->alarmPlaying);
    EXPECT_EQ(GameScene::gameTimeScale(), 1);
    EXPECT_FALSE(battle()->towerUpdateOpen);
    EXPECT_TRUE(tower->upgradeMarkOn);
    EXPECT_EQ(played("Music/win.mp3"), 1u);
    const auto& events = Audio::recording()->events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const RecordingAudio::Event& e) { return e.what == "stopEffect"; }));
}

// The hint and the result are due from the same kill. The hint must yield, yet MaterialNovice
// still becomes true, so it counts as given. The tap on the right button shows that no leftover
// hint holds the panel's touches.
TEST_F(Result, AHintThatCameWithTheLastBlowGivesWayToTheResult) {
    data->MaterialNovice = false;
    ASSERT_TRUE(play(1, 1));
    waitForTheWave();
    // The last unit drops a material: the first material's hint comes up, then the end.
    data->enemies[0].E_CL1 = 2;
    data->enemies[0].E_PR1 = 1;
    killTheWave();
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(battle()->shownHint(), 0);
    EXPECT_EQ(shown("Novice/No_girl6.png"), 0u);
    EXPECT_TRUE(data->MaterialNovice);
    land();
    tapAt(rightButton());
    run(0.1);
    EXPECT_TRUE(loadingTowards(2));
}

// Target 3 is the battle and target 2 the map. The left button goes on only after a won defence
// level that has a successor; losses, special levels and 4-8 replay the same level. The right
// button leaves the current level as it was.
TEST_F(Result, TheButtonsReplayGoOnOrReturn) {
    struct Case {
        const char* name;
        int theme, level;
        bool won;
        bool left;  // the left button, else the right one
        int target;
        int nextTheme, nextLevel;
    } cases[] = {
        {"after a loss the left button replays", 1, 3, false, true, 3, 1, 3},
        {"after a defence win it goes on", 1, 2, true, true, 3, 1, 3},
        {"level 4 goes on to level 7", 1, 4, true, true, 3, 1, 7},
        {"level 8 goes on to the next theme", 2, 8, true, true, 3, 3, 1},
        {"the last level replays", 4, 8, true, true, 3, 4, 8},
        {"a boss level won replays", 1, 6, true, true, 3, 1, 6},
        {"an attack level won replays", 1, 9, true, true, 3, 1, 9},
        {"the right button returns to the map", 1, 2, true, false, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->maxTheme = 4;
        data->maxLevel = 8;
        // With the first loss already recorded and the count at 0, the next loss brings no advice,
        // as the second loss in the workshop test shows. Otherwise the dialog would block the left
        // button in the loss row.
        data->firstfail = true;  // no workshop advice in the way
        data->failcount = 0;
        if (c.won) win(c.theme, c.level);
        else lose(c.theme, c.level);
        land();
        // Both flags are raised first so that a cleared one can be told from one that was never
        // set. Either button clears the battle's flag; only the way back to the map clears the
        // map's as well.
        LoadedResources::shared().battleMusicOn = LoadedResources::shared().mapMusicOn = true;
        const Vec2 button = c.left ? leftButton() : rightButton();
        effects();
        host->touchDown(button.x, button.y);
        // buttonid3 holds the pressed button between touch down and touch up: 1 for left, 2 for
        // right, 6 for the advice's cancel, and -1 when nothing is pressed.
        EXPECT_EQ(GameEndLayer::buttonid3, c.left ? 1 : 2);
        EXPECT_EQ(picture((c.left ? result()->leftButtonBase : result()->rightButtonBase).get()), "Game/End_dibanF.png");
        EXPECT_EQ(played("Music/click.mp3"), 1u);
        host->runFrames(1);
        host->touchUp(button.x, button.y);
        run(0.1);
        EXPECT_TRUE(loadingTowards(c.target));
        EXPECT_EQ(data->curTheme, c.nextTheme);
        EXPECT_EQ(data->curLevel, c.nextLevel);
        EXPECT_FALSE(LoadedResources::shared().battleMusicOn);
        EXPECT_EQ(LoadedResources::shared().mapMusicOn, c.left);
        run(3);
    }
}

// A button acts only if the touch ends on the button where it began. The current level is the
// witness: the left button would have moved it from 2 to 3, and either button would have left the
// battle scene.
TEST_F(Result, APressTakenOffItsButtonOnlyPutsTheButtonBack) {
    win(1, 2);
    land();
    host->touchDown(leftButton().x, leftButton().y);
    host->runFrames(1);
    host->touchUp(rightButton().x, rightButton().y);
    EXPECT_EQ(picture(result()->leftButtonBase.get()), "Game/End_diban.png");
    EXPECT_EQ(GameEndLayer::buttonid3, -1);
    // A press cancelled by the system does not act either.
    host->touchDown(rightButton().x, rightButton().y);
    // A second touch down without a touch up in between ends the first press. The later release
    // over the right button must then find nothing pressed.
    host->touchDown(10, 10);
    EXPECT_EQ(picture(result()->rightButtonBase.get()), "Game/End_diban.png");
    host->touchUp(rightButton().x, rightButton().y);
    run(0.5);
    EXPECT_EQ(runningLayerName(), "GameScene");
    EXPECT_EQ(data->curLevel, 2);
}

// Four losses in a row on one level, each replayed from the result of the one before. The first
// loss is advised through firstfail; after that failcount spaces the advice, so the third is
// advised and the second and fourth are not.
TEST_F(Result, TheWorkshopAdviceComesOnTheFirstLossAndThenOnEverySecondOne) {
    SceneBuilders::setWorkshop([] { return Scene::create(); });
    const bool advised[] = {true, false, true, false};
    lose(1, 3);
    for (size_t round = 0; round < std::size(advised); ++round) {
        SCOPED_TRACE("loss " + std::to_string(round + 1));
        // The advice waits for the landing, so it never shows on a panel that is still falling.
        EXPECT_FALSE(result()->adviceShown);
        land();
        ASSERT_EQ(result()->adviceShown, advised[round]);
        EXPECT_EQ(shown("TS_framec3.png"), advised[round] ? 1u : 0u);
        if (advised[round] && round == 0) {
            // Cancel: the dialog goes, the panel's buttons work again.
            const Vec2 cancel = middle(result()->adviceCancelButton.get());
            effects();
            host->touchDown(cancel.x, cancel.y);
            EXPECT_EQ(GameEndLayer::buttonid3, 6);
            EXPECT_EQ(shown("TS_cancelF.png"), 1u);
            EXPECT_EQ(played("Music/click.mp3"), 0u);  // the panel's buttons click, the advice's do not
            host->runFrames(1);
            host->touchUp(cancel.x, cancel.y);
            EXPECT_FALSE(result()->adviceShown);
            EXPECT_EQ(shown("TS_frame.png"), 0u);
        } else if (advised[round]) {
            // While the dialog is up the panel's buttons do not react.
            tapAt(leftButton());
            EXPECT_EQ(runningLayerName(), "GameScene");
            // OK: the workshop over the battle, and back to the result.
            tapAt(middle(result()->adviceOkButton.get()));
            run(0.1);
            EXPECT_TRUE(ScreenState::shared().factoryFromBattle);
            EXPECT_EQ(battle(), nullptr);
            // The workshop was pushed over the battle, which is why battle() finds none meanwhile.
            // Popping it must bring back the same result, with the advice closed and the panel
            // taking touches again.
            Director::instance().popScene();
            run(0.1);
            ASSERT_NE(result(), nullptr);
            EXPECT_FALSE(result()->adviceShown);
            EXPECT_TRUE(result()->isTouchEnabled());
        }
        tapAt(leftButton());  // again
        run(0.1);
        ASSERT_TRUE(loadingTowards(3));
        if (round + 1 < std::size(advised)) lose(1, 3);
    }
    ASSERT_TRUE(Settings::instance().sync());
    Settings disk;
    // A second Settings reads the directory for itself, so the values come from what was written
    // and not from the running instance's memory. The count of 1 is the fourth loss, the first one
    // since the advice on the third.
    disk.setDirectory(settings.string());
    EXPECT_TRUE(disk.getBool("firstfail"));
    EXPECT_EQ(disk.getInt("failcount", -1), 1);
}

// With an empty builder there is no screen to push. Pressing OK must then log once, close the
// advice and give the panel its touches back, or the player would be stuck on the result.
TEST_F(Result, WithoutAWorkshopTheAdviceClosesAndTheResultStays) {
    SceneBuilders::setWorkshop({});
    lose(1, 3);
    land();
    ASSERT_TRUE(result()->adviceShown);
    markLog();
    tapAt(middle(result()->adviceOkButton.get()));
    EXPECT_EQ(loggedSince("workshop screen is not there"), 1u);
    EXPECT_FALSE(result()->adviceShown);
    EXPECT_TRUE(result()->isTouchEnabled());
    tapAt(rightButton());
    run(0.1);
    EXPECT_TRUE(loadingTowards(2));
}

TEST_F(Result, TheWholeOutcomeIsOnDiskTheMomentTheBattleEnds) {
    data->maxTheme = 1;
    data->maxLevel = 4;
    ASSERT_TRUE(play(1, 4));
    waitForTheWave();
    // 90 gold plus the kill's 10 plus 500 for the full base make the 600 expected on disk.
    battle()->gold = 90;
    killTheWave();
    // Before the panel has landed: stars, best score, unlock and achievement are all saved.
    EXPECT_FALSE(result()->isTouchEnabled());
    ASSERT_TRUE(Settings::instance().sync());
    Settings disk;
    disk.setDirectory(settings.string());
    // The keys are the array's name followed by the slot, and level 1-4 is slot 3. Winning it as
    // the newest level also moves maxLevel to 7 and reaches achievement 4, the first defence win.
    EXPECT_EQ(disk.getInt("starcount3"), 3);
    EXPECT_EQ(disk.getInt("maxfencount3"), 600);
    EXPECT_EQ(disk.getInt("maxLevel"), 7);
    EXPECT_EQ(disk.getInt("isAchieve4"), 1);
}
