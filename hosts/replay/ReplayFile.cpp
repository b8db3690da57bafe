/*
 * Turns the text of a recorded run into a Run and back again. parse empties the Run, has
 * parseStart take the opening lines in their fixed order, then reads frame lines from the same
 * Reader, whose position and line number carry over between them. The first bad line ends the
 * reading with a message, and the Run then holds whatever was read before it. format goes the
 * other way and merges inputs and steps by frame, using the one-line formatters that can also be
 * called singly as a run goes on.
 */
#include "ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/NumberParse.h"

namespace replay {

namespace {

constexpr std::string_view kHeader = "towerdef-replay 1";
constexpr size_t kMaxLine = 200;  // far more than any line of the format

struct Kind {
    InputKind kind;
    const char* name;
    bool point;  // followed by X Y
};
// Read by name in parse and by kind in kindOf. Every InputKind needs a row, because formatInput
// uses the row it finds without a null check.
constexpr Kind kKinds[] = {
    {InputKind::down, "down", true},          {InputKind::move, "move", true},
    {InputKind::up, "up", true},              {InputKind::cancel, "cancel", false},
    {InputKind::back, "back", false},         {InputKind::background, "background", false},
    {InputKind::foreground, "foreground", false}, {InputKind::context, "context", false},
};

const Kind* kindOf(InputKind k) {
    for (const Kind& x : kKinds)
        if (x.kind == k) return &x;
    return nullptr;
}

// Splits at every single space, so two spaces in a row or one at the end give an empty word, which
// the callers' checks then refuse. An empty line gives one empty word, so the first element is
// there to read. The views point into the text being parsed.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    for (size_t at = 0; at <= line.size();) {
        size_t sp = line.find(' ', at);
        if (sp == std::string_view::npos) sp = line.size();
        out.push_back(line.substr(at, sp - at));
        at = sp + 1;
    }
    return out;
}

// Decimal digits only: no sign, no spaces, no leading zeros but for 0 itself.
std::optional<uint64_t> count(std::string_view s, uint64_t most) {
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = uint64_t(c - '0');
        // Tests v * 10 + d against the limit before computing it, so nothing overflows. With most
        // 64 and v 6, the digit 4 passes (6 > 60 / 10 is false) and 5 does not (6 > 59 / 10).
        // Testing d first keeps most - d from wrapping.
        if (d > most || v > (most - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// A word of the file as it may be shown in a message: no control or other bytes a terminal
// would act on.
std::string printable(std::string_view s) {
    std::string out(s);
    // Where char is signed, bytes from 128 up are negative and fall to the first test; where it is
    // unsigned, the second one catches them.
    for (char& c : out)
        if (c < ' ' || c > '~') c = '?';
    return out;
}

bool plainWord(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
               c == '+' || c == '_';
    });
}

// Takes digits from the low end and then reverses them: 305 is gathered as 5, 0, 3. The do loop
// writes "0" for zero, and 20 places hold the largest uint64_t. No terminating zero is written;
// callers go by the returned length.
size_t appendDigits(char* out, uint64_t v) {
    char digits[20];
    size_t n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return n;
}

size_t appendText(char* out, const char* text) {
    size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return n;
}

// Reads the file a line at a time; the store's bytes are taken by count.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // False with `error` still empty means the text is used up; false with a message means a bad
    // line. Callers tell the two apart by `error`, so it must be empty on the way in.
    bool line(std::string_view& out, std::string& error) {
        if (at_ >= text_.size()) return false;
        ++number_;
        const size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) {
            error = where() + "the last line has no line end: the file is cut short inside a line";
            return false;
        }
        out = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (out.size() > kMaxLine) {
            error = where() + "a line of " + std::to_string(out.size()) + " characters";
            return false;
        }
        return true;
    }
    bool bytes(size_t n, std::string& out) {
        // at_ never passes the end of the text, so the subtraction cannot wrap. The extra byte is
        // the line end that must follow the counted bytes; on failure the position stays where it
        // was.
        if (text_.size() - at_ < n + 1 || text_[at_ + n] != '\n') return false;
        out.assign(text_.substr(at_, n));
        at_ += n + 1;
        for (char c : out) number_ += c == '\n';
        ++number_;
        return true;
    }
    bool atEnd() const { return at_ >= text_.size(); }
    std::string where() const { return "line " + std::to_string(number_) + ": "; }

