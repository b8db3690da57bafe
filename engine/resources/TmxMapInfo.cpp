// TMX reader: a SAX delegate that fills TmxMapInfo. The first problem found stops the read;
// it is reported once, with the file's name.
#include "resources/TmxMapInfo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/Log.h"
#include "resources/Codec.h"
#include "resources/FileUtils.h"
#include "resources/SaxParser.h"

namespace engine {

namespace {

// Limits that keep a damaged file from asking for absurd memory.
constexpr long kMaxSide = 4096;
// The area limit is 4194304 cells, so 2048x2048 just fits, while 4096x4096 is refused although
// each side alone passes. Sides are checked before the product is taken, which keeps it at no more
// than 2^24, within a 32-bit long.
constexpr long kMaxCells = 1L << 22;

// These flags share the 32-bit cell value with the gid: 0x80000005 is gid 5 flipped horizontally.
constexpr uint32_t kFlipBitH = 0x80000000u, kFlipBitV = 0x40000000u, kFlipBitD = 0x20000000u;
constexpr uint32_t kHexRotateBit = 0x10000000u;  // Tiled's fourth flag, hexagonal maps only
// Leaves the low 28 bits, 0x0fffffff. startTileset also uses it as the largest firstgid, since no
// masked gid could reach a higher one.
constexpr uint32_t kGidMask = ~(kFlipBitH | kFlipBitV | kFlipBitD | kHexRotateBit);

// attrs is a flat list of name, value, name, value, ended by a null, hence the step of 2. The
// result points into that list, so callers copy what they keep. Null means the attribute is
// absent, which is not the same as present but empty.
const char* attr(const char** attrs, const char* name) {
    for (int i = 0; attrs[i]; i += 2)
        if (std::strcmp(attrs[i], name) == 0) return attrs[i + 1];
    return nullptr;
}

std::string attrStr(const char** attrs, const char* name) {
    const char* v = attr(attrs, name);
    // Absent and empty look the same here. Where the difference matters, as for an object's "gid"
    // or a property's "value", the callers use attr itself.
    return v ? v : "";
}

// Read in 64 bits on every processor: strtol's long is 32 bits on ARM32, where it stops at its
// limit, and 64 on x86-64, where int() then kept the low bits, so 4294967298 read as 2 there.
int64_t attrInt(const char** attrs, const char* name, int64_t def = 0) {
    const char* v = attr(attrs, name);
    // The default stands in for a missing attribute only. Text without a number reads as 0, and
    // reading stops at the first character that does not fit, so "12.5" gives 12.
    return v ? std::strtoll(v, nullptr, 10) : def;
}

// An int field's attribute, held to the int range.
int attrInt32(const char** attrs, const char* name, int def = 0) {
    // Clamping keeps an oversized number oversized: 4294967298 becomes 2147483647, which the layer
    // size check then refuses, where a plain cast would have turned it into a plausible 2.
    return int(std::clamp<int64_t>(attrInt(attrs, name, def), std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

// A <tile>'s gid: none is an empty cell; a sign or a number past 32 bits is refused, as in CSV
// data (strtoul's unsigned long kept the low 32 bits on x86-64 and stopped at 2^32 - 1 on ARM32).
bool readTileGid(const char* text, uint32_t& gid) {
    gid = 0;
    if (!text) return true;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    // strtoull accepts a minus sign and returns the value wrapped around, so the sign has to be
    // caught before the conversion.
    if (*text == '-') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old value left here
    // would refuse a good gid.
    errno = 0;
    unsigned long long v = std::strtoull(text, nullptr, 10);
    if (errno != 0 || v > 0xffffffffULL) return false;
    gid = uint32_t(v);
    return true;
}

double attrNum(const char** attrs, const char* name, double def = 0) {
    const char* v = attr(attrs, name);
    if (!v) return def;
    double d = std::strtod(v, nullptr);
    // strtod also reads "inf" and "nan". Those fall back to the default, so the object arithmetic
    // starts from finite numbers.
    return std::isfinite(d) ? d : def;
}

// Whole numbers print without a fraction: "85", "85.5".
std::string numberText(double v) {
    char buf[32];
    // The 1e15 bound keeps the cast to long long in range. Larger or fractional values keep ten
    // significant digits.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The slash stays on, so a relative name can be appended directly: "maps/a.tmx" gives "maps/", and
// a bare "a.tmx" gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// folder + relative with "." and inner ".." segments folded; a leading ".." stays, so that
// FileUtils can refuse it.
std::string joinRelative(const std::string& folder, const std::string& rel) {
    // Segments are kept as a stack. For folder "maps/world/" and "../tiles/a.png" it holds maps,
    // world; ".." pops world; then tiles and a.png follow, giving "maps/tiles/a.png".
    std::vector<std::string> parts;
    // A name that begins with a slash is taken as absolute and the folder is ignored.
    std::string all = rel.empty() || rel.front() != '/' ? folder + rel : rel;
    size_t i = 0;
    while (i <= all.size()) {
        size_t j = all.find('/', i);
        if (j == std::string::npos) j = all.size();
        std::string seg = all.substr(i, j - i);
        // Only a real folder name can be cancelled. Without the check on back(), the second ".."
        // of "../../a" would remove the first and the path would point somewhere else.
        if (seg == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (!seg.empty() && seg != ".")
            parts.push_back(seg);
        i = j + 1;
    }
    // The leading slash yields an empty segment, which the loop drops, so it is put back here.
    std::string out = all.size() && all.front() == '/' ? "/" : "";
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? "/" : "") + parts[k];
    return out;
}

// Takes over the contents of raw: the masked values are moved into the layer, and the caller must
// not rely on raw afterwards. gids and flips end up the same length, one entry per cell. The
// hexagonal rotation bit is cleared without being recorded.
void splitFlips(std::vector<uint32_t>& raw, TmxLayer& layer) {
    layer.flips.assign(raw.size(), 0);
    for (size_t i = 0; i < raw.size(); ++i) {
        uint32_t g = raw[i];
        layer.flips[i] = uint8_t((g & kFlipBitH ? kTmxFlipH : 0) | (g & kFlipBitV ? kTmxFlipV : 0) |
                                 (g & kFlipBitD ? kTmxFlipD : 0));
        raw[i] = g & kGidMask;
    }
    layer.gids = std::move(raw);
}

// Empty on success, else the reason.
std::string decodeCsv(const std::string& text, size_t cells, std::vector<uint32_t>& out) {
    // Expects `out` to be empty, because its size is what gets compared with the cell count;
    // startData clears raw_ for this. Separators are skipped in runs, so line breaks and a
    // trailing comma do no harm, and "1,,2" is two values, not three.
    const char* p = text.c_str();
    while (*p) {
        if (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        errno = 0;
        unsigned long v = std::strtoul(p, &end, 10);
        // end == p means no digit was found; without that test p would never advance and the loop
        // would not end. The range test matters where unsigned long has 64 bits; where it has 32,
        // errno reports the overflow.
        if (end == p || *p == '-' || errno != 0 || v > 0xffffffffUL) return "bad number in CSV data";
        // Tested before the push, so overlong data stops at the first extra value instead of
        // growing the vector.
        if (out.size() == cells) return "more CSV values than cells";
        out.push_back(uint32_t(v));
        p = end;
    }
    return out.size() == cells ? "" : "CSV data has " + std::to_string(out.size()) + " values for " +
                                          std::to_string(cells) + " cells";
}

std::string decodeBase64(const std::string& text, const std::string& compression, size_t cells,
                         std::vector<uint32_t>& out) {
    auto bytes = base64Decode(text);
    if (!bytes) return "bad base64 data";
    if (compression == "zlib" || compression == "gzip") {
        bytes = inflateBytes(*bytes, cells * 4);
        if (!bytes) return compression + " data is damaged or too long";
    } else if (!compression.empty()) {
        return "unknown compression \"" + compression + "\"";
    }
    // Each cell takes four bytes. The exact match is what lets the loop below read b[0] to b[3]
    // without a bounds check.
    if (bytes->size() != cells * 4)
        return "layer data has " + std::to_string(bytes->size()) + " bytes for " + std::to_string(cells) + " cells";
    out.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        const uint8_t* b = bytes->data() + i * 4;
        // Cells are stored lowest byte first. Putting them together by shifts gives the same value
        // on any processor: bytes 05 00 00 80 become 0x80000005, gid 5 with the horizontal flip.
        out[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return {};
}

// Reads one file, either a map or, with tsxOnly, a .tsx whose root is the tileset. The parser
// calls startElement, textHandler and endElement; the start functions append to `map` and note
// which element is open, so that children and text find their owner. After a map, finish() must
// run before the result is used. `map` may be half filled and counts only while `error` is empty.
class TmxBuilder : public SaxDelegate {
public:
    TmxBuilder(std::string fileName, bool tsxOnly) : file_(std::move(fileName)), tsxOnly_(tsxOnly) {}

    TmxMapInfo map;
    std::string error;
    bool errorLogged = false;  // a nested reader already said why

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override {
        // Text may arrive in several pieces, so it is appended. One buffer serves both layer data
        // and property text; startData and startProperty empty it.
        if (data_ || property_) text_.append(text, size_t(length));
    }

    // Checks made once the whole file is read.
    void finish();

private:
    void fail(std::string why) {
        // Keeps the first reason. The parser still runs to the end of the file, but startElement
        // and endElement then only keep their bookkeeping.
        if (error.empty()) error = std::move(why);
    }
    void startMap(const char** attrs);
    void startTileset(const char** attrs);
    void startLayer(const char** attrs);
    void startData(const char** attrs);
    void startObject(const char** attrs);
    void startProperty(const char** attrs);
    void endData();
    bool loadExternalTileset(TmxTileset& ts);
    TmxProperties* propertiesTarget();

    std::string file_;
    bool tsxOnly_;
    // What is open, by the depth of its element (0: not open). Indices, not pointers: the
    // vectors they point into keep growing.
    struct Open {
        size_t depth = 0, index = 0;
        explicit operator bool() const { return depth != 0; }
    };
    // Looked up again on each call, because an emplace_back on the vector can move its elements.
    // Do not hold the pointer across one.
    TmxTileset* tileset() { return tileset_ ? &map.tilesets[tileset_.index] : nullptr; }
    TmxLayer* layer() { return layer_ ? &map.layers[layer_.index] : nullptr; }
    TmxObjectGroup* group() { return group_ ? &map.objectGroups[group_.index] : nullptr; }
    TmxProperties* object() { return object_ && group_ ? &group()->objects[object_.index] : nullptr; }
    // Call it from a start function, when startElement has already pushed the name: the depth is
    // then that of the element itself, and its direct children sit at depth + 1.
    Open here(size_t index) const { return {open_.size(), index}; }

    std::vector<std::string> open_;  // element names from the root down
    Open tileset_, layer_, group_, object_, data_, property_;
    std::string encoding_, compression_, text_, propName_;
    std::vector<uint32_t> raw_;
};

void TmxBuilder::startElement(const char* name, const char** attrs) {
    std::string parent = open_.empty() ? "" : open_.back();
    // Pushed even after an error, since endElement pops every time; otherwise the stack would no
    // longer match the file.
    open_.push_back(name);
    if (!error.empty()) return;
    std::string n = name;
    bool topLevel = parent == "map" || parent == "group";  // tile collision shapes are not map objects
    if (n == "map" && open_.size() == 1) startMap(attrs);
    else if (n == "tileset" && (parent == "map" || (tsxOnly_ && open_.size() == 1))) startTileset(attrs);
    else if (n == "image" && parent == "tileset" && tileset_ && open_.size() == tileset_.depth + 1) {
        TmxTileset* ts = tileset();
        // file_ is the .tsx when an external tileset is being read, so its image resolves against
        // the .tsx's own folder, not the map's.
        ts->image = joinRelative(folderOf(file_), attrStr(attrs, "source"));
        ts->imageWidth = attrInt32(attrs, "width");
        ts->imageHeight = attrInt32(attrs, "height");
    } else if (n == "layer" && topLevel) startLayer(attrs);
    else if (n == "data" && layer_ && open_.size() == layer_.depth + 1) startData(attrs);
    else if (n == "chunk") fail("infinite maps are not read");
    else if (n == "tile" && data_ && open_.size() == data_.depth + 1) {
        // layer() is not null here, because data_ opens only inside an open layer and closes
        // before it. Testing before the push bounds raw_ by the cell count.
        if (raw_.size() == size_t(layer()->width) * size_t(layer()->height))
            return fail("more <tile> elements than cells");
        uint32_t gid = 0;
        if (!readTileGid(attr(attrs, "gid"), gid))
            return fail("layer \"" + layer()->name + "\": bad gid \"" + attrStr(attrs, "gid") + "\"");
        raw_.push_back(gid);
    } else if (n == "objectgroup" && topLevel) {
        map.objectGroups.push_back({attrStr(attrs, "name"), {}, {}});
        group_ = here(map.objectGroups.size() - 1);
    } else if (n == "object" && group_ && open_.size() == group_.depth + 1) startObject(attrs);
    else if (n == "property" && parent == "properties") startProperty(attrs);
}

void TmxBuilder::endElement(const char* name) {
    (void)name;
    // Values are stored first, markers closed second, the name popped last: propertiesTarget needs
    // the full stack, and endData needs the layer still open. An element's depth is at least 1, so
    // a marker that is not open, at 0, does not match.
    size_t depth = open_.size();
    if (error.empty()) {
        if (property_.depth == depth) {
            if (TmxProperties* target = propertiesTarget()) (*target)[propName_] = text_;
        }
        if (data_.depth == depth) endData();
    }
    for (Open* o : {&tileset_, &layer_, &group_, &object_, &data_, &property_})
        if (o->depth == depth) *o = Open{};
    if (!open_.empty()) open_.pop_back();
}

void TmxBuilder::startMap(const char** attrs) {
    if (tsxOnly_) return fail("a .tsx file must hold a <tileset>");
    map.orientation = attrStr(attrs, "orientation");
    int64_t w = attrInt(attrs, "width"), h = attrInt(attrs, "height");
    int64_t tw = attrInt(attrs, "tilewidth"), th = attrInt(attrs, "tileheight");
    if (attrInt(attrs, "infinite") != 0) return fail("infinite maps are not read");
    // The numbers are still 64-bit here, and the side checks come before the product, so w * h
    // cannot overflow.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxCells)
        return fail("map size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
    if (tw <= 0 || th <= 0 || tw > kMaxSide || th > kMaxSide) return fail("bad tile size");
    // Set only once all checks have passed. startTileset and finish therefore read a width of 0 as
    // "no usable <map> yet".
    map.width = int(w);
    map.height = int(h);
    map.tileWidth = int(tw);
    map.tileHeight = int(th);
}

void TmxBuilder::startTileset(const char** attrs) {
    if (!tsxOnly_ && map.width == 0) return fail("<tileset> outside <map>");
    map.tilesets.emplace_back();
    size_t index = map.tilesets.size() - 1;
    TmxTileset& ts = map.tilesets.back();
    int64_t first = attrInt(attrs, "firstgid", 1);
    if (first <= 0 || uint64_t(first) > kGidMask) return fail("bad firstgid");
    ts.firstGid = uint32_t(first);
    ts.source = attrStr(attrs, "source");
    if (!ts.source.empty()) {
        if (tsxOnly_) return fail("a .tsx file may not point to another");
        // tileset_ stays closed on this path, so an <image> or <properties> inside the reference
        // is ignored. The reference `ts` stays valid because the nested reader fills a map of its
        // own.
        loadExternalTileset(ts);
        return;  // a reference has no children that matter
    }
    ts.name = attrStr(attrs, "name");
    ts.tileWidth = attrInt32(attrs, "tilewidth");
    ts.tileHeight = attrInt32(attrs, "tileheight");
    ts.spacing = attrInt32(attrs, "spacing");
    ts.margin = attrInt32(attrs, "margin");
    ts.tileCount = attrInt32(attrs, "tilecount");
    ts.columns = attrInt32(attrs, "columns");
    // A tile size above zero with spacing of zero or more also keeps finish from dividing by zero.
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0 || ts.spacing < 0 || ts.margin < 0 || ts.tileCount < 0 ||
        ts.columns < 0)
        return fail("tileset \"" + ts.name + "\" has a bad tile size, spacing, margin or count");
    tileset_ = here(index);
}

bool TmxBuilder::loadExternalTileset(TmxTileset& ts) {
    std::string tsx = joinRelative(folderOf(file_), ts.source);
    std::string path = FileUtils::instance().fullPath(tsx);
    if (path.empty()) {
        fail("tileset file \"" + tsx + "\" not found");
        return false;
    }
    auto bytes = FileUtils::instance().readFile(tsx);
    // The nested reader refuses a <tileset> that has a source, so .tsx files cannot chain or loop.
    TmxBuilder inner(tsx, true);
    SaxParser parser;
    parser.init("UTF-8");
    parser.setDelegate(&inner);
    if (!bytes || !parser.parseData(reinterpret_cast<const char*>(bytes->data()), bytes->size(), tsx)) {
        fail("tileset file \"" + tsx + "\" is unreadable");
        errorLogged = true;
        return false;
    }
    if (inner.error.empty() && inner.map.tilesets.size() != 1) inner.error = "no <tileset> element";
    if (!inner.error.empty()) {
        fail(tsx + ": " + inner.error);
        return false;
    }
    // The first gid and the source belong to the map's reference, not to the .tsx, so they are
    // saved before the move replaces the whole struct. Missing columns and tile counts are filled
    // in later by the outer finish().
    uint32_t first = ts.firstGid;
    std::string source = ts.source;
    ts = std::move(inner.map.tilesets.front());
    ts.firstGid = first;
    ts.source = source;
    return true;
}

void TmxBuilder::startLayer(const char** attrs) {
    map.layers.emplace_back();
    TmxLayer& l = map.layers.back();
    l.name = attrStr(attrs, "name");
    // A layer without its own size takes the map's.
    l.width = attrInt32(attrs, "width", map.width);
    l.height = attrInt32(attrs, "height", map.height);
    l.visible = attrInt(attrs, "visible", 1) != 0;
    l.opacity = float(attrNum(attrs, "opacity", 1));
    if (l.width <= 0 || l.height <= 0 || l.width > kMaxSide || l.height > kMaxSide ||
        long(l.width) * l.height > kMaxCells)
        return fail("layer \"" + l.name + "\" has a bad size");
    layer_ = here(map.layers.size() - 1);
}

void TmxBuilder::startData(const char** attrs) {
    encoding_ = attrStr(attrs, "encoding");
    compression_ = attrStr(attrs, "compression");
    // An empty encoding means one <tile> element per cell; those are gathered in raw_ by
    // startElement instead of through text_.
    if (!encoding_.empty() && encoding_ != "csv" && encoding_ != "base64")
        return fail("layer \"" + layer()->name + "\": unknown encoding \"" + encoding_ + "\"");
    if (encoding_ != "base64" && !compression_.empty())
        return fail("layer \"" + layer()->name + "\": compression without base64");
    // Only the depth of data_ is used; the index means nothing. The same holds for property_.
    data_ = here(0);
    text_.clear();
    raw_.clear();
}

void TmxBuilder::endData() {
    TmxLayer& l = *layer();
    size_t cells = size_t(l.width) * size_t(l.height);
    std::string why;
    if (encoding_ == "csv") why = decodeCsv(text_, cells, raw_);
    else if (encoding_ == "base64") why = decodeBase64(text_, compression_, cells, raw_);
    else if (raw_.size() != cells)
        why = std::to_string(raw_.size()) + " <tile> elements for " + std::to_string(cells) + " cells";
    // `why` is empty only if raw_ holds exactly one value per cell, which splitFlips then carries
    // over to gids and flips.
    if (!why.empty()) return fail("layer \"" + l.name + "\": " + why);
    splitFlips(raw_, l);
    raw_.clear();
}

void TmxBuilder::startObject(const char** attrs) {
    TmxProperties o;
    double x = attrNum(attrs, "x"), y = attrNum(attrs, "y");
    double w = attrNum(attrs, "width"), h = attrNum(attrs, "height");
    // Map height in pixels, used to turn y upward. With 10 rows of 32 it is 320: an object at y
    // 100 with height 20 gets 320 - 100 - 20 = 200, while a tile object there gets 220, as its y
    // already marks the bottom edge.
    double mapH = double(map.height) * map.tileHeight;
    // Tile objects hang from their bottom-left corner, the others from their top-left.
    double up = attr(attrs, "gid") ? mapH - y : mapH - y - h;
    o["x"] = numberText(x);
    o["y"] = numberText(up);
    o["width"] = numberText(w);
    o["height"] = numberText(h);
    o["name"] = attrStr(attrs, "name");
    o["type"] = attr(attrs, "type") ? attrStr(attrs, "type") : attrStr(attrs, "class");
    group()->objects.push_back(std::move(o));
    object_ = here(group()->objects.size() - 1);
}

void TmxBuilder::startProperty(const char** attrs) {
    // Must be set before propertiesTarget is called, which compares it with the positional names.
    propName_ = attrStr(attrs, "name");
    const char* v = attr(attrs, "value");
    text_.clear();
    // A value attribute, even an empty one, is stored at once and property_ stays closed, so the
    // element's text is ignored. Without one, endElement stores the collected text, which may be
    // empty.
    if (v) {
        if (TmxProperties* target = propertiesTarget()) (*target)[propName_] = v;
        return;
    }
    property_ = here(0);  // multi-line strings are the element's text
}

// The element that owns the <properties> being read: map, tileset, layer, group or object.
TmxProperties* TmxBuilder::propertiesTarget() {
    // The stack must end in owner, "properties", "property". For map, objectgroup, object,
    // properties, property the size is 5: the owner is open_[2] and its depth is 3. Comparing that
    // depth with the open marker drops properties of elements not being recorded, such as objects
    // in a tile's collision shapes.
    if (open_.size() < 3 || open_[open_.size() - 2] != "properties") return nullptr;
    const std::string& owner = open_[open_.size() - 3];
    // Only these four are protected. A custom property called "name" or "type" replaces the
    // object's attribute of that name.
    static const char* kPositional[] = {"x", "y", "width", "height"};
    size_t ownerDepth = open_.size() - 2;
    if (owner == "object" && object_.depth == ownerDepth) {
        for (const char* k : kPositional)
            if (propName_ == k) return nullptr;  // the position the map loader computed wins
        return object();
    }
    if (owner == "layer" && layer_.depth == ownerDepth) return &layer()->properties;
    if (owner == "objectgroup" && group_.depth == ownerDepth) return &group()->properties;
    if (owner == "tileset" && tileset_.depth == ownerDepth) return &tileset()->properties;
    if (owner == "map" && ownerDepth == 1) return &map.properties;
    return nullptr;
}

void TmxBuilder::finish() {
    if (!error.empty()) return;
    if (tsxOnly_) return;
    if (map.width == 0) return fail("no <map> element");
    // Counts are completed before the gid check below, because tilesetForGid relies on tileCount.
    // Columns come before the tile count, which is computed from them.
    for (TmxTileset& ts : map.tilesets) {
        if (ts.columns == 0 && ts.imageWidth > 0)
            ts.columns = (ts.imageWidth - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing);
        if (ts.tileCount == 0 && ts.imageHeight > 0 && ts.columns > 0)
            ts.tileCount = ts.columns * ((ts.imageHeight - 2 * ts.margin + ts.spacing) / (ts.tileHeight + ts.spacing));
        if (ts.image.empty()) continue;  // a collection of single images; drawn by nobody
        if (!FileUtils::instance().exists(ts.image))
            return fail("tileset \"" + ts.name + "\": image \"" + ts.image + "\" not found");
    }
    for (TmxLayer& l : map.layers) {
        if (l.gids.empty()) {  // a layer without <data> is an empty layer, not a short one
            l.gids.assign(size_t(l.width) * size_t(l.height), 0);
            l.flips.assign(l.gids.size(), 0);
        }
    }
    // Left until the whole file is read, so that the order of tilesets and layers in it does not
    // matter. Empty cells are skipped, since tilesetForGid gives null for 0 as well.
    for (const TmxLayer& l : map.layers)
        for (uint32_t g : l.gids)
            if (g != 0 && !map.tilesetForGid(g))
                return fail("layer \"" + l.name + "\": gid " + std::to_string(g) + " is beyond the tilesets");
}

}  // namespace

const TmxObjectGroup* TmxMapInfo::objectGroup(const std::string& name) const {
    // With duplicate names the first in the list wins. The pointer goes into the vector, so it
    // lasts only while this map lives and its list is not changed.
    for (const TmxObjectGroup& g : objectGroups)
        if (g.name == name) return &g;
    return nullptr;
}

const TmxLayer* TmxMapInfo::layer(const std::string& name) const {
    for (const TmxLayer& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

const TmxTileset* TmxMapInfo::tilesetForGid(uint32_t gid) const {
    const TmxTileset* best = nullptr;
    // The list need not be sorted; of two equal first gids the earlier entry wins. With tilesets
    // starting at 1 and 101, gid 100 goes to the first. If that one is cut from an image and has
    // 64 tiles, 100 - 1 = 99 lies past its end and the result is null, not the next tileset.
    for (const TmxTileset& ts : tilesets)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    if (!best || gid == 0) return nullptr;
    // A collection of single images numbers its tiles freely (ids survive deletions), so only
    // a tileset cut from one image has a last gid.
    if (!best->image.empty() && best->tileCount > 0 && gid - best->firstGid >= uint32_t(best->tileCount))
        return nullptr;
    return best;
}

std::optional<TmxMapInfo> readTmxData(const char* data, size_t size, const std::string& name) {
    SaxParser parser;
    parser.init("UTF-8");
    // `name` serves both for messages and as the base folder for .tsx files and images, so it must
    // be the map's path even when the data comes from memory.
    TmxBuilder builder(name, false);
    parser.setDelegate(&builder);
    if (!parser.parseData(data, size, name)) return std::nullopt;  // logged
    builder.finish();
    if (!builder.error.empty()) {
        if (!builder.errorLogged) log("TMX: %s: %s", name.c_str(), builder.error.c_str());
        return std::nullopt;
    }
    // The move hands over the tile vectors; returning the member plainly would copy them.
    return std::move(builder.map);
}

std::optional<TmxMapInfo> readTmxFile(const std::string& name) {
    auto bytes = FileUtils::instance().readFile(name);
    if (!bytes) return std::nullopt;
    return readTmxData(reinterpret_cast<const char*>(bytes->data()), bytes->size(), name);
}

}  // namespace engine
