// Monkey: random play of the real game, every frame checked (CheckedRun). A play is drawn
// from its seed: a phone's shape, a progress store (fresh, early, middle, late or made of
// random values), and gestures until its game seconds are up: taps, long presses, drags and
// swipes, mostly on what the screen shows (the smaller a picture, the likelier: buttons
// before backgrounds), the Back key, the app hidden and shown, the GL context lost. The same
// seed plays the same play. A failed play is kept as its replay file and shrunk to the
// shortest script that still fails the same way.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CheckedRun.h"

struct PlayPlan {
    uint64_t seed = 0;
    int width = 1136, height = 800;
    std::string store;          // fresh, early, middle, late, random
    std::vector<std::string> start;  // size, seed, clock and the store's set lines
    double gameSeconds = 120;

    static PlayPlan draw(uint64_t seed, double gameSeconds);
};

struct PlayResult {
    uint64_t frames = 0;
    double gameSeconds = 0;
    std::set<std::string> screens;
    std::optional<Failure> failure;
    bool ended = false;  // the player ended the game (the main menu's exit)
    // The gestures played, each a few script lines; the one that failed is the last.
    std::vector<std::vector<std::string>> gestures;
};

class Monkey {
public:
    explicit Monkey(std::string resources) : resources_(std::move(resources)) {}

    // One play, recorded into `recordPath` (empty: not recorded).
    PlayResult play(const PlayPlan& plan, const std::string& recordPath);
    // The gestures of a failed play cut down, within `seconds` of wall time, to as few and as
    // short as still fail the same way; the script of them (start lines first).
    std::vector<std::string> shrink(const PlayPlan& plan, const PlayResult& failed, double seconds);
    // Runs a script with the checks; its failure, if any.
    std::optional<Failure> check(const std::vector<std::string>& script, const std::string& recordPath = {});

    static std::vector<std::string> script(const PlayPlan& plan, const std::vector<std::vector<std::string>>& gestures);

private:
    std::vector<std::string> gesture(std::mt19937_64& rng, CheckedRun& run);

    std::string resources_;
};
