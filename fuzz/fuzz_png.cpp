// The PNG decoder.
#include "FuzzCommon.h"
#include "resources/Image.h"

// Decodes the input and traps when a returned image does not hold exactly four bytes per pixel.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngine();
    auto img = engine::decodePng(data, size, "fuzz.png");
    if (img && img->rgba.size() != size_t(img->width) * size_t(img->height) * 4) __builtin_trap();
    return 0;
}
