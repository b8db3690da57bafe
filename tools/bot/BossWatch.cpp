#include "BossWatch.h"

#include <algorithm>
#include <cmath>

namespace {

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// How far a boss can have walked between the looks, with room for the frames of a look.
float way(const BossSeen& b, double seconds, float scale) {
    // The pace seen may be a slowed or stopped one: once free it may walk at a plain unit's.
    const float pace = std::max(b.pace, 1.0f);
    return float(pace * 60 * seconds) * scale * 1.3f + 30 * scale;
}

}  // namespace

namespace {

// Kuhn's augmenting path from `i`: true when `i` gets a partner.
bool augment(size_t i, const std::vector<std::vector<size_t>>& edges, std::vector<int>& partnerOfNow,
             std::vector<bool>& tried) {
    for (size_t j : edges[i]) {
        if (tried[j]) continue;
        tried[j] = true;
        if (partnerOfNow[j] < 0 || augment(size_t(partnerOfNow[j]), edges, partnerOfNow, tried)) {
            partnerOfNow[j] = int(i);
            return true;
        }
    }
    return false;
}

}  // namespace

int bossesKilled(const std::vector<BossSeen>& before, const std::vector<BossSeen>& now,
                 const std::optional<Point>& home, int& homeLost, double seconds, float scale) {
    // As many bosses as can be are taken to have walked on: a worn one beside a fresh one
    // must not leave the worn one without a partner because the fresh one took its place.
    std::vector<std::vector<size_t>> edges(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        for (size_t j = 0; j < now.size(); ++j)
            if (before[i].type == now[j].type && now[j].hp <= before[i].hp + 0.5f &&
                distance(before[i].at, now[j].at) <= way(before[i], seconds, scale))
                edges[i].push_back(j);
        std::sort(edges[i].begin(), edges[i].end(), [&](size_t a, size_t b) {
            return distance(before[i].at, now[a].at) < distance(before[i].at, now[b].at);
        });
    }
    std::vector<int> partnerOfNow(now.size(), -1);
    std::vector<bool> matched(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        std::vector<bool> tried(now.size());
        augment(i, edges, partnerOfNow, tried);
    }
    for (int i : partnerOfNow)
        if (i >= 0) matched[size_t(i)] = true;
    constexpr int kBossBite = 2;  // the fewest home points a boss takes
    int killed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (matched[i]) continue;
        const bool arrived = home && homeLost >= kBossBite &&
                             distance(before[i].at, *home) <= way(before[i], seconds, scale) + 60 * scale;
        if (arrived) homeLost -= kBossBite;
        killed += !arrived;
    }
    return killed;
}
