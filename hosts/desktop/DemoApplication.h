// DemoApplication: a small engine scene the desktop shows when it runs without the game
// (`--demo`, or a build without it): a colour layer, sprites of a generated texture that
// drift and bounce, a label, and a tap that adds a sprite where it lands.
#pragma once

#include "director/Application.h"

namespace engine {

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace engine
