/*
 * Keeps the strategies of the balance measure as two fixed tables, one for defence and one for
 * attack, and combines them with a pace into plays. A whole portfolio comes from crossing a table
 * with both paces, a single play from looking its name up in the same table, so the two agree on
 * names. The tables and paces are built on first use and shared by reference; plays hold their own
 * copies, which callers may change.
 */
#include "Strategy.h"

#include <algorithm>
#include <cstdlib>

namespace {

Strategy defence(const char* name, Pick pick, Raise raise, bool marks = false) {
    Strategy s;
    s.name = name;
    s.pick = pick;
    s.raise = raise;
    s.marksObstacles = marks;
    return s;
}

Strategy attack(const char* name, Order order, int perDecision, double gap = 0, bool volleys = false) {
    Strategy s;
    s.name = name;
    s.attack = true;
    s.order = order;
    s.perDecision = perDecision;
    s.gap = gap;
    s.volleys = volleys;
    return s;
}

// The defence strategies; "upgrade" stands for one strategy per type of the set.
const std::vector<Strategy>& defencePlans() {
    // The first entry must stay the bot's own, since own() takes it by position. The OneType entry
    // is a template without a type: portfolio() and named() fill in the type and the "-4" of its
    // name.
    static const std::vector<Strategy> plans = {
        defence("bot", Pick::Value, Raise::WithBuilds, true),
        defence("cheapest", Pick::Cheapest, Raise::Cheapest),
        defence("upgrade", Pick::OneType, Raise::TopFirst),
        defence("in-turn", Pick::InTurn, Raise::WhenFull),
        defence("control", Pick::Alternate, Raise::WhenFull),
        defence("area", Pick::AreaFirst, Raise::WhenFull),
    };
    return plans;
}

const std::vector<Strategy>& attackPlans() {
    static const std::vector<Strategy> plans = {
        attack("bot", Order::Slowest, 1),
        attack("rush", Order::Slot, 0),
        attack("strongest", Order::Strongest, 1),
        attack("trickle", Order::Slot, 1, 2.5),
        attack("timed", Order::Slot, 3, 0, true),
    };
    return plans;
}

bool has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

std::string Play::name() const {
    return strategy.name + " " + pace.name + " " + (dropsOnly ? "drops" : "offered");
}

namespace strategies {

// Types 8 and 10 count as both area and control.
bool areaType(int type) { return type == 2 || (type >= 7 && type <= 10); }
bool controlType(int type) { return type == 3 || type == 6 || type == 8 || type == 10; }

const Pace& full() {
    static const Pace p{"full", 0.4, 0.0};
    return p;
}

const Pace& slow() {
    static const Pace p{"slow", 2.0, 0.2};
    return p;
}

// Skill 0.5 reacts every 0.4 + 3.6 * 0.5 = 2.2 s and keeps back half. The defence plan serves
// attack levels too: its untouched attack fields equal those of the attack plan "bot".
Play own(double skill) {
    skill = std::clamp(skill, 0.0, 1.0);
    Play p;
    p.strategy = defencePlans()[0];
    p.pace = {"skill", 0.4 + 3.6 * (1 - skill), 1 - skill};
    return p;
}

Play nothing() {
    Play p;
    p.strategy.name = "nothing";
    p.pace = {"none", 1.0, 1.0};
    return p;
}

std::optional<Play> named(const std::string& strategy, const std::string& pace, bool attack) {
    if (pace != full().name && pace != slow().name) return std::nullopt;
    for (const Strategy& s : attack ? attackPlans() : defencePlans()) {
        Strategy chosen = s;
        if (s.pick == Pick::OneType && !attack) {
            const std::string prefix = s.name + "-";
            if (strategy.rfind(prefix, 0) != 0) continue;
            chosen.type = std::atoi(strategy.c_str() + prefix.size());
            // atoi gives 0 when no digits follow the prefix, so "upgrade-" ends here as well.
            if (chosen.type < 1 || chosen.type > 10) return std::nullopt;
            chosen.name = strategy;
        } else if (s.name != strategy) {
            continue;
        }
        // The tower set is not part of the name; a caller that limits the types sets dropsOnly
        // afterwards.
        return Play{chosen, pace == full().name ? full() : slow(), false};
    }
    return std::nullopt;
}

std::vector<int> towerSet(const std::vector<int>& offer, const std::vector<int>& made, bool dropsOnly) {
    if (!dropsOnly) return offer;
    std::vector<int> set;
    // Keeps the offer's order and drops made types the level lacks: offer 2, 5, 3 with made 3, 5,
    // 7 gives 5, 3.
    for (int t : offer)
        if (has(made, t)) set.push_back(t);
    return set;
}

std::vector<Play> portfolio(const std::string& kind, const std::vector<int>& offer, const std::vector<int>& made,
                            bool dropsOnly) {
    std::vector<Strategy> plans;
    if (kind == "attack") {
        plans = attackPlans();
        dropsOnly = false;  // the units are the level's own
    } else {
        const std::vector<int> set = towerSet(offer, made, dropsOnly);
        if (set.empty()) return {};
        for (const Strategy& s : defencePlans()) {
            if (s.pick != Pick::OneType) {
                plans.push_back(s);
                continue;
            }
            // Sorted in a copy, so the upgrade plays come by rising type whatever the offer's
            // order.
            std::vector<int> types = set;
            std::sort(types.begin(), types.end());
            for (int t : types) {
                Strategy one = s;
                one.type = t;
                one.name = s.name + "-" + std::to_string(t);
                plans.push_back(one);
            }
        }
    }
    std::vector<Play> plays;
    // All full plays come before the slow ones. A set of three types gives 5 + 3 strategies, so 16
    // plays.
    for (const Pace* pace : {&full(), &slow()})
        for (const Strategy& s : plans) plays.push_back({s, *pace, dropsOnly});
    return plays;
}

}  // namespace strategies
