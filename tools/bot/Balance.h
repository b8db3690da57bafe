// Balance: the rules the measured campaign must show, each checked over every level with
// where it breaks and how much room it holds where it holds (the smallest margin and the
// level that has it): no wall, no flat, a rising curve, every tower type worth its price,
// materials that come as the levels need them, and every level lost doing nothing and won
// by the bot.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Campaign.h"

// One tower type's worth in one level at level 3, from the tables (tools/bot/best_buys.py
// --values): per gold at what it is for, and type 5's per gold at the same.
struct TowerValue {
    int mapId = 0, type = 0;
    std::string purpose;  // "damage", "crowds", "range", "slowing", "stopping"
    double value = 0, gun = 0;
    double ratio() const { return gun > 0 ? value / gun : 0; }
};

struct Check {
    std::string rule;
    std::vector<std::string> breaks;
    double margin = 1e9;   // the least room where it holds (in the rule's own unit)
    std::string tightest;  // where that is
    bool holds() const { return breaks.empty(); }
};

namespace balance {

// The rules' numbers.
constexpr double kWallShare = 0.5;    // full-skill drops-only strategies that must win
constexpr double kFlatShare = 0.25;   // slower plays that must lose, from theme 2 on
constexpr double kStep = 0.15;        // the most a level may fall below the one before
constexpr double kAttackBand = 0.15;  // an attack level's room around its neighbours
constexpr int kTypeLeast = 3;         // levels whose best win each tower type must be in
constexpr int kMaterialLeft = 10;     // the most of a material left unused at the end

// Shares of a level's plays: won by the full-skill plays with the drops-only set (attack
// levels: every full-skill play), and lost by the slower plays.
double fullDropsWon(const LevelPlay& level);
double slowLost(const LevelPlay& level);

// Every rule over the measured levels. `values` is the table of tower worth; `stockAtEnd`
// what the player who never opens the shop holds after the last level, but what
// achievements paid once it had made every type.
std::vector<Check> checks(const std::vector<LevelPlay>& levels, const std::vector<TowerValue>& values,
                          const std::array<int, 5>& stockAtEnd);

// A number with `digits` decimals, as the rules and the report write them.
std::string fixed(double v, int digits = 2);

}  // namespace balance
