// Settings store: values survive a save and a fresh read; harmless forms are read; a bad
// line costs only itself; a file that cannot be read is never replaced; saves wait for the
// end of the frame and are written off the main thread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HeadlessHost.h"
#include "base/BadDataLog.h"
#include "base/Log.h"
#include "test_resources_util.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The file the store writes for these value lines (sorted by key), with its end line.
std::string written(const std::vector<std::string>& lines) {
    std::string text = "towerdef-settings 2\n";
    for (const std::string& l : lines) text += l + "\n";
    return text + "end " + std::to_string(lines.size()) + "\n";
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        restest::resetResources();
        Settings::instance().setDirectory(dir.path());
    }
    void TearDown() override { restest::resetResources(); }
    Settings& s() { return Settings::instance(); }
    // A new store on the same folder, as after a restart.
    Settings& restart() {
        Settings::reset();
        Settings::instance().setDirectory(dir.path());
        return Settings::instance();
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    void emptyDir() const {
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    }
    std::string file() const { return restest::readAll(dir.file("settings.txt")); }
    // A store started on a folder that holds only a settings file with `text`.
    Settings& startWith(const std::string& text) {
        Settings::reset();  // the old store's pending saves land first
        emptyDir();
        dir.write("settings.txt", text);
        return restart();
    }
    restest::ScratchDir dir;
};

TEST_F(SettingsTest, ValuesSurviveAFlushAndAFreshRead) {
    s().setInt("maxLevel", -42);
    s().setFloat("MusicVolume", 0.1f);
    s().setBool("needNovice", true);
    s().setString("name", "two words\\ and\ttab\nline");
    s().setString("", "empty key");
    s().setString("key with space", "");
    s().setString("", "");
    s().setString("\\e", "\\e");
    ASSERT_TRUE(s().flush());
    ASSERT_TRUE(s().sync());
    Settings& t = restart();
    EXPECT_EQ(t.getInt("maxLevel"), -42);
    EXPECT_EQ(t.getFloat("MusicVolume"), 0.1f);
    EXPECT_TRUE(t.getBool("needNovice"));
    EXPECT_EQ(t.getString("name"), "two words\\ and\ttab\nline");
    EXPECT_EQ(t.getString("", "x"), "");
    EXPECT_TRUE(t.hasKey("key with space"));
    EXPECT_EQ(t.getString("key with space", "x"), "");
    EXPECT_EQ(t.getString("\\e"), "\\e");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"}));  // no temporary left
}

TEST_F(SettingsTest, EveryReadHasADefaultAndAMissingFileIsAFreshStart) {
    LogCapture logs;
    EXPECT_EQ(s().getInt("x", 7), 7);
    EXPECT_EQ(s().getFloat("x", 0.5f), 0.5f);
    EXPECT_TRUE(s().getBool("x", true));
    EXPECT_EQ(s().getString("x", "d"), "d");
    EXPECT_TRUE(s().keys().empty());
    EXPECT_TRUE(filesInDir().empty());
    EXPECT_TRUE(logs.lines().empty());
    s().setInt("x", 1);
    EXPECT_TRUE(s().flush());  // a fresh start may save
}

TEST_F(SettingsTest, UnflushedValuesAreLostOnRestartButFlushedOnesStay) {
    s().setInt("a", 1);
    ASSERT_TRUE(s().flush());
    ASSERT_TRUE(s().sync());
    s().setInt("a", 2);
    EXPECT_EQ(restart().getInt("a"), 1);
}

// What editors and file transfers do to a text file must cost no key.
TEST_F(SettingsTest, HarmlessFormsReadEveryKey) {
    const std::string cases[] = {
        "towerdef-settings 1\r\ni a 3\r\ns b x\\sy\r\n",
        "\xEF\xBB\xBFtowerdef-settings 1\ni a 3\ns b x\\sy\n",
        "towerdef-settings 1 \ni a 3  \n\ts b x\\sy\t\n",
        "  towerdef-settings 1\n\n  i a 3\n\ns b x\\sy",  // blank lines, no final line end
        "towerdef-settings 2\r\ni a 3\r\ns b x\\sy\r\nend 2\r\n",
        "\xEF\xBB\xBFtowerdef-settings 2\n i a 3 \n\ns b x\\sy\n\n end 2 \n\n",
        "towerdef-settings 2\ni a 3\ns b x\\sy\nend 2",  // no final line end
    };
    for (const std::string& text : cases) {
        LogCapture logs;
        Settings& t = startWith(text);
        EXPECT_EQ(t.getInt("a"), 3) << text;
        EXPECT_EQ(t.getString("b"), "x y") << text;
        EXPECT_EQ(t.keys().size(), 2u) << text;
        EXPECT_TRUE(logs.lines().empty()) << text << logs.lines().front();
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"})) << text;
    }
}

