/*
 * Swaps the art and sounds of one screen for those of the next in numbered steps. init() fixes
 * origin and target, a plan function fills steps_ for that pair, and runStep() runs the work of
 * the current step. That work evicts what is no longer wanted and collects new textures in
 * loaded_. The last planned step starts the worker, where updateInfo() registers the frames and
 * marks the atlases as loaded, and onReady() then shows the target. Since an atlas flag turns true
 * only in the worker, an earlier step must not expect to see it set for an atlas just fetched.
 */
#include "screens/LoadingScene.h"

#include <cstdio>

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/WallClock.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

using namespace engine;

int LoadingScene::Scenetype = -1;
std::atomic<bool> LoadingScene::close{false};

namespace {

// The format must hold exactly one %d. The result is cut at 39 characters, which the short paths
// used here stay under: named("Game/G%d", 7) gives "Game/G7".
std::string named(const char* format, int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Drops the frames and then the texture they are cut from; an empty plist stands for a plain
// texture without frames. No loaded flag is checked or cleared here, so a caller that keeps one
// must do it itself.
void releaseAtlas(const std::string& plist, const std::string& png) {
    if (!plist.empty()) SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
    TextureCache::instance().removeTextureForKey(png);
}

// Releases the atlas when its flag says it is loaded, and clears the flag.
void releaseIfLoaded(bool& loaded, const std::string& plist, const std::string& png) {
    if (!loaded) return;
    releaseAtlas(plist, png);
    loaded = false;
}

void preloadResultSounds(LoadedResources& d) {
    LoadedResources::preloadEffectOnce("Music/material.mp3", d.materialSoundLoaded);
    LoadedResources::preloadEffectOnce("Music/win.mp3", d.winSoundLoaded);
    LoadedResources::preloadEffectOnce("Music/lose.mp3", d.loseSoundLoaded);
}

RefPtr<Sprite> placed(Node* parent, const char* file, Vec2 at, int depth, float scale) {
    RefPtr<Sprite> s = Sprite::create(file);
    s->setScale(scale);
    s->setPosition(at);
    parent->addChild(s.get(), depth);
    return s;
}

}  // namespace

// --- building -------------------------------------------------------------------------

RefPtr<Scene> LoadingScene::Loading(int target) {
    // Set before create(), because init() reads the target from here.
    Scenetype = target;
    return SceneBuilders::sceneWith(create().get());
}

RefPtr<LoadingScene> LoadingScene::create() { return engine::makeInit<LoadingScene>(); }

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    // Must come before buildPicture(), which draws the random tip.
    seedRandom(static_cast<uint32_t>(wallClockNow()));
    Audio::instance().stopBackgroundMusic(true);
    // Copied because a later Loading() call overwrites the static, while onReady() still needs the
    // target this layer was built for.
    target_ = Scenetype;
    from_ = ScreenState::shared().currentScreen;
    buildPicture();
    // The delay runs beside the loading steps, not after them: loading that takes 5 s is not
    // stretched to 7 s.
    runAction(Sequence::create({DelayTime::create(2.0f), CallFunc::create([this] { enableCheck(); })}).get());
    step = 0;
    busy = 0;
    switch (target_) {
    case 1: planMainMenu(); break;
    case 2: planLevelMap(); break;
    case 3:
        if (GameData::sharedDate()->needNovice) planGuidedBattle();
        else planBattle();
        break;
    default:
        log("LoadingScene: unknown target %d, nothing to load", target_);
        // The worker then has an empty list to go through, and the screen still reaches onReady(),
        // which copes with a target that has no builder.
        finishWithWorker(0);
        break;
    }
    scheduleUpdate();
    return true;
}

