// The six data tables: row reading, defaults, key forms, filtering by map, count lines.
#include "data/GameData.h"
#include "GameFixture.h"
#include "data/ReadXml.h"
#include "base/BadDataLog.h"
#include "base/Ref.h"
#include "resources/FileUtils.h"

#include <cstdio>
#include <fstream>
#include <functional>

using namespace engine;

// Enemy, tower and level rows are read at the first sharedDate() after SetUp() or
// GameData::reset(), so a test that writes its own version of those files must do it before that
// call. Wave rows are different: initLevel() reads xml/Refresh.xml again at each call.
class DataTables : public GameFixture {};

TEST_F(DataTables, EnemyRowsKeepFileOrderDefaultsAndIntegerHitPoints) {
    GameData* d = GameData::sharedDate();
    // ASSERT rather than EXPECT, because the rows are indexed below and a shorter table would be
    // read past its end.
    ASSERT_EQ(d->enemies.size(), 4u);
    const EnemyInfo& a = d->enemies[0];
    EXPECT_EQ(a.E_ID, 1);
    EXPECT_EQ(a.E_TY, 2);
    EXPECT_FLOAT_EQ(a.E_HU, 2.5f);
    // Hit points are cut to a whole number, not rounded (75.9 would round to 76), though the field
    // is a float.
    EXPECT_FLOAT_EQ(a.E_HP, 75.0f);  // written 75.9
    EXPECT_FLOAT_EQ(a.E_SP, 1.5f);
    EXPECT_EQ(a.E_MO, 30);
    EXPECT_EQ(a.E_CL1, 3);
    EXPECT_FLOAT_EQ(a.E_PR1, 0.25f);
    EXPECT_EQ(a.E_CL2, 1);
    EXPECT_FLOAT_EQ(a.E_PR2, 0.0f);

    const EnemyInfo& b = d->enemies[1];  // child elements, the rest defaults
    EXPECT_EQ(b.E_ID, 2);
    EXPECT_EQ(b.E_TY, 3);
    EXPECT_FLOAT_EQ(b.E_HP, 120.0f);
    EXPECT_FLOAT_EQ(b.E_HU, 1.0f);
    EXPECT_FLOAT_EQ(b.E_SP, 1.0f);
    EXPECT_EQ(b.E_MO, 50);
    EXPECT_EQ(b.E_CL3, 1);

    EXPECT_EQ(d->enemies[2].E_MO, 80);  // an unknown key does not lose the row
    // The unknown key is reported, yet its row is still among the four counted in the next line.
    EXPECT_TRUE(logs->contains("Error! E_XX=7"));
    EXPECT_TRUE(logs->contains("EnemyInfo count=4"));
    EXPECT_FLOAT_EQ(d->enemies[3].E_HP, 50.0f);
}

// A tower's levels are separate rows with the same T_ID, merged into one TowerInfo whose arrays
// are indexed by level minus 1.
TEST_F(DataTables, TowerRowsInAnyLevelOrderAndMissingLevelsKeepDefaults) {
    GameData* d = GameData::sharedDate();
    ASSERT_EQ(d->towers.size(), 3u);
    const TowerInfo& t1 = d->towers[0];
    EXPECT_EQ(t1.id, 1);
    // Expected values by array index: attack[0] is level 1 and attack[2] is level 3.
    const float attack[3] = {100.5f, 200, 300}, speed[3] = {1.2f, 0.9f, 0.6f}, range[3] = {1.5f, 2, 2.5f};
    const int cost[3] = {120, 180, 250}, refund[3] = {90, 150, 200};
    for (int l = 0; l < 3; ++l) {
        EXPECT_FLOAT_EQ(t1.attack[l], attack[l]) << l;
        EXPECT_FLOAT_EQ(t1.speed[l], speed[l]) << l;
        EXPECT_EQ(t1.cost[l], cost[l]) << l;
        EXPECT_EQ(t1.refund[l], refund[l]) << l;
        EXPECT_FLOAT_EQ(t1.range[l], range[l]) << l;
    }

    const TowerInfo& t2 = d->towers[1];
    EXPECT_EQ(t2.id, 2);
    EXPECT_FLOAT_EQ(t2.attack[0], 40);
    EXPECT_FLOAT_EQ(t2.attack[2], 90);
    EXPECT_EQ(t2.cost[2], 300);
    // Level 2 is not in the file.
    EXPECT_FLOAT_EQ(t2.attack[1], 100.0f);
    // These are the defaults of the remaining level fields. A level without a row still has usable
    // numbers, so nothing in the record tells that it was absent.
    EXPECT_FLOAT_EQ(t2.speed[1], 1.0f);
    EXPECT_EQ(t2.cost[1], 100);
    EXPECT_EQ(t2.refund[1], 80);
    EXPECT_FLOAT_EQ(t2.range[1], 1.0f);
    EXPECT_FLOAT_EQ(t2.speed[0], 1.0f);  // omitted key of a present level

    const TowerInfo& t3 = d->towers[2];
    // The only row of this tower is for level 2, so index 1 holds the value read and index 0 keeps
    // the defaults.
    EXPECT_EQ(t3.id, 3);
    EXPECT_FLOAT_EQ(t3.range[1], 3.0f);
    EXPECT_FLOAT_EQ(t3.range[0], 1.0f);
    EXPECT_EQ(t3.cost[0], 100);
    // The count is of rows, not towers: three levels of tower 1, two of tower 2 and one of tower 3
    // make 6, while the vector holds 3.
    EXPECT_TRUE(logs->contains("TowerInfo count=6"));
    EXPECT_FALSE(logs->contains("Error! T_"));  // T_LV is consumed, not an unknown key
}

