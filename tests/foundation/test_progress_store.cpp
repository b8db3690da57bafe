// The progress store: defaults, the key table and its order, out-of-range values, the
// partial savers, the level kinds and the small tables.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/AppDelegate.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "GameFixture.h"
#include "battle/GameScene.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "schedule/Scheduler.h"
#include "store/Settings.h"

using namespace engine;

// Follows the player's progress from GameData through Settings to settings.txt and back.
// savedFields() describes the stored fields with their keys, ranges and target arrays, and several
// tests walk that list instead of naming fields. The savers hand values to Settings, which may
// hold them in memory for a while before they are on disk; readData() pulls them back and limits
// those out of range. A test of the round trip therefore needs a reloaded store and a fresh
// GameData. The other tests cover level kinds, small tables, game speed and the effect list.
class ProgressStore : public GameFixture {};

namespace {

// Every key of the table with the default it must hold on a fresh installation.
std::vector<std::pair<std::string, float>> freshKeys() {
    // The order of the entries matters, since SavedFieldsFollowTheKeyTableOrder compares it one by
    // one. The arrays give 135 keys and the single values 20, which makes 155.
    std::vector<std::pair<std::string, float>> keys;
    auto array = [&](const char* base, int n) {
        for (int i = 0; i < n; ++i) keys.emplace_back(base + std::to_string(i), 0.0f);
    };
    array("isAchieve", 24);
    array("maxboos", 8);
    array("maxAttacking", 8);
    array("starcount", 40);
    array("maxfencount", 40);
    array("Material", 5);
    array("isTower", 10);
    keys.emplace_back("maxLevel", 1.0f);
    keys.emplace_back("maxTheme", 1.0f);
    keys.emplace_back("MusicVolume", 0.7f);
    keys.emplace_back("SoundVolume", 0.7f);
    for (const char* k : {"deadenemy", "selltower", "deadob", "deadboos", "buildtower", "buyshop"})
        keys.emplace_back(k, 0.0f);
    keys.emplace_back("needNovice", 1.0f);
    for (const char* k : {"mapNovice1", "mapNovice2", "mapNovice3", "mapNovice4", "boosNovice",
                          "MaterialNovice", "ObNovice", "firstfail"})
        keys.emplace_back(k, 0.0f);
    keys.emplace_back("failcount", 0.0f);
    return keys;
}

// How many distinct values a test may give an int key (capped for the unbounded counters).
int span(const GameData::SavedField& f) { return int(std::min(f.hi, 1000.0f) - f.lo) + 1; }

}  // namespace

TEST_F(ProgressStore, FreshInstallReadsDefaultsAndSaveWritesExactlyThem) {
    GameData* d = GameData::sharedDate();
    d->readData();
    EXPECT_EQ(d->maxLevel, 1);
    EXPECT_EQ(d->maxTheme, 1);
    EXPECT_FLOAT_EQ(d->MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(d->SoundVolume, 0.7f);
    EXPECT_TRUE(d->needNovice);
    d->saveData();

    // Read back from the file, not from memory.
    Settings::instance().reload();
    const auto expected = freshKeys();
    // The equal count, together with the hasKey() checks below, proves that no extra key was
    // written.
    EXPECT_EQ(Settings::instance().keys().size(), expected.size());
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(Settings::instance().hasKey(key)) << key;
        EXPECT_FLOAT_EQ(Settings::instance().getFloat(key, -1), value) << key;
    }
}

TEST_F(ProgressStore, SavedFieldsFollowTheKeyTableOrder) {
    std::vector<std::string> order;
    // A field can stand for a whole array, and key(i) names one element of it, so the flattened
    // list has one entry for each stored key.
    for (const GameData::SavedField& f : GameData::sharedDate()->savedFields())
        for (int i = 0; i < f.count; ++i) order.push_back(f.key(i));
    std::vector<std::string> expected;
    for (const auto& [key, value] : freshKeys()) expected.push_back(key);
    EXPECT_EQ(order, expected);
}

