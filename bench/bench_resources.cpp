// Resource loading costs: PNG decoding of the largest atlas by the three candidate
// decoders side by side (libpng, libspng, stb_image), the engine's own decodePng, and the
// load of a 14 x 8 cell TMX map (file read, XML, layer and objects; no texture decode).
//
//   ./build/release/bench/bench_resources
//
// The engine decodes with libpng: see engine/resources/Image.cpp for why.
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

#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/TmxMapInfo.h"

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

struct Input {
    std::string label;
    std::vector<uint8_t> bytes;
};

// Input 0: the game's largest atlas (the biggest PNG under Resources/), if there is one.
// Input 1: the detailed 2048 x 2048 stand-in, closer to painted art.
const Input& atlasInput(int which) {
    static Input inputs[2] = {
        [] {
            fs::path best;
            uintmax_t bestSize = 0;
            fs::path res = fs::path(TOWERDEF_SOURCE_DIR) / "Resources";
            if (fs::exists(res))
                for (auto& e : fs::recursive_directory_iterator(res))
                    if (e.path().extension() == ".png" && e.file_size() > bestSize) {
                        best = e.path();
                        bestSize = e.file_size();
                    }
            if (bestSize == 0) return Input{"no game atlas", {}};
            return Input{fs::relative(best, TOWERDEF_SOURCE_DIR).string(), readBytes(best)};
        }(),
        [] {
            fs::path tmp = fs::temp_directory_path() / "towerdef-bench-atlas.png";
            std::vector<uint8_t> px = standInAtlas(2048);
            engine::writePng(tmp.string(), 2048, 2048, px.data());
            Input in{"detailed stand-in 2048x2048", readBytes(tmp)};
            fs::remove(tmp);
            return in;
        }(),
    };
    return inputs[which];
}

// Skips the run when the input is missing; labels it otherwise.
const std::vector<uint8_t>* begin(benchmark::State& state) {
    const Input& in = atlasInput(int(state.range(0)));
    if (in.bytes.empty()) {
        state.SkipWithError(in.label.c_str());
        return nullptr;
    }
    state.SetLabel(in.label + ", " + std::to_string(in.bytes.size() / 1024) + " KiB");
    return &in.bytes;
}

void BM_Png_libpng(benchmark::State& state) {
    const auto* src = begin(state);
    if (!src) return;
    const auto& in = *src;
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
    const auto* src = begin(state);
    if (!src) return;
    const auto& in = *src;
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
    const auto* src = begin(state);
    if (!src) return;
    const auto& in = *src;
    for (auto _ : state) {
        int w, h, c;
        stbi_uc* px = stbi_load_from_memory(in.data(), int(in.size()), &w, &h, &c, 4);
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
}

void BM_Png_engineDecodePng(benchmark::State& state) {
    const auto* src = begin(state);
    if (!src) return;
    const auto& in = *src;
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodePng(in.data(), in.size(), "atlas"));
}

// A level map as the game uses it: 14 x 8 cells of 80 px, one tileset, a base64 + zlib
// ground layer and an object group of build spots and waypoints with properties.
std::string levelMapText() {
    std::string objects;
    for (int i = 0; i < 40; ++i) {
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "  <object id=\"%d\" x=\"%d\" y=\"%d\" width=\"80\" height=\"80\">\n"
                      "   <properties><property name=\"type\" value=\"1\"/>"
                      "<property name=\"waypointA\" value=\"%d\"/></properties>\n  </object>\n",
                      i + 1, (i % 14) * 80, (i / 14) * 80, i + 1);
        objects += buf;
    }
    std::string csv;
    for (int i = 0; i < 14 * 8; ++i) csv += std::to_string(1 + i % 4) + (i + 1 < 14 * 8 ? "," : "");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"14\" "
           "height=\"8\" tilewidth=\"80\" tileheight=\"80\" infinite=\"0\">\n"
           " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"80\" tileheight=\"80\" tilecount=\"4\" "
           "columns=\"2\">\n  <image source=\"tiles.png\" width=\"160\" height=\"160\"/>\n </tileset>\n"
           " <layer id=\"1\" name=\"ground\" width=\"14\" height=\"8\">\n  <data encoding=\"csv\">" +
           csv + "</data>\n </layer>\n <objectgroup id=\"2\" name=\"object\">\n" + objects +
           " </objectgroup>\n</map>\n";
}

void BM_Tmx_load14x8(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / "towerdef-bench-tmx";
    fs::create_directories(dir);
    std::vector<uint8_t> px(160 * 160 * 4, 200);
    engine::writePng((dir / "tiles.png").string(), 160, 160, px.data());
    std::ofstream(dir / "level.tmx") << levelMapText();
    engine::FileUtils::instance().setResourceRoot(dir.string());
    for (auto _ : state) benchmark::DoNotOptimize(engine::readTmxFile("level.tmx"));
    fs::remove_all(dir);
}

// The game's own first level map, when Resources/ has it.
void BM_Tmx_loadGameMap(benchmark::State& state) {
    fs::path res = fs::path(TOWERDEF_SOURCE_DIR) / "Resources";
    if (!fs::exists(res / "tmx/map1.tmx")) {
        state.SkipWithError("no Resources/tmx/map1.tmx");
        return;
    }
    engine::FileUtils::instance().setResourceRoot(res.string());
    for (auto _ : state) benchmark::DoNotOptimize(engine::readTmxFile("tmx/map1.tmx"));
    state.SetLabel("Resources/tmx/map1.tmx");
}

BENCHMARK(BM_Png_libpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_libspng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_stb_image)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png_engineDecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tmx_load14x8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tmx_loadGameMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