// A level outside 1 to 3, or no level at all, drops the row instead of moving it to the nearest
// level. The first row is good, so tower 1 itself still exists.
TEST_F(DataTables, TowerRowWithoutUsableLevelIsSkippedWithALogLine) {
    writeResource("xml/Tower.xml", R"(<T><TowerDate T_ID="1" T_LV="1" T_AP="5"/>
        <TowerDate T_ID="1" T_LV="4" T_AP="9"/><TowerDate T_ID="1" T_AP="7"/></T>)");
    GameData* d = GameData::sharedDate();
    ASSERT_EQ(d->towers.size(), 1u);
    EXPECT_FLOAT_EQ(d->towers[0].attack[0], 5);
    // Had either dropped row been stored, its 9 or 7 would stand here instead of the default 100.
    EXPECT_FLOAT_EQ(d->towers[0].attack[1], 100);
    EXPECT_FLOAT_EQ(d->towers[0].attack[2], 100);
    EXPECT_TRUE(logs->contains("Error! T_LV=4"));
    // The absent key is logged with nothing after the equals sign, so the bracket with the row's
    // position follows at once.
    EXPECT_TRUE(logs->contains("Error! T_LV= ("));
}

TEST_F(DataTables, LevelRowsUseDefaultsForOmittedKeys) {
    GameData* d = GameData::sharedDate();
    ASSERT_EQ(d->levels.size(), 11u);
    const LevelInfo& first = d->levels[0];
    EXPECT_EQ(first.L_NA, "map1.tmx");
    EXPECT_EQ(first.L_M, 450);
    // towerSlot() counts from 1, so slots 1 to 10 correspond to the fields L_T1 to L_T10.
    EXPECT_EQ(first.towerSlot(1), 1);
    EXPECT_EQ(first.towerSlot(2), 1);
    // A slot the row does not mention reads as 0.
    EXPECT_EQ(first.towerSlot(10), 0);
    EXPECT_EQ(first.L_T, 0);
    EXPECT_EQ(d->levels[4].towerSlot(1), 2);
    EXPECT_EQ(d->levels[4].towerSlot(3), 4);
    EXPECT_EQ(d->levels[5].L_T, 180);
    const LevelInfo& childForm = d->levels[10];
    EXPECT_EQ(childForm.L_MID, 11);
    EXPECT_EQ(childForm.L_NA, "map11.tmx");
    EXPECT_EQ(childForm.L_M, 700);
    EXPECT_EQ(childForm.L_T10, 1);
    EXPECT_TRUE(logs->contains("Levelinfo count=11"));
}

