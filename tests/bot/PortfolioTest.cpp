// The balance measure's parts: the plays a level's portfolio holds, a play's line as the
// measure prints it and the report reads it, and the balance rules on small campaigns that
// break each of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "Balance.h"
#include "Portfolio.h"
#include "Strategy.h"

namespace {

std::vector<std::string> names(const std::vector<Play>& plays) {
    std::vector<std::string> out;
    for (const Play& p : plays) out.push_back(p.name());
    return out;
}

// A play as the report reads it.
PlayResult play(const std::string& strategy, const std::string& pace, const std::string& set, bool won,
                int stars = 3, int score = 100, std::vector<int> types = {}) {
    PlayResult r;
    r.strategy = strategy, r.pace = pace, r.set = set, r.won = won, r.stars = won ? stars : 0;
    r.score = score, r.types = std::move(types);
    return r;
}

// A measured level: `fullDrops` marks ('+' won, '-' lost) the full-skill drops-only plays,
// `slow` the slower ones; two more full-skill plays with every offered type win.
LevelPlay level(int theme, int slot, const std::string& fullDrops, const std::string& slow, std::vector<int> best = {5}) {
    LevelPlay l;
    l.theme = theme, l.level = slot;
    l.kind = slot == 5 || slot == 9 ? "attack" : slot == 6 || slot == 10 ? "boss" : "defence";
    l.label = std::to_string(theme) + "-" + std::to_string(slot);
    l.won.won = true;
    l.lost.offer = {2, 5};
    l.dropsMade = {2, 5};
    const std::string set = l.kind == "attack" ? "offered" : "drops";
    for (size_t k = 0; k < fullDrops.size(); ++k) l.plays.push_back(play("s" + std::to_string(k), "full", set, fullDrops[k] == '+'));
    for (size_t k = 0; k < slow.size(); ++k) l.plays.push_back(play("s" + std::to_string(k), "slow", set, slow[k] == '+', 2));
    l.plays.push_back(play("bot", "full", "offered", true, 3, 1000, best));
    l.plays.push_back(play("cheapest", "full", "offered", true, 3, 50, {5}));
    l.difficulty = portfolio::shareLost(l.plays);
    return l;
}

const Check& rule(const std::vector<Check>& checks, const std::string& start) {
    for (const Check& c : checks)
        if (c.rule.rfind(start, 0) == 0) return c;
    static const Check none{"no such rule", {"missing"}, 0, {}};
    return none;
}

}  // namespace

TEST(Portfolio, HoldsEveryStrategyAtBothPacesWithTheTypesOfItsSet) {
    const struct {
        const char* kind;
        std::vector<int> offer, made;
        bool dropsOnly;
        size_t plays;
        std::vector<std::string> some;  // plays it must hold
        std::vector<std::string> none;  // and must not
    } cases[] = {
        {"attack", {}, {}, false, 10, {"rush full offered", "timed slow offered", "trickle full offered"}, {}},
        {"attack", {}, {}, true, 10, {"bot slow offered"}, {"bot slow drops"}},
        // one upgrade-first strategy per type of the set
        {"defence", {2, 3, 5}, {5}, false, 16, {"upgrade-2 full offered", "upgrade-3 full offered", "area full offered"},
         {"upgrade-4 full offered"}},
        {"boss", {2, 3, 5}, {5}, true, 12, {"upgrade-5 full drops", "control slow drops"}, {"upgrade-2 full drops"}},
        {"defence", {2, 5}, {}, true, 0, {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> got = names(strategies::portfolio(c.kind, c.offer, c.made, c.dropsOnly));
        SCOPED_TRACE(std::string(c.kind) + (c.dropsOnly ? " drops" : " offered"));
        EXPECT_EQ(got.size(), c.plays);
        for (const std::string& s : c.some) EXPECT_NE(std::find(got.begin(), got.end(), s), got.end()) << s;
        for (const std::string& s : c.none) EXPECT_EQ(std::find(got.begin(), got.end(), s), got.end()) << s;
    }
}

TEST(Portfolio, NamesAStrategyOnlyWhereTheLevelHasIt) {
    auto four = strategies::named("upgrade-4", "slow", false);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->strategy.type, 4);
    EXPECT_EQ(four->pace.name, "slow");
    EXPECT_TRUE(strategies::named("rush", "full", true));
    EXPECT_FALSE(strategies::named("rush", "full", false));     // attack levels only
    EXPECT_FALSE(strategies::named("upgrade-11", "full", false));  // no such type
    EXPECT_FALSE(strategies::named("bot", "fast", false));
}

TEST(Portfolio, APlayReadsBackFromItsLineAndABadLineIsRefused) {
    PlayResult r = play("upgrade-10", "slow", "drops", true, 2, 12345, {2, 10});
    r.gold = 77, r.homeHp = 8, r.timeLeft = 0, r.waves = 9, r.playTime = 123.4;
    const auto back = PlayResult::parse(r.line());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->line(), r.line());
    EXPECT_EQ(back->types, (std::vector<int>{2, 10}));
    EXPECT_TRUE(back->dropsOnly());
    EXPECT_FALSE(back->full());
    const auto lost = PlayResult::parse(play("bot", "full", "offered", false).line());
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->won);
    EXPECT_TRUE(lost->types.empty());
    for (const char* bad : {"", "try 1.00 1", "play bot full offered 1 3 500", "play bot full offered 1 3 500 0 10 0 5 60.0 2,x"})
        EXPECT_FALSE(PlayResult::parse(bad)) << bad;
}

