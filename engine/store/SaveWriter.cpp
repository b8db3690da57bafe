#include "store/SaveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "base/Log.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool writeFileDurably(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Settings: %s: cannot create (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        log("Settings: %s: write failed (%s)", path.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

SaveWriter::~SaveWriter() {
    {
        std::unique_lock<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::post(std::string path, std::string text) {
    {
        std::lock_guard<std::mutex> lock(m_);
        path_ = std::move(path);
        text_ = std::move(text);
        pending_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

bool SaveWriter::writeNow(const std::string& path, const std::string& text) {
    std::unique_lock<std::mutex> lock(m_);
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
        std::string path = std::move(path_), text = std::move(text_);
        pending_ = false;
        writing_ = true;
        lock.unlock();
        const bool ok = writeFileDurably(path, text);
        lock.lock();
        writing_ = false;
        failed_ = failed_ || !ok;
        if (!pending_) idle_.notify_all();
    }
}

}  // namespace engine
