// Resource loading costs: PNG decoding of the largest atlas by the three candidate
// decoders side by side (libpng, libspng, stb_image), the engine's own decodePng, and the
// load of a 14 x 8 cell TMX map.
//
//   ./build/release/bench/bench_resources
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <spng.h>
#include <stb/stb_image.h>
#include <string>
#include <vector>

#include "resources/Image.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for a packed sprite atlas: 16 x 16 sprites of 128 px, each a shaded, lightly
// noisy blob with soft edges on a transparent background (as a packer leaves it).
std::vector<uint8_t> standInAtlas(int side) {
    std::vector<uint8_t> px(size_t(side) * side * 4, 0);
    uint32_t seed = 12345;
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 30) - 2;
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int cx = x % 128 - 64, cy = y % 128 - 64, cell = (x / 128) * 7 + (y / 128) * 13;
            float r = std::sqrt(float(cx * cx) / (50.f * 50.f) + float(cy * cy) / (58.f * 58.f));
            if (r >= 1.0f) continue;
            uint8_t* p = &px[(size_t(y) * side + x) * 4];
            float shade = 1.0f - 0.6f * r;
            p[0] = uint8_t(std::clamp(int((cell * 37 % 200 + 40) * shade) + noise(), 0, 255));
            p[1] = uint8_t(std::clamp(int((cell * 91 % 200 + 40) * shade) + noise(), 0, 255));
            p[2] = uint8_t(std::clamp(int((cell * 53 % 200 + 40) * shade) + noise(), 0, 255));
            p[3] = uint8_t(r > 0.92f ? int(255 * (1.0f - r) / 0.08f) : 255);
        }
    return px;
}

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's largest atlas if Resources/ has one, else the 2048 x 2048 stand-in.
const std::vector<uint8_t>& atlasBytes(std::string* label = nullptr) {
    static std::string name;
    static std::vector<uint8_t> bytes = [] {
        fs::path best;
        uintmax_t bestSize = 0;
        fs::path res = fs::path(TOWERDEF_SOURCE_DIR) / "Resources";
        if (fs::exists(res))
            for (auto& e : fs::recursive_directory_iterator(res))
                if (e.path().extension() == ".png" && e.file_size() > bestSize) {
                    best = e.path();
                    bestSize = e.file_size();
                }
        if (bestSize > 0) {
            name = best.string();
            return readBytes(best);
        }
        fs::path tmp = fs::temp_directory_path() / "towerdef-bench-atlas.png";
        std::vector<uint8_t> px = standInAtlas(2048);
        engine::writePng(tmp.string(), 2048, 2048, px.data());
        name = "stand-in 2048x2048";
        auto b = readBytes(tmp);
        fs::remove(tmp);
        return b;
    }();
    if (label) *label = name;
    return bytes;
}

void BM_Png_libpng(benchmark::State& state) {
    const auto& in = atlasBytes();
    for (auto _ : state) {
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&img, in.data(), in.size());
        img.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> out(PNG_IMAGE_SIZE(img));
        png_image_finish_read(&img, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Png_libspng(benchmark::State& state) {
    const auto& in = atlasBytes();
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, in.data(), in.size());
        size_t n = 0;
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &n);
        std::vector<uint8_t> out(n);
        spng_decode_image(ctx, out.data(), n, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Png_stb_image(benchmark::State& state) {
    const auto& in = atlasBytes();
    for (auto _ : state) {
        int w, h, c;
        stbi_uc* px = stbi_load_from_memory(in.data(), int(in.size()), &w, &h, &c, 4);
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
}

void BM_Png_engineDecodePng(benchmark::State& state) {
    std::string label;
    const auto& in = atlasBytes(&label);
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodePng(in.data(), in.size(), "atlas"));
    state.SetLabel(label + ", " + std::to_string(in.size() / 1024) + " KiB");
}

BENCHMARK(BM_Png_libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_libspng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_stb_image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_engineDecodePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
