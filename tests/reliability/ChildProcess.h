// The kill tests' child processes: started with their stdout on a pipe the test reads, one
// line at a time, and killed when the test says so.
#pragma once

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;  // the child's stdout
};

// Starts `exe` with `args`; pid -1 when it could not be started.
inline Child spawnChild(const std::string& exe, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> words = {exe};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    c.out = ::fdopen(fds[0], "r");
    // Unbuffered: readableWithin asks the pipe, so no line may wait unseen in the stream's
    // buffer (as one written together with the line just read would).
    if (c.out) std::setvbuf(c.out, nullptr, _IONBF, 0);
    return c;
}

// True when the child has written something (or ended) within `ms`.
inline bool readableWithin(FILE* f, int ms) {
    pollfd p{::fileno(f), POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}
