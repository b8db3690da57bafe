/*
 * Holds the one GameData object, whose saved values are handled through a single table of fields
 * and whose game tables are read from XML into vectors of records. Creating it puts the saved
 * fields at their defaults and reads the enemy, tower and level tables; the stored progress comes
 * in through readData(), a separate call. Defaults, saving, loading and resetting all walk the
 * same field table, so a key added there takes part in each of them. The rows of a single map are
 * read by initLevel() and initAttacking(), which use curTheme and curLevel, so both must be set
 * first.
 */
#include "data/GameData.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "data/ReadXml.h"
#include "base/BadDataLog.h"
#include "base/Log.h"
#include "store/Settings.h"

using engine::RefPtr;

namespace {

RefPtr<GameData>& instanceSlot() {
    static RefPtr<GameData> instance;
    return instance;
}

constexpr float kTowerMultiple[10][3] = {
    {0.18f, 0.20f, 0.22f}, {0.06f, 0.08f, 0.10f}, {0.10f, 0.12f, 0.14f}, {0.14f, 0.16f, 0.18f},
    {0.02f, 0.04f, 0.06f}, {0.22f, 0.24f, 0.26f}, {0.26f, 0.28f, 0.30f}, {0.30f, 0.32f, 0.34f},
    {0.34f, 0.36f, 0.38f}, {0.38f, 0.40f, 0.42f},
};

constexpr int kHomeMaterial[8][3] = {
    {1, 1, 3}, {1, 2, 4}, {3, 3, 3}, {2, 3, 4}, {2, 3, 3}, {2, 3, 4}, {2, 3, 3}, {3, 3, 4},
};


// Arguments the format does not use are ignored, which lets the trailing ones default to 0. A
// result longer than 63 characters is cut by snprintf.
std::string formatted(const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}


}  // namespace

// --- lifetime -------------------------------------------------------------------------

GameData* GameData::sharedDate() {
    RefPtr<GameData>& slot = instanceSlot();
    if (!slot) {
        // The slot is filled before the tables are read, so a sharedDate() call made during
        // initXml() finds this object and does not start building a second one.
        slot = RefPtr<GameData>(new GameData());
        slot->initXml();
    }
    return slot.get();
}

// Drops the slot's reference only; the next sharedDate() builds a new object with default values
// and reads the tables again. Pointers obtained earlier must not be used unless something else
// holds a reference.
void GameData::reset() { instanceSlot().reset(); }

namespace {

// Needs fields that come from savedFields(). Those of savedKeys() have all three pointers null and
// would end up in the bools branch, writing through null.
void setDefaults(const GameData::SavedField& f) {
    for (int i = 0; i < f.count; ++i) {
        if (f.ints) f.ints[i] = int(f.def);
        else if (f.floats) f.floats[i] = f.def;
        else f.bools[i] = f.def != 0;
    }
}

}  // namespace

GameData::GameData() {
    for (const SavedField& f : savedFields()) setDefaults(f);
}

GameData::~GameData() = default;

// --- progress store -------------------------------------------------------------------

std::string GameData::SavedField::key(int index) const {
    // An array entry gets its index in the key, so index 3 of "isAchieve%d" is "isAchieve3"; a
    // single value uses its format as it stands.
    return count == 1 ? std::string(format) : formatted(format, index);
}

std::vector<GameData::SavedField> GameData::savedFields() { return fieldsOf(this); }

std::vector<GameData::SavedField> GameData::savedKeys() { return fieldsOf(nullptr); }

