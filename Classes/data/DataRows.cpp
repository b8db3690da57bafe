/*
 * Turns the text of one table row into a typed record. Each record type has a table that pairs a
 * key with a member pointer and the range its value must lie in; applyRow looks up the row's keys,
 * assign picks the parser from the member pointer that is set, and readNumber parses, checks and
 * logs. A bad value does not stop the row: it is reported through the TableRow and replaced, and
 * the remaining keys are still read. Tower rows take a path of their own, because one record
 * collects several rows, one per level.
 */
#include "data/DataRows.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "base/NumberParse.h"

namespace {

// The values a field can take and still mean something; a value outside reads as the
// field's default.
struct Sense {
    // Both ends are infinite by default, so a range names only the bounds it needs; kNonNegative
    // sets just `lo`.
    double lo = -HUGE_VAL, hi = HUGE_VAL;
    bool aboveLo = false;  // lo itself is outside

    bool holds(double v) const { return (aboveLo ? v > lo : v >= lo) && v <= hi; }
    std::string why() const {
        char buf[64];
        // A range without an upper end gets its own wording, so that no infinity is printed:
        // kPositive gives "not above 0", kRoute gives "outside 1 ... 3".
        if (hi == HUGE_VAL) std::snprintf(buf, sizeof buf, aboveLo ? "not above %g" : "below %g", lo);
        else std::snprintf(buf, sizeof buf, "outside %g ... %g", lo, hi);
        return buf;
    }
};

// Holds every parsed number, so a field with this range keeps even a negative value, such as
// L_MID=-3.
constexpr Sense kAny{};
constexpr Sense kNonNegative{0};
constexpr Sense kPositive{0, HUGE_VAL, true};  // speeds, intervals, hit points
constexpr Sense kRoute{1, 3};
constexpr Sense kMaterialKind{1, 5};
constexpr Sense kProbability{0, 1};
constexpr Sense kGridRow{1, 8};
constexpr Sense kGridColumn{1, 14};
constexpr Sense kTowerTypeOrNone{0, 10};
constexpr Sense kTowerLevelOrNone{0, 3};

// One key of a table and the field it fills; exactly one member pointer is set.
template <class T>
struct Field {
    const char* key;
    // assign tests `i`, then `f`, and takes `s` without a test, so an entry must set one of the
    // three.
    int T::*i = nullptr;
    float T::*f = nullptr;
    std::string T::*s = nullptr;
    // E_HP uses this: "120.7" goes through the integer parser and is stored as 120.0.
    bool integerText = false;  // a float field whose text is read as an integer
    Sense sense = kAny;
};

// A namespace-scope list keeps its backing array alive as long as itself, so the tables can be
// used for the whole run.
template <class T>
using Table = std::initializer_list<Field<T>>;

// Map ids are checked where the rows are matched to maps (GameData): a bad one must leave
// its row out rather than give it to the default's map.
const Table<EnemyInfo> kEnemyFields = {
    {"E_ID", &EnemyInfo::E_ID},
    {"E_TY", &EnemyInfo::E_TY, nullptr, nullptr, false, kRoute},
    {"E_HU", nullptr, &EnemyInfo::E_HU, nullptr, false, kNonNegative},
    {"E_HP", nullptr, &EnemyInfo::E_HP, nullptr, true, kPositive},
    {"E_SP", nullptr, &EnemyInfo::E_SP, nullptr, false, kPositive},
    {"E_MO", &EnemyInfo::E_MO, nullptr, nullptr, false, kNonNegative},
    {"E_CL1", &EnemyInfo::E_CL1, nullptr, nullptr, false, kMaterialKind},
    {"E_CL2", &EnemyInfo::E_CL2, nullptr, nullptr, false, kMaterialKind},
    {"E_CL3", &EnemyInfo::E_CL3, nullptr, nullptr, false, kMaterialKind},
    {"E_PR1", nullptr, &EnemyInfo::E_PR1, nullptr, false, kProbability},
    {"E_PR2", nullptr, &EnemyInfo::E_PR2, nullptr, false, kProbability},
    {"E_PR3", nullptr, &EnemyInfo::E_PR3, nullptr, false, kProbability},
};

// L_NA has no range here, because assign checks it as a file name instead.
const Table<LevelInfo> kLevelFields = {
    {"L_MID", &LevelInfo::L_MID},
    {"L_NA", nullptr, nullptr, &LevelInfo::L_NA},
    {"L_M", &LevelInfo::L_M, nullptr, nullptr, false, kNonNegative},
    {"L_T1", &LevelInfo::L_T1, nullptr, nullptr, false, kNonNegative},
    {"L_T2", &LevelInfo::L_T2, nullptr, nullptr, false, kNonNegative},
    {"L_T3", &LevelInfo::L_T3, nullptr, nullptr, false, kNonNegative},
    {"L_T4", &LevelInfo::L_T4, nullptr, nullptr, false, kNonNegative},
    {"L_T5", &LevelInfo::L_T5, nullptr, nullptr, false, kNonNegative},
    {"L_T6", &LevelInfo::L_T6, nullptr, nullptr, false, kNonNegative},
    {"L_T7", &LevelInfo::L_T7, nullptr, nullptr, false, kNonNegative},
    {"L_T8", &LevelInfo::L_T8, nullptr, nullptr, false, kNonNegative},
    {"L_T9", &LevelInfo::L_T9, nullptr, nullptr, false, kNonNegative},
    {"L_T10", &LevelInfo::L_T10, nullptr, nullptr, false, kNonNegative},
    {"L_T", &LevelInfo::L_T, nullptr, nullptr, false, kNonNegative},
};

// Ids and counts may be 0, which is also their default, but R_T and R_HP must be above 0: R_T=0 is
// logged and read as 1.
const Table<RefreshInfo> kRefreshFields = {
    {"R_MID", &RefreshInfo::R_MID},
    {"R_WN", &RefreshInfo::R_WN, nullptr, nullptr, false, kNonNegative},
    {"R_T", nullptr, &RefreshInfo::R_T, nullptr, false, kPositive},
    {"R_EID1", &RefreshInfo::R_EID1, nullptr, nullptr, false, kNonNegative},
    {"R_EN1", &RefreshInfo::R_EN1, nullptr, nullptr, false, kNonNegative},
    {"R_EID2", &RefreshInfo::R_EID2, nullptr, nullptr, false, kNonNegative},
    {"R_EN2", &RefreshInfo::R_EN2, nullptr, nullptr, false, kNonNegative},
    {"R_EID3", &RefreshInfo::R_EID3, nullptr, nullptr, false, kNonNegative},
    {"R_EN3", &RefreshInfo::R_EN3, nullptr, nullptr, false, kNonNegative},
    {"R_HP", nullptr, &RefreshInfo::R_HP, nullptr, false, kPositive},
};

// A grid cell outside 8 rows by 14 columns falls back per field: A_CY=9 with A_CX=5 is read as row
// 1, column 5.
const Table<AttackingInfo> kAttackingFields = {
    {"A_MID", &AttackingInfo::A_MID},
    {"A_WN", &AttackingInfo::A_WN, nullptr, nullptr, false, kNonNegative},
    {"A_TO", &AttackingInfo::A_TO, nullptr, nullptr, false, kNonNegative},
    {"A_CY", &AttackingInfo::A_CY, nullptr, nullptr, false, kGridRow},
    {"A_CX", &AttackingInfo::A_CX, nullptr, nullptr, false, kGridColumn},
    {"A_TY", &AttackingInfo::A_TY, nullptr, nullptr, false, kTowerTypeOrNone},
    {"A_LE", &AttackingInfo::A_LE, nullptr, nullptr, false, kTowerLevelOrNone},
};

// The defaults differ within a row: a negative P_CO1 is read as 0, a negative P_TCO as 3.
const Table<PeopleInfo> kPeopleFields = {
    {"P_MID", &PeopleInfo::P_MID},
    {"P_WN", &PeopleInfo::P_WN, nullptr, nullptr, false, kNonNegative},
    {"P_CO1", &PeopleInfo::P_CO1, nullptr, nullptr, false, kNonNegative},
    {"P_CO2", &PeopleInfo::P_CO2, nullptr, nullptr, false, kNonNegative},
    {"P_CO3", &PeopleInfo::P_CO3, nullptr, nullptr, false, kNonNegative},
    {"P_CO4", &PeopleInfo::P_CO4, nullptr, nullptr, false, kNonNegative},
    {"P_CO5", &PeopleInfo::P_CO5, nullptr, nullptr, false, kNonNegative},
    {"P_TCO", &PeopleInfo::P_TCO, nullptr, nullptr, false, kNonNegative},
};

// The per-level keys of a tower row.
struct TowerField {
    const char* key;
    // Points at the whole three-element array; readRow adds the level's index. As in Field, one of
    // `f` and `i` must be set.
    float (TowerInfo::*f)[3] = nullptr;
    int (TowerInfo::*i)[3] = nullptr;
    Sense sense = kAny;
};

// T_ID and T_LV are missing on purpose: readRow handles both before it searches this table.
const std::initializer_list<TowerField> kTowerFields = {
    {"T_AP", &TowerInfo::attack, nullptr, kNonNegative},
    {"T_SP", &TowerInfo::speed, nullptr, kPositive},  // the time between two shots
    {"T_OG", nullptr, &TowerInfo::cost, kNonNegative},
    {"T_IG", nullptr, &TowerInfo::refund, kNonNegative},
    {"T_RA", &TowerInfo::range, nullptr, kNonNegative},
};

// Text of blanks only gives an empty string. The casts matter because isspace is undefined for the
// negative values a signed char can hold.
std::string trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The value of an integer field, and why it is bad (null when it is good).
int tableInt(const std::string& text, const char*& why) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise condemn a good value.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    why = nullptr;
    // Only text without leading digits fails here. Whatever follows the digits is ignored without
    // a log line, so "12abc" is a good 12.
    if (end == begin) {
        why = "not a number";
        return 0;
    }
    // Both tests are needed because the width of long varies by platform: 3000000000 overflows a
    // 32-bit long and sets errno, while a 64-bit long holds it and the comparison catches it.
    // Either way it becomes INT_MAX.
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) {
        why = "out of range";
        return v > 0 ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(v);
}

