/*
 * Turns the bot's looks and touches into text commands for a simulator in the same process and
 * reads its answers back. Every command goes through `run`, which checks it, empties the shared
 * `out_`, executes it and returns the text it wrote. `look` parses the dump into `state_` and adds
 * its effects and log lines to lists that outlive the look, while `find` returns boxes and leaves
 * `state_` alone. The scale and cell functions work from the frame's size only.
 */
#include "Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

#include "Simulator.h"

namespace {

// The commands a person at the screen has; everything else the simulator offers is for
// tests and is refused.
constexpr const char* kPlayerCommands[] = {"size", "settings", "seed", "run",  "frames", "down", "move",
                                           "up",   "tap",      "back", "dump", "find",   "tapon", "shot"};

// Fixed notation with two decimals: 568 becomes "568.00".
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(v));
    return text;
}

std::string pointArgs(Point at) { return number(at.x) + " " + number(at.y); }

}  // namespace

// The whole first word must match, so "tapon" is not taken for "tap". Without a space the entire
// command is the word.
bool Player::allows(const std::string& command) {
    std::string word = command.substr(0, command.find(' '));
    return std::any_of(std::begin(kPlayerCommands), std::end(kPlayerCommands),
                       [&](const char* c) { return word == c; });
}

Player::Player(const Options& options)
    : width_(options.width), height_(options.height), trace_(options.trace) {
    // `out_` is declared before `sim_`, so it exists when the simulator receives it and outlives
    // it on destruction.
    sim_ = std::make_unique<Simulator>(options.resources, out_);
    run("size " + std::to_string(width_) + " " + std::to_string(height_));
    if (!options.settingsDir.empty()) run("settings " + options.settingsDir);
    run("seed " + std::to_string(options.seed));
}

// Defined here because `unique_ptr` needs the complete `Simulator` type to delete it, and the
// header only declares that class.
Player::~Player() = default;

std::string Player::run(const std::string& command) {
    if (!allows(command)) throw BotFailure("the bot may not use \"" + command + "\": players have no such thing");
    if (sim_->gameEnded()) throw BotFailure("the game has ended; \"" + command + "\" cannot run");
    if (trace_ && command != "dump" && command.rfind("find ", 0) != 0) std::fprintf(stderr, "bot: %s\n", command.c_str());
    // `str` drops the previous command's text and `clear` resets the stream's error flags, so the
    // result holds this command's output alone.
    out_.str({});
    out_.clear();
    std::string problem = sim_->execute(command);
    if (!problem.empty()) throw BotFailure("\"" + command + "\": " + problem);
    return out_.str();
}

Json Player::look() {
    std::string text = run("dump");
    auto parsed = Json::parse(text);
    if (!parsed) throw BotFailure("the dump is not JSON: " + text.substr(0, 200));
    state_ = std::move(*parsed);
    // The frame count changes only here, so `framesRun` and `playTime` stand still between looks.
    frames_ = uint64_t(state_["frame"].number());
    for (const Json& effect : state_["audio"]["effects"].items()) effects_.push_back(effect.str());
    // Every line is kept in `logLines_`; the unusual ones go to `problems_` as well, and neither
    // list is emptied.
    for (const Json& line : state_["log"].items()) {
        logLines_.push_back(line.str());
        if (!ordinaryLogLine(line.str())) problems_.push_back(line.str());
    }
    return state_;
}

std::vector<Box> Player::find(const std::string& image) {
    std::string text = run("find " + image);
    auto parsed = Json::parse(text);
    if (!parsed) throw BotFailure("find " + image + " gave no JSON: " + text.substr(0, 200));
    std::vector<Box> boxes;
    for (const Json& s : (*parsed)["sprites"].items())
        boxes.push_back({s["x"].real(), s["y"].real(), s["width"].real(), s["height"].real()});
    return boxes;
}

void Player::tap(Point at) { run("tap " + pointArgs(at)); }

// `n` counts from 1 and must not be lower, as it becomes an index by subtracting one. Too few
// sprites means no touch at all.
bool Player::tapOn(const std::string& image, int n) {
    std::vector<Box> boxes = find(image);
    if (int(boxes.size()) < n) return false;
    tap(boxes[size_t(n - 1)].centre());
    return true;
}

void Player::down(Point at) { run("down " + pointArgs(at)); }
void Player::move(Point at) { run("move " + pointArgs(at)); }
void Player::up(Point at) { run("up " + pointArgs(at)); }

// From x 0 to 100 in 4 steps the finger moves to 25, 50, 75 and 100, then lifts at `to`. With 0
// steps there is only a touch and a lift.
void Player::drag(Point from, Point to, int steps) {
    down(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        frames(1);
    }
    up(to);
    frames(1);
}

void Player::back() { run("back"); }

// Zero or negative time sends no command; `frames` does the same.
void Player::wait(double seconds) {
    if (seconds > 0) run("run " + std::to_string(seconds));
}

void Player::frames(int n) {
    if (n > 0) run("frames " + std::to_string(n));
}

void Player::shot(const std::string& path) { run("shot " + path); }

const std::string& Player::settingsDir() const { return sim_->settingsDir(); }

std::vector<std::string> Player::takeEffects() {
    std::vector<std::string> taken;
    taken.swap(effects_);
    return taken;
}

// The larger ratio wins here, so the 1136 x 800 design covers the frame; `mapScale` takes the
// smaller, so the whole 1120 x 640 field fits inside it.
float Player::screenScale() const { return std::max(width_ / 1136.0f, height_ / 800.0f); }
float Player::mapScale() const { return std::min(width_ / 1120.0f, height_ / 640.0f); }

Point Player::cellCentre(int column, int row) const {
    const float s = mapScale();
    // The field is centred and its cells are 80 units wide. At 1120 x 640 the scale is 1 and there
    // is no margin, so cell (2, 1) has its centre at (200, 120).
    return {(width_ - 1120 * s) / 2 + (80 * column + 40) * s, (height_ - 640 * s) / 2 + (80 * row + 40) * s};
}

// The inverse of `cellCentre`. `floor` keeps a point just left of the field at column -1, where a
// plain cast would give 0. Both outputs are written even when the result is false.
bool Player::cellAt(Point at, int& column, int& row) const {
    const float s = mapScale();
    column = int(std::floor((at.x - (width_ - 1120 * s) / 2) / (80 * s)));
    row = int(std::floor((at.y - (height_ - 640 * s) / 2) / (80 * s)));
    return column >= 0 && column < 14 && row >= 0 && row < 8;
}

bool Player::ordinaryLogLine(const std::string& line) {
    static const std::regex kOrdinary(
        "close xml read!"
        "|(EnemyInfo|TowerInfo|Levelinfo|Refresh|Attacking|People) count=[0-9]+"
        "|analytics: (session started, channel [a-z]+, key set: (yes|no)|background|foreground)"
        "|GameScene: the battle of map [0-9]+ is (won|lost)");
    // The entire line must fit one of the patterns; an ordinary line with extra text around it
    // counts as a problem.
    return std::regex_match(line, kOrdinary);
}
