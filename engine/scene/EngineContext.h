// EngineContext: the services the scene graph runs on: the scheduler (with its action
// manager), the touch dispatcher and the size of the view. Nodes, layers, buttons and lists
// reach them here instead of reaching up to the director, which sits above the scene graph:
// the director drives these services every step and sets the view's size, and
// Director::reset (so resetEngine) puts fresh ones in place.
#pragma once

#include <memory>

#include "base/Geometry.h"

namespace engine {

class ActionManager;
class Scheduler;
class TouchDispatcher;

class EngineContext {
public:
    static EngineContext& current() {
        // Never destroyed: nodes that outlive main still unregister through it.
        static EngineContext* context = new EngineContext();
        return *context;
    }
    // Fresh services and no view. The old services go after the new ones are in place, so
    // that whatever they release (a timer's closure may hold the last reference to a node)
    // finds working ones.
    static void reset();

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return *touch_; }

    // The GL view: frame size in pixels; the visible area is the whole frame.
    void setFrameSize(Size s) { frame_ = s; }
    Size frameSize() const { return frame_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    Size visibleSize() const { return frame_; }
    bool hasView() const { return frame_.width > 0; }

private:
    struct Services;

    EngineContext();
    ~EngineContext();
    // Installs `next` and hands back the services it replaces.
    std::unique_ptr<Services> install(std::unique_ptr<Services> next);

    std::unique_ptr<Services> services_;
    // Straight to each service: every node's timers and actions go through these.
    Scheduler* scheduler_ = nullptr;
    ActionManager* actions_ = nullptr;
    TouchDispatcher* touch_ = nullptr;
    Size frame_;
};

}  // namespace engine
