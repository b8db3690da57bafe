/*
 * Formats a printf-style message into one string and hands it to the current sink, or to stderr
 * when none is set. One mutex covers both the sink call and the sink swap, so a swap waits for a
 * line being delivered. A capture installs a sink that fills its own state under a second mutex,
 * and puts the previous sink back when destroyed.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void log(const char* fmt, ...) {
    char stackBuf[512];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf uses up args, so the second pass for a long line needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, fmt, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = fmt;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        // Room for the terminating zero: n = 600 needs 601 bytes, and the string is then cut back
        // to 600.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);

    // Held while the sink runs, so a sink must not call log() or setLogSink(): the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

struct LogCapture::State {
    mutable std::mutex m;
    std::vector<std::string> all;
    size_t taken = 0;
};

LogCapture::LogCapture() : state_(new State) {
    State* s = state_;
    previous_ = setLogSink([s](const std::string& line) {
        std::lock_guard<std::mutex> lock(s->m);
        s->all.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Must come before the delete: the installed lambda holds a raw pointer to the state.
    setLogSink(std::move(previous_));
    delete state_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->all;
}

std::vector<std::string> LogCapture::take() {
    std::lock_guard<std::mutex> lock(state_->m);
    // Only the index moves on; lines() and count() still see the lines taken.
    std::vector<std::string> out(state_->all.begin() + static_cast<long>(state_->taken), state_->all.end());
    state_->taken = state_->all.size();
    return out;
}

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(state_->m);
    size_t n = 0;
    for (const auto& l : state_->all)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
