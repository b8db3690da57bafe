// Player: the bot's eyes and hands on the real game. It runs the simulator in-process and
// speaks to it only in the simulator's script commands a person at the screen has: it
// looks (`dump`, `find`), touches (`tap`, `tapon`, `down`/`move`/`up`), presses Back and
// lets time pass. Test-only commands (`set`, `level`, `tower`, `menu`) are refused here, so
// no part of the bot can reach past the screen. Every log line the game writes is read
// at each look; a line that is not one of the game's ordinary reports is kept as a problem.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Json.h"

class Simulator;

// The run cannot go on (a command failed, a screen never came): the bot stops with why.
class BotFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Point {
    float x = 0, y = 0;
};

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    Point centre() const { return {x + width / 2, y + height / 2}; }
    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Player {
public:
    struct Options {
        std::string resources;    // the game's Resources folder
        std::string settingsDir;  // the progress store's folder; empty: a fresh temporary one
        int width = 1136, height = 800;
        int64_t seed = 20261224;  // the wall clock the game seeds its random source from
        bool trace = false;       // every command but the looks on standard error
    };

    explicit Player(const Options& options);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The game's state as the dump shows it now; effects and log lines since the last look
    // are kept (`effects`, `problems`).
    // Returned as a value (a few shared pointers): a look held by the caller stays whole
    // after the next look replaces the player's own.
    Json look();
    Json last() const { return state_; }
    // Sprites showing `image`, topmost first, as the player sees them.
    std::vector<Box> find(const std::string& image);
    bool sees(const std::string& image) { return !find(image).empty(); }

    void tap(Point at);
    // Taps the n-th sprite showing `image` (topmost first); false when there is none.
    bool tapOn(const std::string& image, int n = 1);
    void down(Point at);
    void move(Point at);
    void up(Point at);
    // A finger drawn from `from` to `to` in `steps` moves, one frame apart.
    void drag(Point from, Point to, int steps);
    void back();
    void wait(double seconds);
    void frames(int n);
    void shot(const std::string& path);

    // Effects played since the last `takeEffects`, in order (read at every look).
    std::vector<std::string> takeEffects();
    const std::vector<std::string>& problems() const { return problems_; }
    const std::vector<std::string>& logLines() const { return logLines_; }

    // The progress store's folder.
    const std::string& settingsDir() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // The screen scale S and the battle field's scale s of the frame.
    float screenScale() const;
    float mapScale() const;
    // Screen centre of battle cell (column, row), row 0 at the bottom.
    Point cellCentre(int column, int row) const;
    // The cell under a screen point; false outside the 14 x 8 field.
    bool cellAt(Point at, int& column, int& row) const;
    // Frames run so far, and the play time they make (1/60 s each).
    uint64_t framesRun() const { return frames_; }
    double playTime() const { return double(frames_) / 60.0; }

    // A command a person at the screen has (the simulator's test-only ones are refused).
    static bool allows(const std::string& command);
    // A log line the game writes in ordinary play (counts, closing of tables, analytics).
    static bool ordinaryLogLine(const std::string& line);

private:
    std::string run(const std::string& command);

    std::ostringstream out_;
    std::unique_ptr<Simulator> sim_;
    Json state_;
    std::vector<std::string> effects_;
    std::vector<std::string> problems_;
    std::vector<std::string> logLines_;
    int width_, height_;
    bool trace_;
    uint64_t frames_ = 0;
};
