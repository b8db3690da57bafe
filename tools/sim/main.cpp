// towerdef-sim: runs the game headless from a script file or standard input.
//   towerdef-sim [--resources DIR] [--record FILE | --replay FILE] [SCRIPT | -]
// --record writes the run as a replay file; --replay plays one back (its script may only run
// frames and look: frames, run, dump, shot, find), by default to its end and one dump.
// The resource folder is --resources, else $TOWERDEF_RESOURCES, else the first "Resources"
// folder found above the executable, else the source tree's. Exit code 0, or 2 when the
// script (or the command line) is wrong.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Simulator.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: towerdef-sim [--resources DIR] [--record FILE | --replay FILE] [SCRIPT | -]\n";

std::string resourcesNearExecutable() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !ec && !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "Resources", ec)) return (dir / "Resources").string();
        if (dir == dir.root_path()) break;
    }
#ifdef TOWERDEF_SOURCE_DIR
    if (fs::is_directory(fs::path(TOWERDEF_SOURCE_DIR) / "Resources", ec))
        return (fs::path(TOWERDEF_SOURCE_DIR) / "Resources").string();
#endif
    return {};
}

std::string findResources(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("TOWERDEF_RESOURCES"); env && *env) return env;
    return resourcesNearExecutable();
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources, script, record, replayFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--record" && i + 1 < argc && record.empty() && replayFile.empty()) {
            record = argv[++i];
        } else if (arg == "--replay" && i + 1 < argc && record.empty() && replayFile.empty()) {
            replayFile = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (script.empty() && (arg == "-" || arg.rfind("-", 0) != 0)) {
            script = arg;
        } else {
            std::cerr << kUsage;
            return Simulator::kScriptError;
        }
    }
    resources = findResources(resources);
    std::error_code ec;
    if (resources.empty() || !fs::is_directory(resources, ec)) {
        std::cerr << "towerdef-sim: no Resources folder found" << (resources.empty() ? "" : " at " + resources)
                  << "; pass --resources DIR\n";
        return Simulator::kScriptError;
    }

    std::ifstream file;
    if (!script.empty() && script != "-") {
        // A folder opens like a file and then reads as an empty script.
        const bool folder = fs::is_directory(script, ec);
        if (!folder) file.open(script);
        if (folder || !file) {
            std::cerr << "towerdef-sim: cannot read " << script << (folder ? " (a folder)" : "") << "\n";
            return Simulator::kScriptError;
        }
    }
    Simulator sim(resources, std::cout);
    if (!record.empty()) {
        if (std::string problem = sim.recordInto(record); !problem.empty()) {
            std::cerr << "towerdef-sim: " << problem << "\n";
            return Simulator::kScriptError;
        }
    }
    if (!replayFile.empty()) {
        if (std::string problem = sim.replayFrom(replayFile); !problem.empty()) {
            std::cerr << "towerdef-sim: " << problem << "\n";
            return Simulator::kScriptError;
        }
        if (script.empty()) {  // to the end, and what it came to
            std::istringstream toTheEnd("frames " + std::to_string(sim.replayFramesLeft()) + "\ndump\n");
            return sim.runScript(toTheEnd, "<replay>", std::cerr);
        }
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;
    return sim.runScript(in, file.is_open() ? script : "<stdin>", std::cerr);
}
