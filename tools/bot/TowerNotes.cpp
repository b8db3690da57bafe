#include "TowerNotes.h"

#include <algorithm>
#include <sstream>

namespace {

// By type 1..10: Bolt (pierces a line), Missile (explodes on a crowd), Frost (slows), Spark,
// Gun, Stopper (stops), Ring (one area hit), Chill (pulses that slow), Pulse, Storm (pulses
// that slow). A pulse shot hits about six times, but only a few units stand in its reach at
// once: a tower that counts on a crowd is lost to the first few tough units.
constexpr TowerNotes::Belief kBeliefs[10] = {
    {1.1f, 1.5f, 1.0f}, {1.8f, 2.0f, 1.0f}, {0.9f, 1.0f, 1.6f}, {1.2f, 1.0f, 1.0f}, {0.6f, 1.0f, 1.0f},
    {2.1f, 1.0f, 2.0f}, {1.1f, 2.0f, 1.0f}, {1.5f, 5.0f, 1.3f}, {1.4f, 5.0f, 1.0f}, {1.6f, 5.0f, 1.3f},
};

// Unseen: a hit grows by this much a level, the range by this many cells.
constexpr float kDamageGrowth = 1.6f;
constexpr float kRangeGrowth = 0.3f;
constexpr float kFirstRangeCells = 1.6f;

}  // namespace

const TowerNotes::Belief& TowerNotes::belief(int type) { return kBeliefs[index(type)]; }

void TowerNotes::sawUpgradePrice(int type, int toLevel, int price) {
    if (toLevel >= 2 && toLevel <= 3) upgradePrice_[index(type)][size_t(toLevel - 1)] = price;
}

void TowerNotes::sawRefund(int type, int level, int refund) {
    if (level >= 1 && level <= 3) refund_[index(type)][size_t(level - 1)] = refund;
}

void TowerNotes::sawTower(int type, int level, int damage, float rangePixels) {
    if (level < 1 || level > 3) return;
    float& d = damage_[index(type)][size_t(level - 1)];
    d = std::max(d, float(damage));  // the missile's hits drop after its first explosion
    range_[index(type)][size_t(level - 1)] = rangePixels;
}

int TowerNotes::upgradePrice(int type, int toLevel) const {
    if (toLevel < 2 || toLevel > 3) return 0;
    int seen = upgradePrice_[index(type)][size_t(toLevel - 1)];
    // Unseen: about what the tower cost to build, as menus usually ask.
    return seen ? seen : std::max(1, buildCost(type));
}

int TowerNotes::refund(int type, int level) const {
    return level >= 1 && level <= 3 ? refund_[index(type)][size_t(level - 1)] : 0;
}

float TowerNotes::damage(int type, int level) const {
    const auto& d = damage_[index(type)];
    if (d[size_t(level - 1)] > 0) return d[size_t(level - 1)];
    if (level > 1) return damage(type, level - 1) * kDamageGrowth;
    // Never seen: a quarter of its price, a rough rule of what towers hit for.
    return std::max(10.0f, 0.25f * float(buildCost(type)));
}

float TowerNotes::range(int type, int level, float mapScale) const {
    const auto& r = range_[index(type)];
    if (r[size_t(level - 1)] > 0) return r[size_t(level - 1)];
    if (level > 1) return range(type, level - 1, mapScale) + kRangeGrowth * 80 * mapScale;
    return (kFirstRangeCells + 0.5f) * 80 * mapScale;
}

float TowerNotes::power(int type, int level) const {
    const Belief& b = belief(type);
    return damage(type, level) * b.hitsPerShot * b.effect / b.interval;
}

std::string TowerNotes::text() const {
    std::ostringstream out;
    for (size_t t = 0; t < 10; ++t) {
        out << buildCost_[t];
        for (size_t l = 0; l < 3; ++l)
            out << ' ' << upgradePrice_[t][l] << ' ' << refund_[t][l] << ' ' << damage_[t][l] << ' ' << range_[t][l];
        out << '\n';
    }
    return out.str();
}

void TowerNotes::read(const std::string& text) {
    std::istringstream in(text);
    for (size_t t = 0; t < 10; ++t) {
        in >> buildCost_[t];
        for (size_t l = 0; l < 3; ++l) in >> upgradePrice_[t][l] >> refund_[t][l] >> damage_[t][l] >> range_[t][l];
    }
    if (!in) *this = TowerNotes();  // a cut text: start from nothing rather than from half of it
}
