// Script handling of the simulator, run in-process on the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "data/GameData.h"
#include "ScriptLine.h"
#include "Simulator.h"
#include "store/Settings.h"

namespace {

// What one script run leaves behind, kept as plain values that outlast the simulator.
struct ScriptRun {
    int code;
    std::string out, err;
};

// Runs a script from memory on a fresh Simulator. Ordinary output goes to the stream given to the
// constructor, complaints to the one given to runScript, and "t.txt" is the script name that error
// messages carry in front of the line number, as in "t.txt:2:".
ScriptRun runScript(const std::string& script) {
    std::ostringstream out, err;
    std::istringstream in(script);
    Simulator sim(TOWERDEF_SOURCE_DIR "/Resources", out);
    int code = sim.runScript(in, "t.txt", err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(ScriptLine, SplitsWordsDropsCommentsKeepsPathsWhole) {
    auto line = ScriptLine::parse("  tap 10 20   # press play");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->command, "tap");
    EXPECT_EQ(line->args, (std::vector<std::string>{"10", "20"}));

    // A path runs to the end of the line: blanks around it go, while the inner blank, the quote
    // and $( ) stay as typed.
    auto shot = ScriptLine::parse("shot  out dir/it's $(a).png ");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->rest, "out dir/it's $(a).png");

    EXPECT_FALSE(ScriptLine::parse("   "));
    EXPECT_FALSE(ScriptLine::parse("# only a comment"));
    EXPECT_FALSE(ScriptLine::parse("\t#dump"));
    // A # opens a comment only at the start of a word, so inside dump#not it is an ordinary
    // character.
    EXPECT_EQ(ScriptLine::parse("dump#not a comment")->command, "dump#not");
}

TEST(ScriptLine, NumbersMustBeWholeWords) {
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger("-7"), -7);
    EXPECT_EQ(parseInteger("+7"), 7);
    // The long row of nines does not fit in 64 bits, so this covers overflow as well as stray
    // characters, a doubled sign and a leading blank.
    for (const char* bad : {"", "4x", "1.5", "+-3", "99999999999999999999", " 1"}) EXPECT_FALSE(parseInteger(bad)) << bad;
    EXPECT_EQ(parseNumber("2.5"), 2.5);
    // The C library's strtod would accept nan, inf and 1e3; a script number is held to plain
    // decimal digits.
    for (const char* bad : {"", "nan", "inf", "1e3", "2.5s", "--1"}) EXPECT_FALSE(parseNumber(bad)) << bad;
}