void LoadingScene::buildPicture() {
    const float S = VisibleRect::screenScale();
    const Vec2 top = VisibleRect::top();
    addChild(ColorLayer::create(Color4B{0, 0, 0, 255}).get(), 0);
    // The masks leave a window of 752 * S around the centre in which the moving stripe shows. With
    // top.x = 480 and S = 1 the left mask covers 0 to 104 and the right one starts at 856. Their
    // depth 3 puts them above the stripe (2) and below the bar (4).
    const float sideWidth = top.x - 376 * S;
    RefPtr<ColorLayer> leftMask = ColorLayer::create(Color4B{0, 0, 0, 255}, sideWidth, top.y);
    addChild(leftMask.get(), 3);
    RefPtr<ColorLayer> rightMask = ColorLayer::create(Color4B{0, 0, 0, 255}, sideWidth, top.y);
    rightMask->setPosition(top.x + 376 * S, 0);
    addChild(rightMask.get(), 3);

    placed(this, "Ex/Ex_logo.png", {top.x, 0.7f * top.y}, 1, S);

    // The stripe is 20 pieces spaced 38.9 apart. It slides right by 443 - 404.1 = 38.9 units,
    // exactly one spacing, and then jumps back to its start, so the jump cannot be seen. Change
    // the spacing and the travel together. The copies are children of the scaled stripe, so their
    // offsets carry no S.
    const Vec2 stripeStart{top.x - 443 * S, top.y / 5 + 5.9f * S};
    RefPtr<Sprite> stripe = placed(this, "Ex/Loading3.png", stripeStart, 2, S);
    stripe->setAnchorPoint({0, 0.5f});
    for (int i = 1; i <= 19; ++i) {
        RefPtr<Sprite> copy = Sprite::create("Ex/Loading3.png");
        copy->setAnchorPoint({0, 0});
        copy->setPosition(38.9f * i, 0);
        stripe->addChild(copy.get());
    }
    stripe->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(0.5f, {top.x - 404.1f * S, stripeStart.y}), Place::create(stripeStart)})).get());

    const Vec2 bar{top.x, top.y / 5};
    // One half picture is used twice: the first is anchored by its right edge and the flipped one
    // by its left, so they meet at the centre.
    placed(this, "Ex/Loading1.png", bar, 4, S)->setAnchorPoint({1, 0.5f});
    RefPtr<Sprite> mirrored = placed(this, "Ex/Loading1.png", bar, 4, S);
    mirrored->setAnchorPoint({0, 0.5f});
    mirrored->setFlipX(true);

    placed(this, "Ex/Ex_Prompt.png", {top.x - 322 * S, top.y / 5 + 125 * S}, 5, S);
    // The remainder is 0 to 15, so the tip is 1 to 16: a draw of 35 leaves 3 and shows tip 4.
    tipNumber = (random31() % 16) + 1;
    placed(this, named("Ex/Ex_Prompt%d.png", tipNumber).c_str(), {top.x, top.y / 5 + 80 * S}, 5, S);
}

// --- the step plans -------------------------------------------------------------------

void LoadingScene::at(int stepNumber, Work work) {
    // Growing the list fills the gap with empty functions. With work at 0 and 4 only, the size is
    // 5 and steps 1 to 3 are empty, which runStep() passes over.
    if (int(steps_.size()) <= stepNumber) steps_.resize(size_t(stepNumber) + 1);
    steps_[size_t(stepNumber)] = std::move(work);
}

void LoadingScene::finishWithWorker(int stepNumber) {
    at(stepNumber, [this] {
        // Fetched on the main thread, so the worker is handed the object and does not call
        // shared() itself.
        LoadedResources* loaded = &LoadedResources::shared();
        startWorker([this, loaded] { updateInfo(*loaded); });
    });
}

void LoadingScene::runStep() {
    // The emptiness test is needed, since calling an empty std::function throws. Planned work has
    // to move things on itself: it calls advance(), or starts a load or the worker and leaves
    // advance() out.
    if (step < int(steps_.size()) && steps_[size_t(step)]) steps_[size_t(step)]();
    else advance();
}

void LoadingScene::planMainMenu() {
    at(0, [this] {
        LoadedResources::unloadEffectIfLoaded("Music/flagok.mp3", LoadedResources::shared().flagSoundLoaded);
        releaseAtlas("Check/Check1.plist", "Check/Check1.png");
        releaseAtlas("Check/Check2.plist", "Check/Check2.png");
        releaseAtlas("MapGame.plist", "MapGame.png");
        releaseAtlas("", "Check/Ch_map.png");
        loadAtlasAsync("Main/Main.png", "Main/Main.plist", nullptr);
    });
    at(4, [this] { loadAtlasAsync("Main/Ma_background.png", "", nullptr); });
    finishWithWorker(6);
}