// A number as its field takes it: what the text says (0 when it says no number), unless that
// makes no sense for the field, then the field's default. Anything but a good value is logged.
template <class Number>
Number readNumber(const char* key, const std::string& text, Sense sense, Number def, bool integerText,
                  const TableRow& where) {
    // Two separate questions are asked: `why` tells whether the text parsed, `sensible` whether
    // the resulting number suits the field.
    const char* why = nullptr;
    double v = 0;
    if (integerText) {
        v = tableInt(text, why);
    } else if (std::optional<float> f = engine::parseFloat(trimmed(text))) {
        v = *f;
    } else {
        why = "not a finite number";
    }
    const bool sensible = sense.holds(v);
    if (!why && sensible) return Number(v);
    const Number read = sensible ? Number(v) : def;
    // A parse failure is the more basic reason, so it is logged in preference to the range's.
    const std::string reason = why ? std::string(why) : sense.why();
    where.bad.report(std::is_same_v<Number, int> ? "Error! %s=%s (%s row %d: %s, read as %.0f)"
                                                 : "Error! %s=%s (%s row %d: %s, read as %g)",
                     key, text.c_str(), where.file, where.number, reason.c_str(), double(read));
    return read;
}

// A map name is a file of tmx/: a plain name, nothing that reaches another folder.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

