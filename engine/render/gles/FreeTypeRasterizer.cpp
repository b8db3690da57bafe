// Text layout: one baseline per line, pen advanced by the glyph advances with kerning;
// coverage becomes alpha over white.
#include "render/gles/FreeTypeRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Log.h"
#include "base/Unicode.h"

namespace engine {

// Turns label text into an RGBA picture in memory, white pixels whose alpha is the glyph coverage.
// rasterize fetches a face, cached per font file, sets its pixel size, then runs walkLine over
// each line twice: once to measure the picture, once to render into it. FreeType keeps one glyph
// slot and one active size per face, so a slot must be used inside visit and the size set before
// measuring. Without a library or font, rasterize returns false.
struct FreeTypeRasterizer::Library {
    FT_Library ft = nullptr;
};

struct FreeTypeRasterizer::Face {
    FT_Face ft = nullptr;
    ~Face() { if (ft) FT_Done_Face(ft); }
};

namespace {

// The DejaVu file of each FontFace, in the enum's order.
constexpr const char* kFaceFiles[] = {
    "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf",
};

// Lines of code points, split at '\n'.
std::vector<std::u32string> decodeLines(const std::string& text) {
    // Starting with one line gives empty text a line of its own; a trailing '\n' likewise adds an
    // empty last line.
    std::vector<std::u32string> lines(1);
    for (char32_t cp : decodeUtf8(text)) {
        if (cp == U'\n') lines.emplace_back();
        else lines.back().push_back(cp);
    }
    return lines;
}

// Walks the glyphs of a line: calls visit(slot, penX) with the pen (26.6) where the glyph
// starts, kerning applied; returns the pen after the last glyph.
template <class Visit>
long walkLine(FT_Face face, const std::u32string& line, FT_Int32 loadFlags, Visit visit) {
    long pen = 0;
    FT_UInt previous = 0;
    for (char32_t cp : line) {
        FT_UInt glyph = FT_Get_Char_Index(face, cp);
        FT_Vector kern{0, 0};
        // Glyph 0 is the font's missing glyph, so no kerning follows one, nor applies at the start
        // of a line.
        if (previous && FT_HAS_KERNING(face))
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
        pen += kern.x;
        previous = glyph;
        if (FT_Load_Glyph(face, glyph, loadFlags) != 0) continue;
        visit(face->glyph, pen);
        pen += face->glyph->advance.x;
    }
    return pen;
}

int lineWidth(FT_Face face, const std::u32string& line) {
    // Rounds the 26.6 pen up to whole pixels: 641 gives 704 >> 6 = 11.
    return int((walkLine(face, line, FT_LOAD_DEFAULT, [](FT_GlyphSlot, long) {}) + 63) >> 6);
}

void blit(const FT_Bitmap& bitmap, int left, int top, int width, int height,
          std::vector<uint8_t>& rgba) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + int(row);
        if (y < 0 || y >= height) continue;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            int x = left + int(col);
            if (x < 0 || x >= width) continue;
            uint8_t& alpha = rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
            // Keeping the larger coverage stops one glyph's box from erasing a neighbour it
            // overlaps.
            alpha = std::max(alpha, bitmap.buffer[int(row) * bitmap.pitch + int(col)]);
        }
    }
}

void drawLine(FT_Face face, const std::u32string& line, int baseline, int width, int height,
              std::vector<uint8_t>& rgba) {
    walkLine(face, line, FT_LOAD_RENDER, [&](FT_GlyphSlot slot, long pen) {
        // bitmap_top counts up from the baseline while rows count down, hence the subtraction:
        // baseline 19 and top 12 start at row 7.
        blit(slot->bitmap, int(pen >> 6) + slot->bitmap_left, baseline - slot->bitmap_top, width,
             height, rgba);
    });
}

}  // namespace

FreeTypeRasterizer::FreeTypeRasterizer(std::string fontDir)
    : fontDir_(std::move(fontDir)), library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        log("FreeType: the library does not start; labels stay blank");
        library_->ft = nullptr;
    }
}

FreeTypeRasterizer::~FreeTypeRasterizer() {
    // Faces close before the library, because FT_Done_FreeType also frees the faces still open;
    // member destruction would come too late.
    faces_.clear();
    if (library_->ft) FT_Done_FreeType(library_->ft);
}

const char* FreeTypeRasterizer::fontFileFor(const std::string& fontName) {
    return kFaceFiles[int(fontFace(fontName))];
}

FreeTypeRasterizer::Face* FreeTypeRasterizer::face(const std::string& fontName) {
    if (!library_->ft) return nullptr;
    const std::string file = kFaceFiles[int(pickFace(fontName))];
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    const std::string path = fontDir_ + "/" + file;
    if (FT_New_Face(library_->ft, path.c_str(), 0, &face->ft) != 0) {
        // The empty Face is cached as well, so a font file that fails to open is tried and logged
        // once.
        face->ft = nullptr;
        log("FreeType: cannot open font file %s; labels in '%s' stay blank", path.c_str(),
            fontName.c_str());
    }
    return faces_.emplace(file, std::move(face)).first->second.get();
}

bool FreeTypeRasterizer::rasterize(const std::string& text, const std::string& fontName,
                                   float size, int& width, int& height,
                                   std::vector<uint8_t>& rgba) {
    Face* f = face(fontName);
    // Written as !(size > 0) so that a NaN size is refused too; the output arguments are then left
    // untouched.
    if (!f || !f->ft || !(size > 0) || size > 4096) return false;
    FT_Face ft = f->ft;
    FT_Set_Pixel_Sizes(ft, 0, FT_UInt(std::lround(std::max(1.0f, size))));
    // Both metrics round away from the baseline: an ascender of 1200 gives 19, a descender of -300
    // gives -5, so lines are 24 pixels apart.
    const int ascender = int((ft->size->metrics.ascender + 63) >> 6);
    const int lineHeight = ascender - int(ft->size->metrics.descender >> 6);
    const std::vector<std::u32string> lines = decodeLines(text);
    width = 1;
    for (const auto& line : lines) width = std::max(width, lineWidth(ft, line));
    height = lineHeight * int(lines.size());
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t i = 0; i < lines.size(); ++i)
        drawLine(ft, lines[i], ascender + int(i) * lineHeight, width, height, rgba);
    return true;
}

}  // namespace engine
