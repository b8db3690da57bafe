// Controller: the game-wide node created once at start; it sets the resource search paths.
// resetGame() drops every game-side singleton and class-wide value so that a test or a
// simulator run starts from a fresh game.
#pragma once

#include "scene/Node.h"

class Controller : public engine::Node {
public:
    // Created and initialised on the first call.
    static Controller* sharedController();
    bool init() override;

    static void resetGame();

protected:
    Controller() = default;
};
