// RoadMemory: where the bot has seen units walk on each map, as a player remembers the
// roads of a level he has played. Sightings are kept as points about one unit's stride
// apart, so that a stretch of road counts by its length, however slowly units walk it.
// Before anything was seen on a map, its road is guessed as the line from the start sign to
// the home.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Player.h"

class RoadMemory {
public:
    // Screen pixels between two remembered points of road.
    static constexpr float kStep = 8;

    // A unit seen at `at` on map `mapId`.
    void saw(int mapId, Point at);
    // Where a battle's road starts and ends, for the guess before any unit was seen.
    void ends(int mapId, Point start, Point home);
    bool known(int mapId) const;
    // The remembered road of a map (or the guess).
    const std::vector<Point>& road(int mapId) const;
    // Road length (in points) within `radius` of `at`.
    int covered(int mapId, Point at, float radius) const;

private:
    struct Map {
        std::set<std::pair<int, int>> cells;  // the kStep grid cells seen
        std::vector<Point> points;
        std::vector<Point> guess;
    };
    std::map<int, Map> maps_;
};
