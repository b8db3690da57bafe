// A level's difficulty from the bot's tries down the skill steps, and from several measuring runs.
#include <gtest/gtest.h>

#include "Campaign.h"
#include "Measurer.h"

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

TEST(Difficulty, OfSeveralRunsIsTheirMiddle) {
    const struct {
        std::vector<double> runs;
        double median;
    } cases[] = {
        {{0.65, 0.95, 0.65}, 0.65},  // one run's bad luck moves nothing
        {{0.40, 0.50, 0.45}, 0.45},
        {{0.30, 0.50}, 0.30},        // of two, the easier
        {{2, 2, 0.80}, 2},           // mostly not won at skill 1
        {{0.55}, 0.55},
        {{}, -1},                    // no run measured
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Measurer::median(c.runs), c.median);
}
