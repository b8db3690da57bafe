/*
 * Answers layout questions about the screen. The point getters read one rectangle, fetched from
 * the director on first use and kept until reset(). The scale functions bypass it and ask for the
 * frame size on each call, so a resize reaches them at once but the points only after reset().
 */
#include "widgets/VisibleRect.h"
#include "director/Director.h"

#include <algorithm>
#include <cmath>

using engine::Director;
using engine::Rect;
using engine::Vec2;

namespace {
Rect visible;
}

const Rect& VisibleRect::rect() {
    // Zero width and height mean "not fetched yet"; a director still reporting an empty size is
    // asked again next time.
    if (visible.size.width == 0 && visible.size.height == 0)
        visible = Rect(Director::instance().visibleOrigin(), Director::instance().visibleSize());
    return visible;
}

void VisibleRect::reset() { visible = Rect(); }

Rect VisibleRect::getVisibleRect() { return rect(); }
Vec2 VisibleRect::left() { return {rect().minX(), rect().midY()}; }
Vec2 VisibleRect::right() { return {rect().maxX(), rect().midY()}; }
// y grows upward, so the top edge is maxY.
Vec2 VisibleRect::top() { return {rect().midX(), rect().maxY()}; }
Vec2 VisibleRect::bottom() { return {rect().midX(), rect().minY()}; }
Vec2 VisibleRect::center() { return {rect().midX(), rect().midY()}; }
Vec2 VisibleRect::leftTop() { return {rect().minX(), rect().maxY()}; }
Vec2 VisibleRect::rightTop() { return {rect().maxX(), rect().maxY()}; }
Vec2 VisibleRect::leftBottom() { return {rect().minX(), rect().minY()}; }
Vec2 VisibleRect::rightBottom() { return {rect().maxX(), rect().minY()}; }

float VisibleRect::coverScale() {
    const engine::Size f = Director::instance().frameSize();
    return std::max(f.width / 1136.0f, f.height / 800.0f);
}

// The screens place their buttons up to 300 units above and below the centre; on a screen
// wider than 1136:600 the width-based scale would push them off it, so there the height
// sets the scale.
float VisibleRect::screenScale() {
    const engine::Size f = Director::instance().frameSize();
    // At 2400 x 1080: min(2.11, 1.8) = 1.8.
    return std::min(coverScale(), f.height / 600.0f);
}

float VisibleRect::fitScale(float halfHeight) {
    const float S = screenScale();
    // Also catches NaN, and keeps zero out of the division below.
    if (!(halfHeight > 0)) return S;
    // At 2400 x 1080, halfHeight 400 gives min(1.8, 1.35) = 1.35.
    return std::min(S, Director::instance().frameSize().height / (2 * halfHeight));
}

float VisibleRect::fingerSide() {
    const engine::Size f = Director::instance().frameSize();
    // Diagonal pixels over 6.4 inches give the density.
    return 0.3f * std::hypot(f.width, f.height) / 6.4f;  // 48 dp are 0.3 inch
}

float VisibleRect::mapScale() {
    const engine::Size f = Director::instance().frameSize();
    // The smaller ratio keeps all 1120 x 640 units inside the frame.
    return std::min(f.width / 1120.0f, f.height / 640.0f);
}
