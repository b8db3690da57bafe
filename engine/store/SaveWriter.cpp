/*
 * Replaces a file by writing a temporary one beside it and renaming it over, either on the calling
 * thread or on a worker. post leaves the text in a waiting slot, and run swaps it into a second
 * pair of strings that it reads with the mutex released, so posting does not wait for the disk.
 * Waiters sleep on idle_ and the worker on wake_; the flags they test change only under m_.
 */
#include "store/SaveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include "base/Log.h"

namespace engine {

namespace {

// The folder of `path` into `out` (PATH_MAX bytes); false when it does not fit.
bool folderOf(const std::string& path, char* out) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::snprintf(out, PATH_MAX, ".") > 0;
    // "/settings.txt" keeps its one slash and gives "/", while "a/b.txt" gives "a".
    return std::snprintf(out, PATH_MAX, "%.*s", int(slash == 0 ? 1 : slash), path.c_str()) < PATH_MAX;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, or the loop could spin for good.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

// The names are made on the stack: the writer saves after every kill.
bool writeFileDurably(const std::string& path, const std::string& text) {
    char tmp[PATH_MAX];
    if (std::snprintf(tmp, sizeof tmp, "%s.tmp", path.c_str()) >= int(sizeof tmp)) {
        log("Settings: %s: the path is too long", path.c_str());
        return false;
    }
    int fd = ::open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Settings: %s: cannot create (%s)", tmp, std::strerror(errno));
        return false;
    }
    // Synced before the rename, so that the final name does not come to point at text not yet on
    // disk.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // Saved here because close may change errno.
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp, path.c_str()) != 0) {
        if (ok) err = errno;
        log("Settings: %s: write failed (%s)", path.c_str(), std::strerror(err));
        ::unlink(tmp);
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    char folder[PATH_MAX];
    int dfd = folderOf(path, folder) ? ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

SaveWriter::~SaveWriter() {
    {
        std::unique_lock<std::mutex> lock(m_);
        // run looks at pending_ before it returns, so a text still waiting is written before the
        // join ends.
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::post(const std::string& path, std::string& text) {
    {
        std::lock_guard<std::mutex> lock(m_);
        path_ = path;
        text_.swap(text);
        pending_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

bool SaveWriter::writeNow(const std::string& path, const std::string& text) {
    std::unique_lock<std::mutex> lock(m_);
    // Cleared before the wait, so that the worker, once its current write ends, does not go on to
    // the older text.
    pending_ = false;
    idle_.wait(lock, [&] { return !writing_; });
    writing_ = true;
    lock.unlock();
    const bool ok = writeFileDurably(path, text);
    lock.lock();
    writing_ = false;
    idle_.notify_all();
    return ok;
}

bool SaveWriter::wait() {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [&] { return !pending_ && !writing_; });
    bool ok = !failed_;
    failed_ = false;
    return ok;
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stop_; });
        if (!pending_) return;  // stopping, and nothing left to write
        writingPath_.swap(path_);
        writingText_.swap(text_);
        pending_ = false;
        writing_ = true;
        lock.unlock();
        const bool ok = writeFileDurably(writingPath_, writingText_);
        lock.lock();
        writing_ = false;
        failed_ = failed_ || !ok;
        // A text posted during the write leaves pending_ set; the loop then writes it without
        // needing a new signal, and wait sleeps on.
        if (!pending_) idle_.notify_all();
    }
}

}  // namespace engine
