/*
 * Keeps its own account of the game's saved progress, to be compared with what the game really
 * saved. It starts from newGame or resume; each battle is then booked with its record and shown
 * result, and making, buying and claiming move the materials. The booking methods share the
 * lifetime counters and the achievement states, where 0 is not reached, 1 reached and 2 claimed.
 * expected works out a result from the rules without booking it. differences compares the present
 * state, so whatever happened before the save must be booked first.
 */
#include "Ledger.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

// What each tower type takes to be made (the workshop's pages): kinds and amounts.
const int Ledger::kMakeKinds[10][3] = {{2, 3, 5}, {1, 2, 3}, {1, 2, 3}, {1, 2, 5}, {1, 2, 3},
                                       {1, 3, 5}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5}};
// Matches kMakeKinds column by column, with kinds counted from 1: type 1 takes 10 of kind 2, 10 of
// kind 3 and 4 of kind 5, which are material[1], [2] and [4].
const int Ledger::kMakeAmounts[10][3] = {{10, 10, 4}, {1, 1, 1},   {5, 5, 5},   {8, 8, 3},   {1, 1, 1},
                                         {10, 12, 5}, {14, 10, 6}, {16, 12, 7}, {18, 14, 8}, {20, 16, 10}};
// What each achievement pays (the achievements list): material kind and amount.
const int Ledger::kRewards[24][2] = {
    {3, 1}, {1, 1}, {2, 3},  {2, 1}, {3, 1}, {2, 1}, {3, 1}, {3, 1}, {2, 3},  {3, 5}, {2, 5}, {2, 5},
    {2, 5}, {5, 1}, {2, 10}, {1, 1}, {1, 5}, {5, 1}, {5, 1}, {3, 10}, {5, 1}, {1, 5}, {1, 10}, {4, 10},
};

// The shop's pack of each material kind.
const int Ledger::kPacks[5] = {5, 5, 3, 3, 2};

namespace {

// What a tower adds to a won battle's score, in hundredths of the gold and life left (the
// result screen's multiples, exact).
constexpr int kTowerHundredths[10][3] = {
    {18, 20, 22}, {6, 8, 10}, {10, 12, 14}, {14, 16, 18}, {2, 4, 6},
    {22, 24, 26}, {26, 28, 30}, {30, 32, 34}, {34, 36, 38}, {38, 40, 42},
};
// Lifetime builds that reach an achievement.
constexpr std::pair<int, int> kBuildAchievements[] = {{100, 15}, {800, 16}, {8000, 17}};

bool attackLevel(int level) { return level == 5 || level == 9; }
bool bossLevel(int level) { return level == 6 || level == 10; }

}  // namespace

// Moves only from 0 to 1. The callers repeat their grants whenever a condition still holds, and a
// claimed achievement must not become claimable again.
void Ledger::grant(int k) {
    if (isAchieve[size_t(k)] == 0) isAchieve[size_t(k)] = 1;
}

void Ledger::newGame() {
    isAchieve.fill(0);
    maxboos.fill(0);
    maxAttacking.fill(0);
    starcount.fill(0);
    maxfencount.fill(0);
    material.fill(0);
    // Every type counts as made until guidedEnd takes them away.
    isTower.fill(true);
    level_ = theme_ = 1;
    deadenemy = selltower = deadob = deadboos = buildtower = buyshop = 0;
    mapNovice.fill(false);
    boosNovice = MaterialNovice = ObNovice = firstfail = false;
    failcount = 0;
}

