// The 41 level maps as the game reads them (objects by the cell of their "x", "y"): the
// routes the level's units walk exist and are straight along the road, boss routes close
// into loops, obstacles fit the field, attack towers stand off the road, the guided spot.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "content_util.h"

using namespace engine;
using content::Cell;
using content::num;
using content::prop;
using content::Row;

namespace {

struct MapFacts {
    std::map<char, std::map<int, Cell>> routes;  // route letter -> number -> cell
    std::map<Cell, int> type;                     // the "type" written into the grid
    std::map<Cell, int> obstacleR, obstacleY;
    std::set<Cell> road;                          // cells whose tile is the road tile
};

class ContentMaps : public ::testing::Test {
protected:
    void SetUp() override {
        content::useGameResources();
        enemies = content::readTable("xml/Enemy.xml", "EnemyDate");
        levels = content::readTable("xml/Level.xml", "LevelDate");
        refresh = content::readTable("xml/Refresh.xml", "RefreshDate");
        attacking = content::readTable("xml/Attacking.xml", "AttackingData");
    }

    MapFacts load(int mid) {
        MapFacts f;
        auto m = readTmxFile("tmx/map" + std::to_string(mid) + ".tmx");
        EXPECT_TRUE(m);
        if (!m) return f;
        EXPECT_EQ(m->width, 14);
        EXPECT_EQ(m->height, 8);
        EXPECT_EQ(m->tileWidth, 80);
        EXPECT_EQ(m->tileHeight, 80);
        EXPECT_EQ(m->orientation, "orthogonal");
        EXPECT_FALSE(m->layers.empty());
        const TmxObjectGroup* g = m->objectGroup("object");
        EXPECT_NE(g, nullptr);
        if (!g) return f;
        for (const auto& o : g->objects) {
            Cell c = content::cellOf(o);
            EXPECT_TRUE(c.col >= 0 && c.col < 14 && c.row >= 0 && c.row < 8) << c.col << "," << c.row;
            f.type[c] = prop(o, "type");
            if (prop(o, "obstacleY")) f.obstacleY[c] = prop(o, "obstacleY");
            if (prop(o, "obstacleR")) f.obstacleR[c] = prop(o, "obstacleR");
            for (char r : {'A', 'B', 'C'}) {
                int n = prop(o, std::string("waypoint") + r);
                if (!n) continue;
                EXPECT_FALSE(f.routes[r].count(n)) << "route " << r << " number " << n << " twice";
                f.routes[r][n] = c;
            }
        }
        // the road tile is the one under route A's entrance
        const TmxLayer& layer = m->layers[0];
        if (f.routes['A'].count(1)) {
            Cell e = f.routes['A'][1];
            uint32_t road = layer.gids[size_t((7 - e.row) * 14 + e.col)];
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 14; ++c)
                    if (layer.gids[size_t((7 - r) * 14 + c)] == road) f.road.insert({c, r});
        }
        return f;
    }

    // Routes the map's units walk: by the enemy ids of its waves, or its people types.
    std::set<char> routesUsed(int mid) {
        std::set<int> ids;
        for (const Row& w : content::rowsOf(refresh, "R_MID", mid))
            for (int g = 1; g <= 3; ++g)
                if (num(w, "R_EN" + std::to_string(g)) > 0) ids.insert(num(w, "R_EID" + std::to_string(g)));
        if (content::isAttack(mid))
            for (int s = 1; s <= 5; ++s)
                if (int p = num(levels[size_t(mid - 1)], "L_T" + std::to_string(s))) ids.insert(p);
        std::set<char> out = {'A'};
        for (int id : ids) out.insert(char('A' + num(enemies[size_t(id - 1)], "E_TY") - 1));
        return out;
    }

    std::vector<Row> enemies, levels, refresh, attacking;
};

std::vector<Cell> between(Cell a, Cell b) {
    std::vector<Cell> out;
    for (int c = std::min(a.col, b.col); c <= std::max(a.col, b.col); ++c)
        for (int r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r) out.push_back({c, r});
    return out;
}

TEST_F(ContentMaps, RoutesTheUnitsWalkAreStraightRoadsAndBossRoutesLoop) {
    for (int mid = 1; mid <= 41; ++mid) {
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        for (char r : routesUsed(mid)) {
            SCOPED_TRACE(std::string("route ") + r);
            const auto& pts = f.routes[r];
            ASSERT_GE(pts.size(), 2u);
            ASSERT_EQ(pts.rbegin()->first, int(pts.size())) << "numbers run 1..n";
            std::vector<Cell> order;
            for (const auto& [n, c] : pts) order.push_back(c);
            std::vector<std::pair<Cell, Cell>> legs;
            for (size_t k = 0; k + 1 < order.size(); ++k) legs.push_back({order[k], order[k + 1]});
            if (content::isBoss(mid)) legs.push_back({order.back(), order.front()});
            for (auto [a, b] : legs) {
                EXPECT_TRUE(a.col == b.col || a.row == b.row) << "leg not straight";
                for (Cell c : between(a, b)) {
                    EXPECT_TRUE(f.road.count(c)) << "off the road at " << c.col << "," << c.row;
                    EXPECT_FALSE(f.type[c] || f.obstacleR.count(c) || f.obstacleY.count(c))
                        << "something stands on the road at " << c.col << "," << c.row;
                }
            }
        }
        EXPECT_FALSE(f.routes['A'][1] == f.routes['A'].rbegin()->second) << "entrance is the home";
    }
}

