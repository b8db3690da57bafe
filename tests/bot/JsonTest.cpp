// The bot's JSON reader: what it accepts, what it refuses, and how missing parts read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "Json.h"

TEST(Json, ReadsEveryKindOfValue) {
    auto v = Json::parse(R"({"a":[1,-2.5,3e2],"b":true,"c":null,"d":"x\"y\\z\u00e9\ud83d\ude00","e":{}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->size(), 5u);
    EXPECT_EQ((*v)["a"].size(), 3u);
    EXPECT_EQ((*v)["a"][size_t(0)].integer(), 1);
    EXPECT_DOUBLE_EQ((*v)["a"][size_t(1)].number(), -2.5);
    EXPECT_DOUBLE_EQ((*v)["a"][size_t(2)].number(), 300);
    EXPECT_TRUE((*v)["b"].boolean());
    EXPECT_TRUE((*v)["c"].isNull());
    // A key holding null is still present, which `isNull()` alone can't tell from an absent key.
    EXPECT_TRUE((*v).has("c"));
    EXPECT_EQ((*v)["d"].str(), "x\"y\\z\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_TRUE((*v)["e"].isObject());
}

TEST(Json, MissingPartsReadAsNullAndZero) {
    auto v = Json::parse(R"({"battle":null,"list":[{"x":2}]})");
    ASSERT_TRUE(v);
    // "battle" is null here, so each further step, by key or by index, must yield null again
    // instead of failing.
    EXPECT_TRUE((*v)["battle"]["enemies"][size_t(3)]["hp"].isNull());
    EXPECT_EQ((*v)["battle"]["gold"].integer(), 0);
    EXPECT_EQ((*v)["list"][size_t(0)]["y"].str(), "");
    EXPECT_FALSE((*v)["nothing"].boolean());
    EXPECT_TRUE((*v)["list"][size_t(9)].items().empty());
    EXPECT_FALSE((*v).has("nothing"));
}

TEST(Json, ReadsNumbersToTheNearestDouble) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles; the tie goes to the even one,
    // ending in 992.
    const std::pair<const char*, double> cases[] = {
        {"0", 0.0},          {"-0", -0.0},      {"12", 12.0},           {"-2.5", -2.5},
        {"0.1", 0.1},        {"3e2", 300.0},    {"1E-3", 1e-3},         {"2.5e+3", 2500.0},
        {"1e-300", 1e-300},  {"123456789.125", 123456789.125},          {"9007199254740993", 9007199254740992.0},
    };
    for (auto [text, want] : cases) {
        auto v = Json::parse(std::string("[") + text + "]");
        ASSERT_TRUE(v) << text;
        const double got = (*v)[size_t(0)].number();
        // Bytes are compared because -0.0 == 0.0 holds, so a lost sign would pass a plain
        // comparison.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << " read as " << got;
    }
    // 1e400 is well formed but beyond a double's range: it must be refused, not read as infinity.
    for (const char* text : {"[+1]", "[-]", "[1e]", "[1.5.2]", "[1e400]", "[--1]", "[1-2]"})
        EXPECT_FALSE(Json::parse(text)) << text;
}

TEST(Json, RefusesWhatIsNotOneValue) {
    const char* bad[] = {
        "",          "{",        "[1,]",        "{\"a\"1}",     "{\"a\":1,}",    "tru",   "\"open",
        "\"\\x\"",   "1 2",      "{} []",       "[01x]",        "\"a\tb\"",       "nul",   "\"\\u12\"",
        "{\"a\":}",  "[,1]",     "\"\\ud800\\u0041\"",
    };
    for (const char* text : bad) EXPECT_FALSE(Json::parse(text)) << text;
    // The brackets balance, so only a limit on depth can refuse this text.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    EXPECT_FALSE(Json::parse(deep)) << "nesting past any dump's depth";
}

TEST(Json, CopiesShareTheirParts) {
    auto v = Json::parse(R"({"rows":[0,1,2]})");
    ASSERT_TRUE(v);
    Json copy = *v;
    // With the original gone, the copy must keep the shared rows alive by itself.
    v.reset();
    EXPECT_EQ(copy["rows"][size_t(2)].integer(), 2);
}
