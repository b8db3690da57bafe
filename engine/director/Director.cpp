/*
 * Queues scene changes and plays them out inside a fixed-step frame loop. Requests to run,
 * replace, push or pop a scene are appended to a pending list, and step() applies that list before
 * it moves the fade and ticks the scheduler. mainLoop turns real time into whole steps, lets the
 * settings finish the frame, then draws the top scene with the fade's veil over it. This state
 * sits in one Impl, which reset() swaps for a new one, while the scheduler, touch dispatcher and
 * view belong to the engine context.
 */
#include "director/Director.h"

#include <optional>

#include "base/Log.h"
#include "input/TouchDispatcher.h"
#include "render/Renderer.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/DrawOrder.h"
#include "scene/EngineContext.h"
#include "scene/Scene.h"
#include "schedule/Scheduler.h"
#include "store/Settings.h"

namespace engine {

namespace {

enum class OpKind { Replace, Push, Pop };

// The RefPtr keeps a requested scene alive until the step that applies it, so the caller may drop
// its own reference. A Pop carries no scene.
struct SceneOp {
    OpKind kind;
    RefPtr<Scene> scene;
    float fade = 0;
    Color3B color;
};

// A replace through a colour: the old scene fades out over the first half, the new one
// fades in over the second; the switch itself happens at the half.
struct Fade {
    RefPtr<Scene> next;
    float duration = 0;
    float elapsed = 0;
    // Tells finishFade() whether the new scene still has to be put on the stack.
    bool switched = false;
    RefPtr<ColorLayer> veil;

    // Rises to 255 at the half and falls again. With duration 1, elapsed 0.25 gives k = 0.5 and
    // opacity 128, elapsed 0.5 gives 255, and 0.75 gives 128 again. The clamp keeps the cast
    // within a byte. The duration is above 0, because apply() makes no fade otherwise.
    uint8_t veilOpacity() const {
        float half = duration / 2;
        float k = elapsed < half ? elapsed / half : 1 - (elapsed - half) / half;
        k = k < 0 ? 0 : (k > 1 ? 1 : k);
        return uint8_t(k * 255 + 0.5f);
    }
};

// The check spares a scene a second onExit: one covered by a push has already exited when
// teardown() reaches it.
void leave(Scene* s) {
    if (s->isRunning()) s->onExit();
}

EngineContext& context() { return EngineContext::current(); }

// Among equal priorities a touch goes first to the node drawn on top of the running scene.
void rankTouchesByDrawing() {
    // The lambda looks up the director and its scene when it runs. This function is called from
    // the Director constructor, where instance() would re-enter the initialisation of its own
    // static.
    context().touchDispatcher().setDrawRanking(
        [](const std::vector<const TouchDelegate*>& delegates, std::vector<int>& ranks) {
            rankByDrawing(Director::instance().runningScene(), delegates, ranks);
        });
}

}  // namespace

struct Director::Impl {
    std::vector<RefPtr<Scene>> stack;  // back() is the running scene
    std::vector<SceneOp> pending;
    std::optional<Fade> fade;
    bool animating = true;
    double interval = 1.0 / 60.0;
    unsigned long frames = 0;
    unsigned long steps = 0;
    double bank = 0;  // real seconds not yet run as steps
    Renderer* renderer = nullptr;
    Color4B clear{0, 0, 0, 255};
    bool ended = false;
    std::function<void()> stepHook;

    Scene* top() const { return stack.empty() ? nullptr : stack.back().get(); }

    // The old scene exits and is cleaned up while still on top of the stack. Its reference here
    // ends with the inner block, before the new scene enters, and by then top() already returns
    // the new one. The keep reference holds next throughout, whatever the callbacks release.
    void replaceTop(Scene* next) {
        RefPtr<Scene> keep(next);
        if (!stack.empty()) {
            RefPtr<Scene> old = stack.back();
            leave(old.get());
            old->cleanup();
            stack.back() = keep;
        } else {
            stack.push_back(keep);
        }
        next->onEnter();
    }

    // The covered scene exits but gets no cleanup, since pop() will enter it again.
    void push(Scene* next) {
        if (Scene* t = top()) leave(t);
        stack.push_back(RefPtr<Scene>(next));
        next->onEnter();
    }

    // The last scene is never popped: it stays on the stack and the application is marked as
    // ended. Otherwise the old scene leaves the stack before its onExit, so top() is already the
    // scene below during that call, unlike in replaceTop().
    void pop() {
        if (stack.size() <= 1) {
            log("Director: popScene with no scene below; ending");
            ended = true;
            return;
        }
        RefPtr<Scene> old = stack.back();
        stack.pop_back();
        leave(old.get());
        old->cleanup();
        top()->onEnter();
    }