// initLevel() keeps the rows whose R_MID is the map chosen by curTheme and curLevel. There are ten
// levels to a theme, so theme 2 level 1 is map 11.
TEST_F(DataTables, RefreshRowsOfOtherMapsAreSkipped) {
    GameData* d = GameData::sharedDate();
    struct Case {
        int theme, level;
        std::vector<int> firstEnemies;  // R_EID1 of each wave, in file order
    };
    const Case cases[] = {
        {1, 1, {1, 2, 3}},  // the row without R_MID belongs to map 1
        {1, 2, {5}},
        {2, 1, {1}},
        {5, 1, {1}},
        {1, 3, {}},
    };
    // All cases share one GameData without a reset, so each initLevel() has to replace the waves
    // of the map before. The last case, a map without rows, would show leftovers.
    for (const Case& c : cases) {
        d->curTheme = c.theme;
        d->curLevel = c.level;
        d->initLevel();
        std::vector<int> got;
        for (const RefreshInfo& r : d->refreshes) got.push_back(r.R_EID1);
        EXPECT_EQ(got, c.firstEnemies) << "map " << d->mapId();
        // The count covers the rows of the file and not those kept: it is 7 even for map 1, which
        // keeps three.
        EXPECT_TRUE(logs->contains("Refresh count=7"));
    }
    // Back to map 1, because the last case left the wave list empty and the lines below index into
    // it.
    d->curTheme = 1;
    d->curLevel = 1;
    d->initLevel();
    const RefreshInfo& second = d->refreshes[1];
    EXPECT_FLOAT_EQ(second.R_T, 0.8f);
    EXPECT_EQ(second.enemyId(2), 1);
    EXPECT_EQ(second.R_EN2, 2);
    EXPECT_FLOAT_EQ(second.R_HP, 1.2f);
    EXPECT_FLOAT_EQ(d->refreshes[2].R_T, 1.0f);
    EXPECT_FLOAT_EQ(d->refreshes[2].R_HP, 1.0f);
}

// One initAttacking() call fills both attackings and peoples, each filtered by the current map.
TEST_F(DataTables, AttackTablesKeepOnlyTheCurrentMap) {
    GameData* d = GameData::sharedDate();
    d->curTheme = 1;
    d->curLevel = 5;
    d->initAttacking();
    ASSERT_EQ(d->attackings.size(), 2u);
    EXPECT_EQ(d->attackings[0].A_TY, 3);
    EXPECT_EQ(d->attackings[1].A_CY, 5);
    EXPECT_EQ(d->attackings[1].A_CX, 9);
    EXPECT_EQ(d->attackings[1].A_LE, 2);
    EXPECT_EQ(d->attackings[0].A_WN, 1);
    ASSERT_EQ(d->peoples.size(), 2u);
    EXPECT_EQ(d->peoples[0].peopleCount(1), 4);
    EXPECT_EQ(d->peoples[0].peopleCount(3), 2);
    EXPECT_EQ(d->peoples[0].P_TCO, 1);
    // 3 is also what P_TCO falls back to, unlike the people counts, which fall back to 0.
    EXPECT_EQ(d->peoples[1].P_TCO, 3);
    // Both files have three rows, two for map 5 and one for map 9, so the counts are again of rows
    // read and not of rows kept.
    EXPECT_TRUE(logs->contains("Attacking count=3"));
    EXPECT_TRUE(logs->contains("People count=3"));

    // A second call on the same object must drop map 5's rows; if it appended, there would be
    // three attack rows here.
    d->curLevel = 9;
    d->initAttacking();
    ASSERT_EQ(d->attackings.size(), 1u);
    EXPECT_EQ(d->attackings[0].A_TY, 7);
    EXPECT_EQ(d->peoples.size(), 1u);
}

