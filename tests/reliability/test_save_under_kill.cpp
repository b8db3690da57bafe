// Saves survive SIGKILL at any moment: 200 rounds of a child process that saves every key
// of the progress store each frame (the game's own save path, background writer included),
// killed at a random moment. After each kill every key must read back, all from one
// generation, and that generation no older than the last one the child saw on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "base/Log.h"
#include "store/Settings.h"
#include "data/GameData.h"
#include "HeadlessHost.h"
#include "reliability/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;
constexpr int kLongestWaitMs = 25;
constexpr int kChildStartMs = 20000;  // a child that never saves fails the test, not the run

// The generation every key holds, or -1 (with the reason added) when they disagree.
int generationOnDisk(const std::string& dir, std::string& why) {
    engine::Settings::reset();
    engine::Settings& store = engine::Settings::instance();
    store.setDirectory(dir);
    const int g = store.getInt("deadenemy", -1);
    if (g < 0) {
        why = "no generation on disk";
        return -1;
    }
    int keys = 0;
    for (const GameData::SavedField& f : GameData::sharedDate()->savedFields())
        for (int i = 0; i < f.count; ++i, ++keys) {
            const std::string key = f.key(i);
            const bool same = f.ints     ? store.getInt(key, -1) == g
                              : f.floats ? store.getFloat(key, -1) == float(g) / 1024
                                         : store.getBool(key, (g & 1) == 0) == ((g & 1) == 1);
            if (!same) {
                why = key + " is not from generation " + std::to_string(g);
                return -1;
            }
        }
    if (store.keys().size() != size_t(keys)) why = std::to_string(store.keys().size()) + " keys on disk";
    return why.empty() ? g : -1;
}

}  // namespace

TEST(SaveUnderKill, EveryKeyReadsBackFromOneGeneration) {
    engine::HeadlessHost host;
    std::string dir = (fs::temp_directory_path() / "towerdef-kill-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(dir.data()));
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> waitMs(0, kLongestWaitMs);
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::LogCapture logs;

    int onDisk = 0;
    for (int round = 0; round < kRounds; ++round) {
        Child child = spawnChild(TOWERDEF_SAVE_KILL_CHILD, {dir});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(child.out);
        int durable = 0;
        // Wait until the child runs and has a save on disk, then kill it a moment later.
        const bool started = readableWithin(child.out, kChildStartMs);
        if (!started) ::kill(child.pid, SIGKILL);
        ASSERT_TRUE(started && std::fscanf(child.out, "%d", &durable) == 1) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(waitMs(rng) * 1000 + waitMs(rng) * 37));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        for (int g; std::fscanf(child.out, "%d", &g) == 1;) durable = g;
        std::fclose(child.out);

        std::string why;
        const int g = generationOnDisk(dir, why);
        ASSERT_GE(g, 0) << "round " << round << ": " << why;
        ASSERT_GE(g, durable) << "round " << round << ": a save the child saw on disk was lost";
        ASSERT_GT(g, onDisk) << "round " << round << ": the child saved nothing new";
        onDisk = g;
    }
    EXPECT_FALSE(logs.contains("damaged"));
    engine::Settings::reset();
    fs::remove_all(dir);
}