// One bad line between good ones: the good keys are read, the bad one falls back to its
// default, the line is named in the log, a copy of the file is kept, and the next save
// writes the repaired file.
TEST_F(SettingsTest, ABadLineCostsOnlyItself) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"i level", "not \"type key value\""},
        {"i level 3 4", "not \"type key value\""},
        {"i lev", "not \"type key value\""},  // a cut-off last write
        {"i level x", "not a whole number"},
        {"i level 99999999999", "not a whole number in int range"},
        {"i level 3.5", "not a whole number"},
        {"f level 1e39", "not a finite number in float range"},
        {"f level 1e309", "not a finite number"},
        {"f level nan", "not a finite number"},
        {"f level inf", "not a finite number"},
        {"b level 2", "not 0 or 1"},
        {"q level 3", "unknown type"},
        {"ii level 3", "not \"type key value\""},
        {"s level bad\\qescape", "bad escape in the value"},
        {"s le\\vel 1", "bad escape in the key"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("towerdef-settings 1\ni before 1\n") + c.line + "\ni after 2\n";
        LogCapture logs;
        Settings& t = startWith(text);
        EXPECT_EQ(t.getInt("before"), 1) << c.line;
        EXPECT_EQ(t.getInt("after"), 2) << c.line;
        EXPECT_EQ(t.getInt("level", 5), 5) << c.line;
        EXPECT_TRUE(logs.contains(dir.file("settings.txt") + " line 3: " + c.reason)) << c.line;
        EXPECT_TRUE(logs.contains("damaged (1 bad line)")) << c.line;
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged"})) << c.line;
        EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), text) << c.line;
        ASSERT_TRUE(t.sync());
        EXPECT_EQ(file(), written({"i after 2", "i before 1"})) << c.line;
    }
}

TEST_F(SettingsTest, AFileWithoutItsHeaderKeepsItsGoodLines) {
    const std::string cases[] = {"", "\xEF\xBB\xBF", "garbage\n", "i a 1\n", "towerdef-settings 2\ni a 1\n"};
    for (const std::string& text : cases) {
        LogCapture logs;
        Settings& t = startWith(text);
        EXPECT_EQ(t.getInt("a", 7), text.find("i a 1") != std::string::npos ? 1 : 7) << text;
        EXPECT_TRUE(logs.contains("damaged")) << text;
        EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), text) << text;
    }
}

// The end line is what tells a whole file from one cut short exactly at a line's end: every
// such cut is damage (the lines before it kept, a copy kept), and the next save is whole.
TEST_F(SettingsTest, AFileCutShortAtALineEndIsDamaged) {
    s().setInt("a", 1);
    s().setString("b", "two words");
    s().setFloat("c", 0.5f);
    ASSERT_TRUE(s().flush());
    ASSERT_TRUE(s().sync());
    const std::string whole = file();
    ASSERT_EQ(whole, written({"i a 1", "s b two\\swords", "f c 0.5"}));
    const std::vector<std::string> keys = {"a", "b", "c"};
    size_t kept = 0;
    for (size_t at = whole.find('\n'); at + 1 < whole.size(); at = whole.find('\n', at + 1), ++kept) {
        const std::string cut = whole.substr(0, at + 1);
        LogCapture logs;
        Settings& t = startWith(cut);
        EXPECT_EQ(t.keys(), std::vector<std::string>(keys.begin(), keys.begin() + long(kept))) << cut;
        EXPECT_TRUE(logs.contains("is cut short: no end line")) << cut;
        EXPECT_TRUE(logs.contains("damaged (1 bad line)")) << cut;
        EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), cut) << cut;
        ASSERT_TRUE(t.sync());
        EXPECT_EQ(restart().keys().size(), kept) << "the repaired file is whole: " << cut;
    }
    EXPECT_EQ(kept, keys.size() + 1) << "a cut after the header and after each line";
}