// Takes the state over from a save. A key that is missing reads as 0 or false, without an error.
void Ledger::resume(const Json& saved) {
    auto all = [&](const char* name, auto& values) {
        for (size_t k = 0; k < values.size(); ++k) {
            const Json& v = saved[name + std::to_string(k)];
            using T = std::decay_t<decltype(values[k])>;
            // The save may hold a flag as a boolean or as a number. integer() alone would turn a
            // saved true into 0.
            values[k] = T(v.kind() == Json::Kind::Bool ? v.boolean() : v.integer());
        }
    };
    all("isAchieve", isAchieve);
    all("maxboos", maxboos);
    all("maxAttacking", maxAttacking);
    all("starcount", starcount);
    all("maxfencount", maxfencount);
    all("Material", material);
    all("isTower", isTower);
    level_ = saved["maxLevel"].integer();
    theme_ = saved["maxTheme"].integer();
    deadenemy = saved["deadenemy"].integer(), selltower = saved["selltower"].integer();
    deadob = saved["deadob"].integer(), deadboos = saved["deadboos"].integer();
    buildtower = saved["buildtower"].integer(), buyshop = saved["buyshop"].integer();
    needNovice = saved["needNovice"].boolean();
    // These keys count from 1, unlike the arrays above, which count from 0.
    for (size_t k = 0; k < 4; ++k) mapNovice[k] = saved["mapNovice" + std::to_string(k + 1)].boolean();
    boosNovice = saved["boosNovice"].boolean(), MaterialNovice = saved["MaterialNovice"].boolean();
    ObNovice = saved["ObNovice"].boolean(), firstfail = saved["firstfail"].boolean();
    failcount = saved["failcount"].integer();
}

// The two of each kind are enough by themselves for types 2 and 5, which take one of each of the
// kinds 1 to 3.
void Ledger::guidedEnd() {
    isTower.fill(false);
    for (int k = 0; k < 3; ++k) material[size_t(k)] += 2;
}

// Only reads the record and changes no counter. Themes above 4 are scored as ordinary levels,
// whatever the level number.
Ledger::Result Ledger::expected(int theme, int level, const BattleRecord& r) {
    Result out;
    out.won = r.won;
    const bool attack = attackLevel(level) && theme <= 4, boss = bossLevel(level) && theme <= 4;
    if (!r.won) {
        // A loss pays half the gold, rounded down (75 gives 37), but nothing on an attack level or
        // when no unit was destroyed.
        out.score = attack || !r.unitDestroyed ? 0 : r.gold / 2;
        return out;
    }
    // On an attack level less home life is better: 3 left gives 500 - 150 = 350 and two stars. The
    // cap holds the score at 500 when the life is below zero.
    const int h = r.homeHp, t = r.timeLeft;
    if (attack) {
        out.score = std::min(500, 500 - 50 * h);
        out.stars = h <= 0 ? 3 : h <= 3 ? 2 : h <= 9 ? 1 : 0;
        return out;
    }
    // In 64 bits and held to the int range, as the result screen works it.
    const long long base = boss ? r.gold + 25LL * t : r.gold + 50LL * h;
    // Summed in whole hundredths and divided once, so towers are not rounded one by one. With 200
    // gold and 10 life the base is 700; a type 1 at level 1 (18) and a type 2 at level 3 (10) add
    // 28 * 700 / 100 = 196, for a score of 896. Towers outside the table's range are skipped.
    long long hundredths = 0;
    for (auto [type, lv] : r.towers)
        if (type >= 1 && type <= 10 && lv >= 1 && lv <= 3) hundredths += kTowerHundredths[type - 1][lv - 1] * base;
    out.score = int(std::clamp<long long>(base + hundredths / 100, INT_MIN, INT_MAX));
    // Boss levels are rated by time: 15 or more, or none left, gives three stars, 8 to 14 two, 1
    // to 7 one. Ordinary levels go by home life.
    if (boss) out.stars = (t >= 15 || t <= 0) ? 3 : t >= 8 ? 2 : 1;
    else out.stars = h >= 10 ? 3 : h >= 7 ? 2 : h >= 1 ? 1 : 0;
    return out;
}

