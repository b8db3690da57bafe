#include "Engine.h"

#include "scene/Label.h"

namespace engine {

void resetEngine() {
    // Scenes first: releasing them returns textures and frames to the caches below.
    Director::reset();
    SpriteFrameCache::reset();
    TextureCache::reset();
    Settings::reset();
    Audio::reset();
    NotificationCenter::reset();
    FileUtils::reset();
    Label::setRasterizer(nullptr);
    seedRandom(1);
}

}  // namespace engine
