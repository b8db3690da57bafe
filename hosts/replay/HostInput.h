// What every host does with an input between frames, the one way: the live hosts call it
// for what the player does, the simulator for what a replay file holds, so that the two
// meet the game alike.
#pragma once

#include "ReplayFile.h"

namespace engine {
class Application;
}

namespace replay {

// Touches go to the touch dispatcher (frame pixels, origin at the bottom-left), the Back key
// to its delegates, background and foreground to `app` (null: nowhere), and a new GL
// context has every texture and label made again and "event_come_to_foreground" posted.
void deliver(const Input& in, engine::Application* app);

}  // namespace replay
