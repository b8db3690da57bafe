// LogoScene: the first screen. It fades the logo in on white while it preloads the main
// menu's art and reads (and writes back) the saved progress, then shows the main menu, no
// earlier than 2 s after it appeared.
#pragma once

#include <atomic>

#include "widgets/StepLayer.h"
#include "base/Ref.h"
#include "scene/Scene.h"

class LogoScene : public StepLayer {
public:
    // Set by the worker when everything is prepared; consumed by the per-frame check.
    static std::atomic<bool> close;

    static engine::RefPtr<engine::Scene> Logo();
    static engine::RefPtr<LogoScene> create();
    bool init() override;

protected:
    LogoScene() = default;
    friend engine::RefPtr<LogoScene> engine::makeInit<LogoScene>();
    void runStep() override;
    std::atomic<bool>& closeFlag() override { return close; }
    void onReady() override;
};
