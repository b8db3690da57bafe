#include "data/DataRows.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/NumberParse.h"

namespace {

// One key of a table and the field it fills; exactly one member pointer is set.
template <class T>
struct Field {
    const char* key;
    int T::*i = nullptr;
    float T::*f = nullptr;
    std::string T::*s = nullptr;
    bool integerText = false;  // a float field whose text is read as an integer
};

template <class T>
using Table = std::initializer_list<Field<T>>;

const Table<EnemyInfo> kEnemyFields = {
    {"E_ID", &EnemyInfo::E_ID},
    {"E_TY", &EnemyInfo::E_TY},
    {"E_HU", nullptr, &EnemyInfo::E_HU},
    {"E_HP", nullptr, &EnemyInfo::E_HP, nullptr, true},
    {"E_SP", nullptr, &EnemyInfo::E_SP},
    {"E_MO", &EnemyInfo::E_MO},
    {"E_CL1", &EnemyInfo::E_CL1},
    {"E_CL2", &EnemyInfo::E_CL2},
    {"E_CL3", &EnemyInfo::E_CL3},
    {"E_PR1", nullptr, &EnemyInfo::E_PR1},
    {"E_PR2", nullptr, &EnemyInfo::E_PR2},
    {"E_PR3", nullptr, &EnemyInfo::E_PR3},
};

const Table<LevelInfo> kLevelFields = {
    {"L_MID", &LevelInfo::L_MID},
    {"L_NA", nullptr, nullptr, &LevelInfo::L_NA},
    {"L_M", &LevelInfo::L_M},
    {"L_T1", &LevelInfo::L_T1},
    {"L_T2", &LevelInfo::L_T2},
    {"L_T3", &LevelInfo::L_T3},
    {"L_T4", &LevelInfo::L_T4},
    {"L_T5", &LevelInfo::L_T5},
    {"L_T6", &LevelInfo::L_T6},
    {"L_T7", &LevelInfo::L_T7},
    {"L_T8", &LevelInfo::L_T8},
    {"L_T9", &LevelInfo::L_T9},
    {"L_T10", &LevelInfo::L_T10},
    {"L_T", &LevelInfo::L_T},
};

const Table<RefreshInfo> kRefreshFields = {
    {"R_MID", &RefreshInfo::R_MID},
    {"R_WN", &RefreshInfo::R_WN},
    {"R_T", nullptr, &RefreshInfo::R_T},
    {"R_EID1", &RefreshInfo::R_EID1},
    {"R_EN1", &RefreshInfo::R_EN1},
    {"R_EID2", &RefreshInfo::R_EID2},
    {"R_EN2", &RefreshInfo::R_EN2},
    {"R_EID3", &RefreshInfo::R_EID3},
    {"R_EN3", &RefreshInfo::R_EN3},
    {"R_HP", nullptr, &RefreshInfo::R_HP},
};

const Table<AttackingInfo> kAttackingFields = {
    {"A_MID", &AttackingInfo::A_MID},
    {"A_WN", &AttackingInfo::A_WN},
    {"A_TO", &AttackingInfo::A_TO},
    {"A_CY", &AttackingInfo::A_CY},
    {"A_CX", &AttackingInfo::A_CX},
    {"A_TY", &AttackingInfo::A_TY},
    {"A_LE", &AttackingInfo::A_LE},
};

const Table<PeopleInfo> kPeopleFields = {
    {"P_MID", &PeopleInfo::P_MID},
    {"P_WN", &PeopleInfo::P_WN},
    {"P_CO1", &PeopleInfo::P_CO1},
    {"P_CO2", &PeopleInfo::P_CO2},
    {"P_CO3", &PeopleInfo::P_CO3},
    {"P_CO4", &PeopleInfo::P_CO4},
    {"P_CO5", &PeopleInfo::P_CO5},
    {"P_TCO", &PeopleInfo::P_TCO},
};

// The per-level keys of a tower row.
struct TowerField {
    const char* key;
    float (TowerInfo::*f)[3] = nullptr;
    int (TowerInfo::*i)[3] = nullptr;
};

const std::initializer_list<TowerField> kTowerFields = {
    {"T_AP", &TowerInfo::attack},
    {"T_SP", &TowerInfo::speed},
    {"T_OG", nullptr, &TowerInfo::cost},
    {"T_IG", nullptr, &TowerInfo::refund},
    {"T_RA", &TowerInfo::range},
};

void logUnknown(const std::string& key, const std::string& value, engine::BadDataLog& bad) {
    bad.report("Error! %s=%s", key.c_str(), value.c_str());
}

std::string trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

template <class T>
void assign(T& record, const Field<T>& field, const std::string& value, engine::BadDataLog& bad) {
    if (field.i) record.*field.i = parseTableInt(field.key, value, bad);
    else if (!field.f) record.*field.s = trimmed(value);
    else if (field.integerText) record.*field.f = float(parseTableInt(field.key, value, bad));
    else record.*field.f = parseTableFloat(field.key, value, bad);
}

template <class T>
void applyRow(T& record, const ReadXml::Row& row, const std::string& rowElement, const Table<T>& table,
              engine::BadDataLog& bad) {
    for (const auto& [key, value] : row.entries()) {
        if (key == rowElement) continue;
        const Field<T>* hit = nullptr;
        for (const Field<T>& f : table)
            if (key == f.key) hit = &f;
        if (hit) assign(record, *hit, value, bad);
        else logUnknown(key, value, bad);
    }
}

}  // namespace

