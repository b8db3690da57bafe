// One battle frame (every tick, the actions and the scene visit, null renderer) with 50,
// 100 and 300 units walking the closed route of a real boss map (map 6, theme 1), so that
// nothing arrives and the count stays. Target: 300 units under 0.25 ms a frame, the cost
// linear in the units.
//
//   ./build/release/bench/bench_battle
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BattleSetup.h"
#include "base/Log.h"

using namespace engine;

namespace {

void BM_BattleFrame(benchmark::State& state) {
    const int units = int(state.range(0));
    LogCapture quiet;
    char pattern[] = "/tmp/towerdef-bench-XXXXXX";
    if (!mkdtemp(pattern)) return state.SkipWithError("no temporary folder");
    {
        HeadlessHost host;
        GameScene* battle = bench::openBattle(host, pattern, 1, 6);
        if (!battle) return state.SkipWithError("the battle of map 6 was not built");
        // The level's own unit types, entering one every other frame so that they spread
        // along the loop.
        std::vector<int> types;
        for (RefreshInfo wave : GameData::sharedDate()->refreshes)
            for (int g = 1; g <= 3; ++g)
                if (wave.enemyCount(g) > 0 && wave.enemyId(g) < 25) types.push_back(wave.enemyId(g));
        for (int i = 0; i < units; ++i) {
            RefPtr<Enemy> unit = Enemy::create();
            unit->initEnemy(battle, types[size_t(i) % types.size()]);
            battle->enemies.push_back(unit);
            host.runFrames(2);
        }
        host.runFrames(60);
        for (auto _ : state) host.runFrames(1);
        state.counters["units"] = double(battle->enemies.size());
        state.counters["quads"] = double(host.renderer().lastFrameStats().quads);
        state.SetItemsProcessed(state.iterations() * units);
    }
    Controller::resetGame();
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