void LoadingScene::planLevelMap() {
    const bool fromBattle = from_ == 3;
    at(0, [this, fromBattle] {
        LoadedResources& loaded = LoadedResources::shared();
        LoadedResources::preloadEffectOnce("Music/flagok.mp3", loaded.flagSoundLoaded);
        if (fromBattle) {
            // With nothing needed, syncSheets() loads nothing and releases each sheet whose flag
            // is set.
            static constexpr bool kNone[32] = {};
            syncSheets(kNone, loaded.enemySheetLoaded, 32, "Game/G%d");
            releaseAtlas("Game/Game1.plist", "Game/Game1.png");
            releaseIfLoaded(loaded.commonSheetLoaded, "Game/putong.plist", "Game/putong.png");
            syncSheets(kNone, loaded.towerSheetLoaded, 10, "Game/T%d");
            releaseIfLoaded(loaded.effectSheetLoaded, "Game/B3.plist", "Game/B3.png");
            releaseIfLoaded(loaded.iconSheetLoaded, "Game/Gtubiao.plist", "Game/Gtubiao.png");
            if (loaded.loadedTheme != -1)
                releaseAtlas(named("Game/Theme%d.plist", loaded.loadedTheme), named("Game/Theme%d.png", loaded.loadedTheme));
            // -1 means no theme is in memory, so the next battle loads its theme afresh.
            loaded.loadedTheme = -1;
            releaseIfLoaded(loaded.map2Loaded, "", "Game/Ga_map2.png");
        } else {
            releaseAtlas("Main/Main.plist", "Main/Main.png");
            releaseAtlas("", "Main/Ma_background.png");
        }
        loadAtlasAsync("Check/Check1.png", "Check/Check1.plist", nullptr);
    });
    if (fromBattle) {
        at(1, [this] {
            LoadedResources& loaded = LoadedResources::shared();
            LoadedResources::unloadEffectIfLoaded("Music/material.mp3", loaded.materialSoundLoaded);
            LoadedResources::unloadEffectIfLoaded("Music/win.mp3", loaded.winSoundLoaded);
            LoadedResources::unloadEffectIfLoaded("Music/lose.mp3", loaded.loseSoundLoaded);
            if (loaded.battleSoundsLoaded) {
                for (const std::string& f : LoadedResources::battleEffectFiles(!loaded.muteTowerSounds)) Audio::instance().unloadEffect(f);
                loaded.battleSoundsLoaded = false;
            }
            advance();
        });
    }
    at(2, [this] { loadAtlasAsync("Check/Check2.png", "Check/Check2.plist", nullptr); });
    // After a battle MapGame is still in memory: planBattle() does not evict it, and
    // planGuidedBattle() loads it when it comes from elsewhere.
    if (!fromBattle) at(4, [this] { loadAtlasAsync("MapGame.png", "MapGame.plist", nullptr); });
    at(6, [this] { loadAtlasAsync("Check/Ch_map.png", "", nullptr); });
    finishWithWorker(8);
}

void LoadingScene::planBattle() {
    const bool fromBattle = from_ == 3;
    const bool attack = GameData::sharedDate()->isAttackLevel();
    at(0, [this, attack] {
        preloadResultSounds(LoadedResources::shared());
        updateEnemySheets(attack);
        advance();
    });
    at(2, [this, fromBattle] {
        // Game1 stays from one battle to the next; planLevelMap() is what evicts it.
        if (fromBattle) return advance();
        LoadedResources::unloadEffectIfLoaded("Music/flagok.mp3", LoadedResources::shared().flagSoundLoaded);
        releaseAtlas("Check/Check1.plist", "Check/Check1.png");
        releaseAtlas("Check/Check2.plist", "Check/Check2.png");
        releaseAtlas("", "Check/Ch_map.png");
        loadAtlasAsync("Game/Game1.png", "Game/Game1.plist", nullptr);
    });
    at(4, [this, attack] {
        LoadedResources& loaded = LoadedResources::shared();
        // The common sheet serves defence levels and the icon sheet at step 10 attack levels, so a
        // change of level kind loads one and releases the other. The return keeps a step that
        // started a load from also calling advance().
        if (!attack && !loaded.commonSheetLoaded)
            return loadAtlasAsync("Game/putong.png", "Game/putong.plist", [](LoadedResources& g) { g.commonSheetLoaded = true; });
        if (attack) releaseIfLoaded(loaded.commonSheetLoaded, "Game/putong.plist", "Game/putong.png");
        advance();
    });
    at(8, [this, attack] {
        updateTowerSheets(false, attack);
        advance();
    });
    at(10, [this, attack] {
        LoadedResources& loaded = LoadedResources::shared();
        if (attack && !loaded.iconSheetLoaded)
            return loadAtlasAsync("Game/Gtubiao.png", "Game/Gtubiao.plist", [](LoadedResources& g) { g.iconSheetLoaded = true; });
        if (!attack) releaseIfLoaded(loaded.iconSheetLoaded, "Game/Gtubiao.plist", "Game/Gtubiao.png");
        advance();
    });
    at(12, [this] {
        LoadedResources& loaded = LoadedResources::shared();
        const int theme = GameData::sharedDate()->curTheme;
        if (loaded.loadedTheme == theme) return advance();
        if (loaded.loadedTheme != -1)
            releaseAtlas(named("Game/Theme%d.plist", loaded.loadedTheme), named("Game/Theme%d.png", loaded.loadedTheme));
        // Cleared before the load, because the new number is recorded only if the texture arrives.
        // Going from theme 2 to 3, a failed load leaves -1 and not the evicted 2, so the next
        // battle tries again.
        loaded.loadedTheme = -1;
        loadAtlasAsync(named("Game/Theme%d.png", theme), named("Game/Theme%d.plist", theme),
                       [theme](LoadedResources& g) { g.loadedTheme = theme; });
    });
    at(14, [this] {
        LoadedResources& loaded = LoadedResources::shared();
        const int theme = GameData::sharedDate()->curTheme;
        const bool wanted = theme == 2 || theme == 3;
        // Only themes 2 and 3 use this texture: going from 2 to 3 keeps it, and going from 3 to 1
        // releases it.
        if (wanted && !loaded.map2Loaded)
            return loadAtlasAsync("Game/Ga_map2.png", "", [](LoadedResources& g) { g.map2Loaded = true; });
        if (!wanted) releaseIfLoaded(loaded.map2Loaded, "", "Game/Ga_map2.png");
        advance();
    });
    finishWithWorker(16);
}

