// TmxMap: a node that draws an orthogonal TMX map's tile layers (one child node per layer,
// one sprite per tile, from the tilesets' textures) and answers its object groups.
// Its content size is the map's size in pixels; the map's bottom-left is the node's origin.
// Tilesets made of single images (no tileset image) are read but not drawn.
#pragma once

#include <string>

#include "resources/TmxMapInfo.h"
#include "scene/Node.h"

namespace engine {

class Texture2D;

class TmxMap : public Node {
public:
    // Null (logged with the file and the reason) when the map cannot be read, is not
    // orthogonal, or a tileset image cannot be loaded.
    static RefPtr<TmxMap> create(const std::string& tmxFile);
    bool init(const std::string& tmxFile);

    const TmxMapInfo& info() const { return info_; }
    // Objects as property dictionaries; null when the map has no group of that name.
    const TmxObjectGroup* objectGroup(const std::string& name) const { return info_.objectGroup(name); }
    // The node drawing the named tile layer, or null.
    Node* layerNode(const std::string& name) const;
    Size mapSize() const { return {float(info_.width), float(info_.height)}; }
    Size tileSize() const { return {float(info_.tileWidth), float(info_.tileHeight)}; }

protected:
    TmxMap() = default;

private:
    RefPtr<Node> buildLayer(const TmxLayer& layer, const std::vector<Texture2D*>& textures) const;

    std::string file_;
    TmxMapInfo info_;
    std::vector<std::pair<std::string, Node*>> layers_;
};

}  // namespace engine
