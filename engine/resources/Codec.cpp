// base64 and zlib/gzip decoding for tile layer data.
#include "resources/Codec.h"

#include <array>
#include <zlib.h>

namespace engine {

namespace {

// Turns base64 text into bytes and inflates compressed bytes, returning nullopt instead of partial
// output when the input is bad. The base64 side looks characters up in a table built at compile
// time, where -1 marks those outside the alphabet. The two decoders share no mutable state, so the
// output of one can be fed to the other.
constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[uint8_t(alphabet[i])] = int8_t(i);
    return t;
}
constexpr auto kBase64 = makeBase64Table();

}  // namespace

std::optional<std::vector<uint8_t>> base64Decode(const std::string& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0, pad = 0;
    for (char ch : text) {
        uint8_t c = uint8_t(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        if (pad > 0 || kBase64[c] < 0) return std::nullopt;  // data after padding, or junk
        // For "TWFu" the first two values, 19 and 22, make 12 bits; the top eight give 77 and four
        // wait for the next character.
        acc = (acc << 6) | uint32_t(kBase64[c]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    // Six bits left over mean a lone last character, too little for a byte.
    if (pad > 2 || bits >= 6) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& in, size_t maxOutput) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // 32: zlib or gzip header
    // The spare byte exposes an overflow: with a limit of 100, a 101-byte result is produced in
    // full and then refused.
    std::vector<uint8_t> out(maxOutput + 1);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || produced > maxOutput) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace engine
