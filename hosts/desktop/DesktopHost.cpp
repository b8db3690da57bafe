// The desktop main loop: events, one director frame, swap, then sleep to the animation
// interval (vsync is off so that the interval the game sets is the one it gets).
#include "DesktopHost.h"

#include <SDL.h>


#include "HostInput.h"
#include "MixerAudio.h"
#include "RunRecorder.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/gles/FreeTypeRasterizer.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "scene/Label.h"
#include "store/Settings.h"

namespace engine {
namespace {

// Upper limit on one blocking wait while idle, so the loop still gets to recheck the director
// about ten times a second without any event.
constexpr Uint32 kIdleWaitMs = 100;

struct GlAttribute {
    SDL_GLattr attribute;
    int value;
};

constexpr GlAttribute kContextAttributes[] = {
    {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES},
    {SDL_GL_CONTEXT_MAJOR_VERSION, 2},
    {SDL_GL_CONTEXT_MINOR_VERSION, 0},
    {SDL_GL_DOUBLEBUFFER, 1},
    {SDL_GL_RED_SIZE, 8},
    {SDL_GL_GREEN_SIZE, 8},
    {SDL_GL_BLUE_SIZE, 8},
    {SDL_GL_DEPTH_SIZE, 0},
};

// The counter's starting point is arbitrary, so only differences between two calls mean anything.
double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

// A failed openWindow() may leave a window without a context, or nothing at all. Returning null
// destroys the host, and its destructor copes with either state.
std::unique_ptr<DesktopHost> DesktopHost::open(const DesktopOptions& options) {
    std::unique_ptr<DesktopHost> host(new DesktopHost(options));
    if (!host->openWindow()) return nullptr;
    host->installServices();
    return host;
}

DesktopHost::DesktopHost(const DesktopOptions& options) : options_(options), router_(*this) {}

// Order matters. The director lets go of the renderer before it is destroyed, and the renderer
// goes while its context still exists so that it can release GL objects. The context then goes
// before its window, and the video subsystem last.
DesktopHost::~DesktopHost() {
    Director::instance().setRenderer(nullptr);
    Audio::reset();
    Label::setRasterizer(nullptr);
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopHost::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Desktop: no display (%s)", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    for (const GlAttribute& a : kContextAttributes) SDL_GL_SetAttribute(a.attribute, a.value);
    const int w = int(options_.frameSize.width), h = int(options_.frameSize.height);
    window_ = SDL_CreateWindow("towerdef", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) {
        log("Desktop: no OpenGL ES 2 window (%s)", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    renderer_ = std::make_unique<GlesRenderer>();
    int pw = w, ph = h;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    // The requested size is replaced by the real drawable size, which the director, the router and
    // frameSize() then share. On a screen of density 2, a window of 1136 x 800 points would give a
    // frame of 2272 x 1600 pixels.
    options_.frameSize = Size(float(pw), float(ph));
    router_.setGeometry(Size(float(w), float(h)), options_.frameSize);
    return renderer_->isReady();
}

void DesktopHost::installServices() {
    Label::setRasterizer(std::make_shared<FreeTypeRasterizer>());
    auto audio = MixerAudio::open([](const std::string& file) {
        return FileUtils::instance().fullPath(file);
    });
    // Without a device no backend is set here, and the host still runs.
    if (audio) Audio::setBackend(std::move(audio));
}

int DesktopHost::run(Application& app) {
    Director& director = Director::instance();
    // Size and renderer go in before the launch, because an application may lay out its first
    // scene from the director's size, as the demo layer does.
    director.setFrameSize(options_.frameSize);
    director.setRenderer(renderer_.get());
    app_ = &app;
    if (!app.applicationDidFinishLaunching()) {
        log("Desktop: the application did not start");
        return 1;
    }
    double last = seconds();
    unsigned long frames = 0;
    // The counter goes up before frame() is called, so the last flag is true on exactly the final
    // frame of a limited run. With a limit of 0 it stays false, as the count is then at least 1.
    // Passes that draw nothing while paused count too.
    while (!director.hasEnded() && (options_.frames == 0 || frames < options_.frames)) {
        const bool idle = !director.isAnimating() || router_.isInBackground();
        if (!pumpEvents(idle)) break;
        const double now = seconds();
        ++frames;
        frame(now - last, frames == options_.frames);  // the director bounds a stall
        last = now;
        // At an interval of 1/60 s, a frame that took 5 ms leaves about 11.67 ms, which the cast
        // cuts to 11. A frame that overran leaves a negative wait and skips the sleep.
        const double wait = director.animationInterval() - (seconds() - now);
        if (wait > 0) SDL_Delay(Uint32(wait * 1000));
    }
    if (!options_.shot.empty() && shot_.empty()) {
        // Ended by the window or the game: draw once more to have a frame to read.
        Director::instance().mainLoop(0);
        // No swap follows this draw, so the back buffer can still be read.
        keepShot();
    }
    saveShot();
    app_ = nullptr;
    Settings::instance().sync();  // the last saves are on disk before the process ends
    if (recorder_) recorder_->end();
    return 0;
}

bool DesktopHost::pumpEvents(bool wait) {
    SDL_Event event;
    // The waiting call takes one event off the queue, so it must be handled here; the loop below
    // drains the rest. A timeout just falls through to that loop.
    if (wait && SDL_WaitEventTimeout(&event, kIdleWaitMs)) router_.handle(event);
    while (SDL_PollEvent(&event)) router_.handle(event);
    // False makes run() leave before drawing, so a quit among these events gets no further regular
    // frame.
    return !Director::instance().hasEnded();
}

void DesktopHost::frame(double dt, bool last) {
    Director& director = Director::instance();
    // While paused nothing is drawn, swapped or reported to the recorder, so the recording counts
    // only frames that really ran.
    if (!director.isAnimating()) return;
    director.mainLoop(dt);
    if (recorder_) recorder_->frameRan();
    // The back buffer is undefined after a swap, so the shot is read before it.
    if (last && !options_.shot.empty()) keepShot();
    SDL_GL_SwapWindow(window_);
}

void DesktopHost::keepShot() {
    // An empty buffer marks a failed read: run() then tries once more, and saveShot() logs if it
    // is still empty.
    if (!renderer_->readPixels(shotWidth_, shotHeight_, shot_)) shot_.clear();
}

void DesktopHost::saveShot() {
    if (options_.shot.empty()) return;
    if (shot_.empty() || !writePng(options_.shot, shotWidth_, shotHeight_, shot_.data()))
        log("Desktop: cannot save the screenshot %s", options_.shot.c_str());
}

// All touches, keys and background changes pass through here. The recorder gets the input first,
// so it has been told of it even if delivering it does not return.
void DesktopHost::input(const replay::Input& in) {
    if (recorder_) recorder_->input(in);
    replay::deliver(in, app_);
}

void DesktopHost::touchBegan(Vec2 at) { input({replay::InputKind::down, at.x, at.y}); }
void DesktopHost::touchMoved(Vec2 at) { input({replay::InputKind::move, at.x, at.y}); }
void DesktopHost::touchEnded(Vec2 at) { input({replay::InputKind::up, at.x, at.y}); }
void DesktopHost::touchCancelled() { input({replay::InputKind::cancel}); }
void DesktopHost::backKey() { input({replay::InputKind::back}); }

void DesktopHost::enterBackground() {
    // app_ is set only while run() is at work; outside that there is no application to notify.
    if (app_) input({replay::InputKind::background});
}

void DesktopHost::enterForeground() {
    if (app_) input({replay::InputKind::foreground});
}

// Only ends the director; run() sees this through hasEnded() and does the saving and closing steps
// itself.
void DesktopHost::quit() { Director::instance().end(); }

}  // namespace engine