// `d` null: the table alone, no values behind it.
std::vector<GameData::SavedField> GameData::fieldsOf(GameData* d) {
    // As a float this becomes 2147483648, above every int, so the upper check in readData() does
    // not trigger for it and the bound is not converted back to int, where it would not fit.
    constexpr float kBig = 2147483647.0f;
    // Stocks and lifetime counters only grow by additions; read no higher than this, a
    // hand-edited store leaves them room to grow without overflowing.
    constexpr float kCount = 1000000000.0f;
    auto ints = [](const char* n, const char* f, int c, int* p, float def, float lo, float hi) {
        return SavedField{n, f, c, p, nullptr, nullptr, def, lo, hi, 'i'};
    };
    auto bools = [](const char* n, const char* f, int c, bool* p, bool def) {
        return SavedField{n, f, c, nullptr, nullptr, p, def ? 1.0f : 0.0f, 0, 1, 'b'};
    };
    // The name doubles as the format because a count of 1 puts no index in the key.
    auto volume = [](const char* n, float* p) { return SavedField{n, n, 1, nullptr, p, nullptr, 0.7f, 0, 1, 'f'}; };
    // Each member is reached only when `d` is set, since savedKeys() passes null. The names and
    // formats are the store's keys: changing one makes values saved under the old key read as
    // missing, and so as the default.
    return {
        ints("isAchieve", "isAchieve%d", 24, d ? d->isAchieve : nullptr, 0, 0, 2),
        ints("maxboos", "maxboos%d", 8, d ? d->maxboos : nullptr, 0, 0, 1),
        ints("maxAttacking", "maxAttacking%d", 8, d ? d->maxAttacking : nullptr, 0, 0, 1),
        ints("starcount", "starcount%d", 40, d ? d->starcount : nullptr, 0, 0, 3),
        ints("maxfencount", "maxfencount%d", 40, d ? d->maxfencount : nullptr, 0, 0, kBig),
        ints("Material", "Material%d", 5, d ? d->Material : nullptr, 0, 0, kCount),
        bools("isTower", "isTower%d", 10, d ? d->isTower : nullptr, false),
        ints("maxLevel", "maxLevel", 1, d ? &d->maxLevel : nullptr, 1, 1, 10),
        ints("maxTheme", "maxTheme", 1, d ? &d->maxTheme : nullptr, 1, 1, 5),
        volume("MusicVolume", d ? &d->MusicVolume : nullptr),
        volume("SoundVolume", d ? &d->SoundVolume : nullptr),
        ints("deadenemy", "deadenemy", 1, d ? &d->deadenemy : nullptr, 0, 0, kCount),
        ints("selltower", "selltower", 1, d ? &d->selltower : nullptr, 0, 0, kCount),
        ints("deadob", "deadob", 1, d ? &d->deadob : nullptr, 0, 0, kCount),
        ints("deadboos", "deadboos", 1, d ? &d->deadboos : nullptr, 0, 0, kCount),
        ints("buildtower", "buildtower", 1, d ? &d->buildtower : nullptr, 0, 0, kCount),
        ints("buyshop", "buyshop", 1, d ? &d->buyshop : nullptr, 0, 0, kCount),
        bools("needNovice", "needNovice", 1, d ? &d->needNovice : nullptr, true),
        bools("mapNovice1", "mapNovice1", 1, d ? &d->mapNovice1 : nullptr, false),
        bools("mapNovice2", "mapNovice2", 1, d ? &d->mapNovice2 : nullptr, false),
        bools("mapNovice3", "mapNovice3", 1, d ? &d->mapNovice3 : nullptr, false),
        bools("mapNovice4", "mapNovice4", 1, d ? &d->mapNovice4 : nullptr, false),
        bools("boosNovice", "boosNovice", 1, d ? &d->boosNovice : nullptr, false),
        bools("MaterialNovice", "MaterialNovice", 1, d ? &d->MaterialNovice : nullptr, false),
        bools("ObNovice", "ObNovice", 1, d ? &d->ObNovice : nullptr, false),
        bools("firstfail", "firstfail", 1, d ? &d->firstfail : nullptr, false),
        ints("failcount", "failcount", 1, d ? &d->failcount : nullptr, 0, 0, kCount),
    };
}

void GameData::saveData() {
    auto& store = engine::Settings::instance();
    for (const SavedField& f : savedFields()) {
        for (int i = 0; i < f.count; ++i) {
            const std::string key = f.key(i);
            if (f.ints) store.setInt(key, f.ints[i]);
            else if (f.floats) store.setFloat(key, f.floats[i]);
            else store.setBool(key, f.bools[i]);
        }
    }
    // One flush after the whole loop, not one for each key.
    flush();
}

