// TowerNotes: what the bot knows of the ten tower types. What it believes before it has
// seen a type at work comes from the workshop's pages (Gun fires fast, Spark hits hard,
// Chill and Storm pulse and slow, ...): a shot's interval and how many hits a shot makes on
// a crowd. What it sees in battle — the price in the build and upgrade menus, the range
// circle, what one hit takes — it writes down and uses from then on.
#pragma once

#include <array>
#include <string>

class TowerNotes {
public:
    struct Belief {
        float interval;     // seconds between two shots
        float hitsPerShot;  // hits one shot lands on a crowd (area kinds, the bolt's piercing)
        float effect;       // worth of the slow or stop beside the damage (1 = none)
    };
    static const Belief& belief(int type);

    // Observations; a value of 0 is not known yet.
    void sawBuildCost(int type, int cost) { buildCost_[index(type)] = cost; }
    void sawUpgradePrice(int type, int toLevel, int price);
    void sawRefund(int type, int level, int refund);
    void sawTower(int type, int level, int damage, float rangePixels);

    int buildCost(int type) const { return buildCost_[index(type)]; }
    int upgradePrice(int type, int toLevel) const;
    int refund(int type, int level) const;
    // Damage a hit takes and range in pixels, guessed from the level below when unseen.
    float damage(int type, int level) const;
    float range(int type, int level, float mapScale) const;
    // Damage per second the bot expects of one tower on a road it covers.
    float power(int type, int level) const;

    // What it has seen, as text, and read back (a measure's bot takes over what the
    // campaign's knows).
    std::string text() const;
    void read(const std::string& text);

private:
    static int index(int type) { return type >= 1 && type <= 10 ? type - 1 : 0; }
    std::array<int, 10> buildCost_{};
    std::array<std::array<int, 3>, 10> upgradePrice_{};
    std::array<std::array<int, 3>, 10> refund_{};
    std::array<std::array<float, 3>, 10> damage_{};
    std::array<std::array<float, 3>, 10> range_{};
};
