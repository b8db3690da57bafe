// What a TMX tile map (as the Tiled editor writes it) says, without any texture: map and
// tile size, tilesets (embedded or external .tsx), tile layers (CSV, base64, base64 + zlib,
// base64 + gzip, or one element per tile) and object groups.
//
// Gids are stored with the flip bits cleared; the flips are kept apart per cell. Objects
// are property dictionaries as the game reads them: "x", "y" (pixels, y counted upward
// from the bottom of the map), "width", "height", "name", "type" (also from "class") and
// every custom property, all as strings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using TmxProperties = std::map<std::string, std::string>;

struct TmxTileset {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int tileCount = 0, columns = 0;
    std::string image;  // resolved against the map's (or .tsx's) folder
    int imageWidth = 0, imageHeight = 0;
    std::string source;  // the .tsx file, empty when embedded
    TmxProperties properties;
};

enum TmxFlip : uint8_t { kTmxFlipH = 1, kTmxFlipV = 2, kTmxFlipD = 4 };

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> gids;  // row order from the top, flip bits cleared
    std::vector<uint8_t> flips;  // TmxFlip bits per cell
    bool visible = true;
    float opacity = 1;
    TmxProperties properties;
};

struct TmxObjectGroup {
    std::string name;
    std::vector<TmxProperties> objects;  // in file order
    TmxProperties properties;
};

struct TmxMapInfo {
    std::string orientation;
    int width = 0, height = 0;  // in tiles
    int tileWidth = 0, tileHeight = 0;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;
    std::vector<TmxObjectGroup> objectGroups;
    TmxProperties properties;

    const TmxObjectGroup* objectGroup(const std::string& name) const;
    const TmxLayer* layer(const std::string& name) const;
    // The tileset holding `gid` (flip bits cleared), null for 0 or a gid beyond them all.
    // Like the editor, a gid belongs to the tileset with the largest first gid not above it.
    const TmxTileset* tilesetForGid(uint32_t gid) const;
};

// Resolves `name` through FileUtils. nullopt, with one log line naming the file and the
// reason, for a missing or malformed map, an unknown encoding or compression, layer data
// of the wrong size, a gid beyond the tilesets, an unreadable .tsx or a missing tileset image.
std::optional<TmxMapInfo> readTmxFile(const std::string& name);
std::optional<TmxMapInfo> readTmxData(const char* data, size_t size, const std::string& name);

}  // namespace engine