// The same enemy written as attributes, as child elements, mixed, indented or on one line.
TEST_F(DataTables, AttributesAndChildElementsGiveTheSameRecord) {
    // In order: attributes only, child elements on one line, indented child elements after an XML
    // declaration, and a mix of both forms with tabs.
    const char* forms[] = {
        R"(<R><EnemyDate E_ID="1" E_HP="75.9" E_SP="2.5" E_MO="70"/></R>)",
        "<R><EnemyDate><E_ID>1</E_ID><E_HP>75.9</E_HP><E_SP>2.5</E_SP><E_MO>70</E_MO></EnemyDate></R>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>\n  <EnemyDate>\n    <E_ID>1</E_ID>\n"
        "    <E_HP>75.9</E_HP>\n    <E_SP>2.5</E_SP>\n    <E_MO>70</E_MO>\n  </EnemyDate>\n</R>\n",
        "<R>\n\t<EnemyDate E_ID=\"1\" E_SP=\"2.5\">\n\t\t<E_HP>75.9</E_HP>\n\t\t<E_MO>70</E_MO>\n\t</EnemyDate>\n</R>",
    };
    for (const char* xml : forms) {
        writeResource("xml/Enemy.xml", xml);
        // The singleton still holds the rows of the previous form, so without the reset the new
        // file would not be read.
        GameData::reset();
        // Loading happens inside sharedDate(), so the mark has to come before it for the counts
        // below to cover this form alone.
        markLog();
        GameData* d = GameData::sharedDate();
        ASSERT_EQ(d->enemies.size(), 1u) << xml;
        const EnemyInfo& e = d->enemies[0];
        EXPECT_EQ(e.E_ID, 1) << xml;
        EXPECT_FLOAT_EQ(e.E_HP, 75.0f) << xml;
        EXPECT_FLOAT_EQ(e.E_SP, 2.5f) << xml;
        EXPECT_EQ(e.E_MO, 70) << xml;
        // E_TY is in none of the forms, so this is its default.
        EXPECT_EQ(e.E_TY, 1) << xml;
        // No errors also means the indentation is not taken for data. Text directly in a row is
        // stored under the row's name, and EnemyDate is not a key of the enemy table, so it would
        // be reported as unknown.
        EXPECT_EQ(loggedSince("Error!"), 0u) << xml;
        EXPECT_EQ(loggedSince("close xml read!"), 3u) << xml;  // enemy, tower and level tables
    }
}

// A value without a number reads as 0, unless 0 means nothing for its field (a route, a
// speed): then as the field's default. Both are logged with file and row.
TEST_F(DataTables, ValuesThatAreNotNumbersReadAsZeroWhereZeroMakesSense) {
    writeResource("xml/Enemy.xml", R"(<R><EnemyDate E_ID="1" E_TY="abc" E_SP="fast" E_HU="x" E_MO=" 12x"/></R>)");
    GameData* d = GameData::sharedDate();
    ASSERT_EQ(d->enemies.size(), 1u);
    // 0 is not a route, since E_TY runs from 1 to 3, so the text falls back to the default 1.
    EXPECT_EQ(d->enemies[0].E_TY, 1);
    EXPECT_FLOAT_EQ(d->enemies[0].E_SP, 1.0f);
    // E_HU may be 0, as only values below 0 are refused. Its default is 1, so the 0 here does come
    // from the unreadable text.
    EXPECT_FLOAT_EQ(d->enemies[0].E_HU, 0.0f);
    EXPECT_EQ(d->enemies[0].E_MO, 12);  // leading digits are a number
    EXPECT_TRUE(logs->contains("Error! E_TY=abc (xml/Enemy.xml row 1: not a number, read as 1)"));
    EXPECT_TRUE(logs->contains("Error! E_SP=fast (xml/Enemy.xml row 1: not a finite number, read as 1)"));
    EXPECT_TRUE(logs->contains("Error! E_HU=x (xml/Enemy.xml row 1: not a finite number, read as 0)"));
    // Neither the leading space nor the trailing letter is reported; a value that starts with a
    // number counts as good.
    EXPECT_FALSE(logs->contains("E_MO"));
}

