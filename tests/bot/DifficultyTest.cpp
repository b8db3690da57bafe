// A level's difficulty from the bot's tries down the skill steps.
#include <gtest/gtest.h>

#include "Campaign.h"

namespace {

using Tries = std::vector<std::pair<double, bool>>;

Tries tries(const std::string& marks) {  // '+' a win, '-' a loss, from skill 1 down by 0.05
    Tries t;
    for (size_t i = 0; i < marks.size(); ++i) t.push_back({1 - 0.05 * double(i), marks[i] == '+'});
    return t;
}

}  // namespace

TEST(Difficulty, IsTheLowestWinBeforeTwoLossesInARow) {
    const struct {
        const char* marks;
        double difficulty;
    } cases[] = {
        {"+++++----", 0.80},               // a clean split
        {"+++-++----", 0.75},              // a stray loss above the last win
        {"+++++++++++---+++++", 0.50},     // wins below two losses play another way
        {"++--+----", 0.95},
        {"++++++++++++++++++++", 0.05},    // won at every skill
        {"----", 2},                       // not won at skill 1
    };
    for (const auto& c : cases) EXPECT_NEAR(Campaign::difficultyOf(tries(c.marks)), c.difficulty, 1e-9) << c.marks;
}

TEST(Difficulty, ALevelWonDoingNothingIsZero) {
    EXPECT_EQ(Campaign::difficultyOf({{0.0, true}}), 0);
}
