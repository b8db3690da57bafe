/*
 * Hands out functions that build scenes: a map from target code to builder, and a separate slot
 * for the workshop. Both sit in function-local statics created on first use, so lookup,
 * replacement and reset work on the same shared state. Lookups return copies, so a builder already
 * fetched stays usable after a replacement or a reset.
 */
#include "SceneBuilders.h"

#include <map>

#include "CheckMapScene.h"
#include "FactoryScene.h"
#include "GameScene.h"
#include "MainScene.h"

namespace {

// The screens the loading screen switches to.
std::map<int, SceneBuilders::Builder> defaultTable() {
    return {
        {1, [] { return MainScene::Main(); }},
        {2, [] { return CheckMapScene::CheckMap(); }},
        {3, [] { return GameScene::Game(); }},
    };
}

std::map<int, SceneBuilders::Builder>& table() {
    static std::map<int, SceneBuilders::Builder> t = defaultTable();
    return t;
}

SceneBuilders::Builder defaultWorkshop() {
    return [] { return FactoryScene::Factory(); };
}

SceneBuilders::Builder& workshopBuilder() {
    static SceneBuilders::Builder b = defaultWorkshop();
    return b;
}

}  // namespace

SceneBuilders::Builder SceneBuilders::builder(int target) {
    auto it = table().find(target);
    // A target without an entry, such as 4 in the default table, gives an empty function; calling
    // it throws std::bad_function_call.
    return it == table().end() ? Builder() : it->second;
}

void SceneBuilders::setBuilder(int target, Builder b) { table()[target] = std::move(b); }

void SceneBuilders::reset() {
    table() = defaultTable();
    workshopBuilder() = defaultWorkshop();
}

SceneBuilders::Builder SceneBuilders::workshop() { return workshopBuilder(); }

void SceneBuilders::setWorkshop(Builder b) { workshopBuilder() = std::move(b); }

engine::RefPtr<engine::Scene> SceneBuilders::sceneWith(engine::Node* layer) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}