TEST_F(ProgressStore, EveryFieldSurvivesSaveAndRead) {
    GameData* d = GameData::sharedDate();
    // Give every value its own in-range number, save, clear, read back.
    int n = 0;
    // n runs on across all fields, so neighbouring elements get different values and a mixed-up
    // key shows. Ints stay in range through lo + n % span: maxTheme is key 136 counted from 0 with
    // the range 1 to 5, so it gets 1 + 136 % 5 = 2.
    for (const GameData::SavedField& f : d->savedFields())
        for (int i = 0; i < f.count; ++i, ++n) {
            if (f.bools) f.bools[i] = n % 2;
            else if (f.floats) f.floats[i] = 0.25f + 0.5f * float(i);
            else f.ints[i] = int(f.lo) + n % span(f);
        }
    d->saveData();
    // A new GameData does not carry the old values over, so what is found below has to come from
    // readData().
    GameData::reset();
    Settings::instance().reload();
    d = GameData::sharedDate();
    d->readData();
    // Counting from 0 again rebuilds the same numbers without keeping a copy. The two volumes are
    // single values, so i is 0 and 0.25 is what was written.
    n = 0;
    for (const GameData::SavedField& f : d->savedFields())
        for (int i = 0; i < f.count; ++i, ++n) {
            if (f.bools) EXPECT_EQ(f.bools[i], n % 2 == 1) << f.key(i);
            else if (f.floats) EXPECT_FLOAT_EQ(f.floats[i], 0.25f) << f.key(i);
            else EXPECT_EQ(f.ints[i], int(f.lo) + n % span(f)) << f.key(i);
        }
}

// A damaged or hand-edited store must not hand a screen an index outside its arrays.
TEST_F(ProgressStore, OutOfRangeValuesAreBroughtBackWithALogLine) {
    struct Case {
        const char* key;
        double written, expected;
        const char* line;
    };
    // A value outside its range moves to the nearer limit, not to the default: maxLevel 11 becomes
    // 10 and -3 becomes 1. The expected text may stop early, since it is matched as a fragment of
    // the log line.
    const Case cases[] = {
        {"maxTheme", 99, 5, "Error! maxTheme=99 out of range, using 5"},
        {"maxTheme", 0, 1, "Error! maxTheme=0"},
        {"maxLevel", 11, 10, "Error! maxLevel=11"},
        {"maxLevel", -3, 1, "Error! maxLevel=-3"},
        {"starcount7", 9, 3, "Error! starcount7=9 out of range, using 3"},
        {"isAchieve3", 5, 2, "Error! isAchieve3=5"},
        {"maxboos2", -1, 0, "Error! maxboos2=-1"},
        {"Material4", -20, 0, "Error! Material4=-20"},
        {"deadenemy", -1, 0, "Error! deadenemy=-1"},
        {"failcount", -2, 0, "Error! failcount=-2"},
        // Stocks and counters keep room to grow: the next pack or kill must not overflow.
        {"Material2", 2147483647, 1e9, "Error! Material2=2147483647 out of range, using 1000000000"},
        {"buyshop", 2000000000, 1e9, "Error! buyshop=2000000000"},
        {"deadenemy", 1000000001, 1e9, "Error! deadenemy=1000000001"},
        {"MusicVolume", 7, 1, "Error! MusicVolume=7 out of range, using 1"},
        {"SoundVolume", -0.5f, 0, "Error! SoundVolume=-0.5"},
    };
    GameData* d = GameData::sharedDate();
    for (const Case& c : cases) {
        const bool isFloat = std::string(c.key).find("Volume") != std::string::npos;
        if (isFloat) Settings::instance().setFloat(c.key, float(c.written));
        else Settings::instance().setInt(c.key, int(c.written));
        markLog();
        d->readData();
        // -100 is not an expected result in the table, so a key that no field matches fails the
        // comparison below.
        double got = -100;
        for (const GameData::SavedField& f : d->savedFields())
            for (int i = 0; i < f.count; ++i)
                if (f.key(i) == c.key) got = f.ints ? double(f.ints[i]) : double(f.floats[i]);
        EXPECT_DOUBLE_EQ(got, c.expected) << c.key << "=" << c.written;
        EXPECT_EQ(loggedSince(c.line), 1u) << c.line;
        EXPECT_EQ(loggedSince("out of range"), 1u) << c.line;
        Settings::instance().setInt(c.key, 1);  // valid again for the next case
        if (isFloat) Settings::instance().setFloat(c.key, 0.5f);
    }
}

