// CheckedRun: the real game in the simulator, one script line at a time, with the monkey's
// checks after every frame:
//   gold    a battle's gold is never below 0;
//   grid    the build grid agrees with the field: a tower on every cell that says 2 and 2
//           under every tower, a live obstacle of its kind on every cell that says 3 or 4;
//   log     no line in the log but those a sound run writes (table counts, the analytics
//           stand-in, a battle's outcome);
//   level   each time the main menu is back (its panel in) with the texture and frame
//           caches as they were at an earlier return, the live objects and the texture
//           memory are no more than then.
// It keeps the screens it saw (GameScene/boss, MainScene/options, ...).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "Simulator.h"
#include "base/Log.h"

struct Failure {
    std::string check;   // gold, grid, log, level, script
    std::string detail;
    uint64_t frame = 0;
    // What two failures share when they are the same fault (the numbers set aside).
    std::string kind() const;
};

class CheckedRun {
public:
    // `recordPath` non-empty: the run is recorded there as a replay file.
    CheckedRun(const std::string& resources, const std::string& recordPath);
    ~CheckedRun();

    // Runs one line ("frames N" a frame at a time, checked after each). False once a check
    // failed, the line was bad or the game has ended.
    bool run(const std::string& line);
    // Plays the replay file `path` to its end with the checks; empty when it could start.
    std::string replay(const std::string& path);

    const std::optional<Failure>& failure() const { return failure_; }
    bool ended() const;
    uint64_t frames() const { return frames_; }
    double gameSeconds() const;
    const std::set<std::string>& screens() const { return screens_; }
    int menuReturns() const { return menuReturns_; }
    Simulator& sim() { return sim_; }

    // The screens a run over every screen meets.
    static const std::set<std::string>& everyScreen();

private:
    bool frame();
    void check();
    void checkBattle();
    void checkMainMenu();
    void fail(const std::string& check, const std::string& detail);

    std::ostringstream out_;  // the simulator's dumps go nowhere
    Simulator sim_;
    engine::LogCapture log_;  // after the simulator's own: it sees every line
    std::optional<Failure> failure_;
    uint64_t frames_ = 0;
    std::set<std::string> screens_;
    struct MenuLevel {
        long objects;
        size_t textureBytes;
    };
    bool inMenu_ = false;
    std::map<std::string, MenuLevel> menuLevels_;  // by what the caches held
    int menuReturns_ = 0;
};
