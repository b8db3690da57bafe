// One frame of the game in which a unit dies and the kill counter is saved as the battle
// saves it (GameData::saveEdead: the whole store, durably). BM_FrameWithKill is the frame as
// the game runs it now: the save is handed to the background writer at the frame's end.
// Its peer BM_FrameWithKillOnDisk also waits in the frame until the save is on disk, as
// every kill did before saves left the frame. BM_FrameWithoutKill is the frame alone.
// The store lives in $TMPDIR (or /tmp): measure on the disk the game would use.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "actions/Actions.h"
#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "store/Settings.h"
#include "data/GameData.h"
#include "HeadlessHost.h"

using namespace engine;

namespace {

enum class Kill { kNone, kSave, kSaveOnDisk };

void frames(benchmark::State& state, Kill kill) {
    HeadlessHost host;
    setLogSink([](const std::string&) {});
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/towerdef-bench-save-XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Settings::instance().setDirectory(dir);
    GameData* d = GameData::sharedDate();
    d->readData();
    d->saveData();  // every key in the file, as after the logo screen
    Settings::instance().sync();

    // A battle's worth of moving sprites, so that the frame has its usual work.
    RefPtr<Texture2D> atlas = Texture2D::createFromRGBA(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    RefPtr<SpriteFrame> frame = SpriteFrame::create(atlas.get(), Rect(8, 8, 16, 16));
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < 300; ++i) {
        RefPtr<Sprite> s = Sprite::createWithSpriteFrame(frame.get());
        s->setPosition(float(i % 30) * 30, float(i / 30) * 60);
        s->runAction(RepeatForever::create(Sequence::create({MoveBy::create(1, {40, 0}), MoveBy::create(1, {-40, 0})})).get());
        scene->addChild(s.get());
    }
    scene->schedule("kill", [&](float) {
        if (kill == Kill::kNone) return;
        ++d->deadenemy;
        d->saveEdead();
        if (kill == Kill::kSaveOnDisk) Settings::instance().sync();
    }, 0);
    Director::instance().runWithScene(scene.get());
    host.runFrames(2);
    for (auto _ : state) host.runFrames(1);
    Settings::instance().sync();
    Settings::reset();
    GameData::reset();
    std::filesystem::remove_all(dir);
}

void BM_FrameWithoutKill(benchmark::State& state) { frames(state, Kill::kNone); }
void BM_FrameWithKill(benchmark::State& state) { frames(state, Kill::kSave); }
void BM_FrameWithKillOnDisk(benchmark::State& state) { frames(state, Kill::kSaveOnDisk); }

}  // namespace

BENCHMARK(BM_FrameWithoutKill)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameWithKill)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameWithKillOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