void LoadingScene::planGuidedBattle() {
    const bool fromMenu = from_ != 3;  // coming back from the guided battle itself keeps its art
    at(0, [this] {
        preloadResultSounds(LoadedResources::shared());
        updateEnemySheets(false);
        advance();
    });
    at(2, [this, fromMenu] {
        if (!fromMenu) return advance();
        loadAtlasAsync("Game/Game1.png", "Game/Game1.plist", nullptr);
    });
    at(4, [this, fromMenu] {
        if (!fromMenu || LoadedResources::shared().commonSheetLoaded) return advance();
        loadAtlasAsync("Game/putong.png", "Game/putong.plist", [](LoadedResources& g) { g.commonSheetLoaded = true; });
    });
    at(6, [this, fromMenu] {
        if (!fromMenu) return advance();
        loadAtlasAsync("MapGame.png", "MapGame.plist", nullptr);
    });
    at(8, [this] {
        updateTowerSheets(true, false);
        advance();
    });
    at(10, [this] {
        // Whatever theme is already in memory is kept; theme 3 is loaded only when there is none.
        if (LoadedResources::shared().loadedTheme != -1) return advance();
        loadAtlasAsync("Game/Theme3.png", "Game/Theme3.plist", [](LoadedResources& g) { g.loadedTheme = 3; });
    });
    finishWithWorker(12);
}

// --- loading --------------------------------------------------------------------------

void LoadingScene::loadAtlasAsync(const std::string& png, const std::string& plist,
                                  std::function<void(LoadedResources&)> record) {
    // A texture that failed to load is left out of the list, so its flag stays clear and a later
    // loading screen asks for it again. The RefPtr keeps the others alive until this layer goes.
    loadAsync(png, [this, plist, record](Texture2D* texture) {
        if (texture) loaded_.push_back({plist, RefPtr<Texture2D>(texture), record});
    });
}

void LoadingScene::loadAtlasSync(const std::string& png, const std::string& plist,
                                 std::function<void(LoadedResources&)> record) {
    // Loads within the call, so the caller may advance() straight afterwards. The frames and the
    // flag still wait for the worker, as with the async variant.
    Texture2D* texture = TextureCache::instance().addImage(png);
    if (texture) loaded_.push_back({plist, RefPtr<Texture2D>(texture), std::move(record)});
}

