// Key-value settings store: int, float, bool and string values; every read names a default.
// Values live in memory; flush() writes them durably (temporary file, fsync, rename) to
// "settings.txt" in the folder set with setDirectory (FileUtils' writable folder by default).
// A missing file is a fresh start; a damaged file is logged, moved aside (never deleted)
// and reads fall back to their defaults.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Settings {
public:
    static Settings& instance();
    static void reset();

    void setDirectory(const std::string& dir);
    const std::string& directory() const;

    int getInt(const std::string& key, int def = 0);
    float getFloat(const std::string& key, float def = 0);
    bool getBool(const std::string& key, bool def = false);
    std::string getString(const std::string& key, const std::string& def = {});
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setBool(const std::string& key, bool v);
    void setString(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key);
    std::vector<std::string> keys();
    // False (logged) if the file could not be written; the values stay in memory.
    bool flush();
    // Forgets the in-memory values; the next read loads the file again.
    void reload();

    Settings();
    ~Settings();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
