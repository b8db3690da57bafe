// SaveWriter: writes one file durably (temporary file, fsync, rename, folder fsync) on a
// thread of its own, so that a save costs the frame nothing. Only the newest text counts: a
// text posted while an older one still waits replaces it. The settings store owns one.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Writes `text` to `path` durably on the calling thread; false (logged) on failure.
bool writeFileDurably(const std::string& path, const std::string& text);

class SaveWriter {
public:
    SaveWriter() = default;
    // Writes what was posted, then stops.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Hands `text` over; `text` gets back the room of an older text (its contents are left
    // unspecified), so that saving again and again allocates nothing once warm.
    void post(const std::string& path, std::string& text);
    // Writes on the calling thread, after the write in progress; a text still waiting is
    // older than this one and is dropped. False if the write failed.
    bool writeNow(const std::string& path, const std::string& text);
    // Blocks until everything posted is on disk; false if a write since the last wait failed.
    bool wait();

private:
    void run();

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::string path_, text_;          // waiting
    std::string writingPath_, writingText_;  // being written
    bool pending_ = false, writing_ = false, failed_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace engine