TEST_F(SettingsTest, AnEndLineThatDoesNotCloseTheFileIsDamage) {
    struct Case {
        const char* text;
        const char* reason;
        size_t keys;
        const char* damage = "damaged (1 bad line)";
    };
    const Case cases[] = {
        {"towerdef-settings 2\ni a 1\ni b 2\nend", "line 4: not \"end COUNT\"", 2},  // cut within it
        {"towerdef-settings 2\ni a 1\ni b 2\nen", "line 4: not \"type key value\"", 2, "damaged (2 bad lines)"},
        {"towerdef-settings 2\ni a 1\nend 2\n", "the end line counts 2 lines, the file holds 1", 1},  // a line lost
        {"towerdef-settings 2\ni a 1\nend -1\n", "the end line counts -1 lines", 1},
        {"towerdef-settings 2\ni a 1\nend 1\ni b 2\n", "line 4: after the end line", 1},
        {"towerdef-settings 2\ni a 1\nend 1\nend 1\n", "line 4: after the end line", 1},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        Settings& t = startWith(c.text);
        EXPECT_EQ(t.keys().size(), c.keys) << c.text;
        EXPECT_TRUE(logs.contains(c.reason)) << c.text;
        EXPECT_TRUE(logs.contains(c.damage)) << c.text;
        EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), c.text) << c.text;
    }
}

// A file of the format before the end line has none, and is whole without it; the next save
// writes the new format.
TEST_F(SettingsTest, AFileWrittenBeforeTheEndLineReadsWhole) {
    const std::string cases[] = {"towerdef-settings 1\ni a 1\ni b 2\n", "towerdef-settings 1\ni a 1\ni b 2",
                                 "towerdef-settings 1\r\ni a 1\r\ni b 2\r\n\r\n"};
    for (const std::string& text : cases) {
        LogCapture logs;
        Settings& t = startWith(text);
        EXPECT_EQ(t.keys(), (std::vector<std::string>{"a", "b"})) << text;
        EXPECT_TRUE(logs.lines().empty()) << text << logs.lines().front();
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"})) << text;
        t.setInt("a", 3);
        ASSERT_TRUE(t.flush());
        ASSERT_TRUE(t.sync());
        EXPECT_EQ(file(), written({"i a 3", "i b 2"})) << text;
    }
    // The same text as format 2 is one cut short.
    LogCapture logs;
    startWith("towerdef-settings 2\ni a 1\ni b 2\n").keys();
    EXPECT_TRUE(logs.contains("cut short"));
}

// Truth values for a game that must tell a lost or damaged key from a false one.
TEST_F(SettingsTest, FindBoolTellsATruthValueFromAnythingElse) {
    struct Case {
        const char* line;
        std::optional<bool> want;
    };
    const Case cases[] = {
        {"b v 1", true}, {"b v 0", false}, {"i v 1", true}, {"i v 0", false}, {"f v 1", true}, {"f v 0.0", false},
        {"i v 2", std::nullopt}, {"f v 0.5", std::nullopt}, {"s v 1", std::nullopt}, {"s v true", std::nullopt},
        {"i w 1", std::nullopt},  // missing
    };
    for (const Case& c : cases) {
        Settings& t = startWith(std::string("towerdef-settings 1\n") + c.line + "\n");
        EXPECT_EQ(t.findBool("v"), c.want) << c.line;
    }
}

// The game's own word that a file is damaged: the file as read is kept, once, and the next
// save repairs it; nothing is copied when there was no file or a copy was made already.
TEST_F(SettingsTest, TheGameMayHaveTheFileKeptAsDamaged) {
    const std::string text = "towerdef-settings 1\ni a 1\n";
    LogCapture logs;
    Settings& t = startWith(text);
    t.keepDamagedCopy("key x is missing");
    t.keepDamagedCopy("key y is missing");
    EXPECT_TRUE(logs.contains(dir.file("settings.txt") + " is damaged: key x is missing; a copy is kept as"));
    EXPECT_FALSE(logs.contains("key y"));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged"}));
    EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), text);
    ASSERT_TRUE(t.sync());
    EXPECT_EQ(file(), written({"i a 1"}));

    Settings& damaged = startWith("towerdef-settings 1\ni a\n");
    damaged.keepDamagedCopy("key x is missing");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt", "settings.txt.damaged"}));

    Settings::reset();  // its repaired file lands first
    emptyDir();
    Settings& fresh = restart();
    fresh.keepDamagedCopy("key x is missing");
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(SettingsTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    dir.write("settings.txt.damaged", "older");
    dir.write("settings.txt", "newer");
    LogCapture logs;
    s().getInt("x");
    EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), "older");
    EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged.1")), "newer");
    // After the damage the store works normally again.
    s().setInt("x", 3);
    ASSERT_TRUE(s().flush());
    EXPECT_EQ(restart().getInt("x"), 3);
}

