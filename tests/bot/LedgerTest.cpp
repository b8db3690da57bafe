// The ledger's own working of a battle's result, on the result screen's worked cases and on
// the far ends of the int range, where it must hold the score as the screen does.
#include <gtest/gtest.h>

#include <climits>

#include "Ledger.h"

TEST(Ledger, WorksTheResultAsTheResultScreenDoes) {
    struct Case {
        const char* name;
        int level;
        bool won;
        int gold, homeHp, timeLeft;
        std::vector<std::pair<int, int>> towers;
        bool unitDestroyed;
        int score, stars;
    } cases[] = {
        {"defence, full health, two level-1 towers of type 1", 1, true, 100, 10, 0, {{1, 1}, {1, 1}}, false, 816, 3},
        {"0.06 of 500 is 30", 2, true, 100, 8, 0, {{2, 1}}, false, 530, 2},
        {"attack with the base at 0", 5, true, 0, 0, 0, {}, false, 500, 3},
        {"boss with 10 seconds left", 6, true, 100, -1, 10, {{1, 1}}, false, 413, 2},
        {"a loss after a kill", 7, false, 75, 0, 0, {}, true, 37, 0},
        {"vast gold stops at the top of the int range", 4, true, INT_MAX, 10, 0, {{10, 3}}, false, INT_MAX, 3},
        {"a vast boss clock too", 10, true, 0, -1, 1000000000, {{1, 1}}, false, INT_MAX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleRecord r;
        r.won = c.won;
        r.lost = !c.won;
        r.gold = c.gold;
        r.homeHp = c.homeHp;
        r.timeLeft = c.timeLeft;
        r.towers = c.towers;
        r.unitDestroyed = c.unitDestroyed;
        const Ledger::Result out = Ledger::expected(1, c.level, r);
        EXPECT_EQ(out.score, c.score);
        EXPECT_EQ(out.stars, c.stars);
    }
}
