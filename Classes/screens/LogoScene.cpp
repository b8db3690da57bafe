/*
 * Shows the logo on white while the main menu is prepared behind it. The fade and the loading
 * steps run side by side: runStep() fetches two textures, reads the player data and lastly has a
 * worker register the menu's frames. onReady() then opens the main menu.
 */
#include "screens/LogoScene.h"

#include "data/GameData.h"
#include "data/LoadedResources.h"
#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "base/Color.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/WallClock.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using namespace engine;

std::atomic<bool> LogoScene::close{false};

RefPtr<Scene> LogoScene::Logo() {
    return SceneBuilders::sceneWith(create().get());
}

RefPtr<LogoScene> LogoScene::create() { return engine::makeInit<LogoScene>(); }

bool LogoScene::init() {
    if (!Layer::init()) return false;
    seedRandom(static_cast<uint32_t>(wallClockNow()));
    step = 0;
    busy = 0;
    addChild(ColorLayer::create(Color4B{255, 255, 255, 255}).get(), 0);
    RefPtr<Sprite> logo = Sprite::create("Ex/logo.png");
    logo->setScale(VisibleRect::screenScale());
    logo->setPosition(VisibleRect::center());
    logo->setOpacity(0);
    addChild(logo.get(), 1);
    // The check is enabled after 1.5 + 0.5 = 2 s, so the logo fades in fully even when loading is
    // quicker.
    logo->runAction(Sequence::create({FadeIn::create(1.5f), DelayTime::create(0.5f),
                                      CallFunc::create([this] { enableCheck(); })}).get());
    scheduleUpdate();
    return true;
}

void LogoScene::runStep() {
    GameData* data = GameData::sharedDate();
    switch (step) {
    case 0:
        LoadedResources::preloadEffectOnce("Music/click.mp3", LoadedResources::shared().clickSoundLoaded);
        loadAsync("Main/Main.png");
        break;
    case 2:
        loadAsync("Main/Ma_background.png");
        break;
    case 4:
    case 6:
        hold();
        break;
    case 7:
        // Done on this thread and before the worker starts, so the data is in place when the menu
        // opens.
        data->readData();
        data->saveData();
        LoadedResources::shared().muteTowerSounds = false;
        advance();
        break;
    case 8: {
        // Only names cross to the worker: it reads the atlas, and the frame cache makes the
        // frames on this thread, bound to the texture of that name.
        const bool loaded = TextureCache::instance().textureForKey("Main/Main.png") != nullptr;
        // The lookup result is copied in, so the worker does not touch the texture cache. If the
        // texture is missing, the worker only logs it and ends normally.
        startWorker([loaded] {
            if (loaded) SpriteFrameCache::instance().addSpriteFramesWithFile("Main/Main.plist", "Main/Main.png");
            else log("LogoScene: Main/Main.png is not loaded; Main/Main.plist not registered");
        });
        break;
    }
    // Steps 1, 3 and 5 have no work of their own and just pass on.
    default:
        advance();
        break;
    }
}

void LogoScene::onReady() {
    SceneBuilders::show(Screen::mainMenu);
}
