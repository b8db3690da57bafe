// A battle's outcome survives SIGKILL at any moment: a child process wins a battle of the
// real game (the newest level 4 of theme 1, at full health) and is killed at random moments
// around the killing blow and the panel's landing. After each kill the store must read back
// either the progress before the battle or the whole outcome (stars, best score, the
// unlocked levels, the achievement), never a mixture; once the child said the outcome was on
// disk, the outcome.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "store/Settings.h"
#include "reliability/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 30;
constexpr int kChildStartMs = 20000;  // a child that never gets there fails the test, not the run

// The outcome's keys before the battle and after it.
constexpr const char* kKeys[] = {"maxLevel", "starcount3", "maxfencount3", "isAchieve4"};
constexpr int kBefore[] = {4, 0, 0, 0};
constexpr int kAfter[] = {7, 3, 590, 1};

// The child's next line, or "" when none came within `ms` (or the child ended).
std::string nextLine(FILE* f, int ms) {
    if (!readableWithin(f, ms)) return "";
    char line[64] = {};
    if (!std::fgets(line, sizeof line, f)) return "";
    line[std::strcspn(line, "\n")] = 0;
    return line;
}

void stop(Child& c) {
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
}

// "before", "after", or what the keys hold when they are neither.
std::string stateOnDisk(const std::string& dir) {
    engine::Settings::reset();
    engine::Settings& store = engine::Settings::instance();
    store.setDirectory(dir);
    int values[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) values[i] = store.getInt(kKeys[i], -1);
    if (std::equal(std::begin(values), std::end(values), kBefore)) return "before";
    if (std::equal(std::begin(values), std::end(values), kAfter)) return "after";
    std::string mixed;
    for (size_t i = 0; i < std::size(kKeys); ++i) mixed += std::string(kKeys[i]) + "=" + std::to_string(values[i]) + " ";
    return mixed;
}

// A resource root with the battle fixture's tables, level 4 cut to one wave of one unit, and
// the game's art.
fs::path makeRoot(const fs::path& temp) {
    const fs::path root = temp / "res";
    const fs::path fixtures = TOWERDEF_FIXTURES_DIR;
    fs::create_directories(root);
    fs::copy(fixtures / "battle" / "xml", root / "xml", fs::copy_options::recursive);
    fs::copy(fixtures / "battle" / "tmx", root / "tmx", fs::copy_options::recursive);
    std::FILE* waves = std::fopen((root / "xml" / "Refresh.xml").c_str(), "w");
    std::fputs("<Refreshs><RefreshDate R_MID=\"4\" R_T=\"1\" R_EID1=\"1\" R_EN1=\"1\"/></Refreshs>\n", waves);
    std::fclose(waves);
    const fs::path art = fs::path(TOWERDEF_SOURCE_DIR) / "Resources";
    for (const char* folder : {"Game", "Object", "Check", "Novice", "Music", "Ex", "Main"})
        fs::create_directory_symlink(art / folder, root / folder);
    for (const char* file : {"MapGame.png", "MapGame.plist"}) fs::create_symlink(art / file, root / file);
    return root;
}

}  // namespace

TEST(OutcomeUnderKill, TheStoreHoldsTheProgressBeforeTheBattleOrAllOfItsOutcome) {
    std::string temp = (fs::temp_directory_path() / "towerdef-outcome-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(temp.data()));
    const std::string root = makeRoot(temp).string();
    const std::string dir = (fs::path(temp) / "settings").string();
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // Round 0 is not killed before it is done: it measures how long the end takes.
    double window = 0;
    int before = 0, after = 0;
    for (int round = 0; round <= kRounds; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Child child = spawnChild(TOWERDEF_OUTCOME_KILL_CHILD, {root, dir});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(child.out);
        std::string line = nextLine(child.out, kChildStartMs);
        if (line == "ready") line = nextLine(child.out, kChildStartMs);
        if (line != "ending") stop(child);
        ASSERT_EQ(line, "ending") << "round " << round;
        const auto ending = std::chrono::steady_clock::now();
        bool done = false;
        if (round == 0) {
            done = nextLine(child.out, kChildStartMs) == "done";
            window = std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count();
            if (!done) stop(child);
            ASSERT_TRUE(done) << "the child never finished the battle";
        } else {
            std::uniform_real_distribution<double> at(0, 1.5 * window);
            std::this_thread::sleep_for(std::chrono::duration<double>(at(rng)));
        }
        stop(child);
        done = done || nextLine(child.out, 0) == "done";
        std::fclose(child.out);

        const std::string state = stateOnDisk(dir);
        ASSERT_TRUE(state == "before" || state == "after") << "round " << round << ": " << state;
        if (done) {
            ASSERT_EQ(state, "after") << "round " << round << ": the outcome the child saw on disk was lost";
        }
        (state == "before" ? before : after) += 1;
    }
    std::printf("outcome kill test: %d rounds found the progress before the battle, %d the outcome "
                "(window %.1f ms)\n", before, after, window * 1000);
    EXPECT_GT(after, 0);
    engine::Settings::reset();
    fs::remove_all(temp);
}
