// The GL renderer's clip rectangles: drawing outside is dropped, nested clips intersect,
// and a new frame starts unclipped.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "render/gles/GlesRenderer.h"

namespace engine::test {
namespace {

// Fills the whole 64 x 48 frame with red over a black clear while clips are pushed or popped, then
// reads pixels back to see where the red got through. Drawing and clip calls go between beginFrame
// and endFrame, and the pixels are read after endFrame.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

class GlesClipTest : public OffscreenTest {
protected:
    void fillFrame() {
        QuadVertex q[4];
        rectQuad(q, 0, 0, kWidth, kHeight, kRed);
        renderer().drawQuad(nullptr, q);
    }
};

TEST_F(GlesClipTest, OnlyTheInnermostIntersectionIsDrawn) {
    renderer().beginFrame(frame(), kBlack);
    renderer().pushClip(Rect(10, 10, 30, 20));
    renderer().pushClip(Rect(20, 0, 40, 25));  // together: x 20..40, y 10..25
    fillFrame();
    renderer().popClip();
    renderer().popClip();
    renderer().endFrame();
    Frame f = readFrame(renderer());
    // The black samples each lie inside one of the two clips but outside the other: (19, 11) is
    // within the first alone, (41, 11) within the second alone. They would turn red if a nested
    // clip replaced the outer one.
    EXPECT_TRUE(near(f.at(21, 11), kRed));
    EXPECT_TRUE(near(f.at(39, 24), kRed));
    EXPECT_TRUE(near(f.at(19, 11), kBlack));
    EXPECT_TRUE(near(f.at(41, 11), kBlack));
    EXPECT_TRUE(near(f.at(21, 26), kBlack));
    EXPECT_TRUE(near(f.at(21, 9), kBlack));
}

TEST_F(GlesClipTest, APoppedOrForgottenClipNoLongerLimitsDrawing) {
    renderer().beginFrame(frame(), kBlack);
    renderer().pushClip(Rect(0, 0, 4, 4));
    renderer().popClip();
    fillFrame();
    renderer().endFrame();
    EXPECT_TRUE(near(readFrame(renderer()).at(30, 30), kRed));

    // This frame ends with its clip still pushed, so the next one is red at (30, 30) only if the
    // leftover clip is dropped between frames.
    renderer().beginFrame(frame(), kBlack);
    renderer().pushClip(Rect(0, 0, 4, 4));  // never popped
    renderer().endFrame();
    renderer().beginFrame(frame(), kBlack);
    fillFrame();
    renderer().endFrame();
    EXPECT_TRUE(near(readFrame(renderer()).at(30, 30), kRed));
}

}  // namespace
}  // namespace engine::test
