// StepLayer: the preparation step machine the logo and loading screens share. One step runs
// per frame; a step either advances the counter, holds (advances and sets busy for one
// frame), starts one asynchronous texture load (busy until its callback advances), or
// starts the worker thread that ends the preparation by setting the screen's `close` flag.
// The worker is joined before the layer leaves the scene.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "render/Texture2D.h"
#include "scene/Layer.h"

class StepLayer : public engine::Layer {
public:
    int step = 0;  // the step counter
    int busy = 0;  // 1 while a started piece of work has not finished

    // The callback of an asynchronous load: advances the step and clears busy.
    void loadingAsync(engine::Texture2D* texture);

    void update(float dt) override;
    void onExit() override;

    // For hosts that run frames faster than real time (the headless host, tests, the
    // simulator): call before each frame so that background work ends within the frame it
    // would on a device. Waits for the texture loader and, when the running screen's worker
    // has started and not yet handed over, for its `close` flag (at most `maxSeconds`).
    static void settle(double maxSeconds = 5.0);

protected:
    StepLayer() = default;
    ~StepLayer() override;

    // Runs step `step`; it must call advance(), hold(), loadAsync() or startWorker().
    virtual void runStep() = 0;
    // The screen's hand-over flag, set by the worker.
    virtual std::atomic<bool>& closeFlag() = 0;
    // Everything is prepared and the minimum time has passed.
    virtual void onReady() = 0;

    void advance() { ++step; }
    void hold();
    // `then` runs on the main thread with the texture (null if it could not be loaded),
    // before the step advances.
    void loadAsync(const std::string& file, std::function<void(engine::Texture2D*)> then = {});
    void startWorker(std::function<void()> work);
    // From now on, every frame: once `close` is set, consume it and call onReady().
    void enableCheck();
    void joinWorker();

private:
    void check();

    int busyStep_ = -1;
    std::thread worker_;
};
