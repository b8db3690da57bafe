// BadDataLog: the log lines about the bad entries of one file. The first few are logged as
// they come; the rest are only counted, and one closing line says how many were left out,
// so that a damaged file of 200,000 rows costs the log a few lines, not 200,000.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class BadDataLog {
public:
    static constexpr size_t kShown = 5;

    // `source` starts the closing line ("Error! xml/Enemy.xml", "Settings: /data/settings.txt").
    explicit BadDataLog(std::string source, size_t shown = kShown);
    ~BadDataLog();
    BadDataLog(const BadDataLog&) = delete;
    BadDataLog& operator=(const BadDataLog&) = delete;

    void report(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    size_t count() const { return count_; }

private:
    std::string source_;
    size_t shown_;
    size_t count_ = 0;
};

}  // namespace engine
