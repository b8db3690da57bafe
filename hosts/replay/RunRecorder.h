// RunRecorder: writes the run a host is playing as a replay file (ReplayFile.h), line by
// line as it happens, so that the file on disk is always the run so far: an input is
// written before the game sees it, a frame's steps once it ran. Nothing is left to write
// when the process dies; a fatal signal (or a sanitizer's report) adds one last line saying
// where, with write(2) on the file already open.
//
// While it records, the run is made repeatable: the wall clock reads the seed plus the game
// seconds run, and every fixed step starts with the background work settled (texture
// loads, a screen's worker), as the simulator does, so that a replay meets the same frames.
// One recorder at a time; the host's main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ReplayFile.h"

namespace replay {

// All of `text` with write(2), again after an interruption; false on failure.
// Async-signal-safe.
bool writeAll(int fd, const char* text, size_t n);

class RunRecorder {
public:
    struct Options {
        std::string path;         // the replay file, created or emptied
        std::string version;      // the game's
        int64_t seed = 0;         // the wall clock at the start
        int width = 0, height = 0;
        std::string storeFolder;  // where the progress store lives: its file is recorded as it is now
        // Waits for the background work a frame would see finished on a fast device.
        std::function<void()> settle;
    };

    // Null, with a log line, when the file cannot be written. The engine's director and wall
    // clock must be those of the run (the host has set them up).
    static std::unique_ptr<RunRecorder> start(const Options& options);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Before the game sees it.
    void input(const Input& in);
    // After each call of the director's main loop.
    void frameRan();
    // The run is over (the game ended it, or the host): the last line.
    void end();

    const std::string& path() const { return path_; }
    uint64_t frames() const;

    // The fatal signals that write the crash line (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
    // SIGTRAP, SIGTERM, SIGINT), then go on to what handled them before. Once per process,
    // and not inside a JVM that needs its own SIGSEGV (the desktop JVM tests).
    static void installCrashHandlers();

    // The progress store's file in `folder` as it is now: none when missing, at most the
    // bytes the store itself would read.
    static std::optional<std::string> storeFile(const std::string& folder);
    // Keeps the newest `keep` runs in `folder` (made if missing): run-1.replay is renamed to
    // run-2.replay and so on, the oldest goes; returns the path for the new run-1.replay.
    static std::string rotate(const std::string& folder, int keep = 3);

private:
    RunRecorder() = default;
    void write(const char* text, size_t n);

    std::string path_;
    int fd_ = -1;
    unsigned long baseFrames_ = 0, baseSteps_ = 0, seenFrames_ = 0, seenSteps_ = 0;
    bool ended_ = false, failed_ = false;
};

}  // namespace replay
