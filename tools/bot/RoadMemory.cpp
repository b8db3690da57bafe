/*
 * Collects sightings of units into a list of road points for each map and counts how many lie near
 * a place. Until more than 40 points are known, a straight guessed line stands in, so a caller
 * should give the road's ends before asking about an unseen map.
 */
#include "RoadMemory.h"

#include <cmath>

void RoadMemory::saw(int mapId, Point at) {
    Map& m = maps_[mapId];
    // Rounding down rather than towards zero keeps the cells on both sides of 0 apart.
    auto cell = std::make_pair(int(std::floor(at.x / kStep)), int(std::floor(at.y / kStep)));
    if (m.cells.insert(cell).second) m.points.push_back(at);
}

void RoadMemory::ends(int mapId, Point start, Point home) {
    Map& m = maps_[mapId];
    if (!m.guess.empty()) return;
    const float length = std::hypot(home.x - start.x, home.y - start.y);
    // A line of 400 pixels gives n = 50 and so 51 points, both ends included.
    const int n = std::max(2, int(length / kStep));
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        m.guess.push_back({start.x + (home.x - start.x) * t, start.y + (home.y - start.y) * t});
    }
}

bool RoadMemory::known(int mapId) const {
    auto it = maps_.find(mapId);
    // A few strides are not a road yet: the first unit has only just come in.
    return it != maps_.end() && it->second.points.size() > 40;
}

const std::vector<Point>& RoadMemory::road(int mapId) const {
    static const std::vector<Point> kNone;
    auto it = maps_.find(mapId);
    if (it == maps_.end()) return kNone;
    return known(mapId) ? it->second.points : it->second.guess;
}

int RoadMemory::covered(int mapId, Point at, float radius) const {
    int n = 0;
    const float r2 = radius * radius;
    for (const Point& p : road(mapId)) {
        const float dx = p.x - at.x, dy = p.y - at.y;
        if (dx * dx + dy * dy <= r2) ++n;
    }
    return n;
}