private:
    std::string_view text_;
    size_t at_ = 0;
    size_t number_ = 0;
};

// Leaves in `rest` only the words after the expected one. A message from the reader is kept; a
// plain end of the file gets its own.
bool expectWord(Reader& r, std::string_view word, std::vector<std::string_view>& rest, std::string& error) {
    std::string_view line;
    if (!r.line(line, error)) {
        if (error.empty()) error = r.where() + "the file ends before its \"" + std::string(word) + "\" line";
        return false;
    }
    rest = words(line);
    if (rest[0] != word) {
        error = r.where() + "not the \"" + std::string(word) + "\" line";
        return false;
    }
    rest.erase(rest.begin());
    return true;
}

std::string parseStart(Reader& r, Run& run) {
    std::string error;
    std::string_view line;
    if (!r.line(line, error)) return error.empty() ? "the file is empty" : error;
    // The whole line must match, so another format number is refused here as well.
    if (line != kHeader) return r.where() + "not a towerdef replay (\"" + std::string(kHeader) + "\")";
    std::vector<std::string_view> w;
    if (!expectWord(r, "version", w, error)) return error;
    if (w.size() != 1 || !plainWord(w[0])) return r.where() + "the version is not one plain word";
    run.version = w[0];
    if (!expectWord(r, "seed", w, error)) return error;
    std::optional<int64_t> seed = w.size() == 1 ? engine::parseInt64(w[0]) : std::nullopt;
    if (!seed || w[0][0] == '+') return r.where() + "the seed is not a whole number";
    run.seed = *seed;
    if (!expectWord(r, "size", w, error)) return error;
    std::optional<uint64_t> width = w.size() == 2 ? count(w[0], Run::kMaxSide) : std::nullopt;
    std::optional<uint64_t> height = w.size() == 2 ? count(w[1], Run::kMaxSide) : std::nullopt;
    // count accepts 0, so a zero side has to be refused separately.
    if (!width || !height || !*width || !*height)
        return r.where() + "the size is not W H, 1 to " + std::to_string(Run::kMaxSide) + " pixels";
    run.width = int(*width);
    run.height = int(*height);
    if (!expectWord(r, "store", w, error)) return error;
    // "store none" means there was no file, while "store 0" gives a store that is present but
    // empty.
    if (w.size() == 1 && w[0] == "none") {
        run.store.reset();
    } else {
        std::optional<uint64_t> n = w.size() == 1 ? count(w[0], Run::kMaxStoreBytes) : std::nullopt;
        if (!n) return r.where() + "not \"store none\" or \"store BYTES\" (at most " + std::to_string(Run::kMaxStoreBytes) + ")";
        std::string store;
        if (!r.bytes(size_t(*n), store)) return r.where() + "the store's " + std::to_string(*n) + " bytes and their line end are not all there";
        run.store = std::move(store);
    }
    if (!expectWord(r, "run", w, error)) return error;
    if (!w.empty()) return r.where() + "not the \"run\" line";
    return {};
}

// Changes `in` only once both coordinates have passed. Minus zero is replaced because formatInput
// would print it as "-0".
bool point(std::string_view xs, std::string_view ys, Input& in) {
    std::optional<float> x = engine::parseFloat(xs), y = engine::parseFloat(ys);
    if (!x || !y || xs[0] == '+' || ys[0] == '+') return false;
    if (std::fabs(*x) > Run::kMaxCoordinate || std::fabs(*y) > Run::kMaxCoordinate) return false;
    in.x = *x == 0 ? 0.0f : *x;  // no -0
    in.y = *y == 0 ? 0.0f : *y;
    return true;
}

}  // namespace

std::string_view header() { return kHeader; }

