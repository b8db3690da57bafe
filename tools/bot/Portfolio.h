// Portfolio: the outcome of one play of a level (a strategy at a pace with a tower set,
// Strategy.h) as the measure prints it and the report reads it, and what the report makes
// of a level's plays: the share it loses, the best-scoring win.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PlayResult {
    std::string strategy, pace, set;  // "upgrade-4", "full" or "slow", "offered" or "drops"
    bool won = false;
    int stars = 0, score = 0, gold = 0;
    int homeHp = -1;   // at the end; -1 where there is no home
    int timeLeft = 0;  // boss levels
    int waves = 0;     // waves reached
    double playTime = 0;
    std::vector<int> types;  // tower types standing at the end, each once, ascending

    // One line: "play STRATEGY PACE SET WON STARS SCORE GOLD HOME TIME WAVES SECONDS TYPES"
    // (TYPES "2,5", or "-" for none).
    std::string line() const;
    static std::optional<PlayResult> parse(const std::string& line);
    bool full() const { return pace == "full"; }
    bool dropsOnly() const { return set == "drops"; }
};

namespace portfolio {

// Types written out with `separator` between them ("" for none).
std::string joined(const std::vector<int>& types, char separator);
// The share of the plays that lose (0 with no plays).
double shareLost(const std::vector<PlayResult>& plays);
// The winning play with the best score (the first of equals), or null when none wins.
const PlayResult* bestWin(const std::vector<PlayResult>& plays);

}  // namespace portfolio
