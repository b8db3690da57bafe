// PNG decoding to straight-alpha RGBA8, rows from the top.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// nullopt (with a log line naming `nameForLog` and the reason) for data that is not a
// readable PNG.
std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& nameForLog);
// Encodes RGBA8 rows from the top (screenshots, tools). False on I/O failure.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace engine
