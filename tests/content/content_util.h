// Helpers of the content check: the game's resource root, the manifest the generator
// writes, the XML tables as rows of key -> text, and the maps' objects by cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "resources/FileUtils.h"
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

// Level kind by map id: 41 is the guided defence level.
inline int slotOf(int mapId) { return mapId == 41 ? 1 : (mapId - 1) % 10 + 1; }
inline bool isAttack(int mapId) { return slotOf(mapId) == 5 || slotOf(mapId) == 9; }
inline bool isBoss(int mapId) { return slotOf(mapId) == 6 || slotOf(mapId) == 10; }

}  // namespace content