// Reads each key with the field's default as fallback, corrects it, and only then judges
// needNovice, because that check looks at the values just read into the other fields.
void GameData::readData() {
    auto& store = engine::Settings::instance();
    const std::vector<SavedField> fields = savedFields();
    for (const SavedField& f : fields) {
        for (int i = 0; i < f.count; ++i) {
            const std::string key = f.key(i);
            if (f.bools) {
                f.bools[i] = store.getBool(key, f.def != 0);
            } else if (f.ints) {
                const int v = store.getInt(key, int(f.def));
                // Compared as doubles: a float bound would round large values onto it.
                const double lo = f.lo, hi = f.hi;
                // For example, a stored maxLevel of 14 with range 1 ... 10 is kept as 10, and a
                // starcount of -2 becomes 0.
                const int kept = v < lo ? int(lo) : (v > hi ? int(hi) : v);
                if (kept != v) engine::log("Error! %s=%d out of range, using %d", key.c_str(), v, kept);
                f.ints[i] = kept;
            } else {
                const float v = store.getFloat(key, f.def);
                // NaN is tested first because both range comparisons are false for it and would
                // let it through. It also differs from every value, so the line below logs the
                // replacement by the default.
                const float kept = std::isnan(v) ? f.def : (v < f.lo ? f.lo : (v > f.hi ? f.hi : v));
                if (kept != v) engine::log("Error! %s=%g out of range, using %g", key.c_str(), double(v), double(kept));
                f.floats[i] = kept;
            }
        }
    }
    // Read as its default, a lost needNovice would make the next Play a new game and wipe
    // the progress the rest of the store still holds.
    if (!store.findBool("needNovice") && progressPresent(fields)) {
        needNovice = false;
        engine::log("Error! needNovice is missing or not a truth value while the store holds progress; "
                    "read as false, so that Play keeps the progress");
        // The corrected value is set in memory only; saveData() is what writes it under its key.
        store.keepDamagedCopy("needNovice is missing or not a truth value");
    }
}

// Anything a fresh installation does not have, but for the volumes (options, not progress)
// and the tower unlocks (the guided first play unlocks every type for its battle).
bool GameData::progressPresent(const std::vector<SavedField>& fields) {
    // Works on the values already corrected by readData(), so one that was brought back to its
    // default counts as fresh. With its default of 1, a maxLevel of 2 is progress.
    for (const SavedField& f : fields) {
        const std::string_view name = f.name;
        if (name == "needNovice" || name == "MusicVolume" || name == "SoundVolume" || name == "isTower") continue;
        for (int i = 0; i < f.count; ++i) {
            // The stored default is a float, so it is converted to the field's own type before the
            // comparison, just as setDefaults() does when writing it.
            const bool fresh = f.ints ? f.ints[i] == int(f.def) : (f.floats ? f.floats[i] == f.def : f.bools[i] == (f.def != 0));
            if (!fresh) return true;
        }
    }
    return false;
}

void GameData::resetProgress() {
    for (const SavedField& f : savedFields()) {
        const std::string_view name = f.name;
        if (name != "MusicVolume" && name != "SoundVolume" && name != "needNovice") setDefaults(f);
    }
}

void GameData::flush() { engine::Settings::instance().flush(); }

// Like the other small save methods below, this puts only its own keys in the store and flushes;
// changes to other fields wait for saveData(). The key texts must match those in fieldsOf(), or
// readData() would not find the values.
void GameData::saveEdead() {
    engine::Settings::instance().setInt("deadenemy", deadenemy);
    engine::Settings::instance().setInt("deadboos", deadboos);
    flush();
}

void GameData::saveOdead() {
    engine::Settings::instance().setInt("deadob", deadob);
    flush();
}

void GameData::saveSound() {
    engine::Settings::instance().setFloat("MusicVolume", MusicVolume);
    engine::Settings::instance().setFloat("SoundVolume", SoundVolume);
    flush();
}

void GameData::saveBtower() {
    engine::Settings::instance().setInt("buildtower", buildtower);
    flush();
}

void GameData::saveStower() {
    engine::Settings::instance().setInt("selltower", selltower);
    flush();
}

// Neither the constructor nor initXml() calls this, so homeMaterial holds zeros until a caller
// does. The same goes for initTowerMultiple() and towerMultiple.
void GameData::initHomeMaterial() {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c) homeMaterial[r][c] = kHomeMaterial[r][c];
}

void GameData::initTowerMultiple() {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 3; ++c) towerMultiple[r][c] = kTowerMultiple[r][c];
}

// --- level kinds ----------------------------------------------------------------------

