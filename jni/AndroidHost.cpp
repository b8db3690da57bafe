#include "AndroidHost.h"

#include <ctime>

#include "HostInput.h"
#include "RunRecorder.h"
#include "app/AppDelegate.h"
#include "app/GameVersion.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "notify/NotificationCenter.h"
#include "render/NullRenderer.h"
#include "render/Renderer.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"
#include "scene/Label.h"
#include "store/Settings.h"
#include "widgets/StepLayer.h"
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

std::string AndroidHost::recordingPath() const { return recorder_ ? recorder_->path() : std::string(); }

void AndroidHost::setResourceRoot(const std::string& dir) { FileUtils::instance().setResourceRoot(dir); }

void AndroidHost::setWritableDir(const std::string& dir) {
    writableDir_ = dir;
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
    startRecording(width, height);
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) log("renderer start: the application did not start");
}

// Every run is recorded in the app's files folder, the newest three kept, so that what a
// player met can be played again (towerdef-sim --replay). Not before the paths are set: a
// start that comes first writes nothing.
void AndroidHost::startRecording(int width, int height) {
    if (writableDir_.empty()) return;
    replay::RunRecorder::Options o;
    o.path = replay::RunRecorder::rotate(writableDir_ + "/replays", kRunsKept);
    o.version = kGameVersion;
    o.seed = int64_t(std::time(nullptr));
    o.width = width;
    o.height = height;
    o.storeFolder = writableDir_;
    o.settle = [] { StepLayer::settle(); };
    recorder_ = replay::RunRecorder::start(o);
#ifdef __ANDROID__
    // The runtime's own signal chain sees every signal first (it uses SIGSEGV itself); a JVM
    // on a desktop has none, so its tests go without the crash line.
    if (recorder_) replay::RunRecorder::installCrashHandlers();
#endif
}

void AndroidHost::input(const replay::Input& in) {
    if (recorder_) recorder_->input(in);
    replay::deliver(in, app_.get());
}

// The GL context was recreated (the app came back after a pause): every GPU object is gone.
void AndroidHost::restoreContext() { input({replay::InputKind::context}); }

bool AndroidHost::hasEnded() const {
    if (!Director::instance().hasEnded()) return false;
    // The activity finishes on this answer, and the process may go with it: the game's last
    // saves reach the disk first.
    Settings::instance().sync();
    if (recorder_) recorder_->end();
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
    if (recorder_) recorder_->frameRan();
}

float AndroidHost::flipY(float y) const { return Director::instance().frameSize().height - y; }

bool AndroidHost::isActiveTouch(int id) const { return activeTouch_ >= 0 && id == activeTouch_; }

void AndroidHost::touchDown(int id, float x, float y) {
    if (activeTouch_ >= 0 || id < 0) return;  // a second finger is not the game's
    activeTouch_ = id;
    input({replay::InputKind::down, x, flipY(y)});
}

void AndroidHost::touchMove(int id, float x, float y) {
    if (isActiveTouch(id)) input({replay::InputKind::move, x, flipY(y)});
}

void AndroidHost::touchUp(int id, float x, float y) {
    if (!isActiveTouch(id)) return;
    activeTouch_ = -1;
    input({replay::InputKind::up, x, flipY(y)});
}

void AndroidHost::touchCancel(int id) {
    if (!isActiveTouch(id)) return;
    activeTouch_ = -1;
    input({replay::InputKind::cancel});
}

bool AndroidHost::keyDown(int keyCode) {
    if (keyCode != kKeyCodeBack) return false;
    input({replay::InputKind::back});
    return true;
}

void AndroidHost::pause() {
    if (app_) input({replay::InputKind::background});
}

void AndroidHost::resume() {
    if (app_) input({replay::InputKind::foreground});
    lastFrame_.reset();  // the time spent paused is not game time
}

}  // namespace engine
