// Picture: how the screens show and press their pictures. A picture name is a sprite-frame
// name when an atlas holding it is registered, else an image file; buttons are plain sprites
// whose pressed picture is the same name with "F" before ".png". Sprites made here belong to
// the parent they are added to.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

class Picture {
public:
    // A sprite showing `name` (frame or file; the placeholder with a log line when neither).
    static engine::RefPtr<engine::Sprite> sprite(const std::string& name);
    // The sprite, scaled by `scale`, at `at`, added to `parent` at `depth`.
    static engine::Sprite* place(engine::Node* parent, const std::string& name, engine::Vec2 at, int depth,
                                 float scale);
    // Swaps the picture, keeping place, scale and children.
    static void show(engine::Sprite* sprite, const std::string& name);
    // "Main/Ma_play.png" -> "Main/Ma_playF.png".
    static std::string pressed(const std::string& name);
    // Marks something a touch presses as a button (a TouchArea on it), pressed within a
    // finger's reach of its centre where its picture is smaller; returns it. `name` names a
    // button without a picture for tools.
    template <class T>
    static T* button(T* node, const char* name = nullptr) {
        markButton(node, name);
        return node;
    }
    // True when the node is shown and its touch area (its box, or more for a button smaller
    // than a finger) holds the screen point (the point a touch gives).
    static bool contains(const engine::Node* node, engine::Vec2 screenPoint);
    // The name of the picture a sprite shows (empty for none).
    static const std::string& nameOf(const engine::Sprite* sprite);
    // The sound of every press.
    static void click();

private:
    static void markButton(engine::Node* node, const char* name);
};
