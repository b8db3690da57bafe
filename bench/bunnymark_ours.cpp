// Bunnymark, ours: every bunny is a Sprite of one atlas in the scene graph, moved each
// frame and drawn by the director through the GL renderer, as the game draws.
//   --mode window     the desktop host's SDL2 window and loop (needs a display)
//   --mode offscreen  surfaceless EGL, glFinish after every frame
#include <GLES2/gl2.h>

#include <chrono>

#include "Bunnies.h"
#include "DesktopHost.h"
#include "director/Application.h"
#include "director/Director.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/gles/OffscreenGL.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Counts the frames the director drew after the warm-up (not the fixed steps, of which a
// slow frame runs several) and ends the director once enough time has passed.
struct Meter {
    bunnymark::Args args;
    unsigned long firstFrame = 0;
    int frames = 0;
    bool started = false;
    Clock::time_point start;
    double seconds = 0;

    // Called from every step; the director's count moves once per frame drawn.
    bool tick() {
        const unsigned long drawn = Director::instance().frameCount();
        if (drawn < unsigned(args.warmup)) return false;
        if (!started) {
            started = true;
            firstFrame = drawn;
            start = Clock::now();
            return false;
        }
        frames = int(drawn - firstFrame);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return seconds >= args.seconds && frames > args.minFrames;
    }
    void report(const char* contender) const { bunnymark::report(contender, args, frames, seconds); }
};

// Shows the shared simulation as sprites: sprites_[i] always belongs to bunny i, because the field
// neither adds nor reorders bunnies after its construction.
class BunnyLayer : public Layer {
public:
    bool init(Meter* meter) {
        if (!Layer::init()) return false;
        meter_ = meter;
        const Size frame = Director::instance().frameSize();
        // The field is as large as the frame, so its coordinates serve directly as sprite
        // positions.
        field_ = std::make_unique<bunnymark::Field>(meter->args.n, frame.width, frame.height);
        auto atlas = Texture2D::createFromRGBA(bunnymark::kAtlasWidth, bunnymark::kAtlasHeight,
                                               bunnymark::atlasPixels(), "bunnies");
        RefPtr<SpriteFrame> kinds[bunnymark::kKinds];
        // One frame per coat, all cut from the same texture; kind 2 starts at x = 52.
        for (int k = 0; k < bunnymark::kKinds; ++k)
            kinds[k] = SpriteFrame::create(
                atlas.get(), Rect(float(k * bunnymark::kBunnyWidth), 0, bunnymark::kBunnyWidth,
                            bunnymark::kBunnyHeight), false, {},
                Size(bunnymark::kBunnyWidth, bunnymark::kBunnyHeight));
        for (const auto& b : field_->bunnies()) {
            auto sprite = Sprite::createWithSpriteFrame(kinds[b.kind].get());
            sprites_.push_back(sprite.get());
            addChild(sprite.get());
        }
        scheduleUpdate();
        return true;
    }

    // Ignores the elapsed time and moves one step per frame, so the work per frame does not depend
    // on the frame rate.
    void update(float) override {
        field_->step();
        const auto& bunnies = field_->bunnies();
        for (size_t i = 0; i < bunnies.size(); ++i) sprites_[i]->setPosition(bunnies[i].x, bunnies[i].y);
        if (meter_->tick()) Director::instance().end();
    }

private:
    Meter* meter_ = nullptr;
    std::unique_ptr<bunnymark::Field> field_;
    std::vector<Sprite*> sprites_;  // children of this layer
};

bool startScene(Meter& meter) {
    Director& director = Director::instance();
    director.setAnimationInterval(1e-6);  // as fast as it goes
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({24, 32, 48, 255}).get(), -1);
    auto layer = makeInit<BunnyLayer>(&meter);
    if (!layer) return false;
    scene->addChild(layer.get());
    director.runWithScene(scene.get());
    return true;
}

class BunnyApp : public Application {
public:
    explicit BunnyApp(Meter& meter) : meter_(meter) {}
    bool applicationDidFinishLaunching() override { return startScene(meter_); }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    Meter& meter_;
};

int runWindow(Meter& meter) {
    DesktopOptions options;
    auto host = DesktopHost::open(options);
    if (!host) return 1;
    BunnyApp app(meter);
    host->run(app);
    meter.report("ours-window");
    return 0;
}

int runOffscreen(Meter& meter) {
    auto gl = OffscreenGL::create(1136, 800);
    if (!gl) return 1;
    Director& director = Director::instance();
    // Must come before startScene, since the layer sizes its field from the director's frame size.
    director.setFrameSize(gl->size());
    director.setRenderer(&gl->renderer());
    if (!startScene(meter)) return 1;
    while (!director.hasEnded()) {
        director.mainLoop(Director::kStep);
        // Waits for the GPU, so that the measured time covers finished drawing and not just queued
        // commands.
        glFinish();
    }
    meter.report("ours-offscreen");
    // The renderer belongs to gl, which is destroyed on return, while the director lives on.
    director.setRenderer(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Meter meter;
    meter.args = bunnymark::parseArgs(argc, argv, "offscreen");
    // Any mode other than "window" runs offscreen.
    return meter.args.mode == "window" ? runWindow(meter) : runOffscreen(meter);
}
