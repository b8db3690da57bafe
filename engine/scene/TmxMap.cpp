// TmxMap: one sprite per tile. Flips follow the editor: the diagonal flip is applied
// first, then the horizontal and the vertical one; as a sprite (mirror, then rotate
// clockwise) that is a 90 degree turn with the mirrors swapped.
#include "scene/TmxMap.h"

#include <algorithm>

#include "base/Log.h"
#include "resources/TextureCache.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

void applyFlips(Sprite& s, uint8_t flips) {
    bool h = flips & kTmxFlipH, v = flips & kTmxFlipV;
    if (flips & kTmxFlipD) {
        // The diagonal flip swaps x and y, which a quarter turn alone does not do: mirroring y
        // first and then turning does, hence the negated h. With D and H both set the two mirrors
        // cancel and only the turn is left.
        s.setRotation(90);
        s.setFlipX(v);
        s.setFlipY(!h);
    } else {
        s.setFlipX(h);
        s.setFlipY(v);
    }
}

// Needs gid >= firstGid, as the subtraction is unsigned. With firstGid 1, 4 columns, 32 pixel
// tiles, margin 1 and spacing 2, gid 6 is id 5, column 1, row 1, and starts at 1 + 1 * 34 = 35
// both ways. A column count of 0 becomes 1 so that the division is defined.
Rect tileRect(const TmxTileset& ts, uint32_t gid) {
    uint32_t id = gid - ts.firstGid;
    int columns = ts.columns > 0 ? ts.columns : 1;
    int col = int(id % uint32_t(columns)), row = int(id / uint32_t(columns));
    return Rect(float(ts.margin + col * (ts.tileWidth + ts.spacing)),
                float(ts.margin + row * (ts.tileHeight + ts.spacing)), float(ts.tileWidth),
                float(ts.tileHeight));
}

}  // namespace

RefPtr<TmxMap> TmxMap::create(const std::string& tmxFile) {
    RefPtr<TmxMap> m(new TmxMap());
    return m->init(tmxFile) ? m : nullptr;
}

bool TmxMap::init(const std::string& tmxFile) {
    if (!Node::init()) return false;
    file_ = tmxFile;
    auto info = readTmxFile(tmxFile);
    if (!info) return false;  // logged
    info_ = std::move(*info);
    if (info_.orientation != "orthogonal") {
        log("TmxMap: %s: orientation \"%s\" is not drawn", tmxFile.c_str(), info_.orientation.c_str());
        return false;
    }
    std::vector<Texture2D*> textures;
    for (const TmxTileset& ts : info_.tilesets) {
        Texture2D* t = ts.image.empty() ? nullptr : TextureCache::instance().addImage(ts.image);
        if (!t && !ts.image.empty()) {
            log("TmxMap: %s: tileset \"%s\" image \"%s\" could not be loaded", tmxFile.c_str(),
                ts.name.c_str(), ts.image.c_str());
            return false;
        }
        // A tileset without an image still gets its null entry, since buildLayer looks textures up
        // by the tileset's position in info_.tilesets.
        textures.push_back(t);
    }
    setContentSize({float(info_.width * info_.tileWidth), float(info_.height * info_.tileHeight)});
    int z = 0;
    for (const TmxLayer& l : info_.layers) {
        RefPtr<Node> node = buildLayer(l, textures);
        addChild(node.get(), z++);
        // A plain pointer: it stays good only while the layer node is kept alive as a child of
        // this map.
        layers_.emplace_back(l.name, node.get());
    }
    return true;
}

RefPtr<Node> TmxMap::buildLayer(const TmxLayer& layer, const std::vector<Texture2D*>& textures) const {
    RefPtr<Node> node = Node::create();
    node->setVisible(layer.visible);
    // The clamp keeps the cast in range and the added 0.5 rounds: opacity 0.5 gives 128.
    node->setOpacity(uint8_t(std::clamp(layer.opacity, 0.0f, 1.0f) * 255 + 0.5f));
    for (int row = 0; row < layer.height; ++row)
        for (int col = 0; col < layer.width; ++col) {
            size_t i = size_t(row) * size_t(layer.width) + size_t(col);
            uint32_t gid = layer.gids[i];
            const TmxTileset* ts = gid ? info_.tilesetForGid(gid) : nullptr;
            Texture2D* tex = ts ? textures[size_t(ts - info_.tilesets.data())] : nullptr;
            if (!tex) continue;
            RefPtr<Sprite> s = Sprite::createWithTexture(tex, tileRect(*ts, gid));
            applyFlips(*s, layer.flips[i]);
            // Tiles larger than a cell stand on the cell's bottom-left corner, as in the editor.
            float x = float(col * info_.tileWidth), y = float((layer.height - 1 - row) * info_.tileHeight);
            // Rows count from the top but y grows upward: in a layer 10 rows high with 32 pixel
            // cells, row 0 has y = 9 * 32 = 288, and a tile 64 high is centred at 320.
            s->setPosition(x + float(ts->tileWidth) / 2, y + float(ts->tileHeight) / 2);
            node->addChild(s.get());
        }
    return node;
}

Node* TmxMap::layerNode(const std::string& name) const {
    for (const auto& [n, node] : layers_)
        if (n == name) return node;
    return nullptr;
}

}  // namespace engine
