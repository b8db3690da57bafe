// Number readers for outside data: the number alone, finite and in range.
#include <gtest/gtest.h>

#include <optional>

#include "base/NumberParse.h"

namespace {

// Runs tables and single checks of text through the number parsers, where a refusal shows as an
// empty optional rather than as zero or a clamped value. Text is accepted only when all of it is
// the number, so spaces, trailing letters and a second sign are refused.
struct Case {
    const char* text;
    std::optional<double> value;  // nullopt: refused
};

TEST(NumberParseTest, DoublesAreReadWholeAndFinite) {
    const Case cases[] = {
        {"0", 0.0}, {"1.5", 1.5}, {"+2", 2.0}, {"-0.25", -0.25}, {".5", 0.5}, {"5.", 5.0},
        {"1e3", 1000.0}, {"2.5E-1", 0.25},
        {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1,5", std::nullopt}, {"++1", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt},
        {"1e309", std::nullopt}, {"0x10", std::nullopt}, {"1.2.3", std::nullopt},
        {"3abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::parseDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberParseTest, FloatsRefuseWhatFloatCannotHold) {
    EXPECT_EQ(engine::parseFloat("0.1"), 0.1f);
    EXPECT_EQ(engine::parseFloat("1e38"), 1e38f);
    // Fits a double but lies beyond the largest float, about 3.4e38.
    EXPECT_EQ(engine::parseFloat("1e39"), std::nullopt);
    EXPECT_EQ(engine::parseFloat("-1e39"), std::nullopt);
}

TEST(NumberParseTest, IntegersRefuseFractionsAndOverflow) {
    EXPECT_EQ(engine::parseInt("42"), 42);
    EXPECT_EQ(engine::parseInt("+7"), 7);
    // Written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(engine::parseInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(engine::parseInt("2147483648"), std::nullopt);
    EXPECT_EQ(engine::parseInt("1.0"), std::nullopt);
    EXPECT_EQ(engine::parseInt("1e3"), std::nullopt);
    EXPECT_EQ(engine::parseInt(""), std::nullopt);
    EXPECT_EQ(engine::parseInt64("9223372036854775807"), INT64_MAX);
    // One above INT64_MAX, the first value to be refused.
    EXPECT_EQ(engine::parseInt64("9223372036854775808"), std::nullopt);
}

}  // namespace
