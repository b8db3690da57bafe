// One battle frame with a tower on every one of the 112 cells (the ten types, levels 1 to
// 3, mixed) firing at 50 to 1,000 units on the closed route of a real boss map (level 6 of
// theme 1 to 4), entered through the real loading screen with the real content. Every unit
// that dies is replaced at the route's entrance before the next frame, as the waves would,
// so shots, hits, deaths and spawns come and go every frame while the count stays.
//
//   BM_TowerFrame/UNITS          null renderer (theme 1); target under 0.5 ms a frame at
//                                300, linear in the units
//   BM_TowerFrameGL/UNITS/THEME/ONE
//                                the OpenGL ES 2 renderer offscreen (glFinish every frame)
//                                with its texture pages (ONE = 0), and beside it every quad
//                                from one texture (ONE = 1, the peer). The battle is set up
//                                with the null renderer; the first frame drawn through GL,
//                                which uploads every texture, is timed apart (counter
//                                uploadFrame_ms), then kWarmupFrames more go untimed, then
//                                the timed steady frames. Run with LP_NUM_THREADS=0 on Mesa's
//                                software GL so that all drawing is on the timed thread
//   BM_TowerDraw/UNITS/GL/AGAIN  the frame's drawing walk alone (the visit, the sprites' quads
//                                and the renderer's hand-off; the game's steps run untimed,
//                                without drawing, so the walk finds what a frame's own does),
//                                null renderer (GL = 0) or the GL renderer's batching without
//                                its draw calls (GL = 1); AGAIN = 1 walks the frame a second
//                                time instead, with nothing left to settle or work out anew:
//                                for instructions per drawn quad under callgrind
//                                (bench/quadcost.py)
//
// Counters: shots, deaths and spawns per frame, quads and draw calls of the last frame,
// allocations (operator new) per frame, all frames and the frames in which nothing was made
// or went away; for GL the pages, GL textures and GPU texture memory.
//
//   ./build/release/bench/bench_towers
//   TOWERDEF_BENCH_FRAMES=200 valgrind --tool=callgrind --toggle-collect='*TowerBattle::frame*'
//       ./build/release/bench/bench_towers --benchmark_filter=BM_TowerFrame/300
//   (the instructions of exactly 200 frames)
//   TOWERDEF_BENCH_FRAMES=200 valgrind --tool=callgrind --toggle-collect='*TowerBattle::draw*'
//       ./build/release/bench/bench_towers --benchmark_filter='BM_TowerDraw/300/0/0'
//   (the walks of 200 frames: divide by the quadsDrawn counter, or run bench/quadcost.py)
//   TOWERDEF_BENCH_ALLOC_SITES=1 ./build/release/bench/bench_towers --benchmark_filter=BM_TowerFrame/300
//   (where the timed frames allocate; =N counts from the Nth frame on, past a battle's firsts)
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <unordered_map>

#include "BattleSetup.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "render/NullRenderer.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "render/gles/GlesRenderer.h"
#include "render/gles/OffscreenGL.h"

using namespace engine;

// Allocations of the whole program, counted; the benchmark reads the count around frames.
static std::atomic<unsigned long> g_allocations{0};

