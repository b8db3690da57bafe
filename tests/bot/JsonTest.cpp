// The bot's JSON reader: what it accepts, what it refuses, and how missing parts read.
#include <gtest/gtest.h>

#include <string>

#include "Json.h"

TEST(Json, ReadsEveryKindOfValue) {
    auto v = Json::parse(R"({"a":[1,-2.5,3e2],"b":true,"c":null,"d":"x\"y\\z\u00e9\ud83d\ude00","e":{}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->size(), 5u);
    EXPECT_EQ((*v)["a"].size(), 3u);
    // The index is cast because a bare 0 is also a null pointer constant and could match a
    // string-key overload.
    EXPECT_EQ((*v)["a"][size_t(0)].integer(), 1);
    EXPECT_DOUBLE_EQ((*v)["a"][size_t(1)].number(), -2.5);
    EXPECT_DOUBLE_EQ((*v)["a"][size_t(2)].number(), 300);
    EXPECT_TRUE((*v)["b"].boolean());
    EXPECT_TRUE((*v)["c"].isNull());
    EXPECT_TRUE((*v).has("c"));
    EXPECT_EQ((*v)["d"].str(), "x\"y\\z\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_TRUE((*v)["e"].isObject());
}

TEST(Json, MissingPartsReadAsNullAndZero) {
    auto v = Json::parse(R"({"battle":null,"list":[{"x":2}]})");
    ASSERT_TRUE(v);
    // "battle" is null, so each further key or index in the chain must yield null again for
    // callers to skip checks at every step.
    EXPECT_TRUE((*v)["battle"]["enemies"][size_t(3)]["hp"].isNull());
    EXPECT_EQ((*v)["battle"]["gold"].integer(), 0);
    EXPECT_EQ((*v)["list"][size_t(0)]["y"].str(), "");
    EXPECT_FALSE((*v)["nothing"].boolean());
    EXPECT_TRUE((*v)["list"][size_t(9)].items().empty());
    EXPECT_FALSE((*v).has("nothing"));
}

TEST(Json, RefusesWhatIsNotOneValue) {
    // Among the less plain cases are a raw tab inside a string and a high surrogate followed by an
    // escape that is no low surrogate.
    const char* bad[] = {
        "",          "{",        "[1,]",        "{\"a\"1}",     "{\"a\":1,}",    "tru",   "\"open",
        "\"\\x\"",   "1 2",      "{} []",       "[01x]",        "\"a\tb\"",       "nul",   "\"\\u12\"",
        "{\"a\":}",  "[,1]",     "\"\\ud800\\u0041\"",
    };
    for (const char* text : bad) EXPECT_FALSE(Json::parse(text)) << text;
    // The 100 brackets are balanced, so only the depth can get this text refused.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    EXPECT_FALSE(Json::parse(deep)) << "nesting past any dump's depth";
}

TEST(Json, CopiesShareTheirParts) {
    auto v = Json::parse(R"({"rows":[0,1,2]})");
    ASSERT_TRUE(v);
    Json copy = *v;
    // The original goes before the read, so the copy must keep the parts alive itself.
    v.reset();
    EXPECT_EQ(copy["rows"][size_t(2)].integer(), 2);
}
