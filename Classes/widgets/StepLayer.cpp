#include "widgets/StepLayer.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "resources/TextureCache.h"
#include "scene/Scene.h"

#include <chrono>

using engine::RefPtr;

void StepLayer::settle(double maxSeconds) {
    engine::TextureCache::instance().waitForAsyncIdle();
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene || scene->children().empty()) return;
    auto* layer = dynamic_cast<StepLayer*>(scene->children().front());
    if (!layer || !layer->worker_.joinable()) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!layer->closeFlag().load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

StepLayer::~StepLayer() { joinWorker(); }

void StepLayer::update(float) {
    if (busy && step == busyStep_) return;  // this step's load or worker is still running
    busy = 0;
    runStep();
}

void StepLayer::hold() {
    busyStep_ = step;
    busy = 1;
    advance();
}

void StepLayer::loadingAsync(engine::Texture2D*) {
    advance();
    busy = 0;
}

void StepLayer::loadAsync(const std::string& file, std::function<void(engine::Texture2D*)> then) {
    busyStep_ = step;
    busy = 1;
    // The callback keeps the layer alive: it may arrive after the layer has left.
    RefPtr<StepLayer> self(this);
    engine::TextureCache::instance().addImageAsync(file, [self, then](engine::Texture2D* texture) {
        if (then) then(texture);
        self->loadingAsync(texture);
    });
}

void StepLayer::startWorker(std::function<void()> work) {
    busyStep_ = step;
    busy = 1;
    std::atomic<bool>* close = &closeFlag();
    worker_ = std::thread([work = std::move(work), close]() mutable {
        work();
        work = nullptr;  // drops what the work holds before the main thread may touch it again
        close->store(true, std::memory_order_release);
    });
}

void StepLayer::joinWorker() {
    if (worker_.joinable()) worker_.join();
}

void StepLayer::enableCheck() {
    schedule("check", [this](float) { check(); });
}

void StepLayer::check() {
    std::atomic<bool>& close = closeFlag();
    if (!close.load(std::memory_order_acquire)) return;
    close.store(false, std::memory_order_relaxed);
    unschedule("check");
    joinWorker();
    onReady();
}

void StepLayer::onExit() {
    // A screen replaced before it finished: its worker must not hand over to the next one.
    if (worker_.joinable()) {
        worker_.join();
        closeFlag().store(false, std::memory_order_relaxed);
    }
    Layer::onExit();
}