TEST(Portfolio, ALevelsShareLostAndItsBestWin) {
    const LevelPlay l = level(2, 1, "++--", "+---");
    EXPECT_DOUBLE_EQ(portfolio::shareLost(l.plays), 5.0 / 10);
    EXPECT_DOUBLE_EQ(balance::fullDropsWon(l), 0.5);
    EXPECT_DOUBLE_EQ(balance::slowLost(l), 0.75);
    ASSERT_NE(portfolio::bestWin(l.plays), nullptr);
    EXPECT_EQ(portfolio::bestWin(l.plays)->strategy, "bot");
    EXPECT_EQ(portfolio::bestWin({play("a", "full", "offered", false)}), nullptr);
    EXPECT_DOUBLE_EQ(portfolio::shareLost({}), 0);
}

TEST(Balance, EachRuleBreaksWhereItShouldAndKeepsItsLeastRoom) {
    const std::array<int, 5> stock{};
    // A wall: three of four full-skill drops-only strategies lose.
    {
        const auto c = balance::checks({level(2, 1, "+---", "----")}, {}, stock);
        EXPECT_FALSE(rule(c, "no wall").holds());
        EXPECT_TRUE(rule(c, "no flat: from theme 2 on, every level is lost by at least a quarter").holds());
    }
    // A flat: from theme 2 on every full-skill play wins and too few slower plays lose.
    {
        const auto c = balance::checks({level(3, 2, "++++", "+++-+")}, {}, stock);
        EXPECT_TRUE(rule(c, "no wall").holds());
        EXPECT_NEAR(rule(c, "no wall").margin, 0.5, 1e-9);
        EXPECT_FALSE(rule(c, "no flat: from theme 2 on, every level is lost by at least one").holds());
        EXPECT_FALSE(rule(c, "no flat: from theme 2 on, every level is lost by at least a quarter").holds());
    }
    // Theme 1 teaches: most plays win, not all with 3 stars (the slower plays win with 2).
    EXPECT_TRUE(rule(balance::checks({level(1, 1, "+++", "++-")}, {}, stock), "theme 1 teaches").holds());
    EXPECT_FALSE(rule(balance::checks({level(1, 1, "+--", "---")}, {}, stock), "theme 1 teaches").holds());
    // A fall of more than 0.15 from one level to the next, and a boss below a level before it.
    {
        const auto c = balance::checks({level(2, 1, "++--", "+---"), level(2, 2, "++++", "++-+")}, {}, stock);
        EXPECT_FALSE(rule(c, "the curve rises: no level").holds());
        const auto b = balance::checks({level(2, 4, "++--", "----"), level(2, 6, "++++", "+++-")}, {}, stock);
        EXPECT_FALSE(rule(b, "the curve rises: each boss").holds());
        const auto fine = balance::checks({level(2, 4, "+++-", "+---"), level(2, 6, "++--", "----")}, {}, stock);
        EXPECT_TRUE(rule(fine, "the curve rises: each boss").holds());
        EXPECT_NEAR(rule(fine, "the curve rises: each boss").margin, 0.6 - 0.4, 1e-9);
    }
    // An attack level far above the mean of its neighbours.
    EXPECT_FALSE(rule(balance::checks({level(2, 4, "++++", "++--"), level(2, 5, "-----", "-----"),
                                       level(2, 6, "++++", "++--")}, {}, stock),
                      "the curve rises: each attack").holds());
}

TEST(Balance, TowerTypesMaterialsAndTheEnds) {
    const std::array<int, 5> fewLeft{3, 10, 0, 0, 1}, pileOfTwo{3, 11, 0, 0, 1};
    std::vector<LevelPlay> levels;
    for (int slot : {1, 2, 3, 4, 7, 8}) levels.push_back(level(1, slot, "+++", "++-", {2, 5}));
    auto c = balance::checks(levels, {}, fewLeft);
    // Type 5 and 2 stand in every best win of six levels: more than a third; the others in none.
    EXPECT_FALSE(rule(c, "every tower type stands").holds());
    EXPECT_TRUE(rule(c, "no material piles up").holds());
    EXPECT_NEAR(rule(c, "no material piles up").margin, 0, 1e-9);
    EXPECT_FALSE(rule(balance::checks(levels, {}, pileOfTwo), "no material piles up").holds());
    EXPECT_TRUE(rule(c, "every type a level offers is made").holds());
    levels[2].lost.offer = {2, 3, 5};
    EXPECT_FALSE(rule(balance::checks(levels, {}, fewLeft), "every type a level offers is made").holds());
    EXPECT_TRUE(rule(c, "every level is lost doing nothing").holds());
    levels[1].won.won = false;  // the campaign's win at full skill failed
    EXPECT_FALSE(rule(balance::checks(levels, {}, fewLeft), "every level is lost doing nothing").holds());
    levels[1].won.won = true;
    levels[0].lost.won = true;
    EXPECT_FALSE(rule(balance::checks(levels, {}, fewLeft), "every level is lost doing nothing").holds());
    // Worth: a type below type 5 per gold breaks the rule; type 5 itself is never weighed.
    const std::vector<TowerValue> worth = {{1, 5, "damage", 0.1, 0.3}, {1, 2, "crowds", 0.33, 0.3}};
    EXPECT_TRUE(rule(balance::checks(levels, worth, fewLeft), "at level 3").holds());
    EXPECT_NEAR(rule(balance::checks(levels, worth, fewLeft), "at level 3").margin, 0.1, 1e-6);
    const std::vector<TowerValue> weak = {{1, 3, "slowing", 0.2, 0.3}};
    EXPECT_FALSE(rule(balance::checks(levels, weak, fewLeft), "at level 3").holds());
}
