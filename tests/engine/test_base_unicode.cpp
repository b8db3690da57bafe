// Text conversions at the engine's edges: well-formed text round-trips, bad input degrades
// to something drawable instead of failing.
#include <gtest/gtest.h>

#include "base/Unicode.h"

using namespace engine;

namespace {

struct Utf8Case {
    std::string bytes;
    std::u32string codePoints;
};

TEST(UnicodeTest, Utf8DecodesWellFormedTextAndBadBytesAsLatin1) {
    const Utf8Case cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"Gr\xC3\xB6\xC3\x9F" "e", U"Gr\u00F6\u00DFe"},
        {"\xE2\x9C\x93", U"\u2713"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"caf\xE9", U"caf\u00E9"},                          // Latin-1 text
        {"\x80x", U"\u0080x"},                              // stray continuation byte
        {"\xC3", U"\u00C3"},                                // cut short at the end
        {"\xE2\x9C", U"\u00E2\u009C"},
        {"\xC0\xAF", U"\u00C0\u00AF"},                      // overlong '/'
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},            // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},  // above U+10FFFF
        {"\xFF" "a", U"\u00FF" "a"},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.codePoints) << testing::PrintToString(c.bytes);
}

TEST(UnicodeTest, EncodingRoundTripsAndReplacesWhatCannotBeCarried) {
    const std::u32string text = U"a\u00F6\u2713\U0001F600\U0010FFFF";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    EXPECT_EQ(fromUtf16(toUtf16(text)), text);
    EXPECT_EQ(toUtf16(U"\U0001F600"), std::u16string(u"\xD83D\xDE00"));

    const std::u32string bad = {0xD800, 0x110000, U'x'};
    EXPECT_EQ(encodeUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBDx");
    EXPECT_EQ(toUtf16(bad), std::u16string(u"\xFFFD\xFFFDx"));
}

TEST(UnicodeTest, Utf16JoinsPairsAndReplacesLoneSurrogates) {
    struct Case {
        std::u16string units;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {u"\xD83D\xDE00", U"\U0001F600"},
        {u"\xD83Dx", U"\uFFFDx"},   // high without low
        {u"\xDE00x", U"\uFFFDx"},   // low alone
        {u"x\xD83D", U"x\uFFFD"},   // high at the end
        {u"\xD83D\xD83D\xDE00", U"\uFFFD\U0001F600"},
    };
    for (const Case& c : cases) EXPECT_EQ(fromUtf16(c.units), c.codePoints);
}

}  // namespace