void LoadingScene::updateEnemySheets(bool attack) {
    GameData& d = *GameData::sharedDate();
    LoadedResources& loaded = LoadedResources::shared();
    for (bool& needed : loaded.enemySheetNeeded) needed = false;
    // The waves are read for every battle: the battle plays them.
    d.initLevel();
    auto need = [&loaded](int id) {
        // Ids count from 1 and the array from 0: id 5 sets entry 4, which stands for sheet G5. Id
        // 0 is an empty slot and is skipped silently; other ids out of range are logged and not
        // stored.
        if (id >= 1 && id <= 32) loaded.enemySheetNeeded[id - 1] = true;
        else if (id != 0) log("Error! enemy id %d has no atlas (ids 1 ... 32)", id);
    };
    if (attack) {
        const LevelInfo* row = d.currentLevelRow();
        if (!row) log("LoadingScene: no level row for map %d", d.mapId());
        // Without a level row the loop does not run, no sheet is marked, and syncSheets() releases
        // those in memory.
        for (int k = 1; row && k <= 5; ++k)
            if (row->towerSlot(k) > 0) need(row->towerSlot(k));
    } else {
        for (const RefreshInfo& wave : d.refreshes)
            for (int g = 1; g <= 3; ++g) need(wave.enemyId(g));
    }
    syncSheets(loaded.enemySheetNeeded, loaded.enemySheetLoaded, 32, "Game/G%d");
}

void LoadingScene::updateTowerSheets(bool all, bool attack) {
    GameData& d = *GameData::sharedDate();
    LoadedResources& loaded = LoadedResources::shared();
    // The guided battle asks for all ten types and a defence level for those set in isTower. An
    // attack level starts from none and marks the types listed in attackings below.
    for (int t = 0; t < 10; ++t) loaded.towerSheetNeeded[t] = all || (!attack && d.isTower[t]);
    if (attack) {
        d.initAttacking();
        for (const AttackingInfo& tower : d.attackings) {
            if (tower.A_TY >= 1 && tower.A_TY <= 10) loaded.towerSheetNeeded[tower.A_TY - 1] = true;
            else log("Error! A_TY=%d (tower types 1 ... 10)", tower.A_TY);
        }
    }
    syncSheets(loaded.towerSheetNeeded, loaded.towerSheetLoaded, 10, "Game/T%d");
    // Indices 2, 7 and 9 are tower types 3, 8 and 10, which share the B3 sheet. This has to follow
    // the marking above, as it reads the finished list.
    const bool b3 = loaded.towerSheetNeeded[2] || loaded.towerSheetNeeded[7] || loaded.towerSheetNeeded[9];
    if (b3 && !loaded.effectSheetLoaded)
        loadAtlasSync("Game/B3.png", "Game/B3.plist", [](LoadedResources& g) { g.effectSheetLoaded = true; });
    else if (!b3)
        releaseIfLoaded(loaded.effectSheetLoaded, "Game/B3.plist", "Game/B3.png");
}

void LoadingScene::syncSheets(const bool* needed, bool* loaded, int count, const char* stem) {
    for (int k = 1; k <= count; ++k) {
        const std::string name = named(stem, k), plist = name + ".plist", png = name + ".png";
        // The worker writes through this pointer later, so the array passed in must outlive this
        // call; callers pass the shared arrays of LoadedResources.
        bool* flag = &loaded[k - 1];
        // A sheet both needed and loaded matches neither branch and stays as it is. With T1 needed
        // and T1 and T2 loaded, T1 is untouched and T2 is released.
        if (needed[k - 1] && !*flag) loadAtlasSync(png, plist, [flag](LoadedResources&) { *flag = true; });
        else if (!needed[k - 1]) releaseIfLoaded(*flag, plist, png);
    }
}

// Runs on the worker thread: the main thread touches neither these flags nor `loaded_` until
// `close` is set. The frame cache only reads the atlases here and makes their frames on the
// main thread (by the textures' names), so no reference count is touched on this thread.
// (Flags of released atlases were cleared when they were released, so a return from the
// battle leaves every battle-only flag clear.)
void LoadingScene::updateInfo(LoadedResources& d) {
    for (const Loaded& atlas : loaded_) {
        if (!atlas.plist.empty()) SpriteFrameCache::instance().addSpriteFramesWithFile(atlas.plist, atlas.texture.get());
        // Recorded after its frames are handed over, so a set flag never precedes them.
        if (atlas.record) atlas.record(d);
    }
}

void LoadingScene::onReady() {
    SceneBuilders::Builder build = SceneBuilders::builder(target_);
    if (build) {
        SceneBuilders::show(build());
        return;
    }
    // Logged once per layer, however often onReady() is called while the builder is missing.
    if (!unavailableLogged_) log("LoadingScene: the screen of target %d is not available yet; staying here", target_);
    unavailableLogged_ = true;
}
