/*
 * Owns the scheduler and touch dispatcher as one bundle, replaced as a whole, with direct pointers
 * to its parts kept in step.
 */
#include "scene/EngineContext.h"

#include <utility>

#include "input/TouchDispatcher.h"
#include "schedule/Scheduler.h"

namespace engine {

struct EngineContext::Services {
    Scheduler scheduler;
    TouchDispatcher touch;
};

EngineContext::EngineContext() { install(std::make_unique<Services>()); }

EngineContext::~EngineContext() = default;

std::unique_ptr<EngineContext::Services> EngineContext::install(std::unique_ptr<Services> next) {
    scheduler_ = &next->scheduler;
    actions_ = &next->scheduler.actionManager();
    touch_ = &next->touch;
    // Moving the unique_ptr leaves the Services object where it is, so the pointers taken above
    // stay valid.
    return std::exchange(services_, std::move(next));
}

void EngineContext::reset() {
    EngineContext& c = current();
    c.frame_ = {};
    c.install(std::make_unique<Services>()).reset();
}

}  // namespace engine
