/*
 * Runs the engine without a display by calling the director's main loop directly, with time
 * supplied by the caller instead of a clock. The constructor resets the engine's shared state and
 * then installs frame size, wall clock and renderer; the destructor undoes this, so one host's
 * state does not carry over to the next. Input goes straight to the touch dispatcher between
 * frames. Since director and dispatcher are shared, hosts have to be used one after another.
 */
#include "HeadlessHost.h"

#include <cmath>

#include "base/Log.h"
#include "base/WallClock.h"
#include "director/ResetEngine.h"
#include "input/TouchDispatcher.h"
#include "render/NullRenderer.h"
#include "resources/TextureCache.h"

namespace engine {

HeadlessHost::HeadlessHost(Options options) : options_(std::move(options)) {
    resetEngine();
    // Written as a negation so that NaN is refused along with zero and negative steps;
    // runSeconds() divides by this value.
    if (!(options_.step > 0)) {
        log("headless host: step %g refused, using 1/60 s", options_.step);
        options_.step = Director::kStep;
    }
    Director::instance().setFrameSize(options_.frameSize);
    setWallClock(options_.wallClock);
    if (!options_.renderer) {
        ownRenderer_ = std::make_unique<NullRenderer>();
        // From here on the pointer is set, whoever owns the renderer, which renderer() relies on.
        options_.renderer = ownRenderer_.get();
    }
    Director::instance().setRenderer(options_.renderer);
}

HeadlessHost::~HeadlessHost() {
    // Background texture loads have to finish before the renderer is taken away and the engine
    // reset beneath them.
    TextureCache::instance().waitForAsyncIdle();
    Director::instance().setRenderer(nullptr);
    resetEngine();
    setWallClock({});
}

void HeadlessHost::runFrames(unsigned n) {
    for (unsigned i = 0; i < n && !Director::instance().hasEnded(); ++i)
        Director::instance().mainLoop(options_.step);
}

void HeadlessHost::runFrame(double realSeconds) {
    if (!Director::instance().hasEnded()) Director::instance().mainLoop(realSeconds);
}

void HeadlessHost::runSeconds(double seconds) {
    if (seconds <= 0) return;
    // The small subtraction absorbs rounding error. With a step of 1/60, 0.1 s may divide to
    // slightly over 6 and must still give 6 frames, while 0.11 s gives 6.6 and so 7.
    runFrames(static_cast<unsigned>(std::ceil(seconds / options_.step - 1e-6)));
}

unsigned long HeadlessHost::frames() const { return Director::instance().frameCount(); }

double HeadlessHost::time() const { return Director::instance().totalTime(); }

void HeadlessHost::touchDown(float x, float y) { Director::instance().touchDispatcher().touchBegan({x, y}); }

void HeadlessHost::touchMove(float x, float y) { Director::instance().touchDispatcher().touchMoved({x, y}); }

void HeadlessHost::touchUp(float x, float y) { Director::instance().touchDispatcher().touchEnded({x, y}); }

void HeadlessHost::tap(float x, float y) {
    touchDown(x, y);
    // The frame in between lets the game update with the finger down before it lifts.
    runFrames(1);
    touchUp(x, y);
}

void HeadlessHost::backKey() { Director::instance().touchDispatcher().backKey(); }

Renderer& HeadlessHost::renderer() { return *options_.renderer; }

}  // namespace engine
