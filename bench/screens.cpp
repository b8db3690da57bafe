// GPU texture memory and draw calls of every kind of screen, drawn through the OpenGL ES 2
// renderer offscreen: the main menu, the level map, the workshop, the shop and the
// achievements (each from the map's button), and for each theme its attack (5), boss
// (6) and defence (7) level, the guided first battle. A defence or boss battle gets a
// level-3 tower on every free build spot (the ten types in turn) and units of every type
// its waves name, so that every picture the battle can show has been drawn; each screen is
// drawn for two seconds before it is measured. One line per screen:
//
//   screen  textures (the texture cache's)  decoded MiB (their pictures)  GPU MiB  pages
//   GL textures  draw calls  quads
//
//   LP_NUM_THREADS=0 ./build/release/bench/bench_screens [--shots DIR]
//
// --shots DIR writes each screen's last frame there as NAME.png, for comparing pictures
// before and after a change of formats or packing (bench/shotdiff.py).
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BattleSetup.h"
#include "base/Log.h"
#include "render/gles/GlesRenderer.h"
#include "render/gles/OffscreenGL.h"
#include "resources/Image.h"
#include "resources/TextureCache.h"
#include "battle/Enemy.h"
#include "battle/Tower.h"
#include "screens/CheckMapScene.h"
#include "screens/MainScene.h"

using namespace engine;

namespace {

struct Figures {
    size_t textures = 0;
    double decodedMiB = 0;
    double gpuMiB = 0;
    size_t pages = 0, glTextures = 0;
    int drawCalls = 0, quads = 0;
};

constexpr double kMiB = 1024.0 * 1024.0;

Figures measure(GlesRenderer& gl) {
    Figures f;
    TextureCache& cache = TextureCache::instance();
    for (const std::string& key : cache.keys()) {
        Texture2D* t = cache.textureForKey(key);
        f.decodedMiB += double(t->width()) * t->height() * 4 / kMiB;
        ++f.textures;
    }
    f.gpuMiB = double(gl.gpuTextureBytes()) / kMiB;
    f.pages = gl.texturePageCount();
    f.glTextures = gl.textureCount();
    f.drawCalls = gl.lastFrameStats().drawCalls;
    f.quads = gl.lastFrameStats().quads;
    return f;
}

template <class Layer>
bool showing() {
    Scene* scene = Director::instance().runningScene();
    if (!scene) return false;
    for (Node* child : scene->children())
        if (dynamic_cast<Layer*>(child)) return true;
    return false;
}

// A fresh game past its guided play, on the screen `target` of the loading screen.
template <class Layer>
bool openScreen(HeadlessHost& host, const std::string& settings, int target) {
    Controller::resetGame();
    auto& files = FileUtils::instance();
    files.setResourceRoot(std::string(TOWERDEF_SOURCE_DIR) + "/Resources");
    files.setWritableDir(settings);
    Settings::instance().setDirectory(settings);
    Controller::sharedController();
    GameData::sharedDate()->needNovice = false;
    ScreenState::shared().currentScreen = target == 1 ? 2 : 1;
    Director::instance().runWithScene(LoadingScene::Loading(target).get());
    for (int i = 0; i < 900 && !showing<Layer>(); ++i) {
        StepLayer::settle();
        host.runFrames(1);
    }
    return showing<Layer>();
}

// Every free spot a level-3 tower, and two units of every type the waves name.
void fillBattle(GameScene* battle) {
    int type = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 14; ++column) {
            if (battle->buildGrid[row][column] != 1) continue;
            battle->gold = 100000;
            RefPtr<Tower> tower = Tower::create();
            tower->initTower(battle, type++ % 10 + 1, battle->cellCentre(column, row));
            tower->level = 3;
            tower->updateTower();
            battle->towers.push_back(tower);
            battle->buildGrid[row][column] = 2;
        }
    for (RefreshInfo wave : GameData::sharedDate()->refreshes)
        for (int g = 1; g <= 3; ++g)
            if (wave.enemyCount(g) > 0)
                for (int k = 0; k < 2; ++k) {
                    RefPtr<Enemy> unit = Enemy::create();
                    unit->initEnemy(battle, wave.enemyId(g));
                    battle->enemies.push_back(unit);
                }
}

