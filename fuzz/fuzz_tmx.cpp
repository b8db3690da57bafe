// The TMX reader. The map is read as if it lay in the fixtures' tmx folder, so that its
// tilesets and images can be found and the reader gets past them to the layers.
#include "FuzzCommon.h"
#include "resources/TmxMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngine();
    auto map = engine::readTmxData(reinterpret_cast<const char*>(data), size, "tmx/fuzz.tmx");
    if (!map) return 0;
    for (const auto& l : map->layers) {
        if (l.gids.size() != size_t(l.width) * size_t(l.height) || l.flips.size() != l.gids.size())
            __builtin_trap();
        for (uint32_t g : l.gids)
            if (g != 0 && !map->tilesetForGid(g)) __builtin_trap();
    }
    return 0;
}
