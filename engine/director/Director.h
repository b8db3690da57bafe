// Director: runs one scene at a time and the main loop of one frame.
//
// Scene changes (run, replace, push, pop) requested during frame N take effect at the start
// of frame N+1, before its updates: the old scene exits (replace and pop also clean it up
// and release it; push keeps it, paused, under the new one), the new one enters.
// A fade transition of duration d > 0 fades the old scene out to the colour over d/2 and
// the new one in over d/2; with d = 0 it is a plain replace.
//
// mainLoop(realSeconds): one frame of the host. Game time moves only in fixed steps of
// kStep of real time, whatever the host's frame rate: the real time since the last frame
// is banked, and every whole step in the bank runs (at most kMaxStepsPerFrame; a longer
// stall is dropped, so a 5 s hitch neither fires a 0.1 s timer 50 times nor carries a unit
// past its waypoint). A step applies a pending scene change and ticks the scheduler
// (updates, timers, actions) with kStep times the time scale. Then the running scene is
// drawn once if a renderer is set. While animation is stopped mainLoop does nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class Renderer;

class Director {
public:
    static Director& instance();
    // Drops every scene and the engine services back to a fresh state (tests).
    static void reset();

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(Scene* scene, float duration, Color3B color);
    void pushScene(Scene* scene);
    void popScene();
    Scene* runningScene() const;
    // The scene that becomes running at the next frame, if any.
    Scene* pendingScene() const;
    size_t sceneStackDepth() const;

    // The one clock of the game: 1/60 s of real time per step.
    static constexpr double kStep = 1.0 / 60.0;
    // Steps one frame may catch up; 0.1 s of real time.
    static constexpr int kMaxStepsPerFrame = 6;

    void mainLoop(double realSeconds);
    // Runs at the start of every fixed step; a host that records or replays a run settles
    // the background work there. Empty by default; reset() drops it.
    void setStepHook(std::function<void()> hook);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void setAnimationInterval(double seconds);
    double animationInterval() const;
    // Frames drawn since the start, fixed steps run, and the real time those steps stand
    // for (steps x kStep; the time scale does not count).
    unsigned long frameCount() const;
    unsigned long stepCount() const;
    double totalTime() const;

    // The GL view: frame size in pixels; the visible area is the whole frame. The view and
    // the services below live in the engine context (scene/EngineContext.h), which the
    // scene graph reaches without the director.
    void setFrameSize(Size s);
    Size frameSize() const;
    Vec2 visibleOrigin() const;
    Size visibleSize() const;
    bool hasView() const;

    Scheduler& scheduler();
    ActionManager& actionManager();
    TouchDispatcher& touchDispatcher();

    // Not owned; null draws nothing.
    void setRenderer(Renderer* r);
    Renderer* renderer() const;
    Color4B clearColor() const;
    void setClearColor(Color4B c);

    // Ends the application: the host stops its loop after this frame.
    void end();
    bool hasEnded() const;

    Director();
    ~Director();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
