// AndroidHost: what the Java renderer's natives drive. Owns the application delegate and
// the renderer; the director, caches and store stay engine singletons.
//
// Every call must come on the GL thread (the Java side queues touches and keys there), so
// the game keeps running on one thread. Touch points arrive in Android's view pixels with
// the origin at the top-left and are flipped to the engine's bottom-left origin.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include "ReplayFile.h"
#include "director/Application.h"
#include "render/Renderer.h"

namespace replay {
class RunRecorder;
}

namespace engine {

class Application;
class Renderer;

class AndroidHost {
public:
    static AndroidHost& instance();

    // Where the unpacked assets live and where the progress store may write.
    void setResourceRoot(const std::string& dir);
    void setWritableDir(const std::string& dir);

    // The renderer's native initialisation, called whenever the Java renderer gets a new GL
    // surface: the first time it starts the game, later it restores a lost GL context.
    void rendererStarted(int width, int height);
    // One frame of the main loop with the real time since the last one.
    void drawFrame();

    void touchDown(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchUp(int id, float x, float y);
    void touchCancel(int id);
    // True when the key was the game's (Back); other keys go on to the activity.
    bool keyDown(int keyCode);

    void pause();
    void resume();
    // True once the game has ended the application (its exit dialog): the activity should
    // finish. Every save is on disk when it says so. Frames drawn after it do nothing.
    bool hasEnded() const;

    // Android's code of the Back key (android.view.KeyEvent.KEYCODE_BACK).
    static constexpr int kKeyCodeBack = 4;
    // Runs kept in the app's files folder (replays/run-1.replay the newest).
    static constexpr int kRunsKept = 3;
    // The file the run is recorded into (empty while none is).
    std::string recordingPath() const;

    AndroidHost();
    ~AndroidHost();

private:
    void coldStart(int width, int height);
    void restoreContext();
    void startRecording(int width, int height);
    void input(const replay::Input& in);
    float flipY(float y) const;
    bool isActiveTouch(int id) const;

    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<replay::RunRecorder> recorder_;
    std::string writableDir_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    int activeTouch_ = -1;  // the engine follows one finger: the first one down
};

}  // namespace engine
