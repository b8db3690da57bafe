// Font name -> face: fragments found anywhere in the name, first match wins.
#include "render/TextRasterizer.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/Log.h"

namespace engine {

namespace {

struct FaceRule {
    std::string_view fragment;
    FontFace face;
};

// Order decides: "Courier Bold" meets Courier before Bold and becomes Mono, while "Arial Bold"
// becomes SansBold. The search is case-sensitive.
constexpr FaceRule kFaceRules[] = {
    {"Mono", FontFace::Mono},   {"Courier", FontFace::Mono},  {"Times", FontFace::Serif},
    {"Georgia", FontFace::Serif}, {"Bold", FontFace::SansBold},
};

// Decides only whether a name is logged, not its face: "Thonburi" matches no rule, so it gets Sans
// silently.
constexpr std::string_view kKnownFamilies[] = {
    "Thonburi", "Arial", "Helvetica", "Marker Felt", "Courier", "Times", "Georgia", "DejaVu",
};

// Indexed by FontFace's value, so the order must follow the enum.
constexpr const char* kFaceNames[] = {"sans", "sans bold", "serif", "mono"};

bool isKnownFamily(const std::string& name) {
    return std::any_of(std::begin(kKnownFamilies), std::end(kKnownFamilies),
                       [&](std::string_view f) { return name.find(f) != std::string::npos; });
}

}  // namespace

FontFace TextRasterizer::fontFace(const std::string& fontName) {
    for (const FaceRule& rule : kFaceRules)
        if (fontName.find(rule.fragment) != std::string::npos) return rule.face;
    return FontFace::Sans;
}

FontFace TextRasterizer::pickFace(const std::string& fontName) {
    const FontFace face = fontFace(fontName);
    // insert().second is true only for a name not yet in the set, so each unknown name logs once
    // per rasterizer.
    if (!isKnownFamily(fontName) && warned_.insert(fontName).second)
        log("Text: no font '%s' here; drawing it in %s", fontName.c_str(), kFaceNames[int(face)]);
    return face;
}

}  // namespace engine
