// What a packer's plist atlas says, without loading its texture: the frames in file order
// and the texture file the atlas names. The sprite-frame cache and assetdump read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

struct AtlasFrame {
    std::string name;
    Rect rect;      // in the texture; unrotated width and height
    Vec2 offset;
    Size sourceSize;
    bool rotated = false;
};

struct AtlasPlist {
    // metadata's textureFileName next to the plist, else the plist's name with ".png".
    std::string textureName;
    std::vector<AtlasFrame> frames;
};

// nullopt (logged with the file and the reason) when the file is missing, malformed or has
// no "frames" dictionary. A frame with missing or mistyped keys is logged and left out.
std::optional<AtlasPlist> readAtlasPlist(const std::string& plist);
std::optional<AtlasPlist> readAtlasPlistData(const char* data, size_t size, const std::string& plist);

}  // namespace engine