// A nan spawn interval or an infinite speed would reach the battle: they are bad values.
TEST_F(DataTables, NonFiniteAndOutOfRangeValuesAreBadValues) {
    struct Case {
        const char* value;
        // The R_T expected in the record. 1 is its default, because an interval of 0 is not
        // accepted.
        float read;
        const char* line;  // "" when the value is good
    };
    // 1e39 is an ordinary decimal number but exceeds the largest float, about 3.4e38, so it
    // becomes infinite and is refused like inf. Spaces around a number and a negative exponent are
    // fine.
    const Case cases[] = {
        {"nan", 1, "Error! R_T=nan (xml/Refresh.xml row 1: not a finite number, read as 1)"},
        {"NaN", 1, "Error! R_T=NaN (xml/Refresh.xml row 1: not a finite"},
        {"inf", 1, "Error! R_T=inf (xml/Refresh.xml row 1: not a finite"},
        {"-inf", 1, "Error! R_T=-inf (xml/Refresh.xml row 1: not a finite"},
        {"infinity", 1, "Error! R_T=infinity (xml/Refresh.xml row 1: not a finite"},
        {"1e39", 1, "Error! R_T=1e39 (xml/Refresh.xml row 1: not a finite"},
        {" 2.5 ", 2.5f, ""},
        {"1e-3", 0.001f, ""},
    };
    for (const Case& c : cases) {
        // The row also carries an integer beyond the 32-bit range. It is held at the largest int,
        // 2147483647, instead of going to the default, and is logged separately from R_T.
        writeResource("xml/Refresh.xml", std::string("<R><RefreshDate R_MID=\"1\" R_T=\"") + c.value +
                                             "\" R_EN1=\"99999999999\"/></R>");
        markLog();
        GameData* d = GameData::sharedDate();
        // Theme and level are not set, yet the row for map 1 is kept: a fresh GameData starts on
        // map 1.
        d->initLevel();
        ASSERT_EQ(d->refreshes.size(), 1u) << c.value;
        EXPECT_FLOAT_EQ(d->refreshes[0].R_T, c.read) << c.value;
        EXPECT_EQ(d->refreshes[0].R_EN1, 2147483647) << c.value;
        EXPECT_EQ(loggedSince("Error! R_EN1=99999999999 (xml/Refresh.xml row 1: out of range, read as 2147483647)"), 1u);
        // An empty expected line stands for a good value, for which no R_T message may appear at
        // all.
        EXPECT_EQ(loggedSince("Error! R_T="), *c.line ? 1u : 0u) << c.value;
        if (*c.line) {
            EXPECT_EQ(loggedSince(c.line), 1u) << c.value;
        }
    }
}