// Footprints: odd kinds one cell, 2/6/10/14 two cells side by side, 4/8/12/16 2 x 2, to
// the right of and above the object's cell.
std::vector<Cell> footprint(Cell c, int kind) {
    std::vector<Cell> out = {c};
    if (kind % 4 == 0 || kind % 4 == 2) out.push_back({c.col + 1, c.row});
    if (kind % 4 == 0) {
        out.push_back({c.col, c.row + 1});
        out.push_back({c.col + 1, c.row + 1});
    }
    return out;
}

TEST_F(ContentMaps, ObstaclesFitTheFieldOffTheRoadInAllThreeFootprints) {
    std::set<int> sizes;
    int shadows = 0;
    for (int mid = 1; mid <= 41; ++mid) {
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        shadows += int(f.obstacleY.size());
        std::set<Cell> covered;
        for (auto [c, kind] : f.obstacleR) {
            EXPECT_GE(kind, 1);
            EXPECT_LE(kind, 16);
            auto fp = footprint(c, kind);
            sizes.insert(int(fp.size()));
            for (Cell k : fp) {
                // the game frees a 2 x 2 footprint's upper row only below row 7
                EXPECT_LT(k.row, fp.size() == 4 ? 7 : 8);
                EXPECT_LT(k.col, 14);
                EXPECT_FALSE(f.road.count(k)) << k.col << "," << k.row;
                EXPECT_TRUE(covered.insert(k).second) << "obstacles overlap at " << k.col << "," << k.row;
                if (!(k == c)) {
                    EXPECT_EQ(f.type[k], 0) << "a build spot under an obstacle";
                }
            }
        }
        for (auto [c, kind] : f.obstacleY) EXPECT_FALSE(f.road.count(c));
    }
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 4}));
    EXPECT_GT(shadows, 0);
}

// A destructible obstacle must be in reach of a level-1 tower of range 1.5 cells (160
// units plus the obstacle's radius) on some build spot, or it could never be shot down.
TEST_F(ContentMaps, EveryDestructibleObstacleCanBeShotFromABuildSpot) {
    for (int mid = 1; mid <= 41; ++mid) {
        MapFacts f = load(mid);
        for (auto [c, kind] : f.obstacleR) {
            size_t cells = footprint(c, kind).size();
            double x = 80 * c.col + 40 + (cells > 1 ? 40 : 0), y = 80 * c.row + 40 + (cells == 4 ? 40 : 0);
            double reach = 160 + (cells == 4 ? 70 : 35), best = 1e9;
            for (auto [s, t] : f.type)
                if (t == 1) best = std::min(best, std::hypot(80 * s.col + 40 - x, 80 * s.row + 40 - y));
            EXPECT_LE(best, reach) << "map " << mid << ": obstacle " << kind << " at " << c.col << "," << c.row;
        }
    }
}

TEST_F(ContentMaps, DefenceAndBossMapsHaveBuildSpotsBesideTheRoad) {
    for (int mid = 1; mid <= 41; ++mid) {
        if (content::isAttack(mid)) continue;
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        int spots = 0;
        for (auto [c, t] : f.type) {
            if (t != 1) continue;
            ++spots;
            EXPECT_FALSE(f.road.count(c));
        }
        EXPECT_GE(spots, 8);
    }
}

TEST_F(ContentMaps, GuidedMapHasItsFreeSpotAtColumnFiveRowFour) {
    MapFacts f = load(41);
    Cell spot{5, 4};
    EXPECT_EQ(f.type[spot], 1);
    EXPECT_FALSE(f.obstacleR.count(spot) || f.obstacleY.count(spot));
    EXPECT_TRUE(f.obstacleR.empty()) << "no obstacle hint during the first play";
}

TEST_F(ContentMaps, AttackTowersStandOffTheRoad) {
    for (int mid = 1; mid <= 40; ++mid) {
        if (!content::isAttack(mid)) continue;
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        auto rows = content::rowsOf(attacking, "A_MID", mid);
        ASSERT_FALSE(rows.empty());
        for (const Row& a : rows) {
            Cell c{num(a, "A_CX") - 1, 8 - num(a, "A_CY")};
            EXPECT_FALSE(f.road.count(c)) << c.col << "," << c.row;
            EXPECT_FALSE(f.obstacleR.count(c) || f.obstacleY.count(c));
        }
    }
}

}  // namespace
