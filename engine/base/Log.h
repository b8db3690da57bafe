// Engine log: printf-style lines, each delivered whole to the current sink.
// The default sink writes to stderr; tests and the simulator install their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);

// Collects every line logged while it lives (thread-safe), then restores the old sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Lines collected since the last take(); clears them.
    std::vector<std::string> take();
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;

private:
    struct State;
    State* state_;
    LogSink previous_;
};

}  // namespace engine
