// Headless host: drives the engine with a fixed time per frame and no display, GPU or
// sound device. Tests, the simulator and the playing bot use it.
//
// Points are screen pixels with the origin at the bottom-left. Every injected event is
// dispatched at once (between frames), as a real device's input arrives between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/Geometry.h"
#include "director/Director.h"
#include "render/Renderer.h"

namespace engine {

class HeadlessHost {
public:
    struct Options {
        Size frameSize{1136, 800};
        // Real time per frame; the director runs it as whole fixed steps, so the default
        // (one step) gives one tick per frame.
        double step = Director::kStep;
        // Wall clock for the game's random seeding; empty keeps the system clock.
        std::function<int64_t()> wallClock;
        // Draw through this renderer each frame (not owned); default a NullRenderer.
        Renderer* renderer = nullptr;
    };

    // Resets the engine, sets the frame size and installs the recording audio backend.
    explicit HeadlessHost(Options options);
    HeadlessHost() : HeadlessHost(Options{}) {}
    ~HeadlessHost();

    void runFrames(unsigned n);
    // One frame of `realSeconds` (a replay's frame that ran other than one step).
    void runFrame(double realSeconds);
    // Runs ceil(seconds / step) frames.
    void runSeconds(double seconds);
    unsigned long frames() const;
    double time() const;  // game seconds run (unscaled)
    double step() const { return options_.step; }

    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    // Down, one frame, up.
    void tap(float x, float y);
    void backKey();

    Renderer& renderer();

private:
    Options options_;
    std::unique_ptr<Renderer> ownRenderer_;
};

}  // namespace engine
