// FreeTypeRasterizer: draws label text with FreeType and the DejaVu fonts of the system.
// Each FontFace is a DejaVu file of the font folder. Lines split at '\n'.
// Not thread-safe: labels are made on the main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/TextRasterizer.h"

namespace engine {

class FreeTypeRasterizer : public TextRasterizer {
public:
    static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

    explicit FreeTypeRasterizer(std::string fontDir = kDefaultFontDir);
    ~FreeTypeRasterizer() override;

    bool rasterize(const std::string& text, const std::string& fontName, float size, int& width,
                   int& height, std::vector<uint8_t>& rgba) override;

    // The font file a font name is drawn with (a file name inside the font folder).
    static const char* fontFileFor(const std::string& fontName);

private:
    struct Face;
    Face* face(const std::string& fontName);

    std::string fontDir_;
    struct Library;
    std::unique_ptr<Library> library_;
    std::map<std::string, std::unique_ptr<Face>> faces_;  // by font file
};

}  // namespace engine
