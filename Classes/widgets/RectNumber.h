// RectNumber: a non-negative integer drawn with the cells of a ten-cell digit strip
// ("0" ... "9" from left to right), centred on the node's position. The node owns its digit
// sprites; destroying it drops the strip from the texture cache.
#pragma once

#include <string>

#include "base/Ref.h"
#include "render/Texture2D.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class RectNumber : public engine::Layer {
public:
    static engine::RefPtr<RectNumber> create();
    bool init() override;

    // Loads the strip, keeps the cell size, spacing and sign, and draws `value`.
    void setNumber(int value, const char* strip, int spacing, bool sign);
    // Redraws only when the value changes.
    void UpdateNumber(int value);
    // The drawing step: replaces the digit sprites with those of `n`.
    void getNumber(int n);

    engine::RefPtr<engine::Texture2D> strip;
    bool sign = false;  // kept; no strip of the game has sign cells, so nothing is drawn for it
    int value = 0;
    int spacing = 0;    // pixels trimmed from each side of a cell
    int placed = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    engine::RefPtr<engine::Sprite> holder;
    int signMode = -1;  // 0: the value is 0 and one "0" cell is drawn

protected:
    RectNumber() = default;
    friend engine::RefPtr<RectNumber> engine::makeInit<RectNumber>();
    ~RectNumber() override;

private:
    void placeCell(int digit);

    std::string stripName_;
};