namespace {

// 0 ... 7 for the two special levels of themes 1 ... 4 (two per theme), else -1.
int specialIndex(int theme, int level, int first, int second) {
    if (theme < 1 || theme > 4 || (level != first && level != second)) return -1;
    // Theme 3, level 10 with the pair 6 and 10 gives 2 * 2 + 1 = 5.
    return 2 * (theme - 1) + (level == second ? 1 : 0);
}

}  // namespace

// In theme 5 isAttackLevel() can be true while this returns -1, so check the result before using
// it as an index. getBoosLevel() and isBoosLevel() differ in the same way.
int GameData::getAttackingLevel() const { return specialIndex(curTheme, curLevel, 5, 9); }

int GameData::getBoosLevel() const { return specialIndex(curTheme, curLevel, 6, 10); }

int GameData::getCurLevel() const {
    if (curLevel == 7) return 5;
    if (curLevel == 8) return 6;
    return curLevel;
}

// Theme 2, level 3 looks for map 13. The pointer leads into `levels` and is valid only until that
// vector is changed or read again.
const LevelInfo* GameData::currentLevelRow() const {
    const int id = mapId();
    for (const LevelInfo& row : levels)
        if (row.L_MID == id) return &row;
    return nullptr;
}


// --- data tables ----------------------------------------------------------------------

