// The desktop command line: frame sizes for phone shapes, and refusal of anything else.
#include <gtest/gtest.h>

#include "DesktopOptions.h"
#include "base/Geometry.h"

namespace engine::test {
namespace {

// Feeds argument lists to the parser and checks the options that come back, or, for a refused
// list, that the result is empty and the error text is filled in. Frame sizes are also tested
// directly through their own parsing function.
TEST(DesktopOptionsTest, DefaultsToTheDesignFrame) {
    std::string error;
    auto o = DesktopOptions::parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->frameSize, Size(1136, 800));
    EXPECT_FALSE(o->demo);
    EXPECT_EQ(o->frames, 0u);
}

TEST(DesktopOptionsTest, ReadsEveryFlag) {
    std::string error;
    auto o = DesktopOptions::parse({"--size", "2340x1080", "--demo", "--frames", "30", "--shot",
                                    "out.png", "--resources", "/tmp/res"},
                                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frameSize, Size(2340, 1080));
    EXPECT_TRUE(o->demo);
    EXPECT_EQ(o->frames, 30u);
    EXPECT_EQ(o->shot, "out.png");
    EXPECT_EQ(o->resources, "/tmp/res");
}

TEST(DesktopOptionsTest, FrameSizes) {
    struct Case {
        const char* text;
        bool ok;
        Size size;
    };
    // Both limits are probed from each side: 1 and 16384 pass, 0 and 16385 fail. The rest pin the
    // strict form: two numbers, a lower-case x, no sign, no leading space.
    const Case cases[] = {
        {"1280x720", true, {1280, 720}}, {"1x1", true, {1, 1}},   {"16384x16384", true, {16384, 16384}},
        {"1280", false, {}},             {"0x720", false, {}},    {"1280x-720", false, {}},
        {"1280x720x3", false, {}},       {"x720", false, {}},     {"1280X720", false, {}},
        {"16385x10", false, {}},         {" 1280x720", false, {}}, {"", false, {}},
    };
    for (const Case& c : cases) {
        auto s = parseFrameSize(c.text);
        EXPECT_EQ(bool(s), c.ok) << c.text;
        // The size is read only when one was parsed and expected; a mismatch has already been
        // reported above.
        if (s && c.ok) {
            EXPECT_EQ(*s, c.size) << c.text;
        }
    }
}

TEST(DesktopOptionsTest, RefusesWhatItDoesNotKnow) {
    // An explicit frame count of 0 is refused, although 0 is the value when the flag is left out.
    // Each list needs at least one entry, because the failure messages read args[0].
    const std::vector<std::vector<std::string>> bad = {
        {"--size"}, {"--size", "big"}, {"--frames", "0"}, {"--frames", "ten"}, {"--fullscreen"},
        {"--shot"}, {"stray"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(DesktopOptions::parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace engine::test
