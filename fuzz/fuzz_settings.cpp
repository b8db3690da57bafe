// The settings-file reader, through the store itself: the input is the file on disk.
// A damaged file is copied aside, so each run starts from a fresh folder state.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FuzzCommon.h"
#include "store/Settings.h"

namespace {

const std::string& folder() {
    static std::string dir = [] {
        // Every run writes durably; in memory (where there is /dev/shm) the fsyncs cost nothing.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string t = (base / "towerdef-fuzz-settings-XXXXXX").string();
        return std::string(::mkdtemp(t.data()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngine();
    for (auto& e : std::filesystem::directory_iterator(folder())) std::filesystem::remove(e.path());
    if (FILE* f = std::fopen((folder() + "/settings.txt").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    engine::Settings s;
    s.setDirectory(folder());
    for (const std::string& k : s.keys()) {
        s.getInt(k);
        s.getFloat(k);
        s.getString(k);
    }
    // What was read must survive a write and a second read unchanged.
    std::vector<std::string> before = s.keys();
    std::vector<std::string> values;
    for (const std::string& k : before) values.push_back(s.getString(k));
    if (!s.flush() || !s.sync()) return 0;
    engine::Settings again;
    again.setDirectory(folder());
    if (again.keys() != before) __builtin_trap();
    for (size_t i = 0; i < before.size(); ++i)
        if (again.getString(before[i]) != values[i]) __builtin_trap();
    return 0;
}