TEST_F(ProgressStore, InRangeValuesAreReadWithoutComplaint) {
    // The limits themselves are valid: 5 for maxTheme, 3 for a star count, 0 for a volume and
    // 1000000000 for Material are taken as they stand.
    Settings::instance().setInt("maxTheme", 5);
    Settings::instance().setInt("starcount39", 3);
    Settings::instance().setFloat("MusicVolume", 0.0f);
    Settings::instance().setInt("maxfencount0", 123456);
    Settings::instance().setInt("Material0", 1000000000);
    GameData* d = GameData::sharedDate();
    d->readData();
    EXPECT_EQ(d->Material[0], 1000000000);
    EXPECT_EQ(d->maxTheme, 5);
    EXPECT_EQ(d->starcount[39], 3);
    EXPECT_FLOAT_EQ(d->MusicVolume, 0.0f);
    EXPECT_EQ(d->maxfencount[0], 123456);
    EXPECT_FALSE(logs->contains("out of range"));
}

TEST_F(ProgressStore, PartialSaversWriteOnlyTheirKeysAndFlush) {
    struct Case {
        void (GameData::*save)();
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {&GameData::saveEdead, {"deadenemy", "deadboos"}},
        {&GameData::saveOdead, {"deadob"}},
        {&GameData::saveSound, {"MusicVolume", "SoundVolume"}},
        {&GameData::saveBtower, {"buildtower"}},
        {&GameData::saveStower, {"selltower"}},
    };
    for (const Case& c : cases) {
        fs::remove(settings / "settings.txt");
        // The file is removed first and then the store's memory, so setDirectory() finds no old
        // file and the key list below holds just what this case's saver wrote.
        Settings::reset();
        Settings::instance().setDirectory(settings.string());
        GameData::reset();
        GameData* d = GameData::sharedDate();
        d->deadenemy = 11;
        d->deadboos = 12;
        d->deadob = 13;
        d->buildtower = 14;
        d->selltower = 15;
        d->MusicVolume = 0.3f;
        d->SoundVolume = 0.4f;
        (d->*c.save)();
        Settings::instance().reload();  // what reached the file
        std::vector<std::string> keys = Settings::instance().keys();
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected);
    }
    EXPECT_FLOAT_EQ(Settings::instance().getFloat("MusicVolume"), 0.0f);  // last case: sound not saved
}

TEST_F(ProgressStore, LevelKindsAndDerivedIndexes) {
    struct Case {
        int theme, level;
        bool attack, boss;
        int attacking, boos, curLevel, mapId;
    };
    // In themes 1 to 4, levels 5 and 9 are attack levels and 6 and 10 boss levels. Their index is
    // (theme - 1) * 2, plus 1 for the later of the two: 4-9 gives 7 and 2-10 gives 3. Theme 5 has
    // the same kinds of level but no index, hence -1.
    const Case cases[] = {
        {1, 1, false, false, -1, -1, 1, 1},   {1, 5, true, false, 0, -1, 5, 5},
        {1, 9, true, false, 1, -1, 9, 9},     {4, 5, true, false, 6, -1, 5, 35},
        {4, 9, true, false, 7, -1, 9, 39},    {1, 6, false, true, -1, 0, 6, 6},
        {2, 10, false, true, -1, 3, 10, 20},  {4, 10, false, true, -1, 7, 10, 40},
        {2, 7, false, false, -1, -1, 5, 17},  {3, 8, false, false, -1, -1, 6, 28},
        {5, 1, false, false, -1, -1, 1, 41},  {5, 5, true, false, -1, -1, 5, 45},
        {5, 6, false, true, -1, -1, 6, 46},
    };
    GameData* d = GameData::sharedDate();
    for (const Case& c : cases) {
        d->curTheme = c.theme;
        d->curLevel = c.level;
        EXPECT_EQ(d->isAttackLevel(), c.attack) << c.theme << "-" << c.level;
        EXPECT_EQ(d->isBoosLevel(), c.boss) << c.theme << "-" << c.level;
        EXPECT_EQ(d->isDefenceLevel(), !c.attack && !c.boss) << c.theme << "-" << c.level;
        EXPECT_EQ(d->getAttackingLevel(), c.attacking) << c.theme << "-" << c.level;
        EXPECT_EQ(d->getBoosLevel(), c.boos) << c.theme << "-" << c.level;
        // Defence levels are renumbered as if 5 and 6 were not there, so 7 becomes 5 and 8 becomes
        // 6. Attack and boss levels keep their own number.
        EXPECT_EQ(d->getCurLevel(), c.curLevel) << c.theme << "-" << c.level;
        EXPECT_EQ(d->mapId(), c.mapId) << c.theme << "-" << c.level;
    }
}

