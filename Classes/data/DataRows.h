// The row records of the six data tables, with the defaults a row gets for keys it omits,
// and the functions that fill a record from one row read by ReadXml. Field names are the
// tables' keys; GameData keeps the records in vectors.
#pragma once

#include <string>

#include "data/ReadXml.h"
#include "base/BadDataLog.h"

// Enemy.xml, row "EnemyDate"; vector index = enemy id - 1.
struct EnemyInfo {
    int E_ID = 1;
    int E_TY = 1;
    float E_HU = 1.0f;
    float E_HP = 50.0f;  // written in the file as an integer; decimals are dropped
    float E_SP = 1.0f;
    int E_MO = 50;
    int E_CL1 = 1;
    int E_CL2 = 1;
    int E_CL3 = 1;
    float E_PR1 = 0.0f;
    float E_PR2 = 0.0f;
    float E_PR3 = 0.0f;
};

// Tower.xml, rows "TowerDate" (one per type and level); vector index = tower type - 1.
struct TowerInfo {
    int id = 1;
    float attack[3] = {100.0f, 100.0f, 100.0f};
    float speed[3] = {1.0f, 1.0f, 1.0f};
    int cost[3] = {100, 100, 100};
    int refund[3] = {80, 80, 80};
    float range[3] = {1.0f, 1.0f, 1.0f};
};

// Level.xml, row "LevelDate"; the row of map id L_MID (GameData::currentLevelRow).
struct LevelInfo {
    int L_MID = 1;
    std::string L_NA = "map1.tmx";
    int L_M = 450;
    int L_T1 = 1, L_T2 = 0, L_T3 = 0, L_T4 = 0, L_T5 = 0;
    int L_T6 = 0, L_T7 = 0, L_T8 = 0, L_T9 = 0, L_T10 = 0;
    int L_T = 0;

    // L_Tk for k = 1 ... 10 (0 outside).
    int towerSlot(int k) const;
};

// Refresh.xml, row "RefreshDate": one wave of the current map.
struct RefreshInfo {
    int R_MID = 1;
    int R_WN = 1;
    float R_T = 1.0f;
    int R_EID1 = 0;
    int R_EN1 = 0;
    int R_EID2 = 0;
    int R_EN2 = 0;
    int R_EID3 = 0;
    int R_EN3 = 0;
    float R_HP = 1.0f;

    // Group g = 1 ... 3; the battle counts the sizes down as it spawns.
    int enemyId(int g) const;
    int& enemyCount(int g);
};

// Attacking.xml, row "AttackingData": one enemy tower of an attack level.
struct AttackingInfo {
    int A_MID = 5;
    int A_WN = 1;
    int A_TO = 1;
    int A_CY = 1;
    int A_CX = 1;
    int A_TY = 1;
    int A_LE = 0;
};

// People.xml, row "PeopleData": the units the player may send in one wave of an attack level.
struct PeopleInfo {
    int P_MID = 5;
    int P_WN = 1;
    int P_CO1 = 0, P_CO2 = 0, P_CO3 = 0, P_CO4 = 0, P_CO5 = 0;
    int P_TCO = 3;

    // P_COk for k = 1 ... 5 (0 outside).
    int peopleCount(int k) const;
};

// The number of maps: four themes of ten levels and the guided first play's (41).
constexpr int kMapCount = 41;

// Where a row comes from, for the log lines about its values.
struct TableRow {
    const char* file;  // "xml/Enemy.xml"
    int number;        // 1 for the file's first row
    engine::BadDataLog& bad;
};

// Integer values: leading digits after optional blanks and sign ("75.9" -> 75). A value
// without any reads as 0 and one past int's range is held at its end.
int parseTableInt(const std::string& text);
// Float values: a finite decimal number; anything else (nan and inf too) reads as 0.
float parseTableFloat(const std::string& text);
// The same, with a bad value logged as "Error! KEY=VALUE (FILE row N: why, read as ...)".
int parseTableInt(const std::string& key, const std::string& text, const TableRow& where);

// Fill `record` from `row`: every key of the record's table is parsed into its field, the
// row element's own key is ignored, any other key logs "Error! key=value". A value outside
// what its field can mean (a negative cost or range, a speed or interval of 0, a route,
// material kind, probability or grid cell that does not exist, a map name with a folder in
// it) is logged with file, row and field and read as the field's default; the map ids are
// the caller's to check.
void readRow(EnemyInfo& record, const ReadXml::Row& row, const std::string& rowElement, const TableRow& where);
void readRow(LevelInfo& record, const ReadXml::Row& row, const std::string& rowElement, const TableRow& where);
void readRow(RefreshInfo& record, const ReadXml::Row& row, const std::string& rowElement, const TableRow& where);
void readRow(AttackingInfo& record, const ReadXml::Row& row, const std::string& rowElement, const TableRow& where);
void readRow(PeopleInfo& record, const ReadXml::Row& row, const std::string& rowElement, const TableRow& where);
// Tower rows fill the level slot `level - 1` (level 1 ... 3); T_LV itself is consumed here.
void readRow(TowerInfo& record, const ReadXml::Row& row, const std::string& rowElement, int level,
             const TableRow& where);
