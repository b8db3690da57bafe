/*
 * Builds a scene through create(), whose init() call copies the current frame size into the node's
 * content size.
 */
#include "scene/Scene.h"

#include "scene/EngineContext.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> s(new Scene());
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCountsForPosition(false);
    setContentSize(EngineContext::current().frameSize());
    return true;
}

}  // namespace engine
