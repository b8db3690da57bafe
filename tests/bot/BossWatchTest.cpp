// Boss kills as a player sees them between two looks: bosses that leave the field short of
// the home, told apart from those that walk on, arrive, or are replaced by new ones.
#include <gtest/gtest.h>

#include "BossWatch.h"

TEST(BossWatch, CountsTheBossesThatLeftTheFieldShortOfTheHome) {
    const Point home{1000, 400};
    auto boss = [](int type, float x, float hp) { return BossSeen{type, {x, 400}, hp, 0.6f}; };
    // 0.6 field units a frame for 1 s of game time walks 36 units (x 1.3 and 30 of room: 77).
    const struct {
        const char* name;
        std::vector<BossSeen> before, now;
        bool withHome;
        int killed;
        int homeLost = 2;
    } cases[] = {
        {"one walks on", {boss(27, 100, 500)}, {boss(27, 140, 450)}, true, 0},
        {"one falls on the road", {boss(27, 100, 50)}, {}, true, 1},
        {"one reaches the home", {boss(27, 980, 500)}, {}, true, 0},
        {"one falls beside the home, which lost nothing", {boss(27, 980, 50)}, {}, true, 1, 0},
        {"two go beside the home, which lost what one takes", {boss(27, 980, 50), boss(27, 990, 500)}, {}, true, 1, 2},
        {"the points it took came a look early (it faded at the home)", {boss(27, 1000, 500)}, {}, true, 0, 2},
        {"a boss level has no home: it fell", {boss(27, 980, 50)}, {}, false, 1},
        {"one falls while a new one comes", {boss(27, 500, 40), boss(27, 100, 900)}, {boss(27, 140, 900), boss(27, 0, 900)},
         true, 1},
        {"a fresh one does not stand for a worn one", {boss(27, 100, 40)}, {boss(27, 110, 900)}, true, 1},
        {"another type does not either", {boss(27, 100, 500)}, {boss(29, 120, 400)}, true, 1},
        {"too far to have walked there", {boss(27, 100, 500)}, {boss(27, 300, 400)}, true, 1},
        {"seen only stopped before, it walks on at a plain unit's pace once free", {BossSeen{27, {100, 400}, 500, 0}},
         {boss(27, 190, 480)}, true, 0},
        {"a fresh one beside a worn one: both walk on, whichever is nearer",
         {boss(27, 100, 100), boss(27, 150, 500)}, {boss(27, 135, 90), boss(27, 190, 500)}, true, 0},
        {"two walk on side by side", {boss(27, 100, 500), boss(27, 160, 300)}, {boss(27, 140, 480), boss(27, 200, 290)},
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int homeLost = c.homeLost;
        EXPECT_EQ(bossesKilled(c.before, c.now, c.withHome ? std::optional<Point>(home) : std::nullopt, homeLost, 1.0,
                               1.0f),
                  c.killed);
    }
}
