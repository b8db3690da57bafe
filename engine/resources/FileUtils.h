// File utilities: one resource root and ordered search paths below it.
// fullPath(name) tries root/searchPath/name for each search path in order, then root/name,
// and returns the first that exists (empty if none). Names that would leave the root
// (absolute paths, ".." segments that climb above it) are refused with a log line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();
    static void reset();

    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const;
    void addSearchPath(const std::string& relativeDir);
    const std::vector<std::string>& searchPaths() const;
    void clearSearchPaths();

    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Whole file through fullPath; nullopt (with a log line naming the file) if missing.
    std::optional<std::vector<uint8_t>> readFile(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

    // Folder for files the game writes (the settings store); not under the resource root.
    void setWritableDir(const std::string& dir);
    const std::string& writableDir() const;

    FileUtils();

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writableDir_;
};

}  // namespace engine
