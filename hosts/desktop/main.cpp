// towerdef: the game in a desktop window. Without the game built in (or with --demo) it
// shows the engine demo scene.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DemoApplication.h"
#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "resources/FileUtils.h"

#ifdef TOWERDEF_WITH_GAME
#include "app/AppDelegate.h"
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
    auto app = makeApplication(options->demo);
    return host->run(*app);
}