// From the level map through one of its buttons, as a player goes (the map's atlases stay
// loaded behind the screen it opens).
bool fromMap(HeadlessHost& host, const std::string& settings, Sprite* CheckMapScene::*button) {
    if (!openScreen<CheckMapScene>(host, settings, 2)) return false;
    host.runFrames(120);
    Scene* scene = Director::instance().runningScene();
    CheckMapScene* map = nullptr;
    for (Node* child : scene->children())
        if (auto* m = dynamic_cast<CheckMapScene*>(child)) map = m;
    if (!map || !(map->*button)) return false;
    const Sprite* b = map->*button;
    const Vec2 at = b->convertToWorldSpace({b->contentSize().width / 2, b->contentSize().height / 2});
    host.tap(at.x, at.y);
    host.runFrames(120);
    return !showing<CheckMapScene>();
}

struct Screen {
    std::string name;
    std::function<bool(HeadlessHost&, const std::string&)> open;
};

}  // namespace

int main(int argc, char** argv) {
    std::string shots;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--shots") shots = argv[i + 1];
    if (!shots.empty()) std::filesystem::create_directories(shots);
    std::vector<Screen> screens;
    screens.push_back({"main menu", [](HeadlessHost& h, const std::string& s) { return openScreen<MainScene>(h, s, 1); }});
    screens.push_back({"level map", [](HeadlessHost& h, const std::string& s) { return openScreen<CheckMapScene>(h, s, 2); }});
    screens.push_back({"workshop", [](HeadlessHost& h, const std::string& s) { return fromMap(h, s, &CheckMapScene::factoryButton); }});
    screens.push_back({"shop", [](HeadlessHost& h, const std::string& s) { return fromMap(h, s, &CheckMapScene::shopButton); }});
    screens.push_back({"achievements", [](HeadlessHost& h, const std::string& s) { return fromMap(h, s, &CheckMapScene::achieveButton); }});
    for (int theme = 1; theme <= 4; ++theme)
        for (int level : {5, 6, 7})
            screens.push_back({"battle " + std::to_string(theme) + "-" + std::to_string(level),
                               [theme, level](HeadlessHost& h, const std::string& s) {
                                   GameScene* b = bench::openBattle(h, s, theme, level, [](GameData& d) {
                                       for (bool& made : d.isTower) made = true;
                                   });
                                   if (!b) return false;
                                   h.runFrames(90);
                                   h.tap(568, 400);  // the briefing goes, the battle starts
                                   h.runFrames(30);
                                   if (level != 5) fillBattle(b);
                                   return true;
                               }});
    screens.push_back({"guided battle", [](HeadlessHost& h, const std::string& s) {
                           GameScene* b = bench::openBattle(h, s, 5, 1, [](GameData& d) { d.needNovice = true; });
                           return b != nullptr;
                       }});

    std::printf("%-14s %8s %11s %8s %5s %10s %10s %6s\n", "screen", "textures", "decoded MiB", "GPU MiB", "pages",
                "GL textures", "draw calls", "quads");
    for (const Screen& screen : screens) {
        LogCapture quiet;
        char pattern[] = "/tmp/towerdef-screens-XXXXXX";
        if (!mkdtemp(pattern)) return 1;
        const std::string settings = pattern;
        auto gl = OffscreenGL::create(1136, 800);
        if (!gl) {
            std::fprintf(stderr, "no OpenGL ES 2 context here\n");
            return 1;
        }
        HeadlessHost::Options options;
        options.renderer = &gl->renderer();
        options.wallClock = [] { return int64_t(1); };  // the same rolls on every run
        Figures f;
        bool opened = false;
        {
            HeadlessHost host(options);
            opened = screen.open(host, settings);
            if (opened) {
                host.runFrames(120);
                gl->renderer().releaseUnusedTextures();
                host.runFrames(1);
                glFinish();
                f = measure(gl->renderer());
                if (!shots.empty()) {
                    int w = 0, h = 0;
                    std::vector<uint8_t> rgba;
                    std::string file = screen.name;
                    for (char& c : file)
                        if (c == ' ') c = '_';
                    if (gl->renderer().readPixels(w, h, rgba)) writePng(shots + "/" + file + ".png", w, h, rgba.data());
                }
            }
            Controller::resetGame();
        }
        std::error_code ec;
        std::filesystem::remove_all(settings, ec);
        if (!opened) {
            std::printf("%-14s (did not open)\n", screen.name.c_str());
            continue;
        }
        std::printf("%-14s %8zu %11.1f %8.1f %5zu %10zu %10d %6d\n", screen.name.c_str(), f.textures, f.decodedMiB,
                    f.gpuMiB, f.pages, f.glTextures, f.drawCalls, f.quads);
        std::fflush(stdout);
    }
    return 0;
}
