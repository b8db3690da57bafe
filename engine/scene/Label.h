// Label: a line of text in a named system font and size, drawn as a texture.
//
// The pixels come from the installed TextRasterizer (FreeType on the desktop, the Java
// side on a device). Without one, the label still measures itself (an estimate from the font
// size) and draws nothing, which is all a headless run needs. A label's texture asks the
// rasterizer again when the renderer dropped its pixels and a lost GL context needs them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Sprite.h"
#include "render/TextRasterizer.h"

namespace engine {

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

    // Draws every live label's text again, after a lost GL context: a label's pixels are
    // made, not read from a file that a texture reload could read again.
    static void redrawAll();

    ~Label() override;

protected:
    Label() = default;

private:
    void render();

    std::string text_, font_;
    float size_ = 0;
    // The live labels, an intrusive list (labels are made and dropped on the main thread).
    Label* previousLive_ = nullptr;
    Label* nextLive_ = nullptr;
};

}  // namespace engine
