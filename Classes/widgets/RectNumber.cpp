/*
 * Draws an integer as a row of sprites cut from a digit strip. setNumber() has to come first,
 * since it loads the strip and the cell size that later UpdateNumber() calls draw with. Both end
 * in getNumber(), which empties the holder and rebuilds the row from the units digit leftwards.
 */
#include "widgets/RectNumber.h"
#include "base/Geometry.h"
#include "resources/TextureCache.h"

#include <cstdlib>

using engine::RefPtr;
using engine::Sprite;

RefPtr<RectNumber> RectNumber::create() { return engine::makeInit<RectNumber>(); }

bool RectNumber::init() {
    if (!Layer::init()) return false;
    holder = Sprite::create();
    if (!holder) return false;
    addChild(holder.get());
    setPosition(0, 0);
    // A scaled number grows about its own position, not about the middle of the
    // screen-sized layer it is.
    setAnchorPoint({0, 0});
    return true;
}

RectNumber::~RectNumber() {
    if (!stripName_.empty()) engine::TextureCache::instance().removeTextureForKey(stripName_);
}

void RectNumber::setNumber(int v, const char* stripFile, int cellSpacing, bool withSign) {
    stripName_ = stripFile;
    strip = engine::TextureCache::instance().addImage(stripName_);
    cellWidth = strip ? strip->width() / 10.0f : 0;
    cellHeight = strip ? float(strip->height()) : 0;
    spacing = cellSpacing;
    sign = withSign;
    value = v;
    getNumber(v);
}

void RectNumber::UpdateNumber(int v) {
    if (v == value) return;
    value = v;
    getNumber(v);
}

// Cells keep their full width but step by the trimmed one: 20 wide with spacing 2, they centre on
// -8, -24, -40 and overlap by 4.
void RectNumber::placeCell(int digit) {
    const float packed = cellWidth - 2.0f * spacing;
    RefPtr<Sprite> cell = Sprite::createWithTexture(strip.get(), engine::Rect(cellWidth * digit, 0, cellWidth, cellHeight));
    holder->addChild(cell.get());
    cell->setPosition(-packed / 2 - packed * placed, 0);
    ++placed;
}

void RectNumber::getNumber(int n) {
    signMode = (n == 0) ? 0 : -1;
    holder->removeAllChildren(true);
    placed = 0;
    if (!strip) return;
    // Widen before abs so that the smallest int does not overflow.
    for (long long rest = std::llabs(static_cast<long long>(n)); rest >= 1; rest /= 10) placeCell(int(rest % 10));
    // Zero never enters the loop, so its single cell is placed here.
    if (signMode == 0) placeCell(0);
    // Shifts the row right by half its width: three cells stepping by 16 move by 24 and centre on
    // 16, 0, -16.
    holder->setPosition(placed * (cellWidth - 2.0f * spacing) / 2, 0);
}