// Every value that means nothing for its field, in each table: logged with file, row and
// field, and read as the field's default. Rows are numbered in the file, whatever map they
// belong to.
TEST_F(DataTables, ValuesOutsideTheirSenseReadAsTheirDefault) {
    struct Case {
        const char* file;
        const char* rows;  // the file's rows; the one under test is the last
        const char* key;
        const char* value;
        const char* why;
        // Returns double so that int and float fields can go through one comparison.
        std::function<double(GameData&)> read;
        double def;
    };
    // The values show that a number out of range takes the default and is not moved to the nearest
    // limit: A_CY 9 reads as 1 and not 8, E_PR1 1.5 as 0 and not 1. A number out of range also
    // differs from text: E_HU -1 reads as 1, while E_HU x reads as 0.
    const Case cases[] = {
        {"Enemy", "", "E_TY", "4", "outside 1 ... 3", [](GameData& d) { return d.enemies[0].E_TY; }, 1},
        {"Enemy", "", "E_HU", "-1", "below 0", [](GameData& d) { return d.enemies[0].E_HU; }, 1},
        {"Enemy", "", "E_HP", "0", "not above 0", [](GameData& d) { return d.enemies[0].E_HP; }, 50},
        {"Enemy", "", "E_SP", "0", "not above 0", [](GameData& d) { return d.enemies[0].E_SP; }, 1},
        {"Enemy", "", "E_SP", "-2.5", "not above 0", [](GameData& d) { return d.enemies[0].E_SP; }, 1},
        {"Enemy", "", "E_MO", "-50", "below 0", [](GameData& d) { return d.enemies[0].E_MO; }, 50},
        {"Enemy", "", "E_CL1", "6", "outside 1 ... 5", [](GameData& d) { return d.enemies[0].E_CL1; }, 1},
        {"Enemy", "", "E_CL3", "0", "outside 1 ... 5", [](GameData& d) { return d.enemies[0].E_CL3; }, 1},
        {"Enemy", "", "E_PR1", "1.5", "outside 0 ... 1", [](GameData& d) { return d.enemies[0].E_PR1; }, 0},
        {"Tower", "", "T_OG", "-300", "below 0", [](GameData& d) { return d.towers[0].cost[0]; }, 100},
        {"Tower", "", "T_IG", "-1", "below 0", [](GameData& d) { return d.towers[0].refund[0]; }, 80},
        {"Tower", "", "T_SP", "0", "not above 0", [](GameData& d) { return d.towers[0].speed[0]; }, 1},
        {"Tower", "", "T_RA", "-1.5", "below 0", [](GameData& d) { return d.towers[0].range[0]; }, 1},
        {"Tower", "", "T_AP", "-10", "below 0", [](GameData& d) { return d.towers[0].attack[0]; }, 100},
        {"Level", "", "L_M", "-450", "below 0", [](GameData& d) { return d.levels[0].L_M; }, 450},
        {"Level", "", "L_T3", "-1", "below 0", [](GameData& d) { return d.levels[0].L_T3; }, 0},
        {"Level", "", "L_T", "-60", "below 0", [](GameData& d) { return d.levels[0].L_T; }, 0},
        {"Refresh", "<RefreshDate R_MID=\"2\"/>", "R_T", "0", "not above 0", [](GameData& d) { return d.refreshes[0].R_T; }, 1},
        {"Refresh", "<RefreshDate R_MID=\"2\"/>", "R_HP", "0", "not above 0", [](GameData& d) { return d.refreshes[0].R_HP; }, 1},
        {"Refresh", "<RefreshDate R_MID=\"2\"/>", "R_EN2", "-3", "below 0", [](GameData& d) { return d.refreshes[0].R_EN2; }, 0},
        {"Refresh", "<RefreshDate R_MID=\"2\"/>", "R_EID1", "-1", "below 0", [](GameData& d) { return d.refreshes[0].R_EID1; }, 0},
        {"Attacking", "", "A_CY", "9", "outside 1 ... 8", [](GameData& d) { return d.attackings[0].A_CY; }, 1},
        {"Attacking", "", "A_CX", "0", "outside 1 ... 14", [](GameData& d) { return d.attackings[0].A_CX; }, 1},
        {"Attacking", "", "A_TY", "11", "outside 0 ... 10", [](GameData& d) { return d.attackings[0].A_TY; }, 1},
        {"Attacking", "", "A_LE", "4", "outside 0 ... 3", [](GameData& d) { return d.attackings[0].A_LE; }, 0},
        {"People", "", "P_CO2", "-7", "below 0", [](GameData& d) { return d.peoples[0].P_CO2; }, 0},
        {"People", "", "P_TCO", "-1", "below 0", [](GameData& d) { return d.peoples[0].P_TCO; }, 3},
    };
    // Joins a file to its row element. The element cannot be built from the file name, as some end
    // in Date and others in Data.
    struct TableFile {
        const char* name;
        const char* row;
        const char* fixed;  // keys every row of the test has
    };
    // The fixed keys make sure the row is kept: map id 1 passes the filter set below, and T_LV 1
    // puts the tower's values at index 0, where the readers look.
    const TableFile files[] = {
        {"Enemy", "EnemyDate", "E_ID=\"1\""},      {"Tower", "TowerDate", "T_ID=\"1\" T_LV=\"1\""},
        {"Level", "LevelDate", "L_MID=\"1\""},     {"Refresh", "RefreshDate", "R_MID=\"1\""},
        {"Attacking", "AttackingData", "A_MID=\"1\""}, {"People", "PeopleData", "P_MID=\"1\""},
    };
    for (const Case& c : cases) {
        const TableFile* f = nullptr;
        for (const TableFile& t : files)
            if (std::string(t.name) == c.file) f = &t;
        // Stops at a case whose file is not in the list, before the null pointer is used.
        ASSERT_TRUE(f);
        const std::string path = std::string("xml/") + c.file + ".xml";
        // For R_T the file becomes a row for map 2 followed by a row with R_MID 1 and R_T 0. The
        // row under test is then row 2 in the file but refreshes[0] in memory, because the first
        // one is filtered out.
        writeResource(path, std::string("<R>") + c.rows + "<" + f->row + " " + f->fixed + " " + c.key + "=\"" + c.value +
                                "\"/></R>");
        // The enemy, tower and level tables are only read again after a reset.
        GameData::reset();
        markLog();
        GameData* d = GameData::sharedDate();
        d->curTheme = 1;
        d->curLevel = 1;
        // Waves, attacks and people are not read by sharedDate(), so their cases need these two
        // calls; map 1 has to be chosen first.
        d->initLevel();
        d->initAttacking();
        const int row = *c.rows ? 2 : 1;
        // An exact comparison works because the defaults are whole numbers, which float and double
        // both hold exactly.
        EXPECT_DOUBLE_EQ(c.read(*d), c.def) << c.key << "=" << c.value;
        char line[256];
        // %g prints the default without trailing zeros, as the log does: E_HP 0 gives "Error!
        // E_HP=0 (xml/Enemy.xml row 1: not above 0, read as 50)".
        std::snprintf(line, sizeof line, "Error! %s=%s (%s row %d: %s, read as %g)", c.key, c.value, path.c_str(), row,
                      c.why, c.def);
        EXPECT_EQ(loggedSince(line), 1u) << line;
        // Puts the fixture table back so that the next case has a single altered file.
        writeResource(path, readText(fixturePath(path)));
    }
}

