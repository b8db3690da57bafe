// towerdef: the game in a desktop window. Without the game built in (or with --demo) it
// shows the engine demo scene.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <ctime>

#include "DemoApplication.h"
#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "RunRecorder.h"
#include "resources/FileUtils.h"

#ifdef TOWERDEF_WITH_GAME
#include "app/AppDelegate.h"
#include "app/GameVersion.h"
#include "widgets/StepLayer.h"
#endif

namespace {

// Saved progress goes where desktop programs keep their data, never into the source tree.
std::string writableDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/towerdef";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/towerdef";
    return "towerdef-data";
}

// Every run of the game is recorded: into --record's file, else as the newest of the three
// runs the data folder keeps (replays/run-1.replay), so that what a player met can be
// played again (towerdef-sim --replay). The engine's demo is not the game: it is not.
std::unique_ptr<replay::RunRecorder> startRecording(const engine::DesktopOptions& options, const std::string& dataDir,
                                                    const engine::DesktopHost& host) {
#ifdef TOWERDEF_WITH_GAME
    if (options.demo) return nullptr;
    replay::RunRecorder::Options o;
    o.path = options.record.empty() ? replay::RunRecorder::rotate(dataDir + "/replays") : options.record;
    o.version = kGameVersion;
    o.seed = int64_t(std::time(nullptr));
    o.width = int(host.frameSize().width);
    o.height = int(host.frameSize().height);
    o.storeFolder = dataDir;
    o.settle = [] { StepLayer::settle(); };
    auto recorder = replay::RunRecorder::start(o);
    if (recorder) replay::RunRecorder::installCrashHandlers();
    return recorder;
#else
    (void)options, (void)dataDir, (void)host;
    return nullptr;
#endif
}

std::unique_ptr<engine::Application> makeApplication(bool demo) {
#ifdef TOWERDEF_WITH_GAME
    if (!demo) return std::make_unique<AppDelegate>();
#endif
    (void)demo;
    return std::make_unique<engine::DemoApplication>();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = engine::DesktopOptions::parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "towerdef: %s\n%s\n", error.c_str(), engine::DesktopOptions::usage());
        return 2;
    }
    auto& files = engine::FileUtils::instance();
    files.setResourceRoot(options->resources.empty() ? TOWERDEF_RESOURCES_DIR : options->resources);
    const std::string dataDir = writableDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    files.setWritableDir(dataDir);
    auto host = engine::DesktopHost::open(*options);
    if (!host) {
        std::fprintf(stderr, "towerdef: cannot open a window with OpenGL ES 2 here\n");
        return 1;
    }
    auto recorder = startRecording(*options, dataDir, *host);
    host->setRecorder(recorder.get());
    auto app = makeApplication(options->demo);
    return host->run(*app);
}
