// assetdump [--root DIR] FILE
//
// Prints what the engine reads from a TMX map (.tmx) or a plist atlas (.plist) as one JSON
// object, so that content tools and tests see the data exactly as the game will. Names
// inside the file (tilesets, images, textures) resolve against DIR; by default that is the
// nearest enclosing "Resources" folder (the game's resource root), else the folder of FILE. Exit status: 0 read, 1 the file could not be read (the reason is on stderr),
// 2 bad arguments.
#include <cstdio>
#include <string>

#include "base/Log.h"
#include "resources/AtlasPlist.h"
#include "resources/FileUtils.h"
#include "resources/TmxMapInfo.h"

using namespace engine;

namespace {

// Pretty-printed JSON, two spaces per level; short number arrays stay on one line.
class Json {
public:
    // The separator is written at the parent's depth, before the depth grows. The caller passes
    // the bracket itself and must close with the matching one.
    void open(char bracket) {
        comma();
        out_ += bracket;
        ++depth_;
        first_ = true;
    }
    // The depth drops first so that the bracket lines up with the line that opened it. If nothing
    // was written inside, first_ is still true and the result is a plain {} or []. Clearing first_
    // then makes the closed container count as a value of its parent, so the next sibling gets its
    // comma.
    void close(char bracket) {
        --depth_;
        if (!first_) newline();
        out_ += bracket;
        first_ = false;
    }
    void key(const std::string& k) {
        comma();
        quote(k);
        out_ += ": ";
        first_ = true;
        // Makes the next comma() do nothing but clear the flag, so the value stays on the key's
        // line.
        afterKey_ = true;
    }
    void str(const std::string& s) {
        comma();
        quote(s);
    }
    void num(double v) {
        comma();
        char buf[32];
        // Ten significant digits print any 32-bit integer in full, without an exponent.
        std::snprintf(buf, sizeof buf, "%.10g", v);
        out_ += buf;
    }
    void boolean(bool b) {
        comma();
        out_ += b ? "true" : "false";
    }
    void field(const std::string& k, const std::string& v) { key(k), str(v); }
    void field(const std::string& k, double v) { key(k), num(v); }
    // Needs a name of its own: a bool passed to field() would convert to double and print as 1 or
    // 0.
    void flag(const std::string& k, bool v) { key(k), boolean(v); }
    // [a, b, c] on one line.
    template <class It>
    void inlineNumbers(It begin, It end) {
        // Called once for the whole list, which counts as a single value; the separators inside
        // are written directly and leave first_ alone.
        comma();
        out_ += '[';
        for (It it = begin; it != end; ++it) {
            if (it != begin) out_ += ", ";
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.10g", double(*it));
            out_ += buf;
        }
        out_ += ']';
    }
    const std::string& text() const { return out_; }

private:
    // Every value and key passes through here before it is written. Straight after a key nothing
    // is added; otherwise a comma goes in unless this is the container's first entry, then a new
    // line, except at the top level.
    void comma() {
        if (afterKey_) {
            afterKey_ = false;
            first_ = false;
            return;
        }
        if (!first_) out_ += ',';
        if (depth_ > 0) newline();
        first_ = false;
    }
    void newline() { out_ += '\n' + std::string(size_t(depth_) * 2, ' '); }
    void quote(const std::string& s) {
        out_ += '"';
        // The unsigned type matters: as a signed char, the bytes of a UTF-8 character would be
        // negative, fall below 0x20 and be escaped as control characters. As it is they are copied
        // unchanged.
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += char(c);
            } else if (c == '\n') {
                out_ += "\\n";
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += char(c);
            }
        }
        out_ += '"';
    }

    std::string out_;
    int depth_ = 0;
    // One first_ serves all levels, because open() sets it for the new container and close()
    // clears it for the parent.
    bool first_ = true, afterKey_ = false;
};

// Values stay strings even where the text looks like a number or a bool.
void properties(Json& j, const TmxProperties& props) {
    j.open('{');
    for (const auto& [k, v] : props) {
        j.key(k);
        j.str(v);
    }
    j.close('}');
}

void tileset(Json& j, const TmxTileset& ts) {
    j.open('{');
    j.field("name", ts.name);
    j.field("firstGid", ts.firstGid);
    j.field("tileCount", ts.tileCount);
    j.field("columns", ts.columns);
    j.field("tileWidth", ts.tileWidth);
    j.field("tileHeight", ts.tileHeight);
    j.field("margin", ts.margin);
    j.field("spacing", ts.spacing);
    j.field("image", ts.image);
    j.field("source", ts.source);
    j.close('}');
}