// TOWERDEF_BENCH_ALLOC_SITES=1: where the timed frames allocate, as the call stacks most
// seen (addresses, with print()'s own to find where the program was loaded: `nm -C`
// gives its offset, `addr2line -Cfipe BINARY OFFSET...` the names), printed at the end.
namespace allocsites {
constexpr int kDepth = 6, kSlots = 4096;
struct Site {
    void* stack[kDepth];
    unsigned long count;
};
Site g_sites[kSlots];
bool g_on = false;
thread_local bool t_inside = false;

void record() {
    if (!g_on || t_inside) return;
    t_inside = true;
    void* frames[kDepth + 2] = {};
    const int n = backtrace(frames, kDepth + 2);
    uintptr_t h = 0;
    for (int i = 2; i < n; ++i) h = h * 31 + reinterpret_cast<uintptr_t>(frames[i]);
    for (int probe = 0; probe < kSlots; ++probe) {
        Site& s = g_sites[(h + probe) % kSlots];
        if (s.count == 0) std::memcpy(s.stack, frames + 2, sizeof s.stack);
        if (std::memcmp(s.stack, frames + 2, sizeof s.stack) == 0) {
            ++s.count;
            break;
        }
    }
    t_inside = false;
}

void print() {
    std::fprintf(stderr, "alloc sites; print() at %p\n", reinterpret_cast<void*>(&print));
    std::sort(std::begin(g_sites), std::end(g_sites), [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < 40 && g_sites[i].count; ++i) {
        std::fprintf(stderr, "%lu:", g_sites[i].count);
        for (void* f : g_sites[i].stack) std::fprintf(stderr, " %p", f);
        std::fprintf(stderr, "\n");
    }
}
}  // namespace allocsites

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t bytes) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    allocsites::record();
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Plays nothing and counts the shots by their firing sounds (the explosion's is not one).
class ShotCounter : public AudioBackend {
public:
    unsigned long shots = 0;
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void setBackgroundMusicVolume(float) override {}
    float backgroundMusicVolume() const override { return 1; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& file, bool) override {
        shots += file.rfind("Music/t", 0) == 0 && file != "Music/t2_1.mp3";
        return 1;
    }
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    float effectsVolume() const override { return 1; }
};

// The figure batching could reach at best: every quad drawn from one texture of 4,096
// pixels a side, at its own texture's density (a picture of w x h pixels samples w x h of
// it), so that filling costs what it does with the game's textures and only the switches
// between textures are gone. One of two such textures in truth, opaque or not as the quad's
// own is, so that blending is decided as for the game's. The pictures come out wrong; the
// work is the same.
class OneTexture : public Renderer {
public:
    static constexpr int kSide = 4096;
    explicit OneTexture(Renderer& inner) : inner_(inner) {
        opaque_ = Texture2D::createFromRGBA(kSide, kSide, std::vector<uint8_t>(size_t(kSide) * kSide * 4, 255));
        std::vector<uint8_t> mixed(size_t(kSide) * kSide * 4, 255);
        for (size_t i = 3; i < mixed.size(); i += 8) mixed[i] = 128;
        translucent_ = Texture2D::createFromRGBA(kSide, kSide, std::move(mixed));
    }
    void beginFrame(Size frame, Color4B clear) override { inner_.beginFrame(frame, clear); }
    void drawQuad(const Texture2D* texture, const QuadVertex corners[4]) override {
        if (!texture) return inner_.drawQuad(nullptr, corners);
        QuadVertex q[4];
        const float su = float(texture->width()) / kSide, sv = float(texture->height()) / kSide;
        for (int i = 0; i < 4; ++i) {
            q[i] = corners[i];
            q[i].u *= su;
            q[i].v *= sv;
        }
        inner_.drawQuad(isOpaque(texture) ? opaque_.get() : translucent_.get(), q);
    }
    void endFrame() override {
        inner_.endFrame();
        last_ = inner_.lastFrameStats();
    }

private:
    bool isOpaque(const Texture2D* texture) {
        auto [it, added] = opacity_.try_emplace(texture, true);
        if (added)
            for (size_t i = 3; i < texture->pixels().size() && it->second; i += 4) it->second = texture->pixels()[i] == 255;
        return it->second;
    }
    Renderer& inner_;
    RefPtr<Texture2D> opaque_, translucent_;
    std::unordered_map<const Texture2D*, bool> opacity_;
};

// A unit as sturdy as the benchmark needs: with the field full of towers the level's own
// units would die at the entrance; these live long enough to spread along the loop and
// still fall at about one a frame.
constexpr float kUnitHp = 3200;

class TowerBattle {
public:
    // Level 6 of the theme: a boss map, whose routes close into loops.
    explicit TowerBattle(int units, int theme = 1) : units_(units), theme_(theme) {}
    ~TowerBattle() {
        Controller::resetGame();
        std::error_code ec;
        if (!settings_.empty()) std::filesystem::remove_all(settings_, ec);
    }

    // False (with the reason) when the battle could not be set up.
    bool open(HeadlessHost& host, std::string& why) {
        // On a memory file system: every kill saves the progress, and the disk is not what
        // this measures.
        char pattern[] = "/dev/shm/towerdef-bench-XXXXXX";
        if (!mkdtemp(pattern)) return why = "no temporary folder", false;
        settings_ = pattern;
        host_ = &host;
        battle_ = bench::openBattle(host, settings_, theme_, 6, [](GameData& d) {
            for (bool& unlocked : d.isTower) unlocked = true;  // every tower atlas
        });
        if (!battle_) return why = "the battle of level 6 was not built", false;
        auto audio = std::make_unique<ShotCounter>();
        counter_ = audio.get();
        Audio::setBackend(std::move(audio));
        for (RefreshInfo wave : GameData::sharedDate()->refreshes)
            for (int g = 1; g <= 3; ++g)
                if (wave.enemyCount(g) > 0 && wave.enemyId(g) < 25) types_.push_back(wave.enemyId(g));
        if (types_.empty()) return why = "level 6 has no unit types", false;
        // The units walk in first, spread along the loop, then the towers go up.
        for (int i = 0; i < units_; ++i) {
            spawn();
            host.runFrames(2);
        }
        buildEveryCell();
        battle_->gold = 300;
        host.runFrames(180);  // shots, deaths and spawns settle into their rhythm
        return true;
    }

    // One frame, then the units that died are replaced. Not inlined, so that a profiler
    // can count this alone (callgrind --toggle-collect='*TowerBattle::frame*').
    [[gnu::noinline]] void frame() {
        host_->runFrames(1);
        topUp();
    }

    // The running scene drawn, its frame begun and ended by the caller. Not inlined, for
    // callgrind --toggle-collect='*TowerBattle::draw*'.
    [[gnu::noinline]] void draw(Renderer& renderer) { walk(renderer); }
    // The same, uncounted.
    void walk(Renderer& renderer) {
        if (Scene* scene = Director::instance().runningScene())
            scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    }

    GameScene* battle() const { return battle_; }
    unsigned long shots() const { return counter_->shots; }
    unsigned long deaths() const { return GameData::sharedDate()->deadenemy; }
    unsigned long spawns() const { return spawns_; }

private:
    void buildEveryCell() {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 14; ++column) {
                battle_->gold = 100000;
                RefPtr<Tower> tower = Tower::create();
                tower->initTower(battle_, (column + 3 * row) % 10 + 1, battle_->cellCentre(column, row));
                tower->level = (column + row) % 3 + 1;
                tower->updateTower();
                battle_->towers.push_back(tower);
            }
        }
    }

    void spawn() {
        RefPtr<Enemy> unit = Enemy::create();
        unit->initEnemy(battle_, types_[spawns_++ % types_.size()]);
        unit->maxHp = unit->hp = kUnitHp;
        battle_->enemies.push_back(unit);
    }

    void topUp() {
        while (int(battle_->enemies.size()) < units_) spawn();
    }

    int units_;
    int theme_;
    std::string settings_;
    HeadlessHost* host_ = nullptr;
    GameScene* battle_ = nullptr;
    ShotCounter* counter_ = nullptr;
    std::vector<int> types_;
    unsigned long spawns_ = 0;
};

