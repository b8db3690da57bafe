#include "AndroidHost.h"

#include "app/AppDelegate.h"
#include "Engine.h"
#include "render/Renderer.h"
#include "scene/Label.h"
#ifdef TOWERDEF_ANDROID_GLES
#include "render/gles/GlesRenderer.h"
#endif

namespace engine {

namespace {

// On a device the renderer draws into the Java side's GL surface. The desktop JDK build has
// no GL context of its own, so it counts quads instead of drawing them.
std::unique_ptr<Renderer> makeRenderer() {
#ifdef TOWERDEF_ANDROID_GLES
    return std::make_unique<GlesRenderer>();
#else
    return std::make_unique<NullRenderer>();
#endif
}

}  // namespace

// Never destroyed: at process exit the engine's singletons may already be gone, and the
// delegate's destructor still talks to the director.
AndroidHost& AndroidHost::instance() {
    static AndroidHost* host = new AndroidHost();
    return *host;
}

AndroidHost::AndroidHost() = default;
AndroidHost::~AndroidHost() = default;

void AndroidHost::setResourceRoot(const std::string& dir) { FileUtils::instance().setResourceRoot(dir); }

void AndroidHost::setWritableDir(const std::string& dir) {
    FileUtils::instance().setWritableDir(dir);
    Settings::instance().setDirectory(dir);
}

void AndroidHost::rendererStarted(int width, int height) {
    if (!Director::instance().hasView())
        coldStart(width, height);
    else
        restoreContext();
    lastFrame_.reset();
}

void AndroidHost::coldStart(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("renderer start: surface %dx%d refused", width, height);
        return;
    }
    if (FileUtils::instance().resourceRoot().empty())
        log("renderer start: no resource root set, the game will find no files");
    Director::instance().setFrameSize({float(width), float(height)});
    renderer_ = makeRenderer();
    Director::instance().setRenderer(renderer_.get());
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) log("renderer start: the application did not start");
}

// The GL context was recreated (the app came back after a pause): every GPU object is gone.
// The renderer sets its blend and viewport state at the start of every frame, so the
// director's drawing defaults come back with the next frame.
void AndroidHost::restoreContext() {
    if (Renderer* r = Director::instance().renderer()) r->reloadState();
    TextureCache::instance().reloadAllTextures();
    Label::redrawAll();
    NotificationCenter::instance().post("event_come_to_foreground");
}

bool AndroidHost::hasEnded() const {
    if (!Director::instance().hasEnded()) return false;
    // The activity finishes on this answer, and the process may go with it: the game's last
    // saves reach the disk first.
    Settings::instance().sync();
    return true;
}

// The director turns the real time into fixed steps and bounds what a stall may catch up.
void AndroidHost::drawFrame() {
    if (hasEnded()) return;
    auto now = std::chrono::steady_clock::now();
    double dt = Director::instance().animationInterval();
    if (lastFrame_) dt = std::chrono::duration<double>(now - *lastFrame_).count();
    lastFrame_ = now;
    Director::instance().mainLoop(dt);
}

float AndroidHost::flipY(float y) const { return Director::instance().frameSize().height - y; }

bool AndroidHost::isActiveTouch(int id) const { return activeTouch_ >= 0 && id == activeTouch_; }

void AndroidHost::touchDown(int id, float x, float y) {
    if (activeTouch_ >= 0 || id < 0) return;  // a second finger is not the game's
    activeTouch_ = id;
    Director::instance().touchDispatcher().touchBegan({x, flipY(y)});
}

void AndroidHost::touchMove(int id, float x, float y) {
    if (isActiveTouch(id)) Director::instance().touchDispatcher().touchMoved({x, flipY(y)});
}

void AndroidHost::touchUp(int id, float x, float y) {
    if (!isActiveTouch(id)) return;
    activeTouch_ = -1;
    Director::instance().touchDispatcher().touchEnded({x, flipY(y)});
}

void AndroidHost::touchCancel(int id) {
    if (!isActiveTouch(id)) return;
    activeTouch_ = -1;
    Director::instance().touchDispatcher().touchCancelled();
}

bool AndroidHost::keyDown(int keyCode) {
    if (keyCode != kKeyCodeBack) return false;
    Director::instance().touchDispatcher().backKey();
    return true;
}

void AndroidHost::pause() {
    if (app_) app_->applicationDidEnterBackground();
}

void AndroidHost::resume() {
    if (app_) app_->applicationWillEnterForeground();
    lastFrame_.reset();  // the time spent paused is not game time
}

}  // namespace engine
