// One frame of the engine: scheduler, actions, tree visit with transforms and the null
// renderer, with every sprite running a repeat-forever sequence (walk out, turn, walk back,
// fade), the way battle units do. Then the battle layer's churn: shots coming and going and
// units changing depth, alone and in a frame.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "actions/Actions.h"
#include "actions/FiniteTimeAction.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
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

// What the battle does to its layer between frames, one of each per iteration: a shot
// comes (added, with a timer) and another goes (its timer unscheduled, removed), and a unit
// gets a new depth. The cost per iteration must not grow with the layer: compare 1,500
// children with 15,000.
void BM_LayerChurn(benchmark::State& state) {
    const int units = int(state.range(0));
    HeadlessHost host;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer.get());
    std::vector<Node*> unitNodes;
    for (int i = 0; i < units; ++i) {
        RefPtr<Sprite> u = Sprite::create();
        layer->addChild(u.get(), i % 640);
        u->scheduleUpdate();
        unitNodes.push_back(u.get());
    }
    Director::instance().runWithScene(scene.get());
    host.runFrames(2);
    std::deque<Node*> shots;
    for (int i = 0; i < 64; ++i) {
        RefPtr<Sprite> s = Sprite::create();
        layer->addChild(s.get(), 700);
        s->schedule("fly", [](float) {}, 0.1f);
        shots.push_back(s.get());
    }
    size_t next = 0;
    for (auto _ : state) {
        RefPtr<Sprite> s = Sprite::create();
        layer->addChild(s.get(), 700);
        s->schedule("fly", [](float) {}, 0.1f);
        shots.push_back(s.get());
        Node* gone = shots.front();
        shots.pop_front();
        gone->unschedule("fly");
        gone->removeFromParent();
        next = (next + 7919) % unitNodes.size();
        unitNodes[next]->setZOrder(int(next * 31 % 640));
    }
    state.SetItemsProcessed(state.iterations());
}

// A battle frame: 1,500 or 15,000 units on one layer, a tenth of them changing depth, and
// 30 shots coming and going.
void BM_BattleFrame(benchmark::State& state) {
    const int units = int(state.range(0));
    HeadlessHost host;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer.get());
    std::vector<Node*> unitNodes;
    for (int i = 0; i < units; ++i) {
        RefPtr<Sprite> u = Sprite::create();
        u->setPosition(float(i % 100) * 10, float(i / 100) * 7);
        layer->addChild(u.get(), i % 640);
        unitNodes.push_back(u.get());
    }
    Director::instance().runWithScene(scene.get());
    host.runFrames(2);
    std::deque<Node*> shots;
    size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 30; ++k) {
            RefPtr<Sprite> s = Sprite::create();
            layer->addChild(s.get(), 700);
            shots.push_back(s.get());
            if (shots.size() > 300) {
                shots.front()->removeFromParent();
                shots.pop_front();
            }
        }
        for (int k = 0; k < units / 10; ++k) {
            next = (next + 7919) % unitNodes.size();
            unitNodes[next]->setZOrder(int(next * 31 % 640));
        }
        host.runFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerChurn)->Arg(1500)->Arg(15000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BattleFrame)->Arg(1500)->Arg(15000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
