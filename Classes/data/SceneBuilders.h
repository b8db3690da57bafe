// SceneBuilders: how the screens reach each other. Every screen change goes through the
// builder of the screen it goes to, so no screen includes another and the battle includes
// no screen: the application fills the table at start (app/ScreenTable), and a host or a
// test may stand in for any screen. Target codes 1 main menu, 2 level map and 3 battle are
// the loading screen's; the others have names of their own.
#pragma once

#include <functional>

#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/Scene.h"

enum class Screen { mainMenu = 1, levelMap = 2, battle = 3, logo, workshop, shop, achievements, help };

class SceneBuilders {
public:
    using Builder = std::function<engine::RefPtr<engine::Scene>()>;
    using LoadingBuilder = std::function<engine::RefPtr<engine::Scene>(int target)>;

    // The builder of a screen (or of a loading-screen target code), or an empty function
    // when the game has no such screen.
    static Builder builder(Screen screen);
    static Builder builder(int target);
    static void setBuilder(Screen screen, Builder b);
    static void setBuilder(int target, Builder b);
    // A new scene of that screen, or null (logged) when the game has none.
    static engine::RefPtr<engine::Scene> build(Screen screen);
    // The loading screen on its way to a target code.
    static void setLoading(LoadingBuilder b);
    static engine::RefPtr<engine::Scene> loading(int target);
    // The tower workshop, also the one pushed over a running battle (empty: none).
    static Builder workshop() { return builder(Screen::workshop); }
    static void setWorkshop(Builder b) { setBuilder(Screen::workshop, std::move(b)); }
    // An empty table.
    static void reset();
    static bool empty();

    // Every screen change but the workshop's push: the running scene replaced with a fade of
    // 0 s through white. A screen the game lacks is logged and nothing changes.
    static void show(Screen screen);
    static void showLoading(int target);
    static void show(engine::RefPtr<engine::Scene> scene);

    // The scene builders' common part: a new scene holding `layer` (an empty scene when the
    // layer could not be made).
    static engine::RefPtr<engine::Scene> sceneWith(engine::Node* layer);
};