// Runs the timed frames and reports the rates and allocations per frame.
void timeFrames(benchmark::State& state, TowerBattle& b, Renderer& renderer, bool finish) {
    const unsigned long shots0 = b.shots(), deaths0 = b.deaths(), spawns0 = b.spawns();
    unsigned long allocations = 0, quietAllocations = 0, quietFrames = 0;
    const char* sites = std::getenv("TOWERDEF_BENCH_ALLOC_SITES");
    const long sitesFrom = sites ? std::max(1, std::atoi(sites)) : 0;
    long frame = 0;
    for (auto _ : state) {
        allocsites::g_on = sites && ++frame >= sitesFrom;
        const unsigned long before = g_allocations.load(std::memory_order_relaxed);
        const unsigned long events = b.shots() + b.deaths() + b.spawns();
        b.frame();
        if (finish) glFinish();
        const unsigned long made = g_allocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        if (b.shots() + b.deaths() + b.spawns() == events) {
            quietAllocations += made;
            ++quietFrames;
        }
    }
    if (sites) {
        allocsites::g_on = false;
        allocsites::print();
    }
    const double frames = double(state.iterations());
    state.counters["shots/frame"] = double(b.shots() - shots0) / frames;
    state.counters["deaths/frame"] = double(b.deaths() - deaths0) / frames;
    state.counters["spawns/frame"] = double(b.spawns() - spawns0) / frames;
    state.counters["allocs/frame"] = double(allocations) / frames;
    state.counters["quietFrames"] = double(quietFrames);
    state.counters["allocs/quietFrame"] = quietFrames ? double(quietAllocations) / double(quietFrames) : 0;
    state.counters["units"] = double(b.battle()->enemies.size());
    state.counters["children"] = double(b.battle()->childCount());
    state.counters["quads"] = double(renderer.lastFrameStats().quads);
    state.counters["drawCalls"] = double(renderer.lastFrameStats().drawCalls);
}

void BM_TowerFrame(benchmark::State& state) {
    LogCapture quiet;
    HeadlessHost host;
    TowerBattle b(int(state.range(0)));
    std::string why;
    if (!b.open(host, why)) return state.SkipWithError(why.c_str());
    timeFrames(state, b, host.renderer(), false);
}

