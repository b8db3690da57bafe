// One frame of the engine: scheduler, actions, tree visit with transforms and the null
// renderer, with every sprite running a repeat-forever sequence (walk out, turn, walk back,
// fade), the way battle units do.
#include <benchmark/benchmark.h>

#include "Engine.h"
#include "HeadlessHost.h"

using namespace engine;

namespace {

RefPtr<FiniteTimeAction> patrol(int i) {
    float d = 0.5f + float(i % 7) * 0.1f;
    return Sequence::create({MoveBy::create(d, {40, 10}), RotateTo::create(d / 2, 180),
                             MoveBy::create(d, {-40, -10}), FadeTo::create(d / 2, 128 + i % 128)});
}

void BM_Frame(benchmark::State& state) {
    const int sprites = int(state.range(0));
    HeadlessHost host;
    // One atlas frame shared by every sprite, as the game's frames come from the cache.
    RefPtr<Texture2D> atlas = Texture2D::createFromRGBA(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    RefPtr<SpriteFrame> frame = SpriteFrame::create(atlas.get(), Rect(8, 8, 16, 16));
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer.get());
    for (int i = 0; i < sprites; ++i) {
        RefPtr<Sprite> s = Sprite::createWithSpriteFrame(frame.get());
        s->setPosition(float(i % 100) * 10, float(i / 100) * 7);
        s->runAction(RepeatForever::create(patrol(i)).get());
        layer->addChild(s.get());
    }
    Director::instance().runWithScene(scene.get());
    host.runFrames(2);
    for (auto _ : state) host.runFrames(1);
    state.SetItemsProcessed(state.iterations() * sprites);
    state.counters["quads"] = double(host.renderer().lastFrameStats().quads);
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
