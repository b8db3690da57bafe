/*
 * Makes a centre-anchored scene of the director's frame size, read once in init(), so later
 * changes do not reach it.
 */
#include "scene/Scene.h"

#include "director/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> s(new Scene());
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCountsForPosition(false);
    setContentSize(Director::instance().frameSize());
    return true;
}

}  // namespace engine
