// Helpers for tests that draw offscreen: quads in frame pixels and pixel look-ups.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "render/Renderer.h"
#include "render/gles/OffscreenGL.h"

namespace engine::test {

// Corners BL, BR, TL, TR of the rectangle (x, y, w, h), whole texture, one colour.
inline void rectQuad(QuadVertex out[4], float x, float y, float w, float h, Color4B c) {
    out[0] = {x, y, 0, 1, c};
    out[1] = {x + w, y, 1, 1, c};
    out[2] = {x, y + h, 0, 0, c};
    out[3] = {x + w, y + h, 1, 0, c};
}

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top

    // (x, y) with y from the bottom, as the scene places things.
    Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline Frame readFrame(Renderer& r) {
    Frame f;
    EXPECT_TRUE(r.readPixels(f.width, f.height, f.rgba));
    return f;
}

inline ::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
               << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
               << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

// Makes the offscreen context or skips the test where this machine has none.
class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 48;
    void SetUp() override {
        gl_ = OffscreenGL::create(kWidth, kHeight);
        if (!gl_) GTEST_SKIP() << "no OpenGL ES 2 context without a display here";
    }
    GlesRenderer& renderer() { return gl_->renderer(); }
    Size frame() const { return {float(kWidth), float(kHeight)}; }

    std::unique_ptr<OffscreenGL> gl_;
};

}  // namespace engine::test
