// The plist reader and the atlas reading on top of it.
#include "FuzzCommon.h"
#include "resources/AtlasPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngine();
    auto atlas = engine::readAtlasPlistData(reinterpret_cast<const char*>(data), size, "atlas/fuzz.plist");
    if (atlas)
        for (const auto& f : atlas->frames)
            if (f.rect.size.width < 0 || f.rect.size.height < 0) __builtin_trap();
    return 0;
}