const char* kindName(InputKind kind) {
    const Kind* k = kindOf(kind);
    return k ? k->name : "?";
}

// Needs `steps` sorted by frame, which parse ensures. The -1 sorts before any real count, so the
// search lands on the entry for f if there is one. With entries (3, 0) and (7, 2), frame 7 gives
// 2, while frame 5 also lands on (7, 2), does not match and gives 1.
int Run::stepsOf(uint64_t f) const {
    auto it = std::lower_bound(steps.begin(), steps.end(), std::make_pair(f, -1));
    return it != steps.end() && it->first == f ? it->second : 1;
}

// Every line names a frame, and none an earlier one than the frames known to have run: an
// input at F comes before frame F runs, "F steps N" once it ran, a mark F once F frames ran.
std::string parse(std::string_view text, Run& run) {
    run = Run();
    Reader r(text);
    std::string error = parseStart(r, run);
    if (!error.empty()) return error;
    uint64_t ran = 0;  // frames known to have run
    std::string_view line;
    while (r.line(line, error)) {
        // `cut` doubles as "no last line seen yet": only an end or crash line changes it, and
        // nothing may follow either.
        if (run.ending != Run::Ending::cut) return r.where() + "a line after the run's last";
        std::vector<std::string_view> w = words(line);
        std::optional<uint64_t> frame = count(w[0], Run::kMaxFrames);
        if (!frame) return r.where() + "does not start with a frame number (0 to " + std::to_string(Run::kMaxFrames) + ")";
        if (*frame < ran)
            return r.where() + "frame " + std::to_string(*frame) + " after " + std::to_string(ran) + " frames have run";
        if (w.size() == 1) {  // a mark
            ran = *frame;
            continue;
        }
        const std::string_view what = w[1];
        if (what == "steps") {
            std::optional<uint64_t> n = w.size() == 3 ? count(w[2], Run::kMaxStepsPerFrame) : std::nullopt;
            // One step is the normal case and has no line of its own, so "F steps 1" is refused.
            if (!n || *n == 1) return r.where() + "not \"F steps N\" with N 0 or 2 to " + std::to_string(Run::kMaxStepsPerFrame);
            run.steps.emplace_back(*frame, int(*n));
            // Frame F itself has run by now: after "7 steps 2", another line for frame 7 is
            // refused and the next may name 8.
            ran = *frame + 1;
            continue;
        }
        if (what == "end") {
            if (w.size() != 2) return r.where() + "not \"F end\"";
            run.ending = Run::Ending::ended;
            ran = *frame;
            continue;
        }
        if (what == "crash") {
            std::optional<uint64_t> sig = w.size() == 4 ? count(w[2], 64) : std::nullopt;
            std::optional<uint64_t> step = w.size() == 4 ? count(w[3], Run::kMaxStepsPerFrame) : std::nullopt;
            if (!sig || !step) return r.where() + "not \"F crash SIGNAL STEP\"";
            run.ending = Run::Ending::crashed;
            run.signal = int(*sig);
            run.crashStep = int(*step);
            ran = *frame;
            continue;
        }
        const Kind* kind = nullptr;
        for (const Kind& k : kKinds)
            if (what == k.name) kind = &k;
        if (!kind) return r.where() + "\"" + printable(what.substr(0, 20)) + "\" is not an input";
        Input in{kind->kind};
        // The word count is tested first, so point only runs when w[2] and w[3] exist.
        if (w.size() != (kind->point ? 4u : 2u) || (kind->point && !point(w[2], w[3], in)))
            return r.where() + "not \"F " + kind->name + (kind->point ? " X Y\" (pixels, at most 65536 off)" : "\"");
        run.inputs.push_back({*frame, in});
        // Not plus one: the frame has yet to run, so more inputs and its steps line may still name
        // it.
        ran = *frame;
    }
    if (!error.empty()) return error;
    // A cut run counts only the frames its lines prove: a mark 60 followed by an input at 75 gives
    // 75.
    run.frames = ran;
    return {};
}

