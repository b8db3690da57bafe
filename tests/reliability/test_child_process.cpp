// The kill tests' reading of their children: a line the child wrote together with the one
// just read must still count as there to read, or a test waits out its whole time limit
// for a line it already has (as the outcome test did under load).
#include <gtest/gtest.h>

#include <cstring>

#include "ChildProcess.h"

namespace {

std::string readLine(FILE* f) {
    char line[64] = {};
    if (!std::fgets(line, sizeof line, f)) return "";
    line[std::strcspn(line, "\n")] = 0;
    return line;
}

TEST(ChildProcess, ASecondLineWrittenWithTheFirstIsReadableAfterIt) {
    // Both lines in one write, then the child stays, so that only the line can wake the poll.
    Child c = spawnChild("/bin/sh", {"-c", "printf 'first\\nsecond\\n'; exec sleep 30"});
    ASSERT_GT(c.pid, 0);
    ASSERT_TRUE(readableWithin(c.out, 10000));
    EXPECT_EQ(readLine(c.out), "first");
    EXPECT_TRUE(readableWithin(c.out, 2000));
    EXPECT_EQ(readLine(c.out), "second");
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    std::fclose(c.out);
}

}  // namespace
