// The simulator's JSON: every string a log line can hold must come out as valid JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "JsonWriter.h"

TEST(JsonWriter, EscapesEveryStringAsValidJson) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\""},
        {"bad \xff byte", "\"bad \\ufffd byte\""},
        {"cut \xe2\x82", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"</script>", "\"</script>\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonWriter::escape(c.in), c.out) << c.out;
}

TEST(JsonWriter, NestsWithCommasOnlyBetweenValues) {
    JsonWriter w;
    w.beginObject();
    w.key("a").value(1);
    w.key("grid").beginArray();
    for (int r = 0; r < 2; ++r) {
        const int row[3] = {r, r, r};
        // Each row must count as one value of the grid: a comma between the two rows, none before
        // the first.
        w.array(row, 3);
    }
    w.endArray();
    w.key("empty").beginObject().endObject();
    w.key("none").null();
    w.key("names").array(std::vector<std::string>{"x", "y"});
    w.endObject();
    EXPECT_EQ(w.str(), R"({"a":1,"grid":[[0,0,0],[1,1,1]],"empty":{},"none":null,"names":["x","y"]})");
}

TEST(JsonWriter, NumbersReadBackAsTheSameValue) {
    JsonWriter w;
    w.beginArray();
    w.value(0.7f).value(0.1).value(-3).value(true).value(false);
    // JSON has no form for NaN or infinity, so both come out as null.
    w.value(std::numeric_limits<double>::quiet_NaN()).value(INFINITY).value(1e300);
    // 1 << 40 does not fit in 32 bits, so a narrowing overload would show here.
    w.value(int64_t(1) << 40);
    w.endArray();
    EXPECT_EQ(w.str(), "[0.7,0.1,-3,true,false,null,null,1e+300,1099511627776]");
}
