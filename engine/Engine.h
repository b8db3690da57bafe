// Everything the game may use from the engine, in one include.
#pragma once

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "actions/FiniteTimeAction.h"
#include "audio/Audio.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/ObjectPool.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "base/WallClock.h"
#include "base/WeakPtr.h"
#include "director/Application.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "notify/NotificationCenter.h"
#include "resources/FileUtils.h"
#include "resources/SaxParser.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "schedule/Action.h"
#include "schedule/Scheduler.h"
#include "store/Settings.h"

namespace engine {

// Resets every engine singleton (director, caches, settings, audio, notifications,
// file utilities' search paths) to a fresh state. Tests start with it.
void resetEngine();

}  // namespace engine
