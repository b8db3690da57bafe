// Byte codecs of the map format: base64 text and zlib / gzip streams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// White space is skipped; any other character outside the alphabet, or bad padding, fails.
std::optional<std::vector<uint8_t>> base64Decode(const std::string& text);
// Inflates a zlib or gzip stream (told apart by its header). Fails on a damaged stream or
// when the output would exceed maxOutput bytes.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& in, size_t maxOutput);

}  // namespace engine
