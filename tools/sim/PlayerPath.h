// PlayerPath: the simulator's shortcuts, which go the way a player would so that every
// screen sees the loading screens (and loads the atlases) of the real path. `level` reaches
// the level map from wherever the game is and starts the level as a tap on its flag does;
// `menu` goes back to the main menu the same way. Both run the frames the way takes.
#pragma once

#include <functional>
#include <string>

class PlayerPath {
public:
    using RunFrames = std::function<void(unsigned)>;

    // Theme 1 ... 4 and level 1 ... 10: the guided first play counts as done; the level map,
    // then the level's loading screen (target 3). Theme 5 level 1: the main menu, then Play
    // as on a first run (a new game) to the guided battle's loading screen.
    // Empty when it went well, else what stopped it.
    static std::string toLevel(int theme, int level, const RunFrames& run);
    // The main menu, ready for touches.
    static std::string toMainMenu(const RunFrames& run);
};
