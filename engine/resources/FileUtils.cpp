// File utilities: resolves game file names against the resource root and its search paths,
// and refuses names that would read outside the root.
#include "resources/FileUtils.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

#include "base/Log.h"

namespace engine {

namespace {

// Turns names relative to a resource root into paths of regular files and reads those files whole.
// exists(), readFile() and readText() all go through fullPath(), so the refusal rules and search
// order are the same for each. The shared instance lives in this function's static pointer:
// instance() fills it on first use, and reset() replaces it, which leaves earlier references
// dangling. The root and search paths are consulted at each lookup, so changes affect later calls
// only.
std::unique_ptr<FileUtils>& slot() {
    static std::unique_ptr<FileUtils> p;
    return p;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    // A folder with a matching name does not count, so the search goes on past it.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when walking the segments of `name` never climbs above its starting folder.
bool staysInside(const std::string& name) {
    // "a/../b" takes the depth through 1, 0, 1 and passes; "a/../../b" reaches -1 and fails, even
    // though it descends again afterwards.
    int depth = 0;
    size_t i = 0;
    while (i <= name.size()) {
        size_t j = name.find('/', i);
        if (j == std::string::npos) j = name.size();
        std::string seg = name.substr(i, j - i);
        if (seg == "..") {
            if (--depth < 0) return false;
        } else if (!seg.empty() && seg != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return true;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    // With no root set, names stay relative to the process's working directory.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

FileUtils::FileUtils() = default;

FileUtils& FileUtils::instance() {
    if (!slot()) slot() = std::make_unique<FileUtils>();
    return *slot();
}

void FileUtils::reset() { slot() = std::make_unique<FileUtils>(); }

void FileUtils::setResourceRoot(const std::string& dir) { root_ = dir; }
const std::string& FileUtils::resourceRoot() const { return root_; }

void FileUtils::addSearchPath(const std::string& relativeDir) {
    // Checked when added, because fullPath() joins search paths without testing them again.
    if (relativeDir.empty() || relativeDir.front() == '/' || !staysInside(relativeDir)) {
        log("FileUtils: search path \"%s\" refused: it leaves the resource root",
            relativeDir.c_str());
        return;
    }
    searchPaths_.push_back(relativeDir);
}

const std::vector<std::string>& FileUtils::searchPaths() const { return searchPaths_; }
void FileUtils::clearSearchPaths() { searchPaths_.clear(); }

std::string FileUtils::fullPath(const std::string& name) const {
    // Must come first: front() below needs a non-empty string.
    if (name.empty()) return {};
    if (name.front() == '/' || !staysInside(name)) {
        log("FileUtils: \"%s\" refused: it leaves the resource root", name.c_str());
        return {};
    }
    for (const std::string& sp : searchPaths_) {
        // With root "res", search path "hd" and name "a.png" this tries "res/hd/a.png"; the
        // fallback after the loop is "res/a.png".
        std::string p = joinPath(joinPath(root_, sp), name);
        if (isRegularFile(p)) return p;
    }
    std::string p = joinPath(root_, name);
    return isRegularFile(p) ? p : std::string();
}

bool FileUtils::exists(const std::string& name) const { return !fullPath(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& name) const {
    std::string path = fullPath(name);
    // An empty path means refused or not found, so a refused name logs twice.
    if (path.empty()) {
        log("FileUtils: \"%s\": file not found", name.c_str());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FileUtils: \"%s\": cannot open", name.c_str());
        return std::nullopt;
    }
    // An empty file gives an empty vector, not nullopt, so callers can tell it from a missing one.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    // readFile() has already logged any failure. The bytes are copied as they are, with no change
    // of encoding or line ends.
    auto bytes = readFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void FileUtils::setWritableDir(const std::string& dir) { writableDir_ = dir; }
const std::string& FileUtils::writableDir() const { return writableDir_; }

}  // namespace engine
