// EngineContext: the services the scene graph runs on: the scheduler (with its action
// manager), the touch dispatcher and the size of the view. Nodes, layers, buttons and lists
// reach them here instead of reaching up to the director, which sits above the scene graph:
// the director drives these services every step and sets the view's size, and
// Director::reset (so resetEngine) puts fresh ones in place.
#pragma once

#include <memory>

#include "base/Geometry.h"
#include "input/TouchDispatcher.h"
#include "schedule/Scheduler.h"

namespace engine {

class ActionManager;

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

    Scheduler& scheduler() { return services_->scheduler; }
    ActionManager& actionManager() { return *services_->actions; }
    TouchDispatcher& touchDispatcher() { return services_->touch; }

    // The GL view: frame size in pixels; the visible area is the whole frame.
    void setFrameSize(Size s) { frame_ = s; }
    Size frameSize() const { return frame_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    Size visibleSize() const { return frame_; }
    bool hasView() const { return frame_.width > 0; }

private:
    struct Services {
        Scheduler scheduler;
        ActionManager* actions = &scheduler.actionManager();
        TouchDispatcher touch;
    };

    EngineContext();
    std::unique_ptr<Services> services_;
    Size frame_;
};

}  // namespace engine
