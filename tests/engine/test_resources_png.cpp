// PNG decoding: colour types come out as straight RGBA; damaged files are refused.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "resources/Image.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

// Checks the decoder and the writer on raw bytes: a fixture is read whole into memory, decoded
// under its own name, then compared byte for byte or expected to give no image. The name travels
// with the bytes because a refusal must mention it in the log. Written images go back through the
// same decoder.
std::optional<Image> decodeFixture(const std::string& name) {
    std::string bytes = restest::readAll(restest::fixtures() + "/png/" + name);
    return decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

TEST(Png, PaletteWithTransparencyAndSixteenBitGrayBecomeRgba) {
    auto pal = decodeFixture("palette.png");
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->width, 2);
    EXPECT_EQ(pal->height, 2);
    // Four pixels of four bytes each, row by row: green, clear, clear, green. The clear ones keep
    // 255 in their colour bytes, so colour is not multiplied by alpha.
    std::vector<uint8_t> want = {0, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255, 0, 0, 255, 0, 255};
    EXPECT_EQ(pal->rgba, want);

    auto gray = decodeFixture("gray16.png");
    ASSERT_TRUE(gray);
    std::vector<uint8_t> wantGray = {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255};
    EXPECT_EQ(gray->rgba, wantGray);
}

TEST(Png, WrittenImagesReadBackIdentically) {
    restest::ScratchDir dir;
    std::vector<uint8_t> px(5 * 3 * 4);
    // Values wrap past 255 (37 * 7 = 259 is stored as 3) and alpha varies from pixel to pixel, so
    // swapped channels or rows would show.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7);
    ASSERT_TRUE(writePng(dir.file("out.png"), 5, 3, px.data()));
    std::string bytes = restest::readAll(dir.file("out.png"));
    auto img = decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "out.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 5);
    EXPECT_EQ(img->rgba, px);
}

TEST(Png, DamagedFilesAreRefusedWithOneLineNamingTheFile) {
    for (const char* name : {"empty.png", "notpng.png", "truncated.png", "badcrc.png"}) {
        LogCapture logs;
        EXPECT_FALSE(decodeFixture(name)) << name;
        ASSERT_EQ(logs.lines().size(), 1u) << name;
        EXPECT_NE(logs.lines()[0].find(name), std::string::npos) << logs.lines()[0];
    }
}

TEST(Png, WritingToAFolderThatDoesNotExistFails) {
    uint8_t px[4] = {1, 2, 3, 4};
    LogCapture logs;
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", 1, 1, px));
    EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace
