// Label text through FreeType: real glyph coverage, sizes that follow the text, font names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/Log.h"
#include "render/gles/FreeTypeRasterizer.h"

namespace engine::test {
namespace {

struct Raster {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Starts at byte 3, the alpha of the first RGBA pixel. Only pixels more than half opaque
    // count, so faint antialiased edges are left out.
    int inkedPixels() const {
        int n = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 128;
        return n;
    }
};

class FreeTypeRasterizerTest : public ::testing::Test {
protected:
    // The tests measure real glyphs, so without the font they are skipped rather than failed.
    void SetUp() override {
        if (!std::filesystem::exists(std::string(FreeTypeRasterizer::kDefaultFontDir) +
                                     "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    Raster draw(const std::string& text, const std::string& font = "Thonburi", float size = 22) {
        Raster r;
        r.ok = rasterizer.rasterize(text, font, size, r.width, r.height, r.rgba);
        return r;
    }
    FreeTypeRasterizer rasterizer;
};

TEST_F(FreeTypeRasterizerTest, DrawsWhiteGlyphsOnTransparent) {
    Raster r = draw("Level 12");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rgba.size(), size_t(r.width) * size_t(r.height) * 4);
    EXPECT_GT(r.inkedPixels(), 40);
    // The upper bound catches glyphs drawn as solid boxes, which the lower bound alone would
    // accept.
    EXPECT_LT(r.inkedPixels(), r.width * r.height / 2);
    // Red must be 255 even where the pixel is transparent, so the glyph's shape lives in alpha
    // alone.
    for (size_t i = 0; i < r.rgba.size(); i += 4) ASSERT_EQ(r.rgba[i], 255);
    EXPECT_EQ(r.rgba[3], 0) << "the corner left of the first glyph stays clear";
}

TEST_F(FreeTypeRasterizerTest, SizeFollowsTextAndFontSize) {
    Raster one = draw("8"), three = draw("888"), big = draw("8", "Thonburi", 44);
    ASSERT_TRUE(one.ok && three.ok && big.ok);
    // Digits in DejaVu Sans share one advance width, so widths scale with the digit count; two
    // pixels are allowed for rounding.
    EXPECT_NEAR(three.width, 3 * one.width, 2);
    EXPECT_EQ(three.height, one.height);
    EXPECT_NEAR(big.height, 2 * one.height, 2);
    EXPECT_GE(one.height, 22);
    // The longest line sets the width, here four digits, and each line adds one full line height.
    Raster two = draw("88\n8888");
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_NEAR(two.width, 4 * one.width, 2);
}

TEST_F(FreeTypeRasterizerTest, GameFontNamesMapToInstalledFaces) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Thonburi", "DejaVuSans.ttf"},        {"Arial", "DejaVuSans.ttf"},
        {"Helvetica-Bold", "DejaVuSans-Bold.ttf"}, {"Courier New", "DejaVuSansMono.ttf"},
        {"Times New Roman", "DejaVuSerif.ttf"},  {"", "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FreeTypeRasterizer::fontFileFor(c.name), c.file) << c.name;
}

TEST_F(FreeTypeRasterizerTest, UnknownFontIsDrawnAnywayAndNamedOnce) {
    LogCapture logs;
    EXPECT_TRUE(draw("abc", "NoSuchFont").ok);
    EXPECT_TRUE(draw("abc", "NoSuchFont").ok);
    // Both draws use the fixture's one rasterizer, so the second must not repeat the message. The
    // total of one line further down also shows that a known font logs nothing.
    EXPECT_EQ(logs.count("NoSuchFont"), 1u);
    EXPECT_TRUE(draw("abc", "Thonburi").ok);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(FreeTypeRasterizerTest, BadInputFailsCleanly) {
    EXPECT_FALSE(draw("abc", "Thonburi", 0).ok);
    EXPECT_FALSE(draw("abc", "Thonburi", -5).ok);
    // 0xff is never valid in UTF-8 and 0xc3 lacks its second byte; the text must still be drawn.
    Raster broken = draw("a\xff\xc3");  // cut-off UTF-8
    EXPECT_TRUE(broken.ok);
    EXPECT_GT(broken.width, 1);
    Raster empty = draw("");
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.inkedPixels(), 0);

    FreeTypeRasterizer nowhere("/nonexistent-font-dir");
    // Capture starts after construction, so the logged path has to come from the rasterize call
    // itself.
    LogCapture logs;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(nowhere.rasterize("abc", "Thonburi", 22, w, h, rgba));
    EXPECT_TRUE(logs.contains("/nonexistent-font-dir/DejaVuSans.ttf"));
}

}  // namespace
}  // namespace engine::test