std::string formatStart(const Run& run) {
    std::string out(kHeader);
    out += "\nversion " + run.version + "\nseed " + std::to_string(run.seed) + "\nsize " + std::to_string(run.width) +
           " " + std::to_string(run.height) + "\nstore ";
    // The size lets the reader take the store's bytes unread, whatever lines they contain; the
    // line end added after them is not part of the size.
    if (run.store) out += std::to_string(run.store->size()) + "\n" + *run.store + "\n";
    else out += "none\n";
    return out + "run\n";
}

// Nine significant digits bring a float back to exactly the same value. The longest line is 58
// characters, well inside kLineBytes.
size_t formatInput(char* out, const TimedInput& in) {
    const Kind* k = kindOf(in.input.kind);
    int n = k->point ? std::snprintf(out, kLineBytes, "%llu %s %.9g %.9g\n", (unsigned long long)in.frame, k->name,
                                     double(in.input.x), double(in.input.y))
                     : std::snprintf(out, kLineBytes, "%llu %s\n", (unsigned long long)in.frame, k->name);
    return n > 0 ? size_t(n) : 0;
}

// `steps` must not be negative, since the cast would turn it into a huge number.
size_t formatSteps(char* out, uint64_t frame, int steps) {
    size_t n = appendDigits(out, frame);
    n += appendText(out + n, " steps ");
    n += appendDigits(out + n, uint64_t(steps));
    out[n++] = '\n';
    return n;
}

size_t formatMark(char* out, uint64_t frame) {
    size_t n = appendDigits(out, frame);
    out[n++] = '\n';
    return n;
}

size_t formatEnd(char* out, uint64_t frame) {
    size_t n = appendDigits(out, frame);
    n += appendText(out + n, " end\n");
    return n;
}

size_t formatCrash(char* out, uint64_t frame, int signal, int step) {
    size_t n = appendDigits(out, frame);
    n += appendText(out + n, " crash ");
    n += appendDigits(out + n, uint64_t(signal));
    out[n++] = ' ';
    n += appendDigits(out + n, uint64_t(step));
    out[n++] = '\n';
    return n;
}

// The lines of a run in the order a recorder writes them: a frame's inputs, then (once it
// ran) its steps line; a mark wherever the recorder would have put one is not needed.
std::string format(const Run& run) {
    std::string out = formatStart(run);
    char line[kLineBytes];
    size_t s = 0;
    // Strictly before f, so a frame's own steps line follows its inputs: with inputs at 5 and 6
    // and two steps in frame 5, the order is input 5, "5 steps 2", input 6. `s` moves on across
    // calls, so each line is written once.
    auto stepsUpTo = [&](uint64_t f) {  // the steps lines of frames before f
        for (; s < run.steps.size() && run.steps[s].first < f; ++s)
            out.append(line, formatSteps(line, run.steps[s].first, run.steps[s].second));
    };
    for (const TimedInput& in : run.inputs) {
        stepsUpTo(in.frame);
        out.append(line, formatInput(line, in));
    }
    stepsUpTo(run.frames);
    // The frame count parse would reach from the lines written so far. If the last steps entry is
    // for frame 80, that is 81: a cut run of 81 frames needs no mark, but one of 120 does, or the
    // frames after 81 would be lost on reading.
    const uint64_t lastNamed = std::max(run.inputs.empty() ? 0 : run.inputs.back().frame,
                                        run.steps.empty() ? 0 : run.steps.back().first + 1);
    switch (run.ending) {
    case Run::Ending::ended: out.append(line, formatEnd(line, run.frames)); break;
    case Run::Ending::crashed: out.append(line, formatCrash(line, run.frames, run.signal, run.crashStep)); break;
    case Run::Ending::cut:
        if (run.frames > lastNamed) out.append(line, formatMark(line, run.frames));
        break;
    }
    return out;
}

// Whole seconds only: with seed 1000, steps 0 to 59 read 1000 and step 60 reads 1001.
int64_t recordedClock(int64_t seed, unsigned long steps) { return seed + int64_t(steps / 60); }

}  // namespace replay
