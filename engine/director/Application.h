// Application: what a host drives. The host calls applicationDidFinishLaunching() once
// its view is ready, and the background / foreground pair when the app is hidden or shown.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