// A file far larger than a store can be is not read whole: it is moved aside and the good
// lines of its first part are kept. A flood of bad lines logs a few of them and a count.
TEST_F(SettingsTest, AHugeFileIsMovedAsideAndItsLogIsShort) {
    std::string text = "towerdef-settings 1\ni a 1\n";
    while (text.size() < 3 * Settings::kMaxFileBytes) text += "junk line\n";
    dir.write("settings.txt", text);
    LogCapture logs;
    EXPECT_EQ(s().getInt("a"), 1);
    EXPECT_EQ(s().keys().size(), 1u);
    EXPECT_TRUE(logs.contains("far more than a settings file holds"));
    EXPECT_TRUE(logs.contains("more bad entries not shown"));
    EXPECT_LE(logs.lines().size(), BadDataLog::kShown + 2);
    EXPECT_EQ(fs::file_size(dir.file("settings.txt.damaged")), text.size());
    ASSERT_TRUE(s().sync());
    EXPECT_EQ(file(), written({"i a 1"}));
}

TEST_F(SettingsTest, ValuesTooLargeForAFileAreNotSaved) {
    s().setString("big", std::string(Settings::kMaxFileBytes, 'x'));
    LogCapture logs;
    EXPECT_TRUE(s().flush());
    EXPECT_FALSE(s().sync());
    EXPECT_TRUE(logs.contains("more than a settings file may hold"));
    EXPECT_TRUE(filesInDir().empty());
}

// Only a missing file is a fresh start. A file that is there but cannot be read is logged,
// the game runs on defaults, and nothing is saved over it.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void()> make, undo;
    };
    std::vector<int> held;
    rlimit limit{};
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(dir.file("settings.txt")); }, [] {}},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(dir.file("settings.txt").c_str(), 0644), 0); }, [] {}},
        {"too many open files",
         [&] {
             dir.write("settings.txt", "towerdef-settings 1\ni a 9\n");
             ::getrlimit(RLIMIT_NOFILE, &limit);
             rlimit low = limit;
             low.rlim_cur = 64;
             ::setrlimit(RLIMIT_NOFILE, &low);
             for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
         },
         [&] {
             for (int fd : held) ::close(fd);
             held.clear();
             ::setrlimit(RLIMIT_NOFILE, &limit);
         }},
    };
    for (const Case& c : cases) {
        emptyDir();
        c.make();
        const auto before = fs::status(dir.file("settings.txt")).type();
        LogCapture logs;
        Settings& t = restart();
        EXPECT_EQ(t.getInt("a", 5), 5) << c.name;
        c.undo();
        EXPECT_TRUE(logs.contains(dir.file("settings.txt") + " cannot be read")) << c.name;
        t.setInt("a", 1);
        EXPECT_FALSE(t.flush()) << c.name;
        EXPECT_FALSE(t.flush()) << c.name;
        EXPECT_EQ(logs.count("not saved"), 1u) << c.name;
        EXPECT_EQ(t.getInt("a"), 1) << c.name << ": the values stay in memory";
        Settings::reset();  // the end of the run writes nothing either
        EXPECT_EQ(fs::status(dir.file("settings.txt")).type(), before) << c.name;
        if (before == fs::file_type::regular) {
            EXPECT_EQ(file(), "towerdef-settings 1\ni a 9\n") << c.name;
        }
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"})) << c.name;
    }
}

// Before the host has said where the store lives, it must write nowhere (not into the
// working folder), and read nothing.
TEST_F(SettingsTest, WithoutAFolderNothingIsReadOrWritten) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    dir.write("settings.txt", "towerdef-settings 1\ni a 9\n");
    Settings::reset();  // no folder, and FileUtils has no writable folder either
    LogCapture logs;
    Settings& t = Settings::instance();
    EXPECT_EQ(t.getInt("a", 5), 5);
    t.setInt("a", 1);
    EXPECT_FALSE(t.flush());
    EXPECT_TRUE(t.sync());  // nothing was asked for
    EXPECT_TRUE(logs.contains("no folder is set"));
    Settings::reset();
    fs::current_path(cwd);
    EXPECT_EQ(file(), "towerdef-settings 1\ni a 9\n");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"}));
}

