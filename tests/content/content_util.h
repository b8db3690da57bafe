// Helpers of the content check: the game's resource root, the manifest the generator
// writes, the XML tables as rows of key -> text, and the maps' objects by cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "resources/AtlasPlist.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/SaxParser.h"
#include "resources/TmxMapInfo.h"
#include "store/Settings.h"

namespace content {

inline std::string resourceRoot() { return std::string(TOWERDEF_SOURCE_DIR) + "/Resources"; }

// The file utilities as the game sets them up: the root and the game's search paths.
inline void useGameResources() {
    engine::FileUtils::reset();
    engine::Settings::reset();
    engine::Audio::reset();
    auto& fu = engine::FileUtils::instance();
    fu.setResourceRoot(resourceRoot());
    for (const char* p : {"Published-iOS", "Published-iOS/resources-iphonehd", "music", "animation",
                          "imgs", "config"})
        fu.addSearchPath(p);
}

struct ManifestEntry {
    std::string name;
    int width = 0, height = 0;
    std::string home;  // atlas name, "file", "atlas" (a plist) or "sound"
};

inline std::vector<ManifestEntry> readManifest() {
    std::vector<ManifestEntry> out;
    std::ifstream in(resourceRoot() + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        ManifestEntry e;
        std::string w, h;
        std::getline(s, e.name, '\t');
        std::getline(s, w, '\t');
        std::getline(s, h, '\t');
        std::getline(s, e.home, '\t');
        e.width = std::atoi(w.c_str());
        e.height = std::atoi(h.c_str());
        out.push_back(e);
    }
    return out;
}

using Row = std::map<std::string, std::string>;

// Rows of one table, read with the engine's SAX parser the way the game's reader does:
// attributes of the row element and the text of its child elements both become keys.
class RowReader : public engine::SaxDelegate {
public:
    explicit RowReader(std::string rowElement) : row_(std::move(rowElement)) {}
    void startElement(const char* name, const char** attrs) override {
        last_ = name;
        if (last_ == row_) current_.clear();
        for (int i = 0; attrs && attrs[i]; i += 2) current_[attrs[i]] = attrs[i + 1];
    }
    void endElement(const char* name) override {
        if (row_ == name) rows.push_back(current_);
        last_.clear();
    }
    void textHandler(const char* text, int length) override {
        if (!last_.empty() && last_ != row_) current_[last_] = std::string(text, size_t(length));
    }
    std::vector<Row> rows;

private:
    std::string row_, last_;
    Row current_;
};

inline std::vector<Row> readTable(const std::string& file, const std::string& rowElement) {
    RowReader reader(rowElement);
    engine::SaxParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegate(&reader);
    EXPECT_TRUE(parser.parse(file)) << file;
    return reader.rows;
}

inline int num(const Row& r, const std::string& key) {
    auto it = r.find(key);
    return it == r.end() ? 0 : std::atoi(it->second.c_str());
}
inline double real(const Row& r, const std::string& key) {
    auto it = r.find(key);
    return it == r.end() ? 0.0 : std::atof(it->second.c_str());
}

// Rows of a table that belong to one map id.
inline std::vector<Row> rowsOf(const std::vector<Row>& rows, const char* key, int mapId) {
    std::vector<Row> out;
    for (const Row& r : rows)
        if (num(r, key) == mapId) out.push_back(r);
    return out;
}

struct Cell {
    int col = 0, row = 0;  // row 0 at the bottom, as the game computes it from "x", "y"
    bool operator<(const Cell& o) const { return row != o.row ? row < o.row : col < o.col; }
    bool operator==(const Cell& o) const { return row == o.row && col == o.col; }
};

inline Cell cellOf(const engine::TmxProperties& o) {
    return {int(std::atof(o.at("x").c_str()) / 80), int(std::atof(o.at("y").c_str()) / 80)};
}

inline int prop(const engine::TmxProperties& o, const std::string& key) {
    auto it = o.find(key);
    return it == o.end() ? 0 : std::atoi(it->second.c_str());
}

// Every picture of the manifest by its game name, decoded: image files as they are, atlas
// frames cut from their decoded texture and put back into their untrimmed box.
class Pictures {
public:
    Pictures() {
        for (const ManifestEntry& e : readManifest()) {
            if (e.home == "file") files_.insert(e.name);
            if (e.home != "atlas") continue;
            auto plist = engine::readAtlasPlist(e.name);
            if (!plist) continue;
            for (const auto& f : plist->frames) frames_.emplace(f.name, std::make_pair(plist->textureName, f));
        }
    }

    std::optional<engine::Image> get(const std::string& name) {
        if (files_.count(name)) return decode(name);
        auto it = frames_.find(name);
        if (it == frames_.end()) return std::nullopt;
        auto& sheet = sheets_[it->second.first];
        if (!sheet) sheet = decode(it->second.first);
        if (!sheet) return std::nullopt;
        const engine::AtlasFrame& f = it->second.second;
        const engine::Rect& r = f.rect;
        engine::Image out;
        out.width = int(f.sourceSize.width);
        out.height = int(f.sourceSize.height);
        out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
        // Where the trimmed part sits in the picture: its offset is from the centre, y up.
        const int left = int((f.sourceSize.width - r.size.width) / 2 + f.offset.x);
        const int top = int((f.sourceSize.height - r.size.height) / 2 - f.offset.y);
        for (int y = 0; y < int(r.size.height); ++y)
            for (int x = 0; x < int(r.size.width) * 4; ++x)
                out.rgba[size_t((top + y) * out.width * 4 + left * 4 + x)] =
                    sheet->rgba[size_t((int(r.origin.y) + y) * sheet->width * 4 + int(r.origin.x) * 4 + x)];
        return out;
    }

private:
    static std::optional<engine::Image> decode(const std::string& name) {
        auto data = engine::FileUtils::instance().readFile(name);
        if (!data) return std::nullopt;
        return engine::decodePng(data->data(), data->size(), name);
    }

    std::set<std::string> files_;
    std::map<std::string, std::pair<std::string, engine::AtlasFrame>> frames_;
    std::map<std::string, std::optional<engine::Image>> sheets_;
};

// Bounding box of the pixels with alpha above `threshold`, in image pixels with y down:
// {x0, y0, x1, y1} (end exclusive); all zero for a picture with nothing in it.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
inline PixelBox opaqueBox(const engine::Image& img, int threshold = 24) {
    PixelBox b{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[size_t(y * img.width + x) * 4 + 3] > threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    if (b.x1 == 0) return {};
    return b;
}

// Level kind by map id: 41 is the guided defence level.
inline int slotOf(int mapId) { return mapId == 41 ? 1 : (mapId - 1) % 10 + 1; }
inline bool isAttack(int mapId) { return slotOf(mapId) == 5 || slotOf(mapId) == 9; }
inline bool isBoss(int mapId) { return slotOf(mapId) == 6 || slotOf(mapId) == 10; }

}  // namespace content