namespace {

// The value of an integer field, and why it is bad (null when it is good).
int tableInt(const std::string& text, const char*& why) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    why = nullptr;
    if (end == begin) {
        why = "not a number";
        return 0;
    }
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) {
        why = "out of range";
        return v > 0 ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(v);
}

}  // namespace

int parseTableInt(const std::string& text) {
    const char* why;
    return tableInt(text, why);
}

float parseTableFloat(const std::string& text) { return engine::parseFloat(trimmed(text)).value_or(0.0f); }

int parseTableInt(const std::string& key, const std::string& text, engine::BadDataLog& bad) {
    const char* why;
    const int v = tableInt(text, why);
    if (why) bad.report("Error! %s=%s (%s, read as %d)", key.c_str(), text.c_str(), why, v);
    return v;
}

float parseTableFloat(const std::string& key, const std::string& text, engine::BadDataLog& bad) {
    if (std::optional<float> v = engine::parseFloat(trimmed(text))) return *v;
    bad.report("Error! %s=%s (not a finite number, read as 0)", key.c_str(), text.c_str());
    return 0.0f;
}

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

void readRow(EnemyInfo& r, const ReadXml::Row& row, const std::string& el, engine::BadDataLog& bad) {
    applyRow(r, row, el, kEnemyFields, bad);
}
void readRow(LevelInfo& r, const ReadXml::Row& row, const std::string& el, engine::BadDataLog& bad) {
    applyRow(r, row, el, kLevelFields, bad);
}
void readRow(RefreshInfo& r, const ReadXml::Row& row, const std::string& el, engine::BadDataLog& bad) {
    applyRow(r, row, el, kRefreshFields, bad);
}
void readRow(AttackingInfo& r, const ReadXml::Row& row, const std::string& el, engine::BadDataLog& bad) {
    applyRow(r, row, el, kAttackingFields, bad);
}
void readRow(PeopleInfo& r, const ReadXml::Row& row, const std::string& el, engine::BadDataLog& bad) {
    applyRow(r, row, el, kPeopleFields, bad);
}

void readRow(TowerInfo& record, const ReadXml::Row& row, const std::string& rowElement, int level,
             engine::BadDataLog& bad) {
    const int slot = level - 1;
    for (const auto& [key, value] : row.entries()) {
        if (key == rowElement || key == "T_LV") continue;
        if (key == "T_ID") {
            record.id = parseTableInt(key, value, bad);
            continue;
        }
        const TowerField* hit = nullptr;
        for (const TowerField& f : kTowerFields)
            if (key == f.key) hit = &f;
        if (!hit) logUnknown(key, value, bad);
        else if (hit->f) (record.*hit->f)[slot] = parseTableFloat(key, value, bad);
        else (record.*hit->i)[slot] = parseTableInt(key, value, bad);
    }
}
