// DesktopOptions: the command line of the desktop executable.
//   --size WxH        frame size in pixels (default 1136x800)
//   --resources DIR   the resource root (default: the source tree's Resources)
//   --demo            run the engine demo scene instead of the game
//   --frames N        quit after N frames (smoke runs)
//   --shot FILE.png   save the last frame drawn before quitting
//   --record FILE     record the run into FILE (by default the newest three runs are kept
//                     in the data folder's replays/)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

struct DesktopOptions {
    Size frameSize{1136, 800};
    std::string resources;
    bool demo = false;
    unsigned long frames = 0;  // 0: until the window closes
    std::string shot;
    std::string record;

    // Nullopt with `error` set for anything it does not understand.
    static std::optional<DesktopOptions> parse(const std::vector<std::string>& args,
                                               std::string& error);
    static const char* usage();
};

// "1280x720" -> 1280 x 720; nullopt for anything else or sides outside 1..16384.
std::optional<Size> parseFrameSize(const std::string& text);

}  // namespace engine
