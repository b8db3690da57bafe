// PictureAreas: how much of each picture of the game is opaque, where it holds text (and how
// much of that box is opaque: letters on a ground of their own, or letters alone) and where
// a frame is open, as the content generator wrote them into Resources/manifest.txt
// ("opaque k", "drawn x y w h", "text x y w h k", "window x y w h"; boxes in picture pixels from the
// bottom-left). The layout check reads them to tell the letters of a picture from the rest
// of it, and what covers the screen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"

struct PictureInfo {
    struct Text {
        engine::Rect box;
        float opaque = 0;  // share of the box's pixels that are opaque
    };
    engine::Size size;
    float opaque = 1;                   // share of the picture's pixels that are opaque
    std::optional<engine::Rect> drawn;  // where anything is drawn: the box without its clear margin
    std::vector<Text> text;
    std::optional<engine::Rect> window;
};

class PictureAreas {
public:
    // Reads `root`/manifest.txt; a missing file gives no areas (every picture then holds no
    // text, and the check says so in its output).
    explicit PictureAreas(const std::string& root);
    // The picture called `name` (a frame name or an image file), or null.
    const PictureInfo* find(const std::string& name) const;
    bool loaded() const { return !pictures_.empty(); }

private:
    std::map<std::string, PictureInfo, std::less<>> pictures_;
};
