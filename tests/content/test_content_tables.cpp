// The six data tables as the game's reader sees them: complete, consistent with each other
// and with the art (every enemy and tower id has its frames).
#include <gtest/gtest.h>

#include <set>

#include "content_util.h"
#include "resources/AtlasPlist.h"

using namespace engine;
using content::num;
using content::real;
using content::Row;

namespace {

struct Range {
    const char* key;
    double lo, hi;
};

// Both bounds are inclusive, and the expectations don't stop the test, so one pass over a row
// reports each column that is out of range. The message names only the column; which row it was
// has to come from the caller's SCOPED_TRACE.
void expectInRanges(const Row& r, std::initializer_list<Range> ranges) {
    for (const Range& k : ranges) {
        EXPECT_GE(real(r, k.key), k.lo) << k.key;
        EXPECT_LE(real(r, k.key), k.hi) << k.key;
    }
}

// Googletest builds a fresh fixture for each test, so the six tables are read again every time and
// no test can see another's changes.
class ContentTables : public ::testing::Test {
protected:
    void SetUp() override {
        content::useGameResources();
        enemies = content::readTable("xml/Enemy.xml", "EnemyDate");
        towers = content::readTable("xml/Tower.xml", "TowerDate");
        levels = content::readTable("xml/Level.xml", "LevelDate");
        refresh = content::readTable("xml/Refresh.xml", "RefreshDate");
        attacking = content::readTable("xml/Attacking.xml", "AttackingData");
        people = content::readTable("xml/People.xml", "PeopleData");
    }

    // A missing or unreadable atlas records a failure and yields an empty set, so callers can go
    // on and report each absent frame by name instead of touching an empty result.
    std::set<std::string> framesOf(const std::string& atlas) {
        std::set<std::string> out;
        auto p = readAtlasPlist(atlas + ".plist");
        EXPECT_TRUE(p) << atlas;
        if (p)
            for (const auto& f : p->frames) out.insert(f.name);
        return out;
    }

    // Tower type the build menu puts in a slot: types in order, 1 and 5 swapped at slots 0/4.
    static std::vector<int> menuOrder(const Row& level) {
        std::vector<int> slots;
        for (int i = 0; i < 10; ++i) {
            // A type that is not offered takes no slot, so the later ones move up: a level with
            // only types 2 and 6 fills slots 0 and 1.
            if (!num(level, "L_T" + std::to_string(i + 1))) continue;
            int t = i + 1;
            // The swap depends on how many slots are already filled, not on the type alone. Types
            // 1 to 5 come out as 5, 2, 3, 4, 1, but types 1 and 5 alone come out as 5, 5, because
            // 5 then lands in slot 1 and stays as it is.
            if (slots.size() == 0 && t == 1) t = 5;
            else if (slots.size() == 4 && t == 5) t = 1;
            slots.push_back(t);
        }
        return slots;
    }

