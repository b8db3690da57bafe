// DesktopHost: runs an application in an SDL2 window with an OpenGL ES 2 context, sound
// through SDL2_mixer and labels through FreeType. Owns the window, the context, the
// renderer and the sound backend; the application is the caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DesktopOptions.h"
#include "ReplayFile.h"
#include "SdlEventRouter.h"
#include "director/Application.h"
#include "render/gles/GlesRenderer.h"

struct SDL_Window;

namespace replay {
class RunRecorder;
}

namespace engine {

class DesktopHost : public HostEvents {
public:
    // Null (with a log line) when there is no display or no ES 2 context.
    static std::unique_ptr<DesktopHost> open(const DesktopOptions& options);
    ~DesktopHost() override;

    // Launches the application and runs frames until the director ends (the game's exit or
    // the window closing) or the frame limit of the options is reached. Returns the exit
    // status of the process.
    int run(Application& app);

    GlesRenderer& renderer() { return *renderer_; }
    // The frame in pixels (the window's points times the screen's density).
    Size frameSize() const { return options_.frameSize; }
    // Every input and frame of the run goes to `recorder` (not owned; null: none), which
    // writes the end line when the run is over.
    void setRecorder(replay::RunRecorder* recorder) { recorder_ = recorder; }

private:
    explicit DesktopHost(const DesktopOptions& options);
    bool openWindow();
    void installServices();
    bool pumpEvents(bool wait);
    void frame(double dt, bool last);
    void keepShot();
    void saveShot();
    void input(const replay::Input& in);

    void touchBegan(Vec2 at) override;
    void touchMoved(Vec2 at) override;
    void touchEnded(Vec2 at) override;
    void touchCancelled() override;
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    void quit() override;

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlesRenderer> renderer_;
    SdlEventRouter router_;
    Application* app_ = nullptr;
    replay::RunRecorder* recorder_ = nullptr;
    std::vector<uint8_t> shot_;
    int shotWidth_ = 0, shotHeight_ = 0;
};

}  // namespace engine