namespace {

// The log of one table's bad values: a few lines and a count, however large the file.
engine::BadDataLog tableLog(const char* file) { return engine::BadDataLog(std::string("Error! ") + file); }

// Rows of `file`, with the count line logged; empty when the file cannot be read.
std::vector<ReadXml::Row> tableRows(const char* file, const char* rowElement, const char* countFormat) {
    RefPtr<ReadXml> reader = ReadXml::parserWithFile(file, rowElement);
    std::vector<ReadXml::Row> rows;
    // A file that cannot be parsed gives a null reader, which is treated as a table with no rows
    // and logged with a count of 0.
    if (reader) rows = reader->rows();
    engine::log(countFormat, int(rows.size()));
    return rows;
}

// The map a row belongs to, or 0 (logged) when its map-id key names none: such a row is
// left out rather than read as the default's map.
int rowMap(const ReadXml::Row& row, const char* mapKey, int def, const TableRow& where) {
    const std::string* text = row.find(mapKey);
    // A row without the key belongs to the record's default map; only a key that is present goes
    // through the parser.
    const int id = text ? parseTableInt(mapKey, *text, where) : def;
    if (id >= 1 && id <= kMapCount) return id;
    where.bad.report("Error! %s=%s (%s row %d: no such map, 1 ... %d; the row is left out)", mapKey,
                     text ? text->c_str() : "", where.file, where.number, kMapCount);
    return 0;
}

// Rows of one map: the map-id key is read first, with the record's default.
template <class Info>
void readMapRows(std::vector<Info>& into, const char* file, const char* rowElement,
                 const char* countFormat, const char* mapKey, int Info::*mapField, int mapId) {
    // Cleared before reading, so a file that fails leaves the vector empty and not filled with the
    // previous map's rows.
    into.clear();
    engine::BadDataLog bad = tableLog(file);
    int number = 0;
    for (const ReadXml::Row& row : tableRows(file, rowElement, countFormat)) {
        // Counts each row of the file, those of other maps too, so a logged number points at the
        // row's place in the file.
        const TableRow where{file, ++number, bad};
        // Rows of other maps are dropped before the rest of their values are read. A row with a
        // bad map id comes back as 0, which matches no map counted from 1.
        if (rowMap(row, mapKey, Info{}.*mapField, where) != mapId) continue;
        Info info;
        readRow(info, row, rowElement, where);
        into.push_back(info);
    }
}

// Gathers consecutive rows of one type into a single record, each row filling one level. With rows
// (1,1), (1,2), (1,3), (2,1), the first three fill the first record; the fourth has a higher id,
// so that record is stored and a blank one begun for type 2.
void readTowers(std::vector<TowerInfo>& towers) {
    towers.clear();
    const std::vector<ReadXml::Row> rows = tableRows("xml/Tower.xml", "TowerDate", "TowerInfo count=%d");
    // Without this return, the push after the loop would add a blank tower for an empty table.
    if (rows.empty()) return;
    engine::BadDataLog bad = tableLog("xml/Tower.xml");
    int type = 1, number = 0;
    TowerInfo record;
    for (const ReadXml::Row& row : rows) {
        const TableRow where{"xml/Tower.xml", ++number, bad};
        const std::string* idText = row.find("T_ID");
        const std::string* levelText = row.find("T_LV");
        const int id = idText ? parseTableInt("T_ID", *idText, where) : 1;
        const int level = levelText ? parseTableInt("T_LV", *levelText, where) : 0;
        if (id > type) {
            if (id != type + 1) bad.report("Error! T_ID=%d (types must follow each other, expected %d)", id, type + 1);
            towers.push_back(record);
            ++type;
            record = TowerInfo();
        } else if (id < type) {
            bad.report("Error! T_ID=%d (rows must be sorted by type, now at %d)", id, type);
        }
        // A missing T_LV reads as 0 and is skipped here too. The type change above comes first, so
        // a type whose rows are all skipped still takes its place in the list.
        if (level < 1 || level > 3) {
            bad.report("Error! T_LV=%s (level 1 ... 3), row skipped", levelText ? levelText->c_str() : "");
            continue;
        }
        readRow(record, row, "TowerDate", level, where);
    }
    // The last type has no later row to trigger its push, so it is stored here.
    towers.push_back(record);
}

void readEnemies(std::vector<EnemyInfo>& enemies) {
    enemies.clear();
    engine::BadDataLog bad = tableLog("xml/Enemy.xml");
    for (const ReadXml::Row& row : tableRows("xml/Enemy.xml", "EnemyDate", "EnemyInfo count=%d")) {
        // Enemies are numbered by position: the third row is expected to be enemy 3. A different
        // E_ID is only reported, and the row keeps both its place and its own id.
        const int expected = int(enemies.size()) + 1;
        EnemyInfo info;
        readRow(info, row, "EnemyDate", TableRow{"xml/Enemy.xml", expected, bad});
        if (info.E_ID != expected)
            bad.report("Error! E_ID=%d (row %d of xml/Enemy.xml is enemy %d)", info.E_ID, expected, expected);
        enemies.push_back(info);
    }
}

// Every row is kept in file order; the battle finds its map's by L_MID, the first row of a
// map winning over later ones.
void readLevels(std::vector<LevelInfo>& levels) {
    levels.clear();
    engine::BadDataLog bad = tableLog("xml/Level.xml");
    // Indexed directly by map id, hence the extra slot; slot 0 takes the rows without a usable
    // map.
    bool seen[kMapCount + 1] = {};
    int number = 0;
    for (const ReadXml::Row& row : tableRows("xml/Level.xml", "LevelDate", "Levelinfo count=%d")) {
        const TableRow where{"xml/Level.xml", ++number, bad};
        LevelInfo info;
        readRow(info, row, "LevelDate", where);
        // Must follow readRow(), which fills the whole record, so that the checked id is the one
        // that stays: 0 when the map does not exist.
        info.L_MID = rowMap(row, "L_MID", LevelInfo{}.L_MID, where);
        // The test for a non-zero id keeps several rows with bad map ids from being reported as
        // duplicates of each other.
        if (info.L_MID && seen[info.L_MID]) {
            bad.report("Error! L_MID=%d (xml/Level.xml row %d: map %d has an earlier row; this one is not used)",
                       info.L_MID, number, info.L_MID);
            // With id 0 the row keeps its place in the vector, but currentLevelRow() does not
            // match it.
            info.L_MID = 0;
        }
        seen[info.L_MID] = true;
        levels.push_back(info);
    }
}

}  // namespace

void GameData::initXml() {
    readEnemies(enemies);
    readTowers(towers);
    readLevels(levels);
}

// Replaces the rows of the map read before, so call it again after each change of curTheme or
// curLevel. initAttacking() works the same way for its two tables.
void GameData::initLevel() {
    readMapRows(refreshes, "xml/Refresh.xml", "RefreshDate", "Refresh count=%d", "R_MID",
                &RefreshInfo::R_MID, mapId());
}

void GameData::initAttacking() {
    readMapRows(attackings, "xml/Attacking.xml", "AttackingData", "Attacking count=%d", "A_MID",
                &AttackingInfo::A_MID, mapId());
    readMapRows(peoples, "xml/People.xml", "PeopleData", "People count=%d", "P_MID",
                &PeopleInfo::P_MID, mapId());
}

