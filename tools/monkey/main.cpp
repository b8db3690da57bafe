// towerdef-monkey: random play of the real game, every frame checked.
//
//   towerdef-monkey [--resources DIR] [--out DIR] [--seed N]... [--random K] [--plays N]
//                   [--play-seconds S] [--budget S] [--shrink-seconds S] [--every-screen] [--verbose]
//                   [--keep-replays]
//   towerdef-monkey [--resources DIR] --check-replay FILE | --check-script FILE
//
// Plays the seeds given (--seed, again and again), K seeds of the clock's (--random, printed
// so that a play can be had again) or seeds 1 ... N (--plays), each for S game seconds (120),
// and stops starting plays after --budget seconds of wall time. One line a play, one line in
// all. A failed play leaves in --out (default: the temporary folder's towerdef-monkey)
// fail-SEED.replay (the play up to its failure: towerdef-sim --replay plays it), fail-SEED.txt
// (the shortest script found that fails the same way, within --shrink-seconds, 60) and
// fail-SEED-short.replay (that script's run). --every-screen fails the run unless its plays
// met every screen; --verbose names the screens of each play; --keep-replays keeps every
// play's replay (play-SEED.replay), not only those that failed. --check-replay and --check-script run a replay or a script with the
// checks. Exit code 0, 1 on a failure (or a screen not met), 2 on bad usage.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Monkey.h"
#include "ScriptLine.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: towerdef-monkey [--resources DIR] [--out DIR] [--seed N]... [--random K] [--plays N]\n"
    "                       [--play-seconds S] [--budget S] [--shrink-seconds S] [--every-screen] [--verbose]\n"
    "                       [--keep-replays]\n"
    "       towerdef-monkey [--resources DIR] --check-replay FILE | --check-script FILE\n";

std::string resourcesFound(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("TOWERDEF_RESOURCES"); env && *env) return env;
    return TOWERDEF_SOURCE_DIR "/Resources";
}

std::string joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

void writeLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
}

