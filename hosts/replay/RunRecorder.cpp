#include "RunRecorder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "store/Settings.h"

// Where a sanitizer runtime is linked in, it calls this before it ends the process after a
// report (which it does with _exit, not a signal).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace replay {

static_assert(Run::kMaxStoreBytes == engine::Settings::kMaxFileBytes + 1, "the replay keeps what the store reads");

namespace {

// What the crash line needs, readable from a signal handler.
std::atomic<int> gFd{-1};
// The frames run and the steps begun in the next one, in one word so that a signal between
// a frame's end and the next step reads both from the same moment.
std::atomic<uint64_t> gWhere{0};
constexpr int kStepBits = 8;
static_assert(std::atomic<uint64_t>::is_always_lock_free);

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGTERM, SIGINT};
struct sigaction gBefore[sizeof kFatal / sizeof kFatal[0]];

void writeCrashLine(int signal) {
    const int fd = gFd.exchange(-1);
    if (fd < 0) return;
    char line[kLineBytes];
    const uint64_t where = gWhere.load();
    writeAll(fd, line, formatCrash(line, where >> kStepBits, signal, int(where & ((1u << kStepBits) - 1))));
}

void onSanitizerDeath() { writeCrashLine(0); }

// Writes the line, puts back what handled the signal before and lets it act: a fault the
// processor raised comes again when the handler returns, one sent with kill or raise is sent
// again.
void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    writeCrashLine(signal);
    for (size_t i = 0; i < sizeof kFatal / sizeof kFatal[0]; ++i)
        if (kFatal[i] == signal) ::sigaction(signal, &gBefore[i], nullptr);
    if (!info || info->si_code <= 0) ::raise(signal);
    errno = saved;
}

}  // namespace

bool writeAll(int fd, const char* text, size_t n) {
    for (size_t done = 0; done < n;) {
        const ssize_t w = ::write(fd, text + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

void RunRecorder::installCrashHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (size_t i = 0; i < sizeof kFatal / sizeof kFatal[0]; ++i) {
        struct sigaction now {};
        ::sigaction(kFatal[i], nullptr, &now);
        gBefore[i] = now;
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;  // ignored stays ignored
        struct sigaction mine {};
        mine.sa_sigaction = onFatalSignal;
        mine.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&mine.sa_mask);
        ::sigaction(kFatal[i], &mine, nullptr);
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
}

std::optional<std::string> RunRecorder::storeFile(const std::string& folder) {
    const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "settings.txt";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.emplace();
        char buf[16384];
        while (text->size() < Run::kMaxStoreBytes) {
            const ssize_t n = ::read(fd, buf, std::min(sizeof buf, Run::kMaxStoreBytes - text->size()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text->append(buf, size_t(n));
        }
    }
    ::close(fd);
    return text;
}

std::string RunRecorder::rotate(const std::string& folder, int keep) {
    ::mkdir(folder.c_str(), 0755);
    auto name = [&](int n) { return folder + "/run-" + std::to_string(n) + ".replay"; };
    ::unlink(name(keep).c_str());
    for (int n = keep - 1; n >= 1; --n) ::rename(name(n).c_str(), name(n + 1).c_str());
    return name(1);
}

std::unique_ptr<RunRecorder> RunRecorder::start(const Options& o) {
    Run run;
    run.version = o.version;
    run.seed = o.seed;
    run.width = o.width;
    run.height = o.height;
    run.store = storeFile(o.storeFolder);
    const int fd = ::open(o.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log("Replay: cannot record into %s (%s)", o.path.c_str(), std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<RunRecorder> r(new RunRecorder());
    r->path_ = o.path;
    r->fd_ = fd;
    const std::string start = formatStart(run);
    r->write(start.data(), start.size());
    engine::Director& director = engine::Director::instance();
    r->baseFrames_ = director.frameCount();
    r->baseSteps_ = director.stepCount();
    const unsigned long base = r->baseSteps_;
    const int64_t seed = o.seed;
    engine::setWallClock([seed, base] { return recordedClock(seed, engine::Director::instance().stepCount() - base); });
    director.setStepHook([settle = o.settle] {
        if (settle) settle();
        gWhere.fetch_add(1, std::memory_order_relaxed);
    });
    gWhere = 0;
    gFd = fd;
    return r;
}

RunRecorder::~RunRecorder() {
    int mine = fd_;
    gFd.compare_exchange_strong(mine, -1);
    engine::Director::instance().setStepHook({});
    engine::setWallClock({});
    if (fd_ >= 0) ::close(fd_);
}

uint64_t RunRecorder::frames() const { return seenFrames_; }

void RunRecorder::write(const char* text, size_t n) {
    if (failed_ || ended_) return;
    if (!writeAll(fd_, text, n)) {
        failed_ = true;
        engine::log("Replay: writing %s failed (%s); the recording stops here", path_.c_str(), std::strerror(errno));
    }
}

void RunRecorder::input(const Input& in) {
    char line[kLineBytes];
    write(line, formatInput(line, {seenFrames_, in}));
}

void RunRecorder::frameRan() {
    engine::Director& director = engine::Director::instance();
    const unsigned long frames = director.frameCount() - baseFrames_;
    const unsigned long steps = director.stepCount() - baseSteps_;
    if (frames == seenFrames_) return;  // stopped (the background) or ended: no frame ran
    char line[kLineBytes];
    const unsigned long ran = steps - seenSteps_;
    if (frames != seenFrames_ + 1) {
        engine::log("Replay: %lu frames ran at once; the recording stops here", frames - seenFrames_);
        failed_ = true;
        return;
    }
    if (ran != 1) write(line, formatSteps(line, seenFrames_, int(ran)));
    seenFrames_ = frames;
    seenSteps_ = steps;
    // Before the mark says these frames have run, so that a crash line never names an earlier one.
    gWhere.store(uint64_t(frames) << kStepBits);
    if (frames % 60 == 0) write(line, formatMark(line, frames));
}

void RunRecorder::end() {
    if (ended_) return;
    int mine = fd_;
    gFd.compare_exchange_strong(mine, -1);
    char line[kLineBytes];
    write(line, formatEnd(line, seenFrames_));
    ended_ = true;
}

}  // namespace replay