TEST_F(ProgressStore, SmallTablesAndCreationState) {
    GameData* d = GameData::sharedDate();
    EXPECT_EQ(ScreenState::shared().currentScreen, 1);
    EXPECT_EQ(LoadedResources::shared().loadedTheme, -1);
    EXPECT_EQ(GameScene::gameTimeScale(), 1);
    for (int i = 0; i < 32; ++i) EXPECT_FALSE(LoadedResources::shared().enemySheetLoaded[i] || LoadedResources::shared().enemySheetNeeded[i]);
    d->initTowerMultiple();
    EXPECT_FLOAT_EQ(d->towerMultiple[0][0], 0.18f);
    EXPECT_FLOAT_EQ(d->towerMultiple[4][2], 0.06f);
    EXPECT_FLOAT_EQ(d->towerMultiple[9][1], 0.40f);
    d->initHomeMaterial();
    const int expected[8][3] = {{1, 1, 3}, {1, 2, 4}, {3, 3, 3}, {2, 3, 4},
                                {2, 3, 3}, {2, 3, 4}, {2, 3, 3}, {3, 3, 4}};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(d->homeMaterial[r][c], expected[r][c]) << r << "," << c;
}

TEST_F(ProgressStore, GameTimeScaleDoublesEverythingScheduled) {
    RefPtr<Scene> scene = Scene::create();
    Director::instance().runWithScene(scene.get());
    host->runFrames(1);
    int timerFired = 0;
    bool actionDone = false;
    scene->schedule("tick", [&](float) { ++timerFired; }, 1.0f);
    scene->runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create([&] { actionDone = true; })}).get());
    GameScene::setGameTimeScale(2);
    EXPECT_EQ(GameScene::gameTimeScale(), 2);
    EXPECT_FLOAT_EQ(Director::instance().scheduler().timeScale(), 2.0f);
    host->runSeconds(0.55);
    EXPECT_TRUE(actionDone);
    EXPECT_EQ(timerFired, 1);
    GameScene::setGameTimeScale(1);
    host->runSeconds(1.05);
    EXPECT_EQ(timerFired, 2);
}

TEST_F(ProgressStore, BattleEffectListHonoursTheTowerSoundSwitch) {
    const auto all = LoadedResources::battleEffectFiles(true);
    const auto quiet = LoadedResources::battleEffectFiles(false);
    EXPECT_EQ(all.size(), 23u);
    EXPECT_EQ(quiet.size(), 13u);
    EXPECT_EQ(all.front(), "Music/hadenemy.mp3");
    EXPECT_EQ(all.back(), "Music/tag.mp3");
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), "Music/t1.mp3"), 0);
}

// A kill's save waits for the end of the frame, but going to the background (after which
// the system may end the process unasked) puts it on disk at once.
TEST_F(ProgressStore, GoingToTheBackgroundPutsEverySaveOnDisk) {
    GameData* d = GameData::sharedDate();
    d->deadenemy = 41;
    d->saveEdead();
    EXPECT_FALSE(fs::exists(settings / "settings.txt"));
    AppDelegate app;
    app.applicationDidEnterBackground();
    // A line of the file is a type letter, the key and the value, with i standing for an int.
    EXPECT_NE(readText((settings / "settings.txt").string()).find("i deadenemy 41\n"), std::string::npos);
}

