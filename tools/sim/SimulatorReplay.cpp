// The simulator's recorded play: a scripted run written as a replay file, as the desktop and
// Android hosts write the runs of players, and a replay file played back frame for frame.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HeadlessHost.h"
#include "HostInput.h"
#include "ReplayFile.h"
#include "RunRecorder.h"
#include "ScriptLine.h"
#include "Simulator.h"
#include "app/AppDelegate.h"
#include "app/GameVersion.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "store/Settings.h"
#include "widgets/StepLayer.h"

using engine::Director;

namespace {

// Far more than hours of play take (a minute is a few kilobytes).
constexpr off_t kMaxReplayBytes = 256 << 20;

// The text of a replay file; empty with `problem` set when it is not a regular file that can
// be read whole.
std::string readReplay(const std::string& path, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot read " + path + " (" + std::strerror(errno) + ")";
        return {};
    }
    std::string text;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = path + " is not a file";
    } else if (st.st_size > kMaxReplayBytes) {
        problem = path + " holds " + std::to_string(st.st_size) + " bytes, more than any replay";
    } else {
        text.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        if (done != text.size()) problem = "cannot read " + path + " whole";
    }
    ::close(fd);
    return problem.empty() ? text : std::string();
}

// The recorded store becomes the simulator's own settings file: a new file in its own
// folder, never one that is there already, never through a link.
bool writeStore(const std::string& folder, const std::string& text) {
    const std::string path = folder + "/settings.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = replay::writeAll(fd, text.data(), text.size());
    return ::close(fd) == 0 && written;
}

}  // namespace

std::string Simulator::recordInto(const std::string& path) {
    if (app_ || replay_) return "a recording must be asked for before the game starts";
    if (path.empty()) return "the recording needs a file";
    recordPath_ = path;
    return {};
}

void Simulator::startRecordingIfAsked() {
    if (recordPath_.empty() || recorder_ || !app_) return;
    engine::Settings::instance().sync();  // the store as the `set` lines left it
    replay::RunRecorder::Options o;
    o.path = recordPath_;
    o.version = kGameVersion;
    o.seed = engine::wallClockNow();
    const engine::Size frame = Director::instance().frameSize();
    o.width = int(frame.width);
    o.height = int(frame.height);
    o.storeFolder = settingsDir_;
    o.settle = [] { StepLayer::settle(); };
    recorder_ = replay::RunRecorder::start(o);
    if (recorder_) replay::RunRecorder::installCrashHandlers();
    if (!recorder_) recordPath_.clear();  // logged; the run goes on unrecorded
}

std::string Simulator::input(const replay::Input& in) {
    std::string problem = launch();
    if (!problem.empty()) return problem;
    startRecordingIfAsked();
    if (recorder_) recorder_->input(in);
    replay::deliver(in, app_.get());
    return {};
}

std::string Simulator::cmdCancel(const ScriptLine&) { return input({replay::InputKind::cancel}); }
std::string Simulator::cmdBackground(const ScriptLine&) { return input({replay::InputKind::background}); }
std::string Simulator::cmdForeground(const ScriptLine&) { return input({replay::InputKind::foreground}); }
std::string Simulator::cmdContext(const ScriptLine&) { return input({replay::InputKind::context}); }

std::string Simulator::replayFrom(const std::string& path) {
    if (app_ || replay_ || !recordPath_.empty()) return "a replay must be asked for before the game starts, and not with a recording";
    std::string problem;
    const std::string text = readReplay(path, problem);
    if (!problem.empty()) return problem;
    auto run = std::make_unique<replay::Run>();
    problem = replay::parse(text, *run);
    if (!problem.empty()) return path + ": " + problem;
    if (run->version != kGameVersion)
        return path + " was recorded by version " + run->version + " of the game; this is " + kGameVersion +
               ", whose frames need not play the same";
    problem = ensureSettingsDir();
    if (!problem.empty()) return problem;
    if (run->store && !writeStore(settingsDir_, *run->store))
        return "cannot write the recorded store into the settings folder " + settingsDir_;
    Director::instance().setFrameSize({float(run->width), float(run->height)});
    const int64_t seed = run->seed;
    engine::setWallClock([seed] { return replay::recordedClock(seed, Director::instance().stepCount()); });
    Director::instance().setStepHook([] { StepLayer::settle(); });
    replay_ = std::move(run);
    return launch();
}

uint64_t Simulator::replayFramesLeft() const {
    if (!replay_ || replayDone_) return 0;
    return replay_->frames - replayAt_ + (replay_->ending == replay::Run::Ending::crashed ? 1 : 0);
}

// Each frame: its inputs, as the host delivered them between frames, then the frame with the
// steps it ran. The frame a crash cut short runs to the step it died in.
void Simulator::runReplayFrames(unsigned n) {
    const replay::Run& run = *replay_;
    auto deliverUpTo = [&](uint64_t frame) {
        for (; replayInput_ < run.inputs.size() && run.inputs[replayInput_].frame <= frame; ++replayInput_)
            replay::deliver(run.inputs[replayInput_].input, app_.get());
    };
    for (unsigned i = 0; i < n && !replayDone_ && !Director::instance().hasEnded(); ++i) {
        deliverUpTo(replayAt_);
        if (replayAt_ == run.frames) {
            if (run.ending == replay::Run::Ending::crashed && run.crashStep > 0)
                host_->runFrame(run.crashStep * Director::kStep);
            replayDone_ = true;
            break;
        }
        host_->runFrame(run.stepsOf(replayAt_) * Director::kStep);
        ++replayAt_;
    }
}