    // A scene change that arrives during a fade completes it at once. Before the half this puts
    // the fade's scene on the stack, so the new operation acts on the stack the fade was leading
    // to.
    void finishFade() {
        if (fade && !fade->switched) replaceTop(fade->next.get());
        fade.reset();
    }

    void apply(SceneOp& op) {
        finishFade();
        switch (op.kind) {
        case OpKind::Replace:
            // With no scene on the stack there is nothing to fade out, so the new one enters
            // directly. The veil starts fully transparent.
            if (op.fade > 0 && top()) fade = Fade{op.scene, op.fade, 0, false, ColorLayer::create({op.color.r, op.color.g, op.color.b, 0})};
            else replaceTop(op.scene.get());
            break;
        case OpKind::Push: push(op.scene.get()); break;
        case OpKind::Pop: pop(); break;
        }
    }

    void applyPending() {
        // Swapping the list out first means that requests made by onEnter or onExit go into the
        // emptied pending list and wait for the next step, and the loop never walks a vector that
        // is growing.
        std::vector<SceneOp> ops;
        ops.swap(pending);
        for (auto& op : ops) apply(op);
    }

    // Both tests can pass in one step: a fade of 0.01 s with dt = 0.0167 switches scenes and ends
    // at once, without the veil being drawn.
    void advanceFade(float dt) {
        if (!fade) return;
        fade->elapsed += dt;
        if (!fade->switched && fade->elapsed >= fade->duration / 2) {
            fade->switched = true;
            replaceTop(fade->next.get());
        }
        if (fade->elapsed >= fade->duration) fade.reset();
    }

    // Whole steps in the bank, within the catch-up bound. A frame a hair shorter than a
    // step (a display a little over 60 Hz) still runs one: the bank may go that hair below 0.
    int takeSteps(double realSeconds) {
        constexpr double kSlack = kStep * 1e-3;
        if (realSeconds > 0) bank += realSeconds;  // NaN and negative frame times add nothing
        // A stall of 5 s runs 6 steps and forgets the rest, including any part of a step.
        if (bank + kSlack >= kStep * kMaxStepsPerFrame) {
            bank = 0;
            return kMaxStepsPerFrame;
        }
        // The remainder carries over. Frames of 0.04 s are 2.4 steps each, so from an empty bank
        // they run 2, 2 and 3 steps, leaving 0.4, 0.8 and 0.2 of a step.
        int n = int((bank + kSlack) / kStep);
        bank -= n * kStep;
        return n;
    }

    void step() {
        if (stepHook) stepHook();
        // Runs before the tick, so a scene that enters here is already in place for this step's
        // updates.
        applyPending();
        Scheduler& scheduler = context().scheduler();
        // Fade time is multiplied by the time scale here, so at scale 0 a fade stands still. The
        // tick below takes the plain step.
        advanceFade(float(kStep) * scheduler.timeScale());
        TextureCache::instance().deliverAsyncResults();
        scheduler.tick(kStep);
        ++steps;
    }

    void draw() {
        if (!renderer) return;
        const Size frame = context().frameSize();
        renderer->beginFrame(frame, clear);
        if (Scene* s = top()) s->visit(*renderer, AffineTransform::identity(), 255, Color3B::white());
        if (fade) {
            // Sized on every draw, because the frame size may change during a fade. The veil
            // belongs to no scene, so it has to be visited separately, after the scene it covers.
            fade->veil->setContentSize(frame);
            fade->veil->setOpacity(fade->veilOpacity());
            fade->veil->visit(*renderer, AffineTransform::identity(), 255, Color3B::white());
        }
        renderer->endFrame();
    }

    // Everything leaves the stage and is released (reset).
    void teardown() {
        fade.reset();
        std::vector<SceneOp> dropped = std::move(pending);  // freeing a scene may ask for another
        pending.clear();
        dropped.clear();
        while (!stack.empty()) {
            RefPtr<Scene> s = stack.back();
            // Taken off before its callbacks run, so the loop moves on whatever they do. Covered
            // scenes get their cleanup here too.
            stack.pop_back();
            leave(s.get());
            s->cleanup();
        }
        context().touchDispatcher().removeAllDelegates();
    }
};

Director& Director::instance() {
    // Never destroyed: nodes that outlive main still unregister through it.
    static Director* d = new Director();
    return *d;
}

// The renderer, clear colour, animation interval and step hook fall back to their defaults too, so
// a host has to set them again. Call it from outside mainLoop, whose Impl is freed at the end.
void Director::reset() {
    Director& d = instance();
    d.impl_->teardown();
    // The old state and services go after the new ones are in place, so that whatever they
    // release finds a working director and scheduler.
    std::unique_ptr<Impl> old = std::exchange(d.impl_, std::make_unique<Impl>());
    EngineContext::reset();
    // The ranking was installed in the previous context's dispatcher, so the fresh one needs it
    // again.
    rankTouchesByDrawing();
    old.reset();
}

Director::Director() : impl_(std::make_unique<Impl>()) { rankTouchesByDrawing(); }

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (runningScene() || !impl_->pending.empty()) log("Director: runWithScene while a scene is set; replacing");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) { replaceSceneWithFade(scene, 0, Color3B::black()); }