// The store's file as an editor or a failing disk leaves it: a byte-order mark, CRLF line
// ends, one value out of range and the file cut short in its last value line (the end line
// lost with it). Only the two damaged keys fall back to their defaults; the other 153 keep
// the player's progress.
TEST_F(ProgressStore, ADamagedLineCostsOnlyItsOwnKey) {
    GameData* d = GameData::sharedDate();
    d->maxLevel = 4;
    d->maxTheme = 3;
    d->starcount[7] = 2;
    d->Material[2] = 17;
    d->isTower[4] = true;
    d->needNovice = false;
    d->failcount = 6;
    d->saveData();
    ASSERT_TRUE(Settings::instance().sync());
    std::string text = readText((settings / "settings.txt").string());
    const std::string endLine = "end 155\n";
    ASSERT_EQ(text.substr(text.size() - endLine.size()), endLine);
    text.resize(text.size() - endLine.size());
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    ASSERT_EQ(last, "i starcount9 0\n") << "the keys are written sorted";
    text.replace(text.find("i maxLevel 4\n"), 13, "i maxLevel 99999999999\n");
    text.resize(text.size() - 3);  // the last line becomes "i starcount9"
    std::string damaged = "\xEF\xBB\xBF";
    for (char c : text) damaged += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Settings::reset();
    std::ofstream(settings / "settings.txt", std::ios::binary) << damaged;
    Settings::instance().setDirectory(settings.string());
    GameData::reset();
    d = GameData::sharedDate();
    d->readData();
    EXPECT_EQ(d->maxLevel, 1);
    EXPECT_FALSE(Settings::instance().hasKey("starcount9"));
    EXPECT_EQ(d->maxTheme, 3);
    EXPECT_EQ(d->starcount[7], 2);
    EXPECT_EQ(d->Material[2], 17);
    EXPECT_TRUE(d->isTower[4]);
    EXPECT_FALSE(d->needNovice);
    EXPECT_EQ(d->failcount, 6);
    EXPECT_EQ(Settings::instance().keys().size(), 153u);
    EXPECT_TRUE(logs->contains("is cut short: no end line"));
    EXPECT_TRUE(logs->contains("damaged (3 bad lines)"));
    EXPECT_EQ(readText((settings / "settings.txt.damaged").string()), damaged);
}

// A needNovice line that is missing, damaged or of the wrong type, while the rest of the
// store holds progress: read as its default it would make the next Play a new game. It reads
// as false, with a log line and the file kept aside; the progress stays.
TEST_F(ProgressStore, ALostNeedNoviceNeverWipesTheProgressBesideIt) {
    struct Case {
        const char* line;  // in place of "b needNovice 0"; empty: no line
        bool progress;     // the rest of the store holds progress
        bool reads;
        bool logged;
        bool copied;  // settings.txt.damaged: by the store for a bad line, or by the game
    };
    const Case cases[] = {
        {"", true, false, true, true},
        {"b needNovice 7", true, false, true, true},
        {"b needNovice", true, false, true, true},
        {"s needNovice yes", true, false, true, true},
        {"i needNovice 2", true, false, true, true},
        {"b needNovice 1", true, true, false, false},  // a good line is the player's word
        {"i needNovice 0", true, false, false, false},
        {"", false, true, false, false},  // nothing to lose: the guided first play is offered
        {"s needNovice yes", false, true, false, false},
        {"b needNovice 7", false, true, false, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.line) + (c.progress ? " with progress" : " without progress");
        GameData* d = GameData::sharedDate();
        d->resetProgress();
        d->needNovice = true;
        if (c.progress) {
            d->maxLevel = 7;
            d->maxTheme = 2;
            d->Material[1] = 42;
            d->starcount[3] = 3;
        }
        d->saveData();
        ASSERT_TRUE(Settings::instance().sync());
        Settings::reset();
        // As a file of the format before the end line, so that only the one line is damage.
        std::string text = readText((settings / "settings.txt").string());
        text.replace(0, text.find('\n'), "towerdef-settings 1");
        text.resize(text.rfind("end "));
        const size_t at = text.find("b needNovice 1\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 15, *c.line ? std::string(c.line) + "\n" : std::string());
        fs::remove_all(settings);
        fs::create_directories(settings);
        std::ofstream(settings / "settings.txt", std::ios::binary) << text;
        Settings::instance().setDirectory(settings.string());
        GameData::reset();
        markLog();
        d = GameData::sharedDate();
        d->readData();
        EXPECT_EQ(d->needNovice, c.reads) << name;
        EXPECT_EQ(loggedSince("Error! needNovice is missing or not a truth value"), c.logged ? 1u : 0u) << name;
        if (c.progress) {
            EXPECT_EQ(d->maxLevel, 7) << name;
            EXPECT_EQ(d->maxTheme, 2) << name;
            EXPECT_EQ(d->Material[1], 42) << name;
            EXPECT_EQ(d->starcount[3], 3) << name;
        }
        EXPECT_EQ(fs::exists(settings / "settings.txt.damaged"), c.copied) << name;
        if (c.copied) {
            EXPECT_EQ(readText((settings / "settings.txt.damaged").string()), text) << name;
        }
        EXPECT_FALSE(fs::exists(settings / "settings.txt.damaged.1")) << name << ": one copy";
        Settings::reset();
        fs::remove_all(settings);
        fs::create_directories(settings);
        Settings::instance().setDirectory(settings.string());
        GameData::reset();
    }
}
