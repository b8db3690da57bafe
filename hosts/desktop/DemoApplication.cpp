// The demo scene: one layer that moves its sprites every frame and takes taps.
#include "DemoApplication.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "audio/Audio.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "render/Texture2D.h"
#include "scene/ColorLayer.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

// A 32 x 32 disc with a darker rim, straight alpha.
RefPtr<Texture2D> discTexture() {
    // The side is also the 32 that centres the distance below; the buffer starts as zeros, and the
    // loop writes all four bytes of every pixel.
    constexpr int kSide = 32;
    std::vector<uint8_t> rgba(kSide * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Distances run from pixel centres to the middle of the square, which falls between
            // pixels 15 and 16. Column 0 gives -15.5 and column 31 gives 15.5, so the disc comes
            // out symmetric.
            const float dx = x + 0.5f - kSide / 2.0f, dy = y + 0.5f - kSide / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &rgba[size_t(y * kSide + x) * 4];
            // Up to radius 12 the disc is white, from 12 to 15 a grey rim, and beyond that alpha
            // 0. Leaving the texture without a hue lets one texture serve every tint that addDisc
            // sets.
            const uint8_t shade = r < 12 ? 255 : 170;
            p[0] = p[1] = p[2] = shade;
            p[3] = r < 15 ? 255 : 0;
        }
    return Texture2D::createFromRGBA(kSide, kSide, std::move(rgba), "demo/disc");
}

constexpr Color3B kTints[] = {{255, 120, 90}, {120, 220, 120}, {110, 160, 255}, {250, 220, 90}};

class DemoLayer : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        // Has to come before the addDisc calls below, since each sprite is built from this
        // texture.
        disc_ = discTexture();
        addChild(ColorLayer::create({24, 32, 48, 255}).get(), -1);
        auto title = Label::create("towerdef engine demo - tap to add", "Thonburi", 28);
        if (title) {
            title->setPosition(Director::instance().visibleSize().width / 2,
                               Director::instance().visibleSize().height - 40);
            addChild(title.get(), 1);
        }
        // Twelve discs in a slanted pattern: x runs from 100 to 870 in steps of 70, while y cycles
        // through 200, 225, 250, 275 and 300.
        for (int i = 0; i < 12; ++i) addDisc({100.0f + 70 * i, 200.0f + 25 * (i % 5)});
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        const Size frame = Director::instance().visibleSize();
        for (size_t i = 0; i < discs_.size(); ++i) {
            Vec2 p = discs_[i]->position() + velocity_[i] * dt;
            // The test uses the position after the move, and the turned velocity first takes
            // effect in the next frame. The margin of 16 is half the texture's side.
            if (p.x < 16 || p.x > frame.width - 16) velocity_[i].x = -velocity_[i].x;
            if (p.y < 16 || p.y > frame.height - 16) velocity_[i].y = -velocity_[i].y;
            discs_[i]->setPosition(p);
            discs_[i]->setRotation(discs_[i]->rotation() + 90 * dt);
        }
    }

    bool onTouchBegan(Touch* touch) override {
        addDisc(touch->location);
        Audio::instance().playEffect("Music/click.mp3", false);
        return true;
    }

private:
    void addDisc(Vec2 at) {
        auto sprite = Sprite::createWithTexture(disc_.get());
        // Read before the push below, so n is the index the new disc will get. For n = 5 the tint
        // is entry 1, the scale 2.0 and the velocity (205, -25).
        const size_t n = discs_.size();
        sprite->setPosition(at);
        sprite->setColor(kTints[n % std::size(kTints)]);
        sprite->setScale(1.0f + float(n % 3) * 0.5f);
        addChild(sprite.get());
        discs_.push_back(sprite.get());
        // The periods 7 and 9 share no factor, so a velocity pair repeats only after 63 discs.
        // This push must stay paired with the one above, because update() indexes both vectors
        // alike.
        velocity_.push_back({120.0f + 17.0f * float(n % 7), 90.0f - 23.0f * float(n % 9)});
    }

    RefPtr<Texture2D> disc_;
    // The pointers hold no reference, so a disc removed from the layer would also have to leave
    // this vector and velocity_.
    std::vector<Sprite*> discs_;  // children of this layer
    std::vector<Vec2> velocity_;
};

}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    director.setAnimationInterval(1.0 / 60);
    auto scene = Scene::create();
    auto layer = makeInit<DemoLayer>();
    if (!scene || !layer) return false;
    scene->addChild(layer.get());
    director.runWithScene(scene.get());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    Audio::instance().pauseBackgroundMusic();
    Audio::instance().pauseAllEffects();
}

void DemoApplication::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    Audio::instance().resumeBackgroundMusic();
    Audio::instance().resumeAllEffects();
}

}  // namespace engine
