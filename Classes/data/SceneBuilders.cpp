/*
 * Keeps one process-wide table of functions that make scenes and puts their results on display. A
 * request by screen goes from show to build, which looks up the function and calls it; the scene
 * then goes to the Director. A missing function gives a null scene, and show drops it, so the
 * running screen stays.
 */
#include "data/SceneBuilders.h"

#include <map>

#include "base/Log.h"
#include "director/Director.h"
#include "base/Color.h"

using engine::RefPtr;
using engine::Scene;

namespace {

struct Table {
    std::map<Screen, SceneBuilders::Builder> screens;
    SceneBuilders::LoadingBuilder loading;
};

Table& table() {
    // Made on first use, so builders can be registered even from a static initialiser in another
    // file.
    static Table t;
    return t;
}

// Code 4 gives an empty builder even though Screen::logo has that value.
bool isTargetCode(int target) { return target >= 1 && target <= 3; }

}  // namespace

SceneBuilders::Builder SceneBuilders::builder(Screen screen) {
    auto it = table().screens.find(screen);
    return it == table().screens.end() ? Builder() : it->second;
}

SceneBuilders::Builder SceneBuilders::builder(int target) {
    return isTargetCode(target) ? builder(Screen(target)) : Builder();
}

void SceneBuilders::setBuilder(Screen screen, Builder b) { table().screens[screen] = std::move(b); }

void SceneBuilders::setBuilder(int target, Builder b) {
    if (isTargetCode(target)) setBuilder(Screen(target), std::move(b));
}

void SceneBuilders::setLoading(LoadingBuilder b) { table().loading = std::move(b); }

RefPtr<Scene> SceneBuilders::build(Screen screen) {
    // A copy, so a builder that replaces its own table entry doesn't destroy the function it is
    // running in.
    Builder b = builder(screen);
    if (b) return b();
    engine::log("SceneBuilders: the game has no screen %d", int(screen));
    return {};
}

RefPtr<Scene> SceneBuilders::loading(int target) {
    if (table().loading) return table().loading(target);
    engine::log("SceneBuilders: the game has no loading screen");
    return {};
}

void SceneBuilders::reset() { table() = Table(); }

bool SceneBuilders::empty() { return table().screens.empty() && !table().loading; }

void SceneBuilders::show(RefPtr<Scene> scene) {
    if (scene) engine::Director::instance().replaceSceneWithFade(scene.get(), 0, engine::Color3B::white());
}

void SceneBuilders::show(Screen screen) { show(build(screen)); }

void SceneBuilders::showLoading(int target) { show(loading(target)); }

RefPtr<Scene> SceneBuilders::sceneWith(engine::Node* layer) {
    RefPtr<Scene> scene = Scene::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}
