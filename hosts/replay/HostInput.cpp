#include "HostInput.h"

#include "director/Application.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "notify/NotificationCenter.h"
#include "render/Renderer.h"
#include "resources/TextureCache.h"
#include "scene/Label.h"

namespace replay {

// Every GPU object went with the old context. The renderer sets its blend and viewport state
// at the start of every frame, so the director's drawing defaults come back with the next.
static void restoreContext() {
    if (engine::Renderer* r = engine::Director::instance().renderer()) r->reloadState();
    engine::TextureCache::instance().reloadAllTextures();
    engine::Label::redrawAll();
    engine::NotificationCenter::instance().post("event_come_to_foreground");
}

void deliver(const Input& in, engine::Application* app) {
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    switch (in.kind) {
    case InputKind::down: touches.touchBegan({in.x, in.y}); return;
    case InputKind::move: touches.touchMoved({in.x, in.y}); return;
    case InputKind::up: touches.touchEnded({in.x, in.y}); return;
    case InputKind::cancel: touches.touchCancelled(); return;
    case InputKind::back: touches.backKey(); return;
    case InputKind::background:
        if (app) app->applicationDidEnterBackground();
        return;
    case InputKind::foreground:
        if (app) app->applicationWillEnterForeground();
        return;
    case InputKind::context: restoreContext(); return;
    }
}

}  // namespace replay