void layer(Json& j, const TmxLayer& l) {
    j.open('{');
    j.field("name", l.name);
    j.field("width", l.width);
    j.field("height", l.height);
    j.flag("visible", l.visible);
    j.field("opacity", l.opacity);
    j.key("gids");
    j.open('[');
    for (int row = 0; row < l.height; ++row) {
        // gids is stored row by row and must hold width x height entries. With a width of 5, row 2
        // covers entries 10 to 14.
        auto first = l.gids.begin() + ptrdiff_t(row) * l.width;
        j.inlineNumbers(first, first + l.width);
    }
    j.close(']');
    j.key("flips");
    j.open('[');
    for (size_t i = 0; i < l.flips.size(); ++i) {
        // Only flipped cells are listed, each with its index, so most maps do not repeat a long
        // run of zeros.
        if (!l.flips[i]) continue;
        j.open('{');
        j.field("index", double(i));
        j.flag("h", l.flips[i] & kTmxFlipH);
        j.flag("v", l.flips[i] & kTmxFlipV);
        j.flag("d", l.flips[i] & kTmxFlipD);
        j.close('}');
    }
    j.close(']');
    j.key("properties"), properties(j, l.properties);
    j.close('}');
}

void dumpMap(Json& j, const std::string& file, const TmxMapInfo& m) {
    j.open('{');
    j.field("kind", "map");
    j.field("file", file);
    j.field("orientation", m.orientation);
    j.field("width", m.width);
    j.field("height", m.height);
    j.field("tileWidth", m.tileWidth);
    j.field("tileHeight", m.tileHeight);
    j.key("properties"), properties(j, m.properties);
    j.key("tilesets"), j.open('[');
    for (const TmxTileset& ts : m.tilesets) tileset(j, ts);
    j.close(']');
    j.key("layers"), j.open('[');
    for (const TmxLayer& l : m.layers) layer(j, l);
    j.close(']');
    j.key("objectGroups"), j.open('[');
    for (const TmxObjectGroup& g : m.objectGroups) {
        j.open('{');
        j.field("name", g.name);
        j.key("properties"), properties(j, g.properties);
        j.key("objects"), j.open('[');
        // An object is a property list too, so its position and size, if present, also come out as
        // strings.
        for (const TmxProperties& o : g.objects) properties(j, o);
        j.close(']');
        j.close('}');
    }
    j.close(']');
    j.close('}');
}

void dumpAtlas(Json& j, const std::string& file, const AtlasPlist& a) {
    j.open('{');
    j.field("kind", "atlas");
    j.field("file", file);
    j.field("texture", a.textureName);
    j.key("frames"), j.open('[');
    for (const AtlasFrame& f : a.frames) {
        float rect[] = {f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height};
        float offset[] = {f.offset.x, f.offset.y};
        float source[] = {f.sourceSize.width, f.sourceSize.height};
        j.open('{');
        j.field("name", f.name);
        j.key("rect"), j.inlineNumbers(rect, rect + 4);
        j.key("offset"), j.inlineNumbers(offset, offset + 2);
        j.flag("rotated", f.rotated);
        j.key("sourceSize"), j.inlineNumbers(source, source + 2);
        j.close('}');
    }
    j.close(']');
    j.close('}');
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length is compared first, since the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The last "/Resources/" wins, which is the nearest folder. The 10 characters kept after its start
// are "/Resources" without the closing slash: "a/Resources/x/m.tmx" gives "a/Resources". A
// relative path that begins with the folder has no slash before it and needs the second test.
std::string defaultRoot(const std::string& file) {
    size_t at = file.rfind("/Resources/");
    if (at != std::string::npos) return file.substr(0, at + 10);
    if (file.compare(0, 10, "Resources/") == 0) return "Resources";
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

int usage() {
    std::fprintf(stderr, "usage: assetdump [--root DIR] FILE.tmx|FILE.plist\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A --root at the very end has no value, so it falls through to the next test and ends in
        // the usage message.
        if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (!a.empty() && a[0] == '-') return usage();
        else if (file.empty()) file = a;
        else return usage();
    }
    if (file.empty()) return usage();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) root = defaultRoot(file);
    std::string name = file;
    // The readers take names relative to the root, so a path under it is shortened:
    // "a/Resources/x/m.tmx" becomes "x/m.tmx". The root's trailing slashes have to be gone by now,
    // or "root/" plus a slash would not match. Other paths stay as given.
    if (name.compare(0, root.size() + 1, root + "/") == 0) name = name.substr(root.size() + 1);
    // Must come before the readers, which look up the file and the names inside it under this
    // root.
    FileUtils::instance().setResourceRoot(root);
    Json j;
    if (endsWith(name, ".tmx")) {
        auto m = readTmxFile(name);
        if (!m) return 1;
        dumpMap(j, name, *m);
    } else if (endsWith(name, ".plist")) {
        auto a = readAtlasPlist(name);
        if (!a) return 1;
        dumpAtlas(j, name, *a);
    } else {
        std::fprintf(stderr, "assetdump: %s: not a .tmx map or a .plist atlas\n", file.c_str());
        return 2;
    }
    // Written only once the whole dump is built, so a file that cannot be read leaves stdout
    // empty.
    std::printf("%s\n", j.text().c_str());
    return 0;
}
