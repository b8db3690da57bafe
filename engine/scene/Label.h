// Label: a line of text in a named system font and size, drawn as a texture.
//
// The pixels come from the installed TextRasterizer (the desktop host installs a FreeType
// one). Without one, the label still measures itself (an estimate from the font size) and
// draws nothing, which is all a headless run needs. The rasterizer is asked again for a
// label's pixels when the renderer dropped them and a lost GL context needs them back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Sprite.h"

namespace engine {

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // White text on transparent, straight-alpha RGBA8 rows from the top. False on failure.
    virtual bool rasterize(const std::string& text, const std::string& fontName, float size,
                           int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

class Label : public Sprite {
public:
    static RefPtr<Label> create(const std::string& text, const std::string& fontName, float size);
    bool init(const std::string& text, const std::string& fontName, float size);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontName() const { return font_; }
    float fontSize() const { return size_; }

    // Installs the rasterizer for every label made afterwards (null: measure only).
    static void setRasterizer(std::shared_ptr<TextRasterizer> r);
    static TextRasterizer* rasterizer();

protected:
    Label() = default;

private:
    void render();

    std::string text_, font_;
    float size_ = 0;
};

}  // namespace engine