    std::vector<Row> enemies, towers, levels, refresh, attacking, people;
};

TEST_F(ContentTables, EnemiesAreThirtyTwoTypesWithBossesStrongest) {
    ASSERT_EQ(enemies.size(), 32u);
    double strongestOrdinary = 0;
    for (size_t k = 0; k < enemies.size(); ++k) {
        const Row& e = enemies[k];
        SCOPED_TRACE("enemy " + std::to_string(k + 1));
        // Ids must equal the row position plus one, because other tests here find an enemy's row
        // as id - 1.
        EXPECT_EQ(num(e, "E_ID"), int(k + 1));
        expectInRanges(e, {{"E_TY", 1, 3}, {"E_HP", 1, 1e5}, {"E_SP", 0.1, 5}, {"E_HU", 1, 10},
                           {"E_MO", 1, 1000}, {"E_CL1", 1, 5}, {"E_PR1", 0, 1}});
        if (k < 24) strongestOrdinary = std::max(strongestOrdinary, real(e, "E_HP"));
    }
    // Rows 24 to 31 hold ids 25 to 32, the bosses. The comparison needs the maximum over all the
    // ordinary rows, hence a second loop, and it is strict: a boss that merely equals the
    // strongest ordinary enemy fails.
    for (size_t k = 24; k < 32; ++k) EXPECT_GT(real(enemies[k], "E_HP"), strongestOrdinary) << k + 1;
}

TEST_F(ContentTables, TowersHaveThreeLevelsThatRiseAndRefundBelowWhatWasPaid) {
    ASSERT_EQ(towers.size(), 30u);
    for (int t = 1; t <= 10; ++t) {
        SCOPED_TRACE("tower " + std::to_string(t));
        int paid = 0;
        for (int lv = 1; lv <= 3; ++lv) {
            // Each type owns three consecutive rows, one per level: type 4 at level 2 is row 3 * 3
            // + 1 = 10. The two assertions below stop the test if the order is broken, since the
            // comparisons after them would then mix different towers.
            const Row& r = towers[size_t((t - 1) * 3 + lv - 1)];
            ASSERT_EQ(num(r, "T_ID"), t);
            ASSERT_EQ(num(r, "T_LV"), lv);
            // The sum runs over the levels bought so far. With prices of 100, 80 and 120, the
            // level 3 refund is held against 300, not against the last price.
            paid += num(r, "T_OG");
            EXPECT_GT(num(r, "T_OG"), 0);
            EXPECT_LT(num(r, "T_IG"), paid);
            EXPECT_GT(real(r, "T_SP"), 0);
            if (lv > 1) {
                // Only levels 2 and 3 look back one row; for level 1 that row would belong to the
                // previous type, or lie before the table's start for type 1.
                const Row& prev = towers[size_t((t - 1) * 3 + lv - 2)];
                EXPECT_GT(real(r, "T_RA"), real(prev, "T_RA"));
                EXPECT_GT(real(r, "T_AP"), real(prev, "T_AP"));
                EXPECT_GT(num(r, "T_IG"), num(prev, "T_IG"));
            }
        }
    }
}

TEST_F(ContentTables, LevelsNameTheirMapsAndOfferWhatTheirKindNeeds) {
    ASSERT_EQ(levels.size(), 41u);
    for (size_t k = 0; k < levels.size(); ++k) {
        const Row& l = levels[k];
        int mid = int(k + 1);
        SCOPED_TRACE("level row " + std::to_string(mid));
        EXPECT_EQ(num(l, "L_MID"), mid);
        EXPECT_EQ(l.at("L_NA"), "map" + std::to_string(mid) + ".tmx");
        EXPECT_TRUE(FileUtils::instance().exists("tmx/" + l.at("L_NA")));
        // The L_T columns mean different things by kind of level. On an attack level the first
        // five hold people type ids, with 0 for an empty slot; elsewhere a nonzero L_T column n
        // offers tower type n. So the attack branch ends with continue and never reaches the menu
        // checks.
        if (content::isAttack(mid)) {
            int slots = 0;
            for (int s = 1; s <= 5; ++s) {
                int p = num(l, "L_T" + std::to_string(s));
                if (!p) continue;
                ++slots;
                EXPECT_TRUE((p >= 1 && p <= 12) || (p >= 24 && p <= 32)) << "people type " << p;
                EXPECT_EQ(num(enemies[size_t(p - 1)], "E_TY"), 1) << "people walk route A";
            }
            EXPECT_GE(slots, 3);
            continue;
        }
        auto order = menuOrder(l);
        ASSERT_FALSE(order.empty());
        // offering type 1 without 2..5 would show type 5 twice and hide type 1
        std::set<int> shown(order.begin(), order.end());
        // The set drops repeats, so equal sizes mean that no type fills two slots.
        EXPECT_EQ(shown.size(), order.size());
        EXPECT_GT(num(l, "L_M"), 0);
        if (content::isBoss(mid)) {
            EXPECT_GT(num(l, "L_T"), 30);
        }
    }
}

TEST_F(ContentTables, GuidedLevelPaysForSlotOnesBuildAndUpgrade) {
    // Index 40 is map 41, the one after the forty regular maps; at() throws if the table is too
    // short.
    const Row& l = levels.at(40);
    auto order = menuOrder(l);
    ASSERT_EQ(order.size(), 5u);
    int t = order[1];
    // The cost is the type's level 1 row plus its level 2 row: for type 2 these are rows 3 and 4.
    // The starting money must cover both without any income.
    int cost = num(towers[size_t((t - 1) * 3)], "T_OG") + num(towers[size_t((t - 1) * 3 + 1)], "T_OG");
    EXPECT_GE(num(l, "L_M"), cost) << "slot 1 builds type " << t;
    EXPECT_FALSE(content::rowsOf(refresh, "R_MID", 41).empty());
}

TEST_F(ContentTables, EveryLevelHasWavesOfKnownEnemies) {
    for (int mid = 1; mid <= 41; ++mid) {
        SCOPED_TRACE("map " + std::to_string(mid));
        auto waves = content::rowsOf(refresh, "R_MID", mid);
        ASSERT_FALSE(waves.empty());
        for (const Row& w : waves) {
            EXPECT_GT(real(w, "R_T"), 0);
            EXPECT_GT(real(w, "R_HP"), 0);
            int spawned = 0;
            for (int g = 1; g <= 3; ++g) {
                int id = num(w, "R_EID" + std::to_string(g)), n = num(w, "R_EN" + std::to_string(g));
                // The id matters only where the group spawns something; a group with count 0 may
                // carry any id.
                if (n > 0) {
                    EXPECT_GE(id, 1);
                    EXPECT_LE(id, 32);
                }
                spawned += n;
            }
            // Attack levels still need refresh rows, but with all counts at zero. Their number
            // matters as well: the next test expects one people row for each.
            if (content::isAttack(mid))
                EXPECT_EQ(spawned, 0) << "attack levels release people, not waves";
            else
                EXPECT_GT(spawned, 0);
        }
    }
}

TEST_F(ContentTables, AttackLevelsScriptTowersAndPeoplePerWave) {
    for (int mid = 1; mid <= 40; ++mid) {
        if (!content::isAttack(mid)) continue;
        SCOPED_TRACE("map " + std::to_string(mid));
        auto rows = content::rowsOf(people, "P_MID", mid);
        auto towerRows = content::rowsOf(attacking, "A_MID", mid);
        ASSERT_EQ(rows.size(), content::rowsOf(refresh, "R_MID", mid).size());
        int prev = 0;
        for (const Row& p : rows) {
            // P_TCO is a running total of scripted towers, so it may stay level but never fall.
            // Its last value must equal the map's number of tower rows: totals of 2, 2 and 5 call
            // for five rows.
            EXPECT_GE(num(p, "P_TCO"), prev);
            prev = num(p, "P_TCO");
            int allowed = 0;
            for (int s = 1; s <= 5; ++s) {
                int co = num(p, "P_CO" + std::to_string(s));
                bool used = num(levels[size_t(mid - 1)], "L_T" + std::to_string(s)) > 0;
                // A slot the level leaves empty must release nobody, as there would be no button
                // for it.
                EXPECT_TRUE(used || co == 0) << "slot " << s;
                allowed += co;
            }
            EXPECT_GT(allowed, 0);
        }
        EXPECT_EQ(size_t(prev), towerRows.size());
        for (const Row& a : towerRows)
            expectInRanges(a, {{"A_CY", 1, 8}, {"A_CX", 1, 14}, {"A_TY", 0, 10}, {"A_LE", 0, 3}});
    }
}

// The fifth people button carries the boss mark, and a boss's button shows the picture of
// a small type (type - 24): so with five slots the fifth is a boss, and bosses sit nowhere
// else, where nothing would tell them from their small twin.
TEST_F(ContentTables, TheBossMarkSitsOnABossAndOnlyBossesWearIt) {
    int fiveSlotLevels = 0;
    for (int mid = 1; mid <= 40; ++mid) {
        if (!content::isAttack(mid)) continue;
        SCOPED_TRACE("map " + std::to_string(mid));
        std::vector<int> slots;
        for (int k = 1; k <= 5; ++k)
            if (int p = num(levels[size_t(mid - 1)], "L_T" + std::to_string(k)); p > 0) slots.push_back(p);
        for (size_t n = 0; n < slots.size(); ++n) {
            bool marked = slots.size() == 5 && n == 4;
            // The equality works both ways: an ordinary type in the fifth slot fails, and so does
            // a boss in any other. With four slots or fewer no position is marked, so no boss may
            // appear at all.
            EXPECT_EQ(slots[n] >= 25, marked) << "slot " << n + 1 << " holds type " << slots[n];
        }
        fiveSlotLevels += slots.size() == 5;
    }
    // Without at least one level that fills five slots, the check for a boss in the marked place
    // would pass without ever being exercised.
    EXPECT_GT(fiveSlotLevels, 0);
}

// Walk groups of the unit types: frames per type's atlas.
int walkFrames(int g) {
    static const std::set<int> four = {3, 4, 6, 7, 8, 9, 10, 11, 27, 28, 30, 31, 32};
    if (g >= 13 && g <= 23) return 3;  // up, down and side single images
    // The result is the highest frame number the art test looks for, counting from 1: group 3
    // needs frames 1 to 12, group 1 frames 1 to 9 and group 13 frames 1 to 3.
    return four.count(g) ? 12 : 9;
}

TEST_F(ContentTables, EveryEnemyAndTowerIdHasItsArt) {
    for (size_t k = 0; k < enemies.size(); ++k) {
        int g = num(enemies[k], "E_ID");
        auto frames = framesOf("Game/G" + std::to_string(g));
        for (int f = 1; f <= walkFrames(g); ++f) {
            std::string name = "Object/G" + std::to_string(g) + "/G" + std::to_string(g) + "_" + std::to_string(f) + ".png";
            EXPECT_TRUE(frames.count(name)) << name;
        }
    }
    auto icons = framesOf("Game/putong");
    for (int t = 1; t <= 10; ++t) {
        auto frames = framesOf("Game/T" + std::to_string(t));
        // Turret types are looked up by their fourth frame and the others by their first: type 5
        // needs T5_4.png, type 4 needs T4_1.png.
        bool turret = t == 1 || t == 2 || t == 3 || t == 5;
        std::string ts = std::to_string(t);
        std::string build = "Object/T" + ts + "/T" + ts + (turret ? "_4.png" : "_1.png");
        EXPECT_TRUE(frames.count(build)) << build;
        EXPECT_TRUE(icons.count("Object/tubiao/T" + ts + ".png")) << t;
        EXPECT_TRUE(icons.count("Object/tubiao/T" + ts + "NO.png")) << t;
    }
    auto buttons = framesOf("Game/Gtubiao");
    for (int mid = 1; mid <= 40; ++mid) {
        if (!content::isAttack(mid)) continue;
        for (int s = 1; s <= 5; ++s) {
            int p = num(levels[size_t(mid - 1)], "L_T" + std::to_string(s));
            if (!p) continue;
            // Bosses borrow the button of the type 24 below, so 25 uses icon 1 and 32 uses icon 8.
            // Type 24 itself is not shifted.
            int icon = p >= 25 ? p - 24 : p;
            EXPECT_TRUE(buttons.count("Object/Gtubiao/G" + std::to_string(icon) + ".png")) << p;
            EXPECT_TRUE(buttons.count("Object/Gtubiao/G" + std::to_string(icon) + "NO.png")) << p;
        }
    }
}

}  // namespace