TEST_F(SettingsTest, FlushIntoAMissingFolderFailsAndKeepsTheValues) {
    s().setDirectory(dir.file("no/such/folder"));
    s().setInt("a", 9);
    LogCapture logs;
    EXPECT_TRUE(s().flush());
    EXPECT_FALSE(s().sync());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("no/such/folder/settings.txt"));
    EXPECT_EQ(s().getInt("a"), 9);
    EXPECT_TRUE(s().flush());
    EXPECT_FALSE(s().sync()) << "it tries again";
}

TEST_F(SettingsTest, TheFolderDefaultsToTheWritableFolder) {
    Settings::reset();
    FileUtils::instance().setWritableDir(dir.path());
    Settings::instance().setBool("b", true);
    ASSERT_TRUE(Settings::instance().flush());
    ASSERT_TRUE(Settings::instance().sync());
    EXPECT_TRUE(fs::exists(dir.file("settings.txt")));
    EXPECT_EQ(Settings::instance().directory(), dir.path());
}

TEST_F(SettingsTest, ValuesReadAcrossTypes) {
    struct Case {
        const char* line;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Defaults -1, -1, true show where a value does not read as that type.
    const Case cases[] = {
        {"f v 2.75", 2, 2.75f, true},
        {"f v -2.75", -2, -2.75f, true},
        {"f v 2147483647.0", 2147483647, 2147483648.0f, true},
        {"f v 1e10", -1, 1e10f, true},  // not an int: no undefined cast
        {"f v -1e10", -1, -1e10f, true},
        {"f v 0", 0, 0.0f, false},
        {"i v 3", 3, 3.0f, true},
        {"b v 0", 0, 0.0f, false},
        {"s v hello", -1, -1.0f, true},
        {"s v 1e309", -1, -1.0f, true},
        {"s v nan", -1, -1.0f, true},
    };
    for (const Case& c : cases) {
        Settings& t = startWith(std::string("towerdef-settings 1\n") + c.line + "\n");
        EXPECT_EQ(t.getInt("v", -1), c.asInt) << c.line;
        EXPECT_EQ(t.getFloat("v", -1), c.asFloat) << c.line;
        EXPECT_EQ(t.getBool("v", true), c.asBool) << c.line;
    }
    EXPECT_EQ(restart().getString("v"), "nan");
}

TEST_F(SettingsTest, NonFiniteFloatsAreNotStored) {
    s().setFloat("v", 0.5f);
    LogCapture logs;
    s().setFloat("v", std::numeric_limits<float>::quiet_NaN());
    s().setFloat("v", std::numeric_limits<float>::infinity());
    EXPECT_EQ(s().getFloat("v"), 0.5f);
    EXPECT_EQ(logs.count("not a finite number"), 2u);
}

// Saves asked for during a frame reach the disk after the frame, with the values as they
// stood at its end; the frame itself writes nothing.
TEST_F(SettingsTest, SavesWaitForTheEndOfTheFrame) {
    HeadlessHost host;
    Settings::instance().setDirectory(dir.path());
    for (int i = 1; i <= 3; ++i) {
        s().setInt("kills", i);
        ASSERT_TRUE(s().flush());
    }
    EXPECT_TRUE(filesInDir().empty());
    host.runFrames(1);
    s().setInt("kills", 4);  // after the frame's hand-over, without a flush
    ASSERT_TRUE(s().sync());
    EXPECT_EQ(file(), written({"i kills 3"}));

    for (int i = 10; i < 60; ++i) {
        s().setInt("kills", i);
        s().flush();
        host.runFrames(1);
    }
    ASSERT_TRUE(s().sync());
    EXPECT_EQ(file(), written({"i kills 59"})) << "the newest save is the last written";
}

TEST_F(SettingsTest, PendingSavesLandBeforeAReloadOrAFolderChange) {
    s().setInt("a", 1);
    s().flush();
    s().reload();
    EXPECT_EQ(s().getInt("a"), 1);
    restest::ScratchDir other;
    s().setInt("a", 2);
    s().flush();
    s().setDirectory(other.path());
    EXPECT_EQ(s().getInt("a", -1), -1);
    EXPECT_EQ(restart().getInt("a"), 2);
}

}  // namespace
