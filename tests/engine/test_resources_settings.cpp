// Settings store: values survive a flush and a fresh read; damaged files are kept aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Log.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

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
        for (auto& e : std::filesystem::directory_iterator(dir.path())) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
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
    ASSERT_TRUE(s().flush());
    Settings& t = restart();
    EXPECT_EQ(t.getInt("maxLevel"), -42);
    EXPECT_EQ(t.getFloat("MusicVolume"), 0.1f);
    EXPECT_TRUE(t.getBool("needNovice"));
    EXPECT_EQ(t.getString("name"), "two words\\ and\ttab\nline");
    EXPECT_EQ(t.getString(""), "empty key");
    EXPECT_TRUE(t.hasKey("key with space"));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"}));  // no temporary left
}

TEST_F(SettingsTest, EveryReadHasADefaultAndAMissingFileIsAFreshStart) {
    EXPECT_EQ(s().getInt("x", 7), 7);
    EXPECT_EQ(s().getFloat("x", 0.5f), 0.5f);
    EXPECT_TRUE(s().getBool("x", true));
    EXPECT_EQ(s().getString("x", "d"), "d");
    EXPECT_TRUE(s().keys().empty());
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(SettingsTest, UnflushedValuesAreLostOnRestartButFlushedOnesStay) {
    s().setInt("a", 1);
    ASSERT_TRUE(s().flush());
    s().setInt("a", 2);
    EXPECT_EQ(restart().getInt("a"), 1);
}

TEST_F(SettingsTest, ADamagedFileIsLoggedKeptAsideAndReadsFallBack) {
    const std::string cases[] = {
        "",                                     // no header
        "garbage\n",                            // wrong header
        "towerdef-settings 1\ni level\n",       // missing value
        "towerdef-settings 1\ni level x\n",     // not a number
        "towerdef-settings 1\nq level 3\n",     // unknown type
        "towerdef-settings 1\nb flag 2\n",      // not a bool
        "towerdef-settings 1\ns k bad\\qescape\n",
        "towerdef-settings 1\ni big 99999999999\n",
    };
    int n = 0;
    for (const std::string& text : cases) {
        for (auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
        dir.write("settings.txt", text);
        LogCapture logs;
        Settings& t = restart();
        EXPECT_EQ(t.getInt("level", 5), 5) << n;
        ASSERT_EQ(logs.lines().size(), 1u) << n;
        EXPECT_TRUE(logs.contains("settings.txt")) << n;
        EXPECT_TRUE(logs.contains("damaged")) << n;
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt.damaged"})) << n;
        EXPECT_EQ(restest::readAll(dir.file("settings.txt.damaged")), text) << n;
        ++n;
    }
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

TEST_F(SettingsTest, FlushIntoAMissingFolderFailsAndKeepsTheValues) {
    s().setDirectory(dir.file("no/such/folder"));
    s().setInt("a", 9);
    LogCapture logs;
    EXPECT_FALSE(s().flush());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(s().getInt("a"), 9);
}

TEST_F(SettingsTest, TheFolderDefaultsToTheWritableFolder) {
    Settings::reset();
    FileUtils::instance().setWritableDir(dir.path());
    Settings::instance().setBool("b", true);
    ASSERT_TRUE(Settings::instance().flush());
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.txt")));
    EXPECT_EQ(Settings::instance().directory(), dir.path());
}

TEST_F(SettingsTest, ValuesReadAcrossTypes) {
    s().setFloat("f", 2.75f);
    s().setInt("i", 3);
    s().setString("s", "hello");
    EXPECT_EQ(s().getInt("f"), 2);
    EXPECT_EQ(s().getFloat("i"), 3.0f);
    EXPECT_TRUE(s().getBool("i"));
    EXPECT_EQ(s().getString("i"), "3");
    EXPECT_EQ(s().getInt("s", -1), -1);
}

}  // namespace