// The lifetime counters are raised before their thresholds are tested, so this battle counts
// towards them. The win or loss is booked last.
void Ledger::battle(int theme, int level, const BattleRecord& r, const Result& shown) {
    const bool attack = r.kind == "attack";
    // Kills and bosses of an attack battle stay out of the lifetime counts.
    if (!attack) {
        deadenemy += r.kills;
        deadboos += r.bossKills;
        if (r.bossKills > 0) grant(3);
    }
    if (deadenemy >= 500) grant(7);
    if (deadenemy >= 1500) grant(13);
    if (deadboos >= 20) grant(14);
    deadob += r.obstaclesDestroyed;
    if (r.obstaclesDestroyed > 0) grant(1);
    // The first test keeps a map without obstacles from passing as 0 of 0 destroyed.
    if (r.obstaclesAtStart > 0 && r.obstaclesDestroyed == r.obstaclesAtStart) grant(2);
    if (deadob >= 50) grant(11);
    buildtower += r.built;
    // Compared with >= because one battle can jump over the mark: 95 builds and 10 more make 105,
    // which reaches the 100.
    for (auto [count, k] : kBuildAchievements)
        if (buildtower >= count) grant(k);
    selltower += r.sold;
    if (r.sold > 0) grant(0);
    if (selltower >= 50) grant(10);
    bool dropped = false;
    for (int k = 0; k < 5; ++k) {
        material[size_t(k)] += r.drops[size_t(k)];
        dropped = dropped || r.drops[size_t(k)] > 0;
    }
    if (dropped) grant(6);
    if (attack && r.reachedBase) grant(12);
    for (int hint : r.hints) {
        if (hint == 4) boosNovice = true;
        if (hint == 5) ObNovice = true;
        if (hint == 6) MaterialNovice = true;
    }
    // Cleared for each battle; only lost() sets it again, so it speaks of the latest battle alone.
    adviceDue_ = false;
    // The result shown on screen is booked, not the one from expected(), so a disagreement between
    // those two does not also turn up as a difference in the saved scores.
    if (shown.won) won(theme, level, shown.stars, shown.score);
    else lost(theme, level, shown.score);
}

void Ledger::won(int theme, int level, int stars, int score) {
    const bool guided = theme > 4;
    if (!attackLevel(level) && !bossLevel(level)) grant(4);
    // Progress moves only when the level won is the furthest one open; winning an earlier level
    // again leaves it alone.
    if (theme_ <= 4 && theme == theme_ && level == level_) {
        // The path through a theme is 1, 2, 3, 4, 7, 8, then level 1 of the next; the attack and
        // boss levels are not on it. Winning level 8 of theme 4 sets theme_ to 5, after which the
        // test above stops further moves.
        if (level_ == 4) {
            level_ = 7;
        } else if (level_ == 8) {
            level_ = 1;
            theme_ += 1;
            if (theme_ == 5) grant(20);
        } else {
            level_ += 1;
        }
    }
    if (!guided) {
        // Two slots per theme: in theme 2 level 6 sets maxboos[2] and level 10 sets maxboos[3].
        const size_t t = size_t(theme - 1);
        if (level == 6) maxboos[2 * t] = 1;
        if (level == 10) maxboos[2 * t + 1] = 1;
        if (level == 5) maxAttacking[2 * t] = 1;
        if (level == 9) maxAttacking[2 * t + 1] = 1;
        // Achievement 21 takes both boss and both attack levels of one theme, 23 the boss levels
        // of every theme.
        for (size_t k = 0; k < 4; ++k)
            if (maxboos[2 * k] && maxboos[2 * k + 1] && maxAttacking[2 * k] && maxAttacking[2 * k + 1]) grant(21);
        if (std::all_of(maxboos.begin(), maxboos.end(), [](int v) { return v == 1; })) grant(23);
        // Ten slots per theme, counted from 0: theme 3, level 7 is slot 26. Best values are kept
        // with max, so a weaker replay lowers nothing.
        const size_t slot = size_t((theme - 1) * 10 + level - 1);
        maxfencount[slot] = std::max(maxfencount[slot], score);
        starcount[slot] = std::max(starcount[slot], stars);
        // Three stars on all ten levels of one theme.
        for (size_t k = 0; k < 4; ++k)
            if (std::all_of(starcount.begin() + long(10 * k), starcount.begin() + long(10 * k + 10),
                            [](int v) { return v == 3; }))
                grant(22);
    }
}