int checkOne(Monkey& monkey, const std::string& resources, const std::string& replay, const std::string& script) {
    std::optional<Failure> failure;
    if (!replay.empty()) {
        CheckedRun run(resources, "");
        if (std::string problem = run.replay(replay); !problem.empty()) {
            std::cerr << "towerdef-monkey: " << problem << "\n";
            return 2;
        }
        failure = run.failure();
        std::cout << "checked " << run.frames() << " frames (" << run.gameSeconds() << " game seconds) of " << replay << "\n";
    } else {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "towerdef-monkey: cannot read " << script << "\n";
            return 2;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        failure = monkey.check(lines);
    }
    if (!failure) {
        std::cout << "no check failed\n";
        return 0;
    }
    std::cout << "FAIL " << failure->check << " at frame " << failure->frame << ": " << failure->detail << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources, out, checkReplay, checkScript;
    std::vector<uint64_t> seeds;
    int randomSeeds = 0, plays = 0;
    double playSeconds = 120, budget = 1e9, shrinkSeconds = 60;
    bool everyScreen = false, verbose = false, keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](auto& into) {
            if (i + 1 >= argc) return false;
            std::optional<double> v = parseNumber(argv[++i]);
            if (!v || *v < 0) return false;
            into = static_cast<std::remove_reference_t<decltype(into)>>(*v);
            return true;
        };
        bool ok = true;
        if (arg == "--resources" && i + 1 < argc) resources = argv[++i];
        else if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--check-replay" && i + 1 < argc) checkReplay = argv[++i];
        else if (arg == "--check-script" && i + 1 < argc) checkScript = argv[++i];
        else if (arg == "--seed") {
            uint64_t s = 0;
            ok = value(s);
            seeds.push_back(s);
        } else if (arg == "--random") ok = value(randomSeeds);
        else if (arg == "--plays") ok = value(plays);
        else if (arg == "--play-seconds") ok = value(playSeconds);
        else if (arg == "--budget") ok = value(budget);
        else if (arg == "--shrink-seconds") ok = value(shrinkSeconds);
        else if (arg == "--every-screen") everyScreen = true;
        else if (arg == "--verbose") verbose = true;
        else if (arg == "--keep-replays") keep = true;
        else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else ok = false;
        if (!ok) {
            std::cerr << kUsage;
            return 2;
        }
    }
    resources = resourcesFound(resources);
    Monkey monkey(resources);
    if (!checkReplay.empty() || !checkScript.empty()) return checkOne(monkey, resources, checkReplay, checkScript);

    if (out.empty()) out = (fs::temp_directory_path() / "towerdef-monkey").string();
    std::error_code ec;
    fs::create_directories(out, ec);
    const uint64_t clockSeed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    for (int k = 0; k < randomSeeds; ++k) seeds.push_back((clockSeed + uint64_t(k) * 7919) % 1000000007);
    for (int k = 1; k <= plays; ++k) seeds.push_back(uint64_t(k));
    if (seeds.empty()) seeds.push_back(1);

    const auto start = std::chrono::steady_clock::now();
    auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    uint64_t frames = 0;
    double gameSeconds = 0;
    int played = 0, failures = 0;
    std::set<std::string> screens;
    for (uint64_t seed : seeds) {
        if (wall() > budget) break;
        const PlayPlan plan = PlayPlan::draw(seed, playSeconds);
        const fs::path recording = fs::path(out) / ("play-" + std::to_string(seed) + ".replay");
        const double before = wall();
        PlayResult r = monkey.play(plan, recording.string());
        ++played;
        frames += r.frames;
        gameSeconds += r.gameSeconds;
        screens.insert(r.screens.begin(), r.screens.end());
        std::printf("play seed %llu %dx%d %s: %.1f game s, %llu frames, %.1f s, %zu screens%s%s\n",
                    (unsigned long long)seed, plan.width, plan.height, plan.store.c_str(), r.gameSeconds,
                    (unsigned long long)r.frames, wall() - before, r.screens.size(), r.ended ? ", the player ended the game" : "",
                    r.failure ? (", FAIL " + r.failure->check + " at frame " + std::to_string(r.failure->frame) + ": " +
                                 r.failure->detail).c_str()
                              : "");
        if (verbose) std::printf("  screens: %s\n", joined(r.screens).c_str());
        std::fflush(stdout);
        if (!r.failure) {
            if (!keep) fs::remove(recording, ec);
            continue;
        }
        ++failures;
        const fs::path base = fs::path(out) / ("fail-" + std::to_string(seed));
        fs::rename(recording, base.string() + ".replay", ec);
        std::vector<std::string> shortest = monkey.shrink(plan, r, shrinkSeconds);
        std::vector<std::string> lines = {
            "# towerdef-monkey, seed " + std::to_string(seed) + ": " + r.failure->check + ": " + r.failure->detail,
            "# The shortest script found that fails the same way (" + std::to_string(shortest.size()) + " lines, of " +
                std::to_string(Monkey::script(plan, r.gestures).size()) + " the play took).",
            "#   towerdef-monkey --check-script THIS     runs it with the checks",
            "#   towerdef-sim --record SHORT.replay THIS  records it as a replay"};
        lines.insert(lines.end(), shortest.begin(), shortest.end());
        writeLines(base.string() + ".txt", lines);
        const std::optional<Failure> again = monkey.check(shortest, base.string() + "-short.replay");
        std::printf("  kept %s.replay; shortest script %s.txt (%zu lines)%s\n", base.c_str(), base.c_str(), shortest.size(),
                    again ? "" : ", which no longer fails: the play's replay is the one to use");
        std::fflush(stdout);
    }
    std::set<std::string> missing;
    for (const std::string& s : CheckedRun::everyScreen())
        if (!screens.count(s)) missing.insert(s);
    std::printf("monkey: %d plays, %.0f game seconds, %llu frames, %.0f s; %zu of %zu screens%s%s; %d failed\n", played,
                gameSeconds, (unsigned long long)frames, wall(), CheckedRun::everyScreen().size() - missing.size(),
                CheckedRun::everyScreen().size(), missing.empty() ? "" : ", not met: ", joined(missing).c_str(), failures);
    return failures || (everyScreen && !missing.empty()) ? 1 : 0;
}
