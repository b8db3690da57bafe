// The 41 level maps as the game reads them (objects by the cell of their "x", "y"): the
// routes the level's units walk exist, run straight along the road to the home, and boss
// routes close into loops; the bars drawn over the field leave its play cells clear at
// every frame shape; obstacles fit the field on their own ground; every battle that can
// show the obstacle hint has an obstacle; attack pads are the enemy towers' places; the
// start arrows lie on the road; no two maps share a layout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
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
    std::set<Cell> road, padTiles, obstacleTiles; // cells by the kind of their tile
    std::map<std::string, std::set<uint32_t>> gidsOf;  // tile kind -> gids (tileset properties)
    std::string tilesetImage;
    std::map<Cell, uint32_t> gid;
};

std::set<uint32_t> parseIds(const std::string& list, uint32_t firstGid) {
    std::set<uint32_t> out;
    std::stringstream s(list);
    std::string item;
    while (std::getline(s, item, ','))
        if (!item.empty()) out.insert(firstGid + uint32_t(std::atoi(item.c_str())));
    return out;
}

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
        if (!g || m->layers.empty() || m->tilesets.size() != 1) {
            ADD_FAILURE() << "map " << mid << ": one tileset, one layer and the object group";
            return f;
        }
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
        // what each tile is, as the tileset names it
        const TmxTileset& ts = m->tilesets[0];
        for (const char* kind : {"road", "pad", "obstacle", "ground"}) {
            auto it = ts.properties.find(kind);
            EXPECT_NE(it, ts.properties.end()) << "tileset property " << kind;
            if (it != ts.properties.end()) f.gidsOf[kind] = parseIds(it->second, ts.firstGid);
        }
        f.tilesetImage = ts.image;
        const TmxLayer& layer = m->layers[0];
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 14; ++c) {
                uint32_t gid = layer.gids[size_t((7 - r) * 14 + c)];
                f.gid[{c, r}] = gid;
                if (f.gidsOf["road"].count(gid)) f.road.insert({c, r});
                if (f.gidsOf["pad"].count(gid)) f.padTiles.insert({c, r});
                if (f.gidsOf["obstacle"].count(gid)) f.obstacleTiles.insert({c, r});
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

// The legs of a route in walking order; boss routes close from the last waypoint to the first.
std::vector<std::pair<Cell, Cell>> legsOf(const std::map<int, Cell>& pts, bool boss) {
    std::vector<Cell> order;
    for (const auto& [n, c] : pts) order.push_back(c);
    std::vector<std::pair<Cell, Cell>> legs;
    for (size_t k = 0; k + 1 < order.size(); ++k) legs.push_back({order[k], order[k + 1]});
    if (boss && order.size() > 1) legs.push_back({order.back(), order.front()});
    return legs;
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
            for (auto [a, b] : legsOf(pts, content::isBoss(mid))) {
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

// Units of every route must reach the home, and the road drawn is the road walked: a stub
// of road that leads nowhere, or two roads that touch, would mislead the player.
TEST_F(ContentMaps, EveryRouteEndsAtTheHomeAndEveryRoadIsWalked) {
    for (int mid = 1; mid <= 41; ++mid) {
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        ASSERT_FALSE(f.routes['A'].empty());
        Cell home = f.routes['A'].rbegin()->second;
        std::set<Cell> walked;
        for (const auto& [r, pts] : f.routes) {
            if (pts.empty()) continue;
            if (!content::isBoss(mid)) {
                Cell end = pts.rbegin()->second;
                EXPECT_TRUE(end == home) << "route " << r << " ends at " << end.col << "," << end.row
                                         << ", the home is at " << home.col << "," << home.row;
            }
            for (auto [a, b] : legsOf(pts, content::isBoss(mid)))
                for (Cell c : between(a, b)) walked.insert(c);
        }
        for (Cell c : f.road) EXPECT_TRUE(walked.count(c)) << "road at " << c.col << "," << c.row << " is on no route";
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

// A shot-down obstacle leaves free build spots: its cells must not look like plain ground.
// Their tile is one of their own, closer in colour to the build spot's than to the ground's.
TEST_F(ContentMaps, ObstacleCellsHaveTheirOwnGroundThatReadsAsABuildSpot) {
    std::map<std::string, std::optional<Image>> tilesets;
    for (int mid = 1; mid <= 41; ++mid) {
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        std::set<Cell> under;
        for (auto [c, kind] : f.obstacleR)
            for (Cell k : footprint(c, kind)) under.insert(k);
        EXPECT_EQ(f.obstacleTiles, under);
        for (auto [c, t] : f.type) {
            if (t == 1) {
                EXPECT_TRUE(f.padTiles.count(c)) << "spot " << c.col << "," << c.row << " without its tile";
            }
        }
        for (Cell c : f.padTiles) EXPECT_EQ(f.type[c], 1) << "a spot's tile where nothing can be built";
        if (under.empty()) continue;
        // mean colour of one tile of each kind in this map's tileset
        auto& img = tilesets[f.tilesetImage];
        if (!img) {
            auto data = FileUtils::instance().readFile(f.tilesetImage);
            ASSERT_TRUE(data) << f.tilesetImage;
            img = decodePng(data->data(), data->size(), f.tilesetImage);
            ASSERT_TRUE(img);
        }
        auto mean = [&](uint32_t gid) {
            // tiles in one row, 80 wide, after a margin of 2 and with 4 between them
            int x0 = 2 + int(gid - 1) * 84;
            double sum[3] = {0, 0, 0};
            for (int y = 2; y < 82; ++y)
                for (int x = x0; x < x0 + 80; ++x)
                    for (int k = 0; k < 3; ++k) sum[k] += img->rgba[size_t(y * img->width + x) * 4 + size_t(k)];
            return std::array<double, 3>{sum[0] / 6400, sum[1] / 6400, sum[2] / 6400};
        };
        auto dist = [](std::array<double, 3> a, std::array<double, 3> b) {
            return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        };
        auto obstacle = mean(f.gid[*under.begin()]);
        auto pad = mean(*f.gidsOf["pad"].begin()), ground = mean(*f.gidsOf["ground"].begin());
        EXPECT_LT(dist(obstacle, pad), dist(obstacle, ground));
    }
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

// The obstacle hint comes in the second wave of the first defence or boss battle played
// while it has not been shown (the guided one, or any other after a fresh start), so every
// such battle has an obstacle to show.
TEST_F(ContentMaps, EveryBattleThatCanShowTheObstacleHintHasAnObstacle) {
    for (int mid = 1; mid <= 41; ++mid) {
        if (content::isAttack(mid)) continue;
        EXPECT_FALSE(load(mid).obstacleR.empty()) << "map " << mid;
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

// Spots are places to choose between, not every free cell along the road: at most half of
// the ground cells next to the road (in eight directions) are build spots.
TEST_F(ContentMaps, BuildSpotsAreAChoiceNotEveryCellBesideTheRoad) {
    for (int mid = 1; mid <= 41; ++mid) {
        if (content::isAttack(mid)) continue;
        MapFacts f = load(mid);
        std::set<Cell> beside;
        for (Cell c : f.road)
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    Cell n{c.col + dc, c.row + dr};
                    if (n.col >= 0 && n.col < 14 && n.row >= 0 && n.row < 8 && !f.road.count(n)) beside.insert(n);
                }
        int spots = 0;
        for (Cell c : beside) spots += f.type[c] == 1;
        EXPECT_LE(2 * spots, int(beside.size())) << "map " << mid << ": " << spots << " of " << beside.size();
    }
}

TEST_F(ContentMaps, GuidedMapHasItsFreeSpotAtColumnFiveRowFour) {
    MapFacts f = load(41);
    Cell spot{5, 4};
    EXPECT_EQ(f.type[spot], 1);
    EXPECT_FALSE(f.obstacleR.count(spot) || f.obstacleY.count(spot));
}

TEST_F(ContentMaps, AttackTowersStandOnThePadsAndEveryPadGetsATower) {
    for (int mid = 1; mid <= 40; ++mid) {
        if (!content::isAttack(mid)) continue;
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        auto rows = content::rowsOf(attacking, "A_MID", mid);
        ASSERT_FALSE(rows.empty());
        std::set<Cell> towerCells, pads;
        for (const Row& a : rows) {
            Cell c{num(a, "A_CX") - 1, 8 - num(a, "A_CY")};
            EXPECT_FALSE(f.road.count(c)) << c.col << "," << c.row;
            EXPECT_FALSE(f.obstacleR.count(c) || f.obstacleY.count(c));
            towerCells.insert(c);
        }
        for (auto [c, t] : f.type)
            if (t == 1) pads.insert(c);
        EXPECT_EQ(pads, towerCells) << "a pad no tower ever stands on, or a tower off the pads";
    }
}

// The three start arrows of the start signal stand 50, 80 and 110 units from route
// A's entrance towards its second waypoint, 4 below its centre: on the road of the first leg.
TEST_F(ContentMaps, StartArrowsLieAlongTheFirstLeg) {
    for (int mid = 1; mid <= 41; ++mid) {
        MapFacts f = load(mid);
        ASSERT_GE(f.routes['A'].size(), 2u);
        Cell e = f.routes['A'][1], next = f.routes['A'][2];
        int dir = next.col < e.col ? -1 : 1;
        for (int dx : {50, 80, 110}) {
            double x = 80 * e.col + 40 + dir * dx, y = 80 * e.row + 40 - 4;
            Cell under{int(std::floor(x / 80)), int(std::floor(y / 80))};
            EXPECT_TRUE(f.road.count(under)) << "map " << mid << ": arrow at " << dx << " lies off the road";
        }
    }
}

// ---- the bars over the field

struct Box {
    double x0, y0, x1, y1;  // screen pixels, y up
    bool overlaps(const Box& o) const {
        const double e = 0.5;  // touching is not covering
        return x0 + e < o.x1 && o.x0 + e < x1 && y0 + e < o.y1 && o.y0 + e < y1;
    }
};

struct Frame {
    int w, h;
    double s() const { return std::min(w / 1120.0, h / 640.0); }
    double ox() const { return (w - 1120 * s()) / 2; }
    double oy() const { return (h - 640 * s()) / 2; }
    Box cell(Cell c) const {
        return {ox() + 80 * c.col * s(), oy() + 80 * c.row * s(), ox() + 80 * (c.col + 1) * s(),
                oy() + 80 * (c.row + 1) * s()};
    }
    // A field point (units from the field's bottom-left) on the screen.
    double fx(double x) const { return ox() + x * s(); }
    double fy(double y) const { return oy() + y * s(); }
};

// The opaque part of a picture drawn with anchor (ax, ay) at (px, py), scaled by k.
Box placed(const content::PixelBox& b, int w, int h, double ax, double ay, double px, double py, double k,
           bool mirrored = false) {
    double bx0 = mirrored ? w - b.x1 : b.x0, bx1 = mirrored ? w - b.x0 : b.x1;
    return {px + (bx0 - ax * w) * k, py + (h - b.y1 - ay * h) * k, px + (bx1 - ax * w) * k,
            py + (h - b.y0 - ay * h) * k};
}

// Frame shapes from 4:3 to 19.5:9 (and 1136 x 800, the design size).
const Frame kFrames[] = {{1024, 768}, {1136, 800}, {1280, 800}, {1920, 1080}, {2160, 1080}, {2340, 1080}};

TEST_F(ContentMaps, TheBarsOverTheFieldLeaveThePlayCellsClear) {
    content::Pictures pics;
    auto box = [&](const std::string& name) -> std::pair<content::PixelBox, std::pair<int, int>> {
        auto img = pics.get(name);
        EXPECT_TRUE(img) << name;
        if (!img) return {};
        return {content::opaqueBox(*img), {img->width, img->height}};
    };
    for (int mid = 1; mid <= 41; ++mid) {
        SCOPED_TRACE("map " + std::to_string(mid));
        MapFacts f = load(mid);
        bool attack = content::isAttack(mid), boss = content::isBoss(mid);
        const Row& level = levels[size_t(mid - 1)];
        int slots = 0;
        for (int k = 1; k <= 5; ++k) slots += attack && num(level, "L_T" + std::to_string(k)) > 0;
        for (const Frame& fr : kFrames) {
            SCOPED_TRACE(std::to_string(fr.w) + " x " + std::to_string(fr.h));
            double s = fr.s(), W = fr.w, H = fr.h;
            std::vector<std::pair<std::string, Box>> bars;
            auto bar = [&](const std::string& name, double ax, double ay, double px, double py, double k) {
                auto [b, wh] = box(name);
                bars.push_back({name, placed(b, wh.first, wh.second, ax, ay, px, py, k)});
            };
            auto digits = [&](const char* what, double px, double py, int count, double k) {
                auto [b, wh] = box("Game/Ga_num.png");
                double cw = wh.first / 10.0 * count * k, ch = (b.y1 - b.y0) * k;
                bars.push_back({what, {px - cw / 2, py - ch / 2, px + cw / 2, py + ch / 2}});
            };
            // the top bar: positions from the top centre, scaled by s
            double tx = W / 2, ty = H;
            bar(attack ? "Game/Ga_titleframet.png" : "Game/Ga_titleframe.png", 0.5, 1, tx - 25 * s, ty - 20 * s, s);
            for (auto [x, names] : std::vector<std::pair<double, std::vector<std::string>>>{
                     {498, {"Game/Ga_menu.png", "Game/Ga_menuF.png"}},
                     {378, {"Game/Ga_pause.png", "Game/Ga_pauseF.png", "Game/Ga_bofang.png", "Game/Ga_bofangF.png"}},
                     {256, {"Game/Ga_quickly.png", "Game/Ga_quicklyF.png"}}})
                for (const auto& n : names) bar(n, 0.5, 0.5, tx + x * s, ty - 40 * s, s);
            for (int k = 1; k <= 4; ++k) bar("Game/Ga_jinbi" + std::to_string(k) + ".png", 0.5, 0.5, tx - 498 * s, ty - 40 * s, s);
            digits("wave", tx - 188 * s, ty - 43 * s, 2, s);
            digits("waves", tx - 85 * s, ty - 43 * s, 2, s);
            if (attack)
                bar("Game/Ga_jinbiBIG.png", 0.5, 0.5, tx - 368 * s, ty - 40 * s, s);
            else
                digits("gold", tx - 370 * s, ty - 43 * s, 4, s);
            // the clock of boss levels, from the bottom left
            if (boss) {
                bar("Game/Ga_time.png", 0.5, 0.5, 40 * s, 40 * s, s);
                digits("time", 130 * s, 40 * s, 3, s);
            }
            // the people bar of attack levels, from the bottom centre
            if (attack && slots >= 3) {
                static const double kButtons[3][5] = {
                    {-120, 0, 120, 0, 0}, {-180, -60, 60, 180, 0}, {-240, -120, 0, 120, 240}};
                double by = slots == 5 ? 60 : 55;
                for (int n = 0; n < slots; ++n) {
                    double x = W / 2 + kButtons[slots - 3][n] * s;
                    int type = num(level, "L_T" + std::to_string(n + 1));
                    std::string g = std::to_string(type >= 25 ? type - 24 : type);
                    bar("Object/Gtubiao/G" + g + ".png", 0.5, 0.5, x, by * s, s);
                    bar("Object/Gtubiao/G" + g + "NO.png", 0.5, 0.5, x, by * s, s);
                    digits("people", x + 20 * s, (by - 25) * s, 2, 0.7 * s);
                }
                if (slots == 5) bar("Game/Ga_boos.png", 0.5, 0.5, W / 2 + (240 - 18) * s, (60 + 30) * s, s);
            }
            // what must stay in sight: play cells, the home with its points bar, the sign
            std::vector<std::pair<std::string, Box>> things;
            auto cellName = [](const char* what, Cell c) {
                return std::string(what) + " at " + std::to_string(c.col) + "," + std::to_string(c.row);
            };
            for (Cell c : f.road) things.push_back({cellName("road", c), fr.cell(c)});
            for (auto [c, t] : f.type)
                if (t == 1) things.push_back({cellName("build spot", c), fr.cell(c)});
            for (auto [c, kind] : f.obstacleR)
                for (Cell k : footprint(c, kind)) things.push_back({cellName("obstacle", k), fr.cell(k)});
            for (auto [c, kind] : f.obstacleY) things.push_back({cellName("shadow obstacle", c), fr.cell(c)});
            if (!boss && f.routes['A'].size() >= 2) {
                Cell e = f.routes['A'][1], second = f.routes['A'][2];
                Cell end = f.routes['A'].rbegin()->second, before = std::prev(f.routes['A'].end(), 2)->second;
                auto thing = [&](const char* what, const std::string& name, double x, double y, bool mirrored) {
                    auto [b, wh] = box(name);
                    things.push_back({what, placed(b, wh.first, wh.second, 0.5, 0.5, fr.fx(x), fr.fy(y), s, mirrored)});
                };
                double ex = 80 * e.col + 40, ey = 80 * e.row + 40, hx = 80 * end.col + 40, hy = 80 * end.row + 40;
                thing("entrance sign", attack ? "Game/Ga_home1.png" : "Game/Ga_start.png", ex, ey + 15,
                      second.col < e.col);
                thing("home", attack ? "Game/Ga_start.png" : "Game/Ga_home1.png", hx, hy + 15,
                      attack && before.col < end.col);
                thing("home's points bar", "Game/Ga_homeHp.png", hx, hy + 75, false);
            }
            for (const auto& [what, t] : things)
                for (const auto& [name, b] : bars)
                    EXPECT_FALSE(t.overlaps(b)) << what << " lies under " << name;
        }
    }
}

// ---- layouts

using Layout = std::set<Cell>;

// The road of a map turned by one of the field's symmetries and moved by (dc, dr).
Layout transformed(const Layout& road, int sym, int dc, int dr) {
    Layout out;
    for (Cell c : road) {
        int col = (sym & 1) ? 13 - c.col : c.col, row = (sym & 2) ? 7 - c.row : c.row;
        out.insert({col + dc, row + dr});
    }
    return out;
}

size_t differing(const Layout& a, const Layout& b) {
    size_t n = 0;
    for (Cell c : a) n += !b.count(c);
    for (Cell c : b) n += !a.count(c);
    return n;
}

// Two maps share a layout when one's road is the other's, mirrored or turned half round,
// give or take a cell's shift: they must differ in at least six road cells however laid
// over each other.
TEST_F(ContentMaps, EveryMapHasItsOwnLayout) {
    std::vector<Layout> roads(42);
    for (int mid = 1; mid <= 41; ++mid) roads[size_t(mid)] = load(mid).road;
    for (int a = 1; a <= 41; ++a)
        for (int b = a + 1; b <= 41; ++b) {
            size_t least = SIZE_MAX;
            for (int sym = 0; sym < 4; ++sym)
                for (int dc = -1; dc <= 1; ++dc)
                    for (int dr = -1; dr <= 1; ++dr)
                        least = std::min(least, differing(roads[size_t(a)], transformed(roads[size_t(b)], sym, dc, dr)));
            EXPECT_GE(least, 6u) << "maps " << a << " and " << b << " share a layout";
        }
}

}  // namespace
