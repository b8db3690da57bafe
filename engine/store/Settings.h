// Key-value settings store: int, float, bool and string values; every read names a default.
// Values live in memory in "settings.txt" in the folder set with setDirectory (FileUtils'
// writable folder by default). flush() asks for a durable save; the saves asked for within
// one frame are written once, at the frame's end, by a background writer (temporary file,
// fsync, rename). sync() waits until they are on disk; hosts call it when the game goes to
// the background or ends.
//
// What the store never does: write without a folder (a fresh start before the paths are
// set); replace a file it could not read (any failure but a missing file); lose a good line
// to a bad one (bad lines are logged, the file is copied aside, the other keys are read).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Settings {
public:
    // A settings file larger than this is damaged; the store never writes one.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static Settings& instance();
    // Writes what is pending, then starts a fresh store.
    static void reset();
    // Hands the saves asked for during this frame to the writer; the director calls it once
    // per frame.
    static void endFrame();

    // Writes what is pending to the old folder first; the next read loads the new one.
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
    // The value of `key` when it is a truth value (written as one, or as the number 0 or 1);
    // nullopt when the key is missing or holds anything else.
    std::optional<bool> findBool(const std::string& key);
    // For the game, when a value it needs is missing or cannot be used although the file was
    // read: the file as it was read is copied aside (settings.txt.damaged, as for a bad line)
    // with a log line saying why. Once per read; nothing when the copy is made already or no
    // file was read.
    void keepDamagedCopy(const std::string& why);
    std::vector<std::string> keys();
    // Asks for the values as they stand at the end of this frame to be saved. False (logged
    // once) when this store may not write: no folder, or a file it could not read.
    bool flush();
    // Writes every save asked for and waits until it is on disk; false (logged) if one failed
    // or the store may not write.
    bool sync();
    // Writes what is pending, then forgets the in-memory values; the next read loads the file.
    void reload();

    Settings();
    ~Settings();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
