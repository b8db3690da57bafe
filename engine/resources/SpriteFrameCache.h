// Sprite-frame cache: frames by name, added from plist atlases.
//
// Reads both common packer layouts (format 0/1/2 keys frame/offset/rotated/sourceColorRect/
// sourceSize, and format 3 keys textureRect/spriteOffset/spriteSize/spriteSourceSize/
// textureRotated). Frames are bound to a texture already in the texture cache (by name),
// or to the plist's own "textureFileName" (loaded synchronously if needed).
//
// Threads: reference counts are not atomic, so frames are made, looked up and dropped on
// the thread that made the cache (the main thread; resetEngine makes it). A worker thread
// (a loading screen's) may add atlases: it only reads the plist, and the frames are made on
// the main thread the next time it uses the cache, bound to the texture of that name in the
// texture cache (loaded then if it is not there). So no count is touched across threads.
// From a worker, the other calls that would touch counts are refused with a log line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    static void reset();

    // False (logged with the file and reason) if the plist is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAll();
    // The frame takes `name` as its own (the last name it was added under).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null if unknown (no log). Names are looked up as they are given: a literal makes no
    // string of its own.
    SpriteFrame* findFrame(std::string_view name) const;
    // The frame, or a placeholder frame called NAME with "missing sprite frame NAME" logged
    // once per name.
    SpriteFrame* spriteFrameByName(std::string_view name);
    std::vector<std::string> loadedPlists() const;  // sorted
    size_t frameCount() const;

    SpriteFrameCache();
    ~SpriteFrameCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
