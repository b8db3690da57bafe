// SceneBuilders: which scene builder the loading screen switches to for each target code
// (1 main menu, 2 level map, 3 battle). A screen enters its builder in the default table
// when it is built; a target without one has no screen yet. Apart from the targets, the
// tower workshop that a battle pushes over itself.
#pragma once

#include <functional>

#include "Engine.h"

class SceneBuilders {
public:
    using Builder = std::function<engine::RefPtr<engine::Scene>()>;

    // The builder of `target`, or an empty function when that screen does not exist.
    static Builder builder(int target);
    // Replaces the builder of one target (a host or a test may stand in for a screen).
    static void setBuilder(int target, Builder b);
    // Back to the default table (and the default workshop).
    static void reset();

    // The tower workshop pushed over a running battle (a test may stand in for it; an empty
    // builder means the game has none).
    static Builder workshop();
    static void setWorkshop(Builder b);

    // The scene builders' common part: a new scene holding `layer` (an empty scene when the
    // layer could not be made).
    static engine::RefPtr<engine::Scene> sceneWith(engine::Node* layer);
};
