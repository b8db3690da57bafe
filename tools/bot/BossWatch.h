// BossWatch: how many bosses a player saw killed between two looks at the field. Bosses
// leave the field by dying or by reaching the home (in boss levels, whose roads are loops,
// only by dying), and new ones come while others die, so their number alone does not say.
// Each boss seen before is matched to one seen now of its type, no healthier, within the
// way it can have walked; one that matches none has left: at the home if it was within
// that way of it and the home lost the points a boss takes (two at least), else killed.
#pragma once

#include <optional>
#include <vector>

#include "Player.h"

struct BossSeen {
    int type = 0;
    Point at;
    float hp = 0;
    float pace = 0;  // the fastest it was seen to walk, field units per 1/60 s (perhaps slowed)
};

// `seconds` of game time between the looks; `scale` the battle field's scale; `homeLost`
// the points the home lost that no arrival has explained yet (a boss takes them as it
// arrives and leaves the field only after a short fade, so they may come a look before it
// goes): what the bosses that arrived explain is taken off it.
int bossesKilled(const std::vector<BossSeen>& before, const std::vector<BossSeen>& now,
                 const std::optional<Point>& home, int& homeLost, double seconds, float scale);