// Every bad line stops the run at that line with exit code 2 and says what was wrong.
TEST(Simulator, BadLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* where;
        const char* says;
    };
    const Case cases[] = {
        {"frames 1\njump 3 4\ndump\n", "t.txt:2:", "unknown command \"jump\""},
        {"# fine\n\nrun\n", "t.txt:3:", "usage: run SECONDS"},
        {"run -1\n", "t.txt:1:", "SECONDS"},
        {"frames 2.5\n", "t.txt:1:", "N must be a whole number"},
        {"size 0 800\n", "t.txt:1:", "W and H"},
        {"frames 1\nsize 640 480\n", "t.txt:2:", "before the game starts"},
        {"tap 10 abc\n", "t.txt:1:", "X and Y must be numbers"},
        {"size 640 480\ndown 700 10\n", "t.txt:2:", "outside the 640x480 screen"},
        {"seed soon\n", "t.txt:1:", "N must be a whole number"},
        {"set noSuchKey 1\n", "t.txt:1:", "\"noSuchKey\" is not a key of the progress store"},
        {"set needNovice maybe\n", "t.txt:1:", "needNovice takes true or false"},
        {"set maxTheme 2.5\n", "t.txt:1:", "maxTheme takes an integer"},
        {"set MusicVolume loud\n", "t.txt:1:", "MusicVolume takes a number"},
        {"level 4 11\n", "t.txt:1:", "THEME LEVEL"},
        {"level 5 2\n", "t.txt:1:", "THEME LEVEL"},
        {"shot picture.jpg\n", "t.txt:1:", ".png"},
        {"dump extra\n", "t.txt:1:", "usage: dump"},
        {"find\n", "t.txt:1:", "usage: find IMAGE"},
        {"tapon a.png 1 2\n", "t.txt:1:", "usage: tapon IMAGE [N]"},
        {"run 0.1\ntapon Nothing.png\n", "t.txt:2:", "no visible sprite shows \"Nothing.png\""},
        {"tapon Ex/logo.png 0\n", "t.txt:1:", "N must be a whole number from 1"},
        {"run 0.1\ntapon Ex/logo.png 2\n", "t.txt:2:", "only 1 visible sprite shows \"Ex/logo.png\"; there is no number 2"},
    };
    for (const Case& c : cases) {
        ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.code, Simulator::kScriptError) << c.script;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST(Simulator, NothingAfterTheBadLineRuns) {
    ScriptRun r = runScript("dump\nbogus\ndump\n");
    EXPECT_EQ(r.code, Simulator::kScriptError);
    // A dump writes one line: the single newline shows that the first dump ran and kept its output
    // and the one after bogus did not.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// `set` writes the store as a hand edit would; the game reads it with its own rules.
TEST(Simulator, SetWritesTheStoreTheGameReads) {
    // A folder of its own: test runs of other checkouts on this machine share the temp folder.
    std::string made = (std::filesystem::temp_directory_path() / "towerdef-sim-set-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so dir may be formed from made only
    // after this call.
    ASSERT_TRUE(mkdtemp(made.data()));
    const std::filesystem::path dir = std::filesystem::path(made) / "store";  // made by `settings`
    {
        std::ostringstream out, err;
        Simulator sim(TOWERDEF_SOURCE_DIR "/Resources", out);
        std::istringstream in("settings " + dir.string() + "\nset starcount3 2\nset MusicVolume 0.25\nset needNovice false\n");
        ASSERT_EQ(sim.runScript(in, "t.txt", err), 0) << err.str();
        // The fallback of -1 tells a missing key from a stored value.
        EXPECT_EQ(engine::Settings::instance().getInt("starcount3", -1), 2);
        GameData::sharedDate()->readData();
        EXPECT_EQ(GameData::sharedDate()->starcount[3], 2);
        EXPECT_FLOAT_EQ(GameData::sharedDate()->MusicVolume, 0.25f);
        EXPECT_FALSE(GameData::sharedDate()->needNovice);
    }
    // Checked once the simulator is destroyed: a folder the script named itself stays.
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.txt"));
    std::filesystem::remove_all(made);
}

TEST(Simulator, ItsOwnTemporarySettingsFolderGoesAwayAfterTheRun) {
    std::string dir;
    {
        std::ostringstream out;
        Simulator sim(TOWERDEF_SOURCE_DIR "/Resources", out);
        ASSERT_EQ(sim.execute("set deadenemy 5"), "");
        // Taken while the simulator lives, since the folder is looked for again after the closing
        // brace has destroyed it.
        dir = sim.settingsDir();
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "settings.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// `find` lists what a player sees of a picture, topmost first, as one line of JSON.
TEST(Simulator, FindListsTheSpritesShowingAPictureTopmostFirst) {
    ScriptRun r = runScript("level 1 1\nrun 0.1\nfind Ex/Loading3.png\nfind Ex/Ex_logo.png\nfind Ex/logo.png\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string stripes, logo, gone;
    std::getline(lines, stripes);
    // The x and y in the logo's line are its centre less half its size: 568 - 560/2 = 288 and 560
    // - 180/2 = 470.
    std::getline(lines, logo);
    std::getline(lines, gone);
    // The moving stripe and its 19 copies: the copies are drawn over it, the last one on top.
    EXPECT_EQ(std::count(stripes.begin(), stripes.end(), '{'), 21) << stripes;
    // rfind with position 0 tests for a prefix. The 21 opening braces counted above are 20 sprites
    // and the object around them.
    EXPECT_EQ(stripes.rfind("{\"find\":\"Ex/Loading3.png\",\"sprites\":[{", 0), 0u) << stripes;
    // The loading screen's logo: 560 x 180 at (568, 560) on a 1136 x 800 screen.
    EXPECT_EQ(logo, "{\"find\":\"Ex/Ex_logo.png\",\"sprites\":[{\"x\":288,\"y\":470,\"width\":560,"
                    "\"height\":180,\"depth\":1,\"opacity\":255}]}");
    EXPECT_EQ(gone, "{\"find\":\"Ex/logo.png\",\"sprites\":[]}");  // the start-up logo has gone
}