TEST_F(DataTables, AMapNameWithAFolderInItReadsAsTheDefault) {
    // Both kinds of slash are refused, and so is a bare "..", which has no slash but still names a
    // folder.
    for (const char* name : {"../x.tmx", "tmx/map2.tmx", "a\\b.tmx", "", ".."}) {
        writeResource("xml/Level.xml", std::string("<R><LevelDate L_MID=\"1\" L_NA=\"") + name + "\"/></R>");
        GameData::reset();
        markLog();
        GameData* d = GameData::sharedDate();
        ASSERT_EQ(d->levels.size(), 1u);
        EXPECT_EQ(d->levels[0].L_NA, "map1.tmx") << name;
        // The message repeats the refused name as it was written, so it can be found in the file.
        EXPECT_EQ(loggedSince(std::string("Error! L_NA=") + name + " (xml/Level.xml row 1: not a plain file name, read as map1.tmx)"),
                  1u)
            << name;
    }
}

// A level is its L_MID's, not its position's: with rows missing, the others still play
// their own maps, and a map without a row has none (the battle refuses it, with a line).
TEST_F(DataTables, LevelRowsAreFoundByTheirMapId) {
    // The rows are out of order on purpose, with map 2 twice and two ids that are no map. The last
    // row has no L_MID and so counts as map 1.
    writeResource("xml/Level.xml", R"(<R>
        <LevelDate L_MID="11" L_NA="map11.tmx"/>
        <LevelDate L_MID="2" L_NA="map2.tmx"/>
        <LevelDate L_MID="2" L_NA="other.tmx"/>
        <LevelDate L_MID="99" L_NA="map99.tmx"/>
        <LevelDate L_MID="0" L_NA="map0.tmx"/>
        <LevelDate L_NA="map1.tmx" L_M="123"/>
        </R>)");
    GameData::reset();
    markLog();
    GameData* d = GameData::sharedDate();
    // The vector keeps all six rows, including the repeated one and those with ids 99 and 0. Only
    // the lookup by map passes over them, so code that indexes levels directly still meets them.
    EXPECT_EQ(d->levels.size(), 6u);
    struct Case {
        int theme, level;
        const char* map;  // null: no row
    };
    // Map 11 is the first row and map 1 the last, so a lookup by position would give wrong maps.
    // Maps 3 and 41 have no row.
    const Case cases[] = {{1, 1, "map1.tmx"}, {1, 2, "map2.tmx"}, {2, 1, "map11.tmx"}, {1, 3, nullptr}, {5, 1, nullptr}};
    for (const Case& c : cases) {
        d->curTheme = c.theme;
        d->curLevel = c.level;
        // Gives null when the map has no row, so a caller has to check before using it.
        const LevelInfo* row = d->currentLevelRow();
        if (!c.map) {
            EXPECT_EQ(row, nullptr) << d->mapId();
            continue;
        }
        ASSERT_NE(row, nullptr) << d->mapId();
        EXPECT_EQ(row->L_NA, c.map) << d->mapId();
    }
    // The earlier row wins, which is why map 2 gives map2.tmx and not other.tmx. The count of 1
    // holds after five lookups, so looking up a map does not repeat the message.
    EXPECT_EQ(loggedSince("Error! L_MID=2 (xml/Level.xml row 3: map 2 has an earlier row; this one is not used)"), 1u);
    EXPECT_EQ(loggedSince("Error! L_MID=99 (xml/Level.xml row 4: no such map, 1 ... 41; the row is left out)"), 1u);
    EXPECT_EQ(loggedSince("Error! L_MID=0 (xml/Level.xml row 5: no such map"), 1u);
}

