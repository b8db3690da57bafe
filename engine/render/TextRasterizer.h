// TextRasterizer: what draws a label's text; the desktop installs a FreeType one, the
// device the Java side's. The game names iOS font families; every rasterizer draws them
// with one of four faces, picked here so that all of them choose alike.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The values cross to the Java side (org.towerdef.TowerdefText keeps the same order).
enum class FontFace : int { Sans = 0, SansBold = 1, Serif = 2, Mono = 3 };

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // White text on transparent, straight-alpha RGBA8 rows from the top. False on failure.
    virtual bool rasterize(const std::string& text, const std::string& fontName, float size,
                           int& width, int& height, std::vector<uint8_t>& rgba) = 0;

    // The face a font name is drawn with; unknown names are drawn in Sans.
    static FontFace fontFace(const std::string& fontName);

protected:
    // fontFace, with one log line the first time this rasterizer meets a name that is none
    // of the families the game uses.
    FontFace pickFace(const std::string& fontName);

private:
    std::set<std::string> warned_;
};

}  // namespace engine
