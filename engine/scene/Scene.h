// Scene: the root of what the director shows. Its size is the frame size; the anchor does
// not count for positioning.
#pragma once

#include "scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
