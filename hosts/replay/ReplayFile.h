// ReplayFile: the text form of a recorded run (tools/sim/README.md, "Replay files", has the
// format): the game's version, the seed of its wall clock, the frame size, the progress
// store as it was at the start and every input by frame. The hosts write it line by line as
// the run goes (RunRecorder); the simulator reads it back.
//
// A replay file is outside input: the reader takes nothing from it but numbers, words of
// its own format and the store's bytes, refuses every line it does not understand, and says
// why in one line. It names no path and reads nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

enum class InputKind : uint8_t { down, move, up, cancel, back, background, foreground, context };

// What a host hands the game between frames: a touch of the one finger (x, y in frame pixels,
// origin at the bottom-left), the Back key, the app hidden or shown, the GL context lost
// and made again.
struct Input {
    InputKind kind = InputKind::back;
    float x = 0, y = 0;

    bool isTouch() const { return kind == InputKind::down || kind == InputKind::move || kind == InputKind::up; }
    bool operator==(const Input&) const = default;
};

struct TimedInput {
    uint64_t frame;  // delivered before this frame runs (frames are counted from 0)
    Input input;
    bool operator==(const TimedInput&) const = default;
};

struct Run {
    static constexpr int kFormat = 1;
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxStoreBytes = (1 << 20) + 1;  // the store reads no more
    static constexpr uint64_t kMaxFrames = 100'000'000;       // about 19 days at 60 a second
    static constexpr int kMaxStepsPerFrame = 6;
    // A finger dragged off the view still moves: its points may lie off the screen, so far.
    static constexpr float kMaxCoordinate = 65536;

    enum class Ending { ended, crashed, cut };

    std::string version;
    int64_t seed = 0;
    int width = 0, height = 0;
    std::optional<std::string> store;  // settings.txt as it was at the start; none on a first start
    std::vector<TimedInput> inputs;
    // Frames that ran other than one fixed step, with their count (0, 2 ... 6).
    std::vector<std::pair<uint64_t, int>> steps;
    // How the file ends: "end" (the game or the host ended the run), "crash" (a fatal signal,
    // or 0 for a sanitizer's or the C library's own end), or neither (killed outright).
    Ending ending = Ending::cut;
    int signal = 0;
    // Frames that ran whole. A crash happened in the frame after them, in its
    // `crashStep`-th step (0: before its first).
    uint64_t frames = 0;
    int crashStep = 0;

    bool operator==(const Run&) const = default;
    // The steps of frame f.
    int stepsOf(uint64_t f) const;
};

// The first line of every replay file.
std::string_view header();

// Empty when `text` is a whole, good replay (into `run`), else "line N: what is wrong".
std::string parse(std::string_view text, Run& run);

// The file's text for `run`, as the recorder would have written it.
std::string format(const Run& run);
// The start of the file: header, version, seed, size, store, "run".
std::string formatStart(const Run& run);
// One line, ending in '\n', into `out` (at least kLineBytes); returns its length. Plain
// stack formatting without allocation, for a recorder that writes as it goes.
constexpr size_t kLineBytes = 96;
size_t formatInput(char* out, const TimedInput& in);
size_t formatSteps(char* out, uint64_t frame, int steps);
size_t formatMark(char* out, uint64_t frame);
size_t formatEnd(char* out, uint64_t frame);
// Async-signal-safe: digits only, no locale, no allocation.
size_t formatCrash(char* out, uint64_t frame, int signal, int step);

// The wall clock a recorded run reads, so that every seeding repeats: the seed plus the
// whole game seconds (fixed steps / 60) run so far.
int64_t recordedClock(int64_t seed, unsigned long steps);

const char* kindName(InputKind kind);

}  // namespace replay
