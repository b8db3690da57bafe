// StateDump: the simulator's one-line JSON picture of the running game: screen, frame and
// time, the progress and battle fields of GameData, the loaded resources, the audio and the
// log lines since the last dump.
#pragma once

#include <string>
#include <vector>
#include "scene/Node.h"

struct RenderFigures;

namespace engine {
class HeadlessHost;
class Node;
}

class StateDump {
public:
    // `render` (the last frame the GL renderer drew, for a shot) is left out while null.
    static std::string json(const engine::HeadlessHost& host, const std::vector<std::string>& log,
                            const RenderFigures* render = nullptr);
    // The class name of the running screen's layer ("LogoScene"), empty without one.
    static std::string sceneName();
    static std::string className(const engine::Node& node);
    // The running scene's first child (a screen's layer), or null.
    static engine::Node* runningLayer();
    template <class T>
    static T* running() {
        return dynamic_cast<T*>(runningLayer());
    }
};
