// TowerCommand: the simulator's `tower TYPE LEVEL COLUMN ROW`, for tests, checks and
// balancing only. It builds a tower on a free build spot of the running battle as the build
// menu would (an unlocked type, paid from the battle's gold, the cell marked, the click and
// the build flash) and upgrades it to LEVEL paying each upgrade's price; it counts no build
// towards the player's lifetime counters.
#pragma once

#include <string>

class TowerCommand {
public:
    // An empty string once the tower stands, else why it was refused.
    static std::string place(int type, int level, int column, int row);
    // `gold N`, likewise for tests and checks only: the running defence or boss battle's
    // gold becomes N, as if earned (the display follows). Empty, or why not.
    static std::string setGold(int gold);
};
