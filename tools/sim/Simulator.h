// Simulator: runs the real game on the headless host, driven by script lines (one command
// a line). It owns the host, the application delegate, the log capture and, when a screenshot
// was asked for, the offscreen GL context. Commands and their arguments are listed in
// tools/sim/README.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "base/Geometry.h"
#include "base/Log.h"

struct ScriptLine;
class AppDelegate;
class PictureAreas;
class Screenshot;

namespace engine {
class HeadlessHost;
}
namespace replay {
struct Input;
struct Run;
class RunRecorder;
}

class Simulator {
public:
    static constexpr int kScriptError = 2;

    // `resourceRoot` is the game's Resources folder; dumps go to `out`.
    Simulator(const std::string& resourceRoot, std::ostream& out);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Runs one line; empty when it went well, else what was wrong with it.
    std::string execute(std::string_view line);
    // Runs every line; stops at the first bad one with "NAME:LINE: message" on `err`.
    // Returns 0, or kScriptError.
    int runScript(std::istream& in, const std::string& name, std::ostream& err);

    // Records the run into the replay file `path` from its first input or frame on (the
    // progress store as it is then); before the game starts. Commands that reach into the
    // game other than as a player does (level, menu, tower, set once recording) are refused.
    std::string recordInto(const std::string& path);
    // Starts the game of the replay file `path` (its size, seed and store, in a settings
    // folder of the simulator's own) and takes every frame's input from it; only frames, run,
    // dump, shot and find may follow. Empty when it went well, else one line on what is wrong.
    std::string replayFrom(const std::string& path);
    bool replaying() const { return replay_ != nullptr; }
    // Frames of the replay still to run (0 once it is played to its end).
    uint64_t replayFramesLeft() const;
    // Where the recording goes (null while there is none).
    const replay::RunRecorder* recorder() const { return recorder_.get(); }

    bool gameStarted() const { return app_ != nullptr; }
    // The game has ended the application; no further command runs.
    bool gameEnded() const;
    const std::string& settingsDir() const { return settingsDir_; }

private:
    using Handler = std::string (Simulator::*)(const ScriptLine&);
    struct Command {
        const char* name;
        int argc;  // -1: one argument, the rest of the line
        bool startsGame;
        Handler run;
        const char* usage;
        int optionalArgs = 0;  // this many more may follow the `argc` ones
    };
    static const Command kCommands[];

    std::string launch();
    void runFrames(unsigned n);
    // One input of the player's: recorded, then handed to the game as every host does.
    std::string input(const replay::Input& in);
    void startRecordingIfAsked();
    void runReplayFrames(unsigned n);
    std::string ensureSettingsDir();
    std::string readPoint(const ScriptLine& line, engine::Vec2& at) const;
    // Reads X Y and acts on the point when it is good.
    std::string atPoint(const ScriptLine& line, const std::function<void(engine::Vec2)>& act);
    void tapAt(engine::Vec2 at);

    std::string cmdSize(const ScriptLine& line);
    std::string cmdSettings(const ScriptLine& line);
    std::string cmdSeed(const ScriptLine& line);
    std::string cmdClock(const ScriptLine& line);
    std::string cmdRun(const ScriptLine& line);
    std::string cmdFrames(const ScriptLine& line);
    std::string cmdStall(const ScriptLine& line);
    std::string cmdDown(const ScriptLine& line);
    std::string cmdMove(const ScriptLine& line);
    std::string cmdUp(const ScriptLine& line);
    std::string cmdTap(const ScriptLine& line);
    std::string cmdBack(const ScriptLine& line);
    std::string cmdDump(const ScriptLine& line);
    std::string cmdShot(const ScriptLine& line);
    std::string cmdSet(const ScriptLine& line);
    std::string cmdLevel(const ScriptLine& line);
    std::string cmdMenu(const ScriptLine& line);
    std::string cmdFind(const ScriptLine& line);
    std::string cmdTapon(const ScriptLine& line);
    std::string cmdTower(const ScriptLine& line);
    std::string cmdLayout(const ScriptLine& line);
    std::string cmdGold(const ScriptLine& line);
    std::string cmdCancel(const ScriptLine& line);
    std::string cmdBackground(const ScriptLine& line);
    std::string cmdForeground(const ScriptLine& line);
    std::string cmdContext(const ScriptLine& line);

    engine::LogCapture log_;  // first in, last out: sees the host's and the game's last words
    std::ostream& out_;
    std::string resourceRoot_;
    std::string settingsDir_;
    bool ownsSettingsDir_ = false;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<Screenshot> screenshot_;
    std::unique_ptr<PictureAreas> pictureAreas_;  // read at the first `layout`
    std::string recordPath_;
    std::unique_ptr<replay::RunRecorder> recorder_;
    std::unique_ptr<replay::Run> replay_;
    uint64_t replayAt_ = 0;     // frames of the replay run
    size_t replayInput_ = 0;    // its next input
    bool replayDone_ = false;
};
