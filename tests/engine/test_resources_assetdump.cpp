// assetdump prints exactly what the engine reads, and fails loudly on bad files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/wait.h>

#include "test_resources_util.h"

namespace {

// Runs the assetdump tool as a child process and compares its standard output and exit status with
// what is expected. The tool's path comes from the TOWERDEF_ASSETDUMP macro at build time; without
// it the tests skip. Good files are compared byte for byte with stored output, and bad ones by
// status alone: 1 for a file that cannot be read, 2 for arguments the tool does not take.
struct DumpRun {
    int status;
    std::string out;
};

DumpRun assetdump(const std::string& args) {
#ifndef TOWERDEF_ASSETDUMP
    (void)args;
    // The tests skip before they get here, but their code is still compiled and needs the
    // function; -1 is no exit status a program can give.
    return {-1, {}};
#else
    // The shell splits args at spaces, so one string can carry several arguments. Error output is
    // dropped, which leaves only the dump in out.
    std::string cmd = std::string(TOWERDEF_ASSETDUMP) + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    DumpRun r{-1, {}};
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Reached only after reading to the end, so the tool is not cut off while writing. pclose
    // waits for it and returns a wait status, from which the exit code must be unpacked.
    int st = ::pclose(p);
    // A tool ended by a signal has no exit code and gives -1, so a crash cannot pass for a plain
    // failure with status 1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
#endif
}

TEST(AssetDump, PrintsMapsAndAtlasesAsTheEngineReadsThem) {
#ifndef TOWERDEF_ASSETDUMP
    // GTEST_SKIP returns from the test, so nothing below runs.
    GTEST_SKIP() << "assetdump not built";
#endif
    const std::string root = restest::fixtures();
    struct Case {
        const char* file;
        const char* expected;
    };
    for (const Case& c : {Case{"tmx/map_zlib.tmx", "map_zlib.json"}, Case{"atlas/classic.plist", "classic.json"}}) {
        DumpRun r = assetdump("--root " + root + " " + root + "/" + c.file);
        EXPECT_EQ(r.status, 0) << c.file;
        EXPECT_EQ(r.out, restest::readAll(root + "/expected/" + c.expected)) << c.file;
    }
    // The map's other encodings print the same, but for the file name and the tileset source.
    DumpRun csv = assetdump("--root " + root + " " + root + "/tmx/map_csv.tmx");
    DumpRun zlib = assetdump("--root " + root + " " + root + "/tmx/map_zlib.tmx");
    // Works on its own copy and cuts the first occurrence of each name, passing over those not
    // found, so the same function serves both dumps.
    auto strip = [](std::string s) {
        for (const char* v : {"map_csv", "map_zlib", "tiles.tsx"}) {
            size_t at = s.find(v);
            if (at != std::string::npos) s.erase(at, std::strlen(v));
        }
        return s;
    };
    EXPECT_EQ(strip(csv.out), strip(zlib.out));
}

TEST(AssetDump, BadFilesAndArgumentsFail) {
#ifndef TOWERDEF_ASSETDUMP
    GTEST_SKIP() << "assetdump not built";
#endif
    const std::string root = restest::fixtures();
    EXPECT_EQ(assetdump("--root " + root + " " + root + "/tmx/bad_gid.tmx").status, 1);
    EXPECT_EQ(assetdump(root + "/tmx/none.tmx").status, 1);
    // The file type is turned down as a wrong argument, status 2, as are no file and two files.
    EXPECT_EQ(assetdump(root + "/png/palette.png").status, 2);
    EXPECT_EQ(assetdump("").status, 2);
    EXPECT_EQ(assetdump("a.tmx b.tmx").status, 2);
}

}  // namespace
