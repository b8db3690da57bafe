// AppDelegate: the game's application. Launch starts the analytics stand-in, sets the frame
// interval, creates the Controller and runs the logo screen; background and foreground stop
// and restart the animation and the sound. It owns the analytics node.
#pragma once

#include "app/Analytics.h"
#include "base/Ref.h"
#include "director/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    Analytics* analytics() const { return analytics_.get(); }
    // The application key of this build (a build setting, empty by default).
    static const char* applicationKey();

private:
    engine::RefPtr<Analytics> analytics_;
};