template <class T>
void assign(T& record, const Field<T>& field, const std::string& value, const TableRow& where) {
    // One default-built record per type supplies the fallbacks, so the defaults are stated only in
    // the struct's initialisers.
    static const T defaults{};
    if (field.i) {
        record.*field.i = readNumber(field.key, value, field.sense, defaults.*field.i, true, where);
    } else if (field.f) {
        record.*field.f = readNumber(field.key, value, field.sense, defaults.*field.f, field.integerText, where);
    } else {
        std::string text = trimmed(value);
        // The check sees the trimmed name, so blanks around "map2.tmx" are accepted, while the log
        // line shows the value as it was written.
        if (!plainFileName(text)) {
            where.bad.report("Error! %s=%s (%s row %d: not a plain file name, read as %s)", field.key, value.c_str(),
                             where.file, where.number, (defaults.*field.s).c_str());
            text = defaults.*field.s;
        }
        record.*field.s = std::move(text);
    }
}

template <class T>
void applyRow(T& record, const ReadXml::Row& row, const std::string& rowElement, const Table<T>& table,
              const TableRow& where) {
    // Fields whose keys the row omits are not touched and keep what the record held before the
    // call. If a key comes twice, the later entry overwrites the earlier.
    for (const auto& [key, value] : row.entries()) {
        // The row element's own key is no field and would otherwise be logged as unknown.
        if (key == rowElement) continue;
        const Field<T>* hit = nullptr;
        for (const Field<T>& f : table)
            if (key == f.key) hit = &f;
        if (hit) assign(record, *hit, value, where);
        else where.bad.report("Error! %s=%s", key.c_str(), value.c_str());
    }
}

}  // namespace

// The reason for a bad value is dropped here; use the overload with a TableRow to have it logged.
int parseTableInt(const std::string& text) {
    const char* why;
    return tableInt(text, why);
}