constexpr int kWarmupFrames = 10;

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Args: units, theme, and 0 for the game's textures on the renderer's pages or 1 for the
// same frames through OneTexture, beside them in the same run.
void BM_TowerFrameGL(benchmark::State& state) {
    LogCapture quiet;
    std::unique_ptr<OffscreenGL> gl = OffscreenGL::create(1136, 800);
    if (!gl) return state.SkipWithError("no OpenGL ES 2 context here");
    const bool oneTexture = state.range(2) != 0;
    OneTexture one(gl->renderer());
    Renderer& renderer = oneTexture ? static_cast<Renderer&>(one) : gl->renderer();
    HeadlessHost host;  // the null renderer while the battle is set up
    TowerBattle b(int(state.range(0)), int(state.range(1)));
    std::string why;
    if (!b.open(host, why)) return state.SkipWithError(why.c_str());
    Director::instance().setRenderer(&renderer);
    state.counters["uploadFrame_ms"] = millisecondsOf([&] {
        b.frame();
        glFinish();
    });
    for (int i = 0; i < kWarmupFrames; ++i) {
        b.frame();
        glFinish();
    }
    timeFrames(state, b, renderer, true);
    state.counters["pages"] = double(gl->renderer().texturePageCount());
    state.counters["glTextures"] = double(gl->renderer().textureCount());
    state.counters["gpuTexture_MiB"] = double(gl->renderer().gpuTextureBytes()) / (1024.0 * 1024.0);
    Director::instance().setRenderer(&host.renderer());
}

// Args: units, 0 for the null renderer or 1 for the GL renderer (its batching; the draw calls
// go out when the frame ends, outside the walk), and 0 for the frame's own walk or 1 for the
// same frame walked again after it (nothing left to settle or work out anew: the walk alone).
// The game steps between walks, untimed.
void BM_TowerDraw(benchmark::State& state) {
    LogCapture quiet;
    std::unique_ptr<OffscreenGL> gl;
    if (state.range(1)) {
        gl = OffscreenGL::create(1136, 800);
        if (!gl) return state.SkipWithError("no OpenGL ES 2 context here");
    }
    HeadlessHost host;
    TowerBattle b(int(state.range(0)));
    std::string why;
    if (!b.open(host, why)) return state.SkipWithError(why.c_str());
    Renderer& renderer = gl ? static_cast<Renderer&>(gl->renderer()) : host.renderer();
    Director& director = Director::instance();
    const Size frame = director.frameSize();
    director.setRenderer(&renderer);
    b.frame();  // a whole frame through it: the GL renderer uploads every texture
    // From here on the frames only step, and the walk timed is the one that draws each, as
    // the frame's own would: it finds the transforms moved, the lists changed and the
    // pictures swapped since the last frame drawn.
    director.setRenderer(nullptr);
    const bool again = state.range(2) != 0;
    const unsigned long uploadsBefore = gl ? gl->renderer().textureUploads() : 0;
    double quads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.frame();
        if (again) {
            renderer.beginFrame(frame, {0, 0, 0, 255});
            b.walk(renderer);
            renderer.endFrame();
        }
        state.ResumeTiming();
        renderer.beginFrame(frame, {0, 0, 0, 255});
        b.draw(renderer);
        renderer.endFrame();
        quads += renderer.lastFrameStats().quads;
        if (gl) {
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    director.setRenderer(&host.renderer());
    state.counters["quads"] = double(renderer.lastFrameStats().quads);
    state.counters["drawCalls"] = double(renderer.lastFrameStats().drawCalls);
    // Of all the walks timed, as callgrind counts them: for instructions per quad
    // (bench/quadcost.py).
    state.counters["quadsDrawn"] = quads;
    // Pictures first seen (or changed) after the first frame, uploaded inside the walks.
    if (gl) state.counters["uploads"] = double(gl->renderer().textureUploads() - uploadsBefore);
}

// TOWERDEF_BENCH_FRAMES=N runs exactly N timed frames, once: for instruction counts.
void fixedFrames(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("TOWERDEF_BENCH_FRAMES")) b->Iterations(std::atoi(n));
}
// The GL frames take tens of milliseconds: a second of them, unless counted.
void fixedFramesOrASecond(benchmark::internal::Benchmark* b) {
    if (std::getenv("TOWERDEF_BENCH_FRAMES")) fixedFrames(b);
    else b->MinTime(1.0);
}

}  // namespace

BENCHMARK(BM_TowerFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Apply(fixedFrames);
BENCHMARK(BM_TowerFrameGL)
    ->ArgsProduct({{50, 300, 1000}, {1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(fixedFramesOrASecond);
BENCHMARK(BM_TowerDraw)->ArgsProduct({{300, 1000}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond)->Apply(fixedFrames);
BENCHMARK_MAIN();