// Wave and attack rows of a map id that does not exist are left out, not given to the
// default's map.
TEST_F(DataTables, RowsOfNoMapAreLeftOut) {
    // An unreadable id reads as 0, which is no map, so that row goes too. This differs from a row
    // without R_MID, which belongs to map 1.
    writeResource("xml/Refresh.xml", R"(<R><RefreshDate R_MID="1" R_EID1="1"/><RefreshDate R_MID="-4" R_EID1="2"/>
        <RefreshDate R_MID="42" R_EID1="3"/><RefreshDate R_MID="x" R_EID1="4"/></R>)");
    GameData* d = GameData::sharedDate();
    // The mark can follow sharedDate() here because the wave file is not read until initLevel().
    markLog();
    d->curTheme = 1;
    d->curLevel = 1;
    d->initLevel();
    ASSERT_EQ(d->refreshes.size(), 1u);
    EXPECT_EQ(d->refreshes[0].R_EID1, 1);
    EXPECT_EQ(loggedSince("Error! R_MID=-4 (xml/Refresh.xml row 2: no such map, 1 ... 41; the row is left out)"), 1u);
    EXPECT_EQ(loggedSince("Error! R_MID=42 (xml/Refresh.xml row 3: no such map"), 1u);
    EXPECT_EQ(loggedSince("Error! R_MID=x (xml/Refresh.xml row 4: not a number, read as 0)"), 1u);
}

// A table with a bad value in every one of its 20,000 rows says a few of them and a count.
TEST_F(DataTables, AHugeTableOfBadRowsLogsAFewAndACount) {
    std::string xml = "<R>";
    for (int i = 0; i < 20000; ++i) xml += "<RefreshDate R_MID=\"1\" R_T=\"nan\"/>";
    writeResource("xml/Refresh.xml", xml + "</R>");
    GameData* d = GameData::sharedDate();
    // The fixture's enemy table logs an error of its own for E_XX while sharedDate() loads it.
    // Marking afterwards keeps that line out of the total checked at the end.
    markLog();
    d->initLevel();
    // A bad value costs the row only that value, so all the rows are kept with the default
    // interval.
    EXPECT_EQ(d->refreshes.size(), 20000u);
    EXPECT_EQ(loggedSince("Error! R_T=nan"), engine::BadDataLog::kShown);
    // 20000 minus 19995 leaves the 5 entries that are written out.
    EXPECT_EQ(loggedSince("Error! xml/Refresh.xml: 19995 more bad entries not shown (20000 in all)"), 1u);
    // Those entries and the one closing line are all that the file adds to the log.
    EXPECT_EQ(loggedSince("Error!"), engine::BadDataLog::kShown + 1);
}

TEST_F(DataTables, MissingOrBrokenFilesGiveEmptyTablesAndZeroCounts) {
    fs::remove(root / "xml/Level.xml");
    // The second element is cut off before its closing bracket. The whole file then gives no rows,
    // not even the complete first one.
    writeResource("xml/Enemy.xml", R"(<R><EnemyDate E_ID="1"/><EnemyDate E_ID="2")");
    GameData* d = GameData::sharedDate();
    EXPECT_TRUE(d->enemies.empty());
    EXPECT_TRUE(d->levels.empty());
    // With no level rows the lookup gives null, just as for a map whose row is absent.
    EXPECT_EQ(d->currentLevelRow(), nullptr);
    // The tables are read independently, so two unusable files leave the towers intact.
    EXPECT_EQ(d->towers.size(), 3u);
    EXPECT_TRUE(logs->contains("EnemyInfo count=0"));
    EXPECT_TRUE(logs->contains("Levelinfo count=0"));
}

// A plain TEST without GameFixture, so it makes its own host, folder and resource root.
TEST(ReadXmlRows, TextDirectlyInARowLandsUnderTheRowName) {
    engine::HeadlessHost host;
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/towerdef-readxml-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the reader opens it.
    std::ofstream(std::string(dir) + "/t.xml") << "<Root><Row a=\"1\">x<b>2</b></Row><Row/></Root>";
    engine::FileUtils::instance().setResourceRoot(dir);
    RefPtr<ReadXml> reader = ReadXml::parserWithFile("t.xml", "Row");
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->rows().size(), 2u);
    const ReadXml::Row& row = reader->rows()[0];
    // find() gives null for an absent key, so this is checked before the value is dereferenced.
    ASSERT_NE(row.find("Row"), nullptr);
    EXPECT_EQ(*row.find("Row"), "x");
    EXPECT_EQ(*row.find("a"), "1");
    EXPECT_EQ(*row.find("b"), "2");
    // An empty element still counts as a row; its table would fill it with defaults.
    EXPECT_TRUE(reader->rows()[1].entries().empty());
    // A file that cannot be found gives a null reader, which is different from a reader with no
    // rows.
    EXPECT_FALSE(ReadXml::parserWithFile("missing.xml", "Row"));
    fs::remove_all(dir);
}
