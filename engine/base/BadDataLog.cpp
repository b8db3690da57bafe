/*
 * Counts each report, formats only the first ones into a fixed buffer for the engine log, and
 * leaves the total to the destructor.
 */
#include "base/BadDataLog.h"

#include <cstdarg>
#include <cstdio>

#include "base/Log.h"

namespace engine {

BadDataLog::BadDataLog(std::string source, size_t shown) : source_(std::move(source)), shown_(shown) {}

BadDataLog::~BadDataLog() {
    if (count_ > shown_)
        log("%s: %zu more bad entries not shown (%zu in all)", source_.c_str(), count_ - shown_, count_);
}

void BadDataLog::report(const char* fmt, ...) {
    // With shown_ at 5, the sixth call is counted but not formatted.
    if (++count_ > shown_) return;
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    log("%s", buf);
}

}  // namespace engine