void Director::replaceSceneWithFade(Scene* scene, float duration, Color3B color) {
    if (!scene) {
        log("Director: replaceScene with no scene ignored");
        return;
    }
    // A negative or NaN duration becomes 0, which apply() treats as a plain replace.
    impl_->pending.push_back({OpKind::Replace, RefPtr<Scene>(scene), duration > 0 ? duration : 0, color});
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director: pushScene with no scene ignored");
        return;
    }
    impl_->pending.push_back({OpKind::Push, RefPtr<Scene>(scene), 0, {}});
}

void Director::popScene() { impl_->pending.push_back({OpKind::Pop, nullptr, 0, {}}); }

Scene* Director::runningScene() const { return impl_->top(); }

// Plays the pending operations on a copy of the stack, without running any callback. With A and B
// stacked and a pop and a replace by C pending, the copy goes from A, B to A to C, and C is
// returned. Raw pointers suffice, as the stack and the list own the scenes.
Scene* Director::pendingScene() const {
    if (impl_->pending.empty()) return nullptr;
    std::vector<Scene*> sim;
    for (auto& s : impl_->stack) sim.push_back(s.get());
    for (auto& op : impl_->pending) {
        if (op.kind == OpKind::Pop) {
            if (!sim.empty()) sim.pop_back();
        } else if (op.kind == OpKind::Push || sim.empty()) {
            sim.push_back(op.scene.get());
        } else {
            sim.back() = op.scene.get();
        }
    }
    return sim.empty() ? nullptr : sim.back();
}

size_t Director::sceneStackDepth() const { return impl_->stack.size(); }

void Director::mainLoop(double realSeconds) {
    // Time that passes while stopped is not banked, so there is nothing to catch up after a
    // restart.
    if (!impl_->animating) return;
    // Both flags are tested before each step, so a step that stops or ends the game cancels the
    // remaining ones. Their time has already left the bank.
    for (int n = impl_->takeSteps(realSeconds); n > 0 && impl_->animating && !impl_->ended; --n) impl_->step();
    // The frame's saves are complete now; they are written while the frame draws.
    Settings::endFrame();
    impl_->draw();
    // Counts the call even if no step was due or no renderer is set.
    ++impl_->frames;
}

void Director::setStepHook(std::function<void()> hook) { impl_->stepHook = std::move(hook); }

void Director::stopAnimation() { impl_->animating = false; }
void Director::startAnimation() { impl_->animating = true; }
bool Director::isAnimating() const { return impl_->animating; }

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused too. The interval is merely stored: steps keep
    // to kStep whatever it is.
    if (!(seconds > 0)) {
        log("Director: animation interval %g refused (must be > 0)", seconds);
        return;
    }
    impl_->interval = seconds;
}

double Director::animationInterval() const { return impl_->interval; }
unsigned long Director::frameCount() const { return impl_->frames; }
unsigned long Director::stepCount() const { return impl_->steps; }
double Director::totalTime() const { return double(impl_->steps) * kStep; }

void Director::setFrameSize(Size s) {
    if (!(s.width > 0 && s.height > 0)) {
        log("Director: frame size %gx%g refused", double(s.width), double(s.height));
        return;
    }
    context().setFrameSize(s);
}

Size Director::frameSize() const { return context().frameSize(); }
Vec2 Director::visibleOrigin() const { return context().visibleOrigin(); }
Size Director::visibleSize() const { return context().visibleSize(); }
bool Director::hasView() const { return context().hasView(); }

Scheduler& Director::scheduler() { return context().scheduler(); }
ActionManager& Director::actionManager() { return context().actionManager(); }
TouchDispatcher& Director::touchDispatcher() { return context().touchDispatcher(); }

void Director::setRenderer(Renderer* r) { impl_->renderer = r; }
Renderer* Director::renderer() const { return impl_->renderer; }
Color4B Director::clearColor() const { return impl_->clear; }
void Director::setClearColor(Color4B c) { impl_->clear = c; }

void Director::end() { impl_->ended = true; }
bool Director::hasEnded() const { return impl_->ended; }

}  // namespace engine
