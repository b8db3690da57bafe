// Bunnymark's shared part: the bunny atlas (generated, so every contender draws the same
// pixels) and the motion (fall, bounce off the floor and the walls), stepped once per
// frame. Coordinates have y growing upward; a bunny's position is its centre.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace bunnymark {

constexpr int kBunnyWidth = 26, kBunnyHeight = 37, kKinds = 4;
constexpr int kAtlasWidth = kBunnyWidth * kKinds, kAtlasHeight = kBunnyHeight;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kCoats[kKinds] = {{240, 240, 240}, {250, 200, 120}, {170, 200, 250}, {200, 160, 220}};

// Straight-alpha RGBA rows from the top: four bunnies side by side (body, head, two ears).
inline std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> rgba(size_t(kAtlasWidth) * kAtlasHeight * 4, 0);
    auto inside = [](float x, float y, float cx, float cy, float rx, float ry) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    for (int y = 0; y < kAtlasHeight; ++y)
        for (int x = 0; x < kAtlasWidth; ++x) {
            const int kind = x / kBunnyWidth;
            const float lx = float(x % kBunnyWidth) + 0.5f, ly = float(y) + 0.5f;
            const bool body = inside(lx, ly, 13, 27, 10, 9) || inside(lx, ly, 13, 16, 7, 6) ||
                              inside(lx, ly, 9, 6, 2.5f, 6) || inside(lx, ly, 17, 6, 2.5f, 6);
            if (!body) continue;
            const bool eye = inside(lx, ly, 11, 15, 1.2f, 1.2f) || inside(lx, ly, 15, 15, 1.2f, 1.2f);
            uint8_t* p = &rgba[(size_t(y) * kAtlasWidth + size_t(x)) * 4];
            const Rgb c = eye ? Rgb{30, 30, 30} : kCoats[kind];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return rgba;
}

struct Bunny {
    float x, y, vx, vy;
    int kind;
};

class Field {
public:
    static constexpr float kGravity = 0.5f;

    Field(int count, float width, float height) : width_(width), height_(height) {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> speed(0, 10), lift(-5, 5);
        bunnies_.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            bunnies_.push_back({float(i % int(width)), height - float(kBunnyHeight) / 2,
                                speed(random), lift(random), i % kKinds});
    }

    void step() {
        const float halfW = kBunnyWidth / 2.0f, halfH = kBunnyHeight / 2.0f;
        for (Bunny& b : bunnies_) {
            b.x += b.vx;
            b.y += b.vy;
            b.vy -= kGravity;
            if (b.x > width_ - halfW) { b.vx = -b.vx; b.x = width_ - halfW; }
            if (b.x < halfW) { b.vx = -b.vx; b.x = halfW; }
            if (b.y < halfH) {
                b.vy = -b.vy * 0.85f;
                b.y = halfH;
                if (b.vy < 3) b.vy += 6;  // keep them hopping
            }
            if (b.y > height_ - halfH) { b.vy = 0; b.y = height_ - halfH; }
        }
    }

    const std::vector<Bunny>& bunnies() const { return bunnies_; }
    float width() const { return width_; }
    float height() const { return height_; }

private:
    float width_, height_;
    std::vector<Bunny> bunnies_;
};

// Command line shared by the contenders: --n N --seconds S --warmup F.
struct Args {
    int n = 10000;
    double seconds = 3;
    int warmup = 20;
    int minFrames = 5;
    std::string mode;
};

inline Args parseArgs(int argc, char** argv, const char* defaultMode) {
    Args a;
    a.mode = defaultMode;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--n") a.n = std::atoi(value.c_str());
        else if (flag == "--seconds") a.seconds = std::atof(value.c_str());
        else if (flag == "--warmup") a.warmup = std::atoi(value.c_str());
        else if (flag == "--mode") a.mode = value;
        else std::fprintf(stderr, "bunnymark: unknown flag %s\n", flag.c_str());
    }
    return a;
}

// One line per run, read by bench/bunnymark.sh.
inline void report(const char* contender, const Args& a, int frames, double seconds) {
    std::printf("bunnymark %s n=%d frames=%d seconds=%.3f fps=%.2f\n", contender, a.n, frames,
                seconds, frames / seconds);
    std::fflush(stdout);
}

}  // namespace bunnymark