void Ledger::lost(int theme, int level, int score) {
    // Granted before the return below, so losing the guided battle counts as well.
    grant(5);
    if (theme > 4) return;
    const size_t slot = size_t((theme - 1) * 10 + level - 1);
    // A lost battle's score can also become the best one; the stars stay as they are.
    maxfencount[slot] = std::max(maxfencount[slot], score);
    // Advice is due on the first loss and then on every second one: the 1st, 3rd, 5th and so on.
    // Wins in between do not reset the count.
    if (!firstfail) {
        adviceDue_ = true;
        firstfail = true;
    } else if (failcount < 1) {
        failcount += 1;
    } else {
        adviceDue_ = true;
        failcount = 0;
    }
}

// Expects a type from 1 to 10. Each of the three materials must cover its amount; having exactly
// enough will do.
bool Ledger::canManufacture(int type) const {
    if (made(type)) return false;
    for (int r = 0; r < 3; ++r)
        if (material[size_t(kMakeKinds[type - 1][r] - 1)] < kMakeAmounts[type - 1][r]) return false;
    return true;
}

// Subtracts without checking the stock, so canManufacture must have held just before, or a
// material goes negative.
void Ledger::manufactured(int type) {
    isTower[size_t(type - 1)] = true;
    for (int r = 0; r < 3; ++r) material[size_t(kMakeKinds[type - 1][r] - 1)] -= kMakeAmounts[type - 1][r];
    grant(8);
    // Tested after the new type is marked, so the last one made completes the set.
    if (std::all_of(isTower.begin(), isTower.end(), [](bool b) { return b; })) grant(19);
}

// Kinds count from 1: a pack of kind 5 adds kPacks[4] = 2 to material[4].
void Ledger::bought(int kind) {
    material[size_t(kind - 1)] += kPacks[kind - 1];
    buyshop += 1;
    grant(9);
    // Reached with the tenth purchase.
    if (buyshop > 9) grant(18);
}

// Meant for an achievement listed by toClaim: the state is not tested here, so a second call would
// pay again. Achievement 0 pays 1 of kind 3, into material[2].
void Ledger::claimed(int k) {
    isAchieve[size_t(k)] = 2;
    material[size_t(kRewards[k][0] - 1)] += kRewards[k][1];
}

std::vector<int> Ledger::toClaim() const {
    std::vector<int> out;
    for (int k = 0; k < 24; ++k)
        if (isAchieve[size_t(k)] == 1) out.push_back(k);
    return out;
}

// One line of text for each value that disagrees; an empty list means the save matches the ledger.
std::vector<std::string> Ledger::differences(const Json& saved) const {
    std::vector<std::string> out;
    auto check = [&](const std::string& key, double played) {
        const Json& v = saved[key];
        const double value = v.kind() == Json::Kind::Bool ? double(v.boolean()) : v.number();
        // A missing key would read as 0 and agree with a played 0, so its absence is reported by
        // itself.
        if (!saved.has(key)) out.push_back(key + ": not saved");
        else if (std::abs(value - played) > 1e-6)
            out.push_back(key + ": saved " + std::to_string(value) + ", played " + std::to_string(played));
    };
    auto checkAll = [&](const char* name, const auto& values) {
        for (size_t k = 0; k < values.size(); ++k) check(name + std::to_string(k), double(values[k]));
    };
    checkAll("isAchieve", isAchieve);
    checkAll("maxboos", maxboos);
    checkAll("maxAttacking", maxAttacking);
    checkAll("starcount", starcount);
    checkAll("maxfencount", maxfencount);
    checkAll("Material", material);
    checkAll("isTower", isTower);
    // Flags become 0 or 1 here, so a single numeric comparison serves counters and flags alike.
    const std::pair<const char*, double> single[] = {
        {"maxLevel", level_},       {"maxTheme", theme_},           {"deadenemy", deadenemy},
        {"selltower", selltower},   {"deadob", deadob},             {"deadboos", deadboos},
        {"buildtower", buildtower}, {"buyshop", buyshop},           {"needNovice", needNovice},
        {"boosNovice", boosNovice}, {"MaterialNovice", MaterialNovice}, {"ObNovice", ObNovice},
        {"firstfail", firstfail},   {"failcount", failcount},
    };
    for (auto [key, value] : single) check(key, value);
    for (size_t k = 0; k < 4; ++k) check("mapNovice" + std::to_string(k + 1), mapNovice[k]);
    return out;
}