float parseTableFloat(const std::string& text) { return engine::parseFloat(trimmed(text)).value_or(0.0f); }

// kAny refuses nothing, so the default 0 passed here is never needed: "abc" reads as 0 through the
// failed parse.
int parseTableInt(const std::string& key, const std::string& text, const TableRow& where) {
    return readNumber(key.c_str(), text, kAny, 0, true, where);
}

// The fields are separate members, so a table of member pointers makes them indexable: k = 3 uses
// slots[2], L_T3. Its order must follow the numbering.
int LevelInfo::towerSlot(int k) const {
    static constexpr int LevelInfo::*slots[10] = {
        &LevelInfo::L_T1, &LevelInfo::L_T2, &LevelInfo::L_T3, &LevelInfo::L_T4, &LevelInfo::L_T5,
        &LevelInfo::L_T6, &LevelInfo::L_T7, &LevelInfo::L_T8, &LevelInfo::L_T9, &LevelInfo::L_T10};
    return (k >= 1 && k <= 10) ? this->*slots[k - 1] : 0;
}

int RefreshInfo::enemyId(int g) const {
    static constexpr int RefreshInfo::*ids[3] = {&RefreshInfo::R_EID1, &RefreshInfo::R_EID2,
                                                &RefreshInfo::R_EID3};
    return (g >= 1 && g <= 3) ? this->*ids[g - 1] : 0;
}

// Returns a reference so that the caller can change the count in place. A reference needs a
// target, so a group outside 1 ... 3 gets R_EN1.
int& RefreshInfo::enemyCount(int g) {
    static constexpr int RefreshInfo::*counts[3] = {&RefreshInfo::R_EN1, &RefreshInfo::R_EN2,
                                                   &RefreshInfo::R_EN3};
    return this->*counts[(g >= 1 && g <= 3) ? g - 1 : 0];
}

int PeopleInfo::peopleCount(int k) const {
    static constexpr int PeopleInfo::*counts[5] = {&PeopleInfo::P_CO1, &PeopleInfo::P_CO2,
                                                  &PeopleInfo::P_CO3, &PeopleInfo::P_CO4,
                                                  &PeopleInfo::P_CO5};
    return (k >= 1 && k <= 5) ? this->*counts[k - 1] : 0;
}

// This overload and the four after it differ only in the table that the record's type selects.
void readRow(EnemyInfo& r, const ReadXml::Row& row, const std::string& el, const TableRow& where) {
    applyRow(r, row, el, kEnemyFields, where);
}
void readRow(LevelInfo& r, const ReadXml::Row& row, const std::string& el, const TableRow& where) {
    applyRow(r, row, el, kLevelFields, where);
}
void readRow(RefreshInfo& r, const ReadXml::Row& row, const std::string& el, const TableRow& where) {
    applyRow(r, row, el, kRefreshFields, where);
}
void readRow(AttackingInfo& r, const ReadXml::Row& row, const std::string& el, const TableRow& where) {
    applyRow(r, row, el, kAttackingFields, where);
}
void readRow(PeopleInfo& r, const ReadXml::Row& row, const std::string& el, const TableRow& where) {
    applyRow(r, row, el, kPeopleFields, where);
}

// Called once per level on the same record: a level 2 row with T_OG=150 sets cost[1] and leaves
// the other levels alone. The level is not checked here, and one outside 1 ... 3 would index past
// the arrays.
void readRow(TowerInfo& record, const ReadXml::Row& row, const std::string& rowElement, int level,
             const TableRow& where) {
    static const TowerInfo defaults;
    const int slot = level - 1;
    for (const auto& [key, value] : row.entries()) {
        if (key == rowElement || key == "T_LV") continue;
        // The id belongs to the whole tower, not to a level, so each row that has one overwrites
        // it.
        if (key == "T_ID") {
            record.id = parseTableInt(key, value, where);
            continue;
        }
        const TowerField* hit = nullptr;
        for (const TowerField& f : kTowerFields)
            if (key == f.key) hit = &f;
        if (!hit)
            where.bad.report("Error! %s=%s", key.c_str(), value.c_str());
        else if (hit->f)
            (record.*hit->f)[slot] = readNumber(hit->key, value, hit->sense, (defaults.*hit->f)[slot], false, where);
        else
            (record.*hit->i)[slot] = readNumber(hit->key, value, hit->sense, (defaults.*hit->i)[slot], true, where);
    }
}
