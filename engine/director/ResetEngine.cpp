#include "director/ResetEngine.h"

#include "audio/Audio.h"
#include "base/Random.h"
#include "director/Director.h"
#include "notify/NotificationCenter.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Label.h"
#include "store/Settings.h"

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
