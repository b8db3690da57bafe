// Strategy: the ways of playing a level that the balance measure plays it in, as data. A
// defence strategy says which type it builds next, where (always the free spot that covers
// most road for that type) and when it upgrades; an attack strategy in what order and how
// quickly it sends its units. A play is a strategy at a pace (full: quick and spending all
// it earns; slow: slower to react and keeping some gold back) with a set of tower types
// (every type the level offers, or only those a player who never opens the shop has made
// from the campaign's drops). Every strategy plays through the screen alone, as the
// BattleBot does.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Which type a defence strategy builds next.
enum class Pick {
    Value,      // the bot's own: the best damage per gold over every spot, type and upgrade
    Cheapest,   // the cheapest type
    OneType,    // one type only
    InTurn,     // the set's types one after the other
    Alternate,  // a damage type, then a control type (slow or stop), and so on
    AreaFirst,  // the best area type, others only when the set has none
};

// When a defence strategy upgrades.
enum class Raise {
    WithBuilds,  // weighed against new towers by damage per gold (the bot's own)
    WhenFull,    // once no free spot covers any road: the best upgrade per gold
    Cheapest,    // once no free spot covers any road: the cheapest upgrade
    TopFirst,    // every tower to level 3 before the next is built
};

// In which order an attack strategy sends its units.
enum class Order {
    Slowest,    // the slowest type first, so the quick ones catch up (the bot's own)
    Slot,       // the bar's order
    Strongest,  // the toughest type first (hit points seen; an unseen type first, to learn it)
};

struct Strategy {
    std::string name;
    bool attack = false;
    // Defence and boss levels.
    Pick pick = Pick::Value;
    Raise raise = Raise::WithBuilds;
    bool marksObstacles = false;
    int type = 0;  // Pick::OneType: one strategy for every type of the set
    // Attack levels.
    Order order = Order::Slowest;
    int perDecision = 1;  // units sent at one decision (0: one of every type that has some left)
    double gap = 0;       // game seconds at least between two sends
    bool volleys = false; // the next send waits until the towers have fired at the last and
                          // their shots have landed, so the units cross while they reload
};

struct Pace {
    std::string name;
    double reaction;  // game seconds between two decisions
    double thrift;    // share of the gold earned it keeps back
};

struct Play {
    Strategy strategy;
    Pace pace;
    bool dropsOnly = false;  // only the types made from drops alone
    // "upgrade-4 full drops": strategy, pace and tower set, the words the measure prints.
    std::string name() const;
};

namespace strategies {

// The area types, and the control types (slowing or stopping).
bool areaType(int type);
bool controlType(int type);

const Pace& full();
const Pace& slow();
// The bot's own at a skill (0..1): reacting in 4 s at 0 and 0.4 s at 1, keeping back
// (1 - skill) of what it earns; and doing nothing at all (units one at a time in attack levels).
Play own(double skill);
Play nothing();

// The portfolio of a level of `kind` ("defence", "boss", "attack"): every strategy at both
// paces; in defence and boss levels with the tower set `offer` (when `dropsOnly` is false)
// or `offer` within `made` (when true); a strategy that needs a type the set lacks is left out.
std::vector<Play> portfolio(const std::string& kind, const std::vector<int>& offer, const std::vector<int>& made,
                            bool dropsOnly);
// The play of a strategy by its name ("upgrade-4", "rush") at a pace ("full", "slow"), or
// nothing when there is no such strategy for the kind of level.
std::optional<Play> named(const std::string& strategy, const std::string& pace, bool attack);
// The set of types a play may build in a level offering `offer`.
std::vector<int> towerSet(const std::vector<int>& offer, const std::vector<int>& made, bool dropsOnly);

}  // namespace strategies
