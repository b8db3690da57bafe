// Plist atlas reader: both packer layouts (frame/offset/rotated/sourceSize and
// textureRect/spriteOffset/textureRotated/spriteSourceSize).
#include "resources/AtlasPlist.h"

#include <cstdlib>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Plist.h"

namespace engine {

namespace {

// "{{x,y},{w,h}}" or "{x,y}": the numbers in order; false if the count differs or one
// is not a number.
bool parseNumbers(const std::string& s, float* out, int count) {
    // Braces, commas and spaces all act as separators, so "{{2,4},{30,40}}" yields 2, 4, 30, 40.
    int found = 0;
    const char* p = s.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // Either strtof consumed nothing, or this is one number too many. Testing before the store
        // keeps out from being overrun.
        if (end == p || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

// The names one packer layout gives to the same four facts, so readFrame() can follow a single
// pointer whichever layout it meets.
struct FrameKeys {
    const char *rect, *offset, *rotated, *sourceSize;
};
constexpr FrameKeys kLayouts[] = {
    {"frame", "offset", "rotated", "sourceSize"},
    {"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"},
};

// Reads an optional "{a,b}" value into out; the reason on failure.
std::string readPair(const PlistValue& f, const char* key, const char* what, float* out) {
    const PlistValue* v = f.find(key);
    // A missing key counts as success and leaves out untouched, so the values the caller put there
    // serve as defaults.
    if (!v) return {};
    if (!v->isString() || !parseNumbers(v->text, out, 2)) return std::string("\"") + key + "\" is not a " + what;
    return {};
}

// Empty string on success, else the reason.
std::string readFrame(const PlistValue& f, AtlasFrame& out) {
    if (!f.isDict()) return "not a dictionary";
    const FrameKeys* k = nullptr;
    // The loop does not stop at a match: if a frame has both rectangle keys, the later layout wins
    // and supplies the other three keys as well.
    for (const FrameKeys& layout : kLayouts)
        if (f.find(layout.rect)) k = &layout;
    if (!k) return "no \"frame\" or \"textureRect\" key";
    float r[4], o[2] = {0, 0};
    const PlistValue* rect = f.find(k->rect);
    if (!rect->isString() || !parseNumbers(rect->text, r, 4))
        return std::string("\"") + k->rect + "\" is not a rectangle";
    // The default source size is the frame's own size, so a 30 x 40 rectangle without that key
    // counts as untrimmed. The rectangle must be parsed before this.
    float s[2] = {r[2], r[3]};
    std::string why = readPair(f, k->offset, "point", o);
    if (why.empty()) why = readPair(f, k->sourceSize, "size", s);
    if (!why.empty()) return why;
    // Positions and offsets may be negative, sizes may not. Nothing is written to out until every
    // check has passed.
    if (r[2] < 0 || r[3] < 0 || s[0] < 0 || s[1] < 0) return "negative size";
    out.rect = Rect(r[0], r[1], r[2], r[3]);
    out.offset = Vec2(o[0], o[1]);
    out.sourceSize = Size(s[0], s[1]);
    const PlistValue* rot = f.find(k->rotated);
    out.rotated = rot && rot->truthy();
    return {};
}

// For "ui/hud.plist", a metadata name "sheet.png" gives "ui/sheet.png"; without a usable one the
// result is "ui/hud.png".
std::string textureNameOf(const PlistValue& root, const std::string& plist) {
    if (const PlistValue* meta = root.find("metadata")) {
        // Tried in this order; an entry that is absent, empty or not a string passes the turn to
        // the next.
        for (const char* key : {"textureFileName", "realTextureFileName"})
            if (const PlistValue* t = meta->find(key); t && t->isString() && !t->text.empty()) {
                size_t slash = plist.rfind('/');
                return (slash == std::string::npos ? std::string() : plist.substr(0, slash + 1)) + t->text;
            }
    }
    size_t dot = plist.rfind('.');
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

std::optional<AtlasPlist> fromRoot(const PlistValue& root, const std::string& plist) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("Atlas: %s: no \"frames\" dictionary", plist.c_str());
        return std::nullopt;
    }
    AtlasPlist out;
    out.textureName = textureNameOf(root, plist);
    // keys and items run in parallel: the name at index i belongs to the value at index i.
    for (size_t i = 0; i < frames->keys.size(); ++i) {
        AtlasFrame f;
        f.name = frames->keys[i];
        std::string why = readFrame(frames->items[i], f);
        if (!why.empty()) {
            log("Atlas: %s: frame \"%s\" skipped: %s", plist.c_str(), f.name.c_str(), why.c_str());
            // One bad frame does not fail the atlas, so the returned list can be shorter than the
            // dictionary, or even empty.
            continue;
        }
        out.frames.push_back(std::move(f));
    }
    return out;
}

}  // namespace

// Even with the data in memory, plist matters beyond logging: textureName is derived from its
// folder or its base name.
std::optional<AtlasPlist> readAtlasPlistData(const char* data, size_t size, const std::string& plist) {
    auto root = readPlistData(data, size, plist);
    if (!root) return std::nullopt;
    return fromRoot(*root, plist);
}

std::optional<AtlasPlist> readAtlasPlist(const std::string& plist) {
    auto root = readPlistFile(plist);
    if (!root) return std::nullopt;
    return fromRoot(*root, plist);
}

}  // namespace engine
