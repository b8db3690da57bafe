/*
 * Turns the measured campaign into a list of rule checks. checks() walks the levels in campaign
 * order and hands most rules a margin through weigh(), which either files a break or keeps the
 * smallest room seen; yes-or-no findings are filed as breaks directly. Shares of plays come from
 * shareWon(), where -1 stands for no plays of that kind. The rules that compare neighbours rely on
 * the levels being in order, with those of one theme side by side.
 */
#include "Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// A negative difficulty marks a level without a measurement; the rules about shares and the curve
// leave it out.
bool measured(const LevelPlay& l) { return l.difficulty >= 0; }

// Keeps the least room seen where the rule holds, and notes a break where it does not.
void weigh(Check& c, double margin, const std::string& where, const std::string& broken) {
    // A margin down to -1e-9 still holds, so a rounding error in a share that sits right on the
    // limit is no break. A break leaves the margin alone, and on equal margins the first place
    // seen keeps its name.
    if (margin < -1e-9) c.breaks.push_back(broken);
    else if (margin < c.margin) c.margin = std::max(margin, 0.0), c.tightest = where;  // no -0.00 from rounding
}

template <typename Keep>
double shareWon(const LevelPlay& l, Keep keep) {
    int n = 0, won = 0;
    for (const PlayResult& p : l.plays)
        if (keep(p)) ++n, won += p.won;
    return n ? double(won) / n : -1;
}

}  // namespace

namespace balance {

std::string fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

double fullDropsWon(const LevelPlay& l) {
    const bool attack = l.kind == "attack";
    return shareWon(l, [&](const PlayResult& p) { return p.full() && (attack || p.dropsOnly()); });
}

double slowLost(const LevelPlay& l) {
    const double won = shareWon(l, [](const PlayResult& p) { return !p.full(); });
    // Passes the no-plays mark through; 1 - won would turn -1 into a share of 2.
    return won < 0 ? -1 : 1 - won;
}

std::vector<Check> checks(const std::vector<LevelPlay>& levels, const std::vector<TowerValue>& values,
                          const std::array<int, 5>& stockAtEnd) {
    std::vector<Check> out;
    out.reserve(16);  // the rules below hold references into it
    // Thirteen rules are added below, under the 16 reserved; going past 16 would move the vector's
    // storage and leave the references dangling.
    auto add = [&](const std::string& rule) -> Check& {
        out.push_back({rule, {}, 1e9, {}});
        return out.back();
    };

    Check& wall = add("no wall: every level is won by at least half of the full-skill strategies with the drops-only "
                      "tower set (attack levels: of all their full-skill strategies)");
    Check& flatFull = add("no flat: from theme 2 on, every level is lost by at least one full-skill strategy "
                          "(room: the fewest full-skill plays lost, less one)");
    Check& flatSlow = add("no flat: from theme 2 on, every level is lost by at least a quarter of the slower plays");
    Check& teach = add("theme 1 teaches: most plays win every level, and not all of them with 3 stars");
    for (const LevelPlay& l : levels) {
        if (!measured(l) || l.wonDoingNothing) continue;
        const double won = fullDropsWon(l);
        weigh(wall, won - kWallShare, l.label, l.label + " " + fixed(won));
        if (l.theme >= 2) {
            int fullLost = 0;
            for (const PlayResult& p : l.plays) fullLost += p.full() && !p.won;
            // One lost play leaves room 0 and three leave room 2; none lost gives -1, a break.
            weigh(flatFull, fullLost - 1, l.label, l.label + " (every full-skill play wins)");
            const double slow = slowLost(l);
            weigh(flatSlow, slow - kFlatShare, l.label, l.label + " " + fixed(slow));
        } else {
            const bool allThree = std::all_of(l.plays.begin(), l.plays.end(),
                                              [](const PlayResult& p) { return p.won && p.stars == 3; });
            // The 1e-6 makes the bound strict: a level that loses exactly 0.50 breaks the rule.
            weigh(teach, 0.5 - l.difficulty - 1e-6, l.label, l.label + " loses " + fixed(l.difficulty));
            if (allThree) teach.breaks.push_back(l.label + " (every play wins with 3 stars)");
        }
    }

    Check& means = add("the curve rises: each theme's mean share lost is above the one before");
    // Indexed by theme, so themes must lie in 0 to 4; slot 0 is not compared.
    double sums[5] = {}, counts[5] = {};
    for (const LevelPlay& l : levels)
        if (measured(l)) sums[l.theme] += l.difficulty, counts[l.theme] += 1;
    for (int t = 2; t <= 4; ++t) {
        if (!counts[t] || !counts[t - 1]) continue;
        const double now = sums[t] / counts[t], before = sums[t - 1] / counts[t - 1];
        weigh(means, now - before - 1e-6, "theme " + std::to_string(t),
              "theme " + std::to_string(t) + " " + fixed(now) + " after " + fixed(before));
    }
    Check& step = add("the curve rises: no level's share lost falls by more than " + fixed(kStep) +
                      " from the level before");
    Check& boss = add("the curve rises: each boss level loses at least as much as every level before it in its theme");
    Check& attack = add("the curve rises: each attack level lies within " + fixed(kAttackBand) +
                        " of its neighbours' mean");
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelPlay& l = levels[i];
        if (!measured(l)) continue;
        if (i > 0 && measured(levels[i - 1])) {
            const double fall = levels[i - 1].difficulty - l.difficulty;
            // A fall from 0.40 to 0.30 leaves 0.05 of the 0.15 allowed; a rise makes the fall
            // negative and the room larger. The pair may straddle two themes.
            weigh(step, kStep - fall, levels[i - 1].label + " to " + l.label,
                  levels[i - 1].label + " " + fixed(levels[i - 1].difficulty) + " to " + l.label + " " +
                      fixed(l.difficulty));
        }
        if (l.kind == "boss") {
            double highest = -1;
            std::string which;
            // Starts at the theme's first level: level 10 at index 19 starts at 19 - 9 = 10.
            // Taking the smaller of i and level - 1 keeps the unsigned subtraction from wrapping
            // below zero.
            for (size_t j = i - std::min(i, size_t(l.level - 1)); j < i; ++j)
                if (measured(levels[j]) && levels[j].difficulty > highest) highest = levels[j].difficulty, which = levels[j].label;
            if (highest >= 0)
                weigh(boss, l.difficulty - highest, l.label + " over " + which,
                      l.label + " " + fixed(l.difficulty) + " below " + which + " " + fixed(highest));
        }
        if (l.kind == "attack" && i > 0 && i + 1 < levels.size() && measured(levels[i - 1]) && measured(levels[i + 1])) {
            const double around = (levels[i - 1].difficulty + levels[i + 1].difficulty) / 2;
            // Neighbours at 0.30 and 0.50 have a mean of 0.40, so an attack level at 0.50 has 0.05
            // of room left.
            weigh(attack, kAttackBand - std::abs(l.difficulty - around), l.label,
                  l.label + " " + fixed(l.difficulty) + " beside " + fixed(around));
        }
    }

