#include "scene/EngineContext.h"

#include <utility>

namespace engine {

EngineContext::EngineContext() : services_(std::make_unique<Services>()) {}

void EngineContext::reset() {
    EngineContext& c = current();
    c.frame_ = {};
    std::unique_ptr<Services> old = std::exchange(c.services_, std::make_unique<Services>());
    old.reset();
}

}  // namespace engine
