// Director: runs one scene at a time and the main loop of one frame.
//
// Scene changes (run, replace, push, pop) requested during frame N take effect at the start
// of frame N+1, before its updates: the old scene exits (replace and pop also clean it up
// and release it; push keeps it, paused, under the new one), the new one enters.
// A fade transition of duration d > 0 fades the old scene out to the colour over d/2 and
// the new one in over d/2; with d = 0 it is a plain replace.
//
// mainLoop(dt): apply a pending scene change, tick the scheduler (timers, updates,
// actions, all scaled by the time scale), then draw the running scene if a renderer is
// set. While animation is stopped mainLoop does nothing at all.
#pragma once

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

    void mainLoop(float dt);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void setAnimationInterval(double seconds);
    double animationInterval() const;
    // Frames run since the start, and the sum of their unscaled dt.
    unsigned long frameCount() const;
    double totalTime() const;

    // The GL view: frame size in pixels; the visible area is the whole frame.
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