    Check& types = add("every tower type stands in the best-scoring win of at least " + std::to_string(kTypeLeast) +
                       " levels, and none in more than a third of the levels where towers are built (room in levels)");
    std::map<int, int> inBest;
    int building = 0;
    for (const LevelPlay& l : levels) {
        if (!measured(l) || l.kind == "attack") continue;
        ++building;
        // A level without a win still counts in building but credits no type.
        if (const PlayResult* best = portfolio::bestWin(l.plays))
            for (int t : best->types) inBest[t] += 1;
    }
    if (building) {
        for (int t = 1; t <= 10; ++t) {
            // A type in no best win reads as 0 from the map and so breaks the lower bound.
            const int n = inBest[t];
            const std::string where = "type " + std::to_string(t) + " in " + std::to_string(n);
            weigh(types, n - kTypeLeast, where, where);
            // With 20 building levels a type may stand in 6; both bounds feed the same rule, so
            // the tighter one sets its room.
            weigh(types, std::floor(building / 3.0) - n, where, where + " of " + std::to_string(building));
        }
    }
    Check& worth = add("at level 3 every type a level offers beats type 5 per gold at what it is for, against the "
                       "level's own enemies (room: the ratio less one)");
    for (const TowerValue& v : values) {
        if (v.type == 5) continue;
        const std::string where = "map " + std::to_string(v.mapId) + " type " + std::to_string(v.type) + " (" + v.purpose + ")";
        weigh(worth, v.ratio() - 1 - 1e-9, where, where + " " + fixed(v.ratio()));
    }

    Check& makeable = add("every type a level offers is made from drops alone before it (room in types: the fewest made "
                          "but not yet offered)");
    Check& left = add("no material piles up: the player who never opens the shop ends with at most " +
                      std::to_string(kMaterialLeft) + " of each kind (but what achievements paid once it had "
                      "made every type)");
    for (const LevelPlay& l : levels) {
        if (l.kind == "attack" || l.lost.offer.empty()) continue;
        int spare = 0;
        for (int t : l.dropsMade) spare += std::find(l.lost.offer.begin(), l.lost.offer.end(), t) == l.lost.offer.end();
        std::vector<int> missing;
        for (int t : l.lost.offer)
            if (std::find(l.dropsMade.begin(), l.dropsMade.end(), t) == l.dropsMade.end()) missing.push_back(t);
        // One missing type is enough for a break; otherwise the room is the number of made types
        // the level does not offer.
        weigh(makeable, missing.empty() ? spare : -1, l.label, l.label + " offers " + portfolio::joined(missing, ' '));
    }
    for (int k = 0; k < 5; ++k)
        weigh(left, kMaterialLeft - stockAtEnd[size_t(k)], "material " + std::to_string(k + 1),
              "material " + std::to_string(k + 1) + " " + std::to_string(stockAtEnd[size_t(k)]));

    Check& ends = add("every level is lost doing nothing and won by the bot at full skill (the campaign's own battles)");
    for (const LevelPlay& l : levels) {
        // Either sign of a do-nothing win is enough, and the same level can file a second break
        // below. This rule weighs nothing, so its margin keeps the starting 1e9.
        if (l.lost.won || l.wonDoingNothing) ends.breaks.push_back(l.label + " won doing nothing");
        if (!l.won.won) ends.breaks.push_back(l.label + " not won by the campaign");
    }
    return out;
}

}  // namespace balance
