// The logo and loading screens on the headless host with the real texture cache and its
// loader thread: timing, what is loaded and released for every target and origin, the flags,
// the tips. The battle is left out (its builder removed), so a loading screen aimed at it
// stays and says so; everything up to that point is checked.
#include <chrono>
#include <map>
#include <thread>

#include "app/AppDelegate.h"
#include "app/Controller.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "GameFixture.h"
#include "screens/LoadingScene.h"
#include "screens/LogoScene.h"
#include "data/SceneBuilders.h"
#include "audio/Audio.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "render/Texture2D.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "store/Settings.h"

using namespace engine;

// Drives the real loading and logo screens frame by frame and checks what they leave in the shared
// singletons: texture cache, LoadedResources flags, ScreenState, Settings and the recorded audio
// events. Most tests go through enterLoading, or battle for target 3, which put the origin and
// level into the shared state first and return once the screen has handed over or reported. A test
// then compares whole sets of names, or takes gameTextures before a move and passes it to since
// afterwards. State carries over from move to move inside a test, so the order of the calls is
// part of each expectation.
class Screens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        writeScreenResources();
        // The pointer is fetched once for the whole test. A test that calls GameData::reset() has
        // to fetch it again, as the progress store tests do.
        data = GameData::sharedDate();
        // These tests watch the loading screen alone: the battle it would hand over to is
        // left out, so that a loading screen aimed at it stays and says so.
        SceneBuilders::setBuilder(3, SceneBuilders::Builder());
    }

    // Shows the loading screen for `target` as if it was entered from screen `from`, and
    // runs until it has handed over (to the target's screen, or saying that it is absent)
    // or 5 s passed.
    void enterLoading(int target, int from) {
        // The origin is set before the loading scene is created, so that the scene finds it in
        // place whenever it reads it.
        ScreenState::shared().currentScreen = from;
        // Without a fresh mark, the second battle of a test would find the "not available" line of
        // the first one and stop waiting at once, before anything was loaded.
        markLog();
        start = host->time();
        RefPtr<Scene> loading = LoadingScene::Loading(target);
        // The first screen of a test has no running scene to replace, so it has to be started
        // instead.
        if (Director::instance().runningScene()) Director::instance().replaceScene(loading.get());
        else Director::instance().runWithScene(loading.get());
        if (target == 1 || target == 2) {
            const char* screen = target == 1 ? "MainScene" : "CheckMapScene";
            // A fatal assertion needs a void function and ends only that function: if the wait
            // fails here, the calling test still runs on with its own checks.
            ASSERT_TRUE(runUntil([&] { return runningLayerName() == screen; }, 5.0)) << screen;
            return;
        }
        // Target 3 has no builder, so no new layer name will ever appear; the log line is the only
        // sign that loading has finished.
        const std::string line = "the screen of target " + std::to_string(target) + " is not available";
        ASSERT_TRUE(runUntil([&] { return loggedSince(line) > 0; }, 5.0)) << "target " << target;
        ASSERT_EQ(runningLayerName(), "LoadingScene");
    }

    // Theme and level must be set before the loading screen is entered, because the sheets to load
    // and release depend on them.
    void battle(int theme, int level, int from) {
        data->curTheme = theme;
        data->curLevel = level;
        enterLoading(3, from);
    }

    // Texture-cache entries under "Game/" with the textures themselves (kept alive, so that a
    // texture loaded again can never come back at the same address).
    std::map<std::string, RefPtr<Texture2D>> gameTextures() const {
        std::map<std::string, RefPtr<Texture2D>> out;
        for (const std::string& k : textures("Game/")) out[k] = TextureCache::instance().textureForKey(k);
        return out;
    }

    // What changed between two snapshots: removed keys, added keys, and keys whose texture
    // was loaded again.
    struct Difference {
        std::set<std::string> removed, added, reloaded;
    };
    // Compares by key and then by texture address. With A and B before, and B at a new address and
    // C now, the result is removed A, reloaded B, added C; no key lands in two of the sets.
    Difference since(const std::map<std::string, RefPtr<Texture2D>>& before) const {
        Difference d;
        auto now = gameTextures();
        for (auto& [k, t] : before) {
            // The count check comes first because operator[] on a missing key would insert an
            // empty entry into now, and the second loop could then take it for an added texture.
            if (!now.count(k)) d.removed.insert(k);
            else if (now[k] != t) d.reloaded.insert(k);
        }
        for (auto& [k, t] : now)
            if (!before.count(k)) d.added.insert(k);
        return d;
    }

    bool preloaded(const std::string& effect) const {
        const auto& p = Audio::recording()->preloadedEffects();
        return std::find(p.begin(), p.end(), effect) != p.end();
    }
    // Counts over the whole recording and not since a mark, so an expected 1 late in a test also
    // says that no later move repeated the event.
    int eventCount(const std::string& what, const std::string& file) const {
        int n = 0;
        for (const auto& e : Audio::recording()->events()) n += (e.what == what && e.file == file);
        return n;
    }

    using Names = std::set<std::string>;
    GameData* data = nullptr;
    double start = 0;
};

TEST_F(Screens, LogoShowsAtLeastTwoSecondsReadsAndWritesProgressThenMainMenu) {
    // Raised beforehand so that the false expected below shows that the logo run cleared it.
    LoadedResources::shared().muteTowerSounds = true;
    Director::instance().runWithScene(LogoScene::Logo().get());
    ASSERT_TRUE(runUntil([&] { return runningLayerName() == "LogoScene"; }, 0.1));
    double preparedAt = -1;
    ASSERT_TRUE(runUntil([&] {
        // The predicate doubles as a probe: it keeps the first moment at which the main menu's
        // atlas is present, while the logo is still showing.
        if (preparedAt < 0 && atlases("Main/").size() == 1) preparedAt = host->time();
        return runningLayerName() == "MainScene";
    }, 5.0));
    EXPECT_GE(host->time(), 2.0);
    // The 0.1 s of slack is about six frames at 60 per second, enough for the scene change but not
    // for a longer wait.
    EXPECT_LT(host->time(), 2.1);
    EXPECT_GT(preparedAt, 0);
    EXPECT_LT(preparedAt, 1.0);  // the preparation itself is quick; the 2 s are the minimum

    EXPECT_EQ(atlases(""), (Names{"Main/Main.plist"}));
    EXPECT_EQ(textures("Main/"), (Names{"Main/Ma_background.png", "Main/Main.png"}));
    EXPECT_TRUE(preloaded("Music/click.mp3"));
    EXPECT_TRUE(LoadedResources::shared().clickSoundLoaded);
    EXPECT_FALSE(LoadedResources::shared().muteTowerSounds);
    EXPECT_EQ(ScreenState::shared().currentScreen, 1);
    EXPECT_FALSE(LogoScene::close.load());

    // Every key exists in the file with its fresh-install value.
    Settings::instance().reload();
    // 135 array entries and 20 single values, the same table that the progress store tests spell
    // out.
    EXPECT_EQ(Settings::instance().keys().size(), 155u);
    // Each fallback differs from the value expected (-1 against 1, false against true), so a key
    // missing from the file cannot pass.
    EXPECT_EQ(Settings::instance().getInt("maxLevel", -1), 1);
    EXPECT_EQ(Settings::instance().getInt("maxTheme", -1), 1);
    EXPECT_FLOAT_EQ(Settings::instance().getFloat("SoundVolume", -1), 0.7f);
    EXPECT_TRUE(Settings::instance().getBool("needNovice", false));
    EXPECT_FALSE(Settings::instance().getBool("isTower9", true));
    EXPECT_EQ(Settings::instance().getInt("starcount39", -1), 0);
}

TEST_F(Screens, LogoKeepsSavedProgressAndRepairsDamagedValues) {
    Settings::instance().setInt("maxTheme", 99);
    Settings::instance().setInt("maxLevel", 4);
    Settings::instance().setBool("needNovice", false);
    Settings::instance().flush();
    Director::instance().runWithScene(LogoScene::Logo().get());
    ASSERT_TRUE(runUntil([&] { return runningLayerName() == "MainScene"; }, 5.0));
    EXPECT_TRUE(logs->contains("Error! maxTheme=99 out of range, using 5"));
    // After the reload the 5 has to come from the file, which shows that the logo saves the
    // repaired value and does not only correct it in memory.
    Settings::instance().reload();
    EXPECT_EQ(Settings::instance().getInt("maxTheme", -1), 5);
    EXPECT_EQ(Settings::instance().getInt("maxLevel", -1), 4);
    EXPECT_FALSE(Settings::instance().getBool("needNovice", true));
}

TEST_F(Screens, LoadingSwitchesToTheTargetNoEarlierThanTwoSeconds) {
    double builtAt = -1;
    SceneBuilders::setBuilder(2, [&] {
        builtAt = host->time();
        ScreenState::shared().currentScreen = 2;
        return Scene::create();
    });
    Director::instance().runWithScene(LoadingScene::Loading(2).get());
    EXPECT_EQ(LoadingScene::Scenetype, 2);
    ASSERT_TRUE(runUntil([&] { return builtAt >= 0; }, 5.0));
    EXPECT_GE(builtAt, 2.0);
    EXPECT_LT(builtAt, 2.1);
    // The flag belongs to the class and not to one screen, so a value left set would outlast this
    // loading screen.
    EXPECT_FALSE(LoadingScene::close.load());
    host->runFrames(2);
    // A loading scene has its layer as a child, so a count of zero shows that the running scene
    // really changed.
    EXPECT_EQ(Director::instance().runningScene()->childCount(), 0u);  // the stand-in scene
}

TEST_F(Screens, AbsentTargetScreenIsReportedOnceAndTheLoadingScreenStays) {
    enterLoading(3, 2);
    EXPECT_GE(host->time() - start, 2.0);
    // Another second gives the report about 60 frames in which it could repeat; the count below
    // still starts at the mark set in enterLoading.
    host->runSeconds(1.0);
    EXPECT_EQ(loggedSince("is not available"), 1u);
    EXPECT_EQ(runningLayerName(), "LoadingScene");
    EXPECT_FALSE(LoadingScene::close.load());
}

TEST_F(Screens, MainMenuToMapToMainMenu) {
    Director::instance().runWithScene(LogoScene::Logo().get());
    ASSERT_TRUE(runUntil([&] { return runningLayerName() == "MainScene"; }, 5.0));

    enterLoading(2, 1);
    EXPECT_EQ(textures("Main/"), Names{});
    // The expected set has no Main/Main.plist, so a main menu atlas left behind fails here just as
    // a missing map atlas does.
    EXPECT_EQ(atlases(""), (Names{"Check/Check1.plist", "Check/Check2.plist", "MapGame.plist"}));
    EXPECT_EQ(textures("Check/"), (Names{"Check/Ch_map.png", "Check/Check1.png", "Check/Check2.png"}));
    EXPECT_EQ(textures("MapGame"), (Names{"MapGame.png"}));
    EXPECT_TRUE(preloaded("Music/flagok.mp3"));
    EXPECT_TRUE(LoadedResources::shared().flagSoundLoaded);

    enterLoading(1, 2);
    EXPECT_EQ(atlases(""), (Names{"Main/Main.plist"}));
    EXPECT_EQ(textures("Check/"), Names{});
    EXPECT_EQ(textures("MapGame"), Names{});
    EXPECT_EQ(textures("Main/"), (Names{"Main/Ma_background.png", "Main/Main.png"}));
    EXPECT_EQ(eventCount("unload", "Music/flagok.mp3"), 1);
    EXPECT_FALSE(LoadedResources::shared().flagSoundLoaded);
}

TEST_F(Screens, BattlesLoadAndReleaseExactlyTheDifference) {
    data->isTower[0] = data->isTower[2] = true;  // types 1 and 3 unlocked; 3 needs "Game/B3"
    data->needNovice = false;
    enterLoading(2, 1);
    // Holding a reference keeps this address from being reused, so the pointer comparisons further
    // down prove that the texture was never loaded again.
    RefPtr<Texture2D> mapGame(TextureCache::instance().textureForKey("MapGame.png"));

    // Level map -> defence level 1-1: waves of enemies 1, 2, 3.
    battle(1, 1, 2);
    EXPECT_EQ(textures("Game/"), (Names{"Game/B3.png", "Game/G1.png", "Game/G2.png", "Game/G3.png",
                                        "Game/Game1.png", "Game/T1.png", "Game/T3.png", "Game/Theme1.png",
                                        "Game/putong.png"}));
    EXPECT_EQ(atlases("Game/").size(), 9u);
    EXPECT_EQ(textures("Check/"), Names{});
    EXPECT_EQ(atlases("Check/"), Names{});
    EXPECT_EQ(TextureCache::instance().textureForKey("MapGame.png"), mapGame.get());
    // The flag arrays count from 0 and the sheets from 1: enemySheetLoaded[0] stands for Game/G1
    // and towerSheetLoaded[2] for Game/T3.
    EXPECT_TRUE(LoadedResources::shared().enemySheetLoaded[0] && LoadedResources::shared().enemySheetLoaded[1] && LoadedResources::shared().enemySheetLoaded[2]);
    EXPECT_FALSE(LoadedResources::shared().enemySheetLoaded[3]);
    EXPECT_TRUE(LoadedResources::shared().towerSheetLoaded[0] && LoadedResources::shared().towerSheetLoaded[2]);
    EXPECT_TRUE(LoadedResources::shared().commonSheetLoaded && LoadedResources::shared().effectSheetLoaded);
    EXPECT_FALSE(LoadedResources::shared().iconSheetLoaded || LoadedResources::shared().map2Loaded);
    EXPECT_EQ(LoadedResources::shared().loadedTheme, 1);
    EXPECT_EQ(data->refreshes.size(), 3u);
    EXPECT_TRUE(preloaded("Music/material.mp3") && preloaded("Music/win.mp3") && preloaded("Music/lose.mp3"));
    EXPECT_EQ(eventCount("unload", "Music/flagok.mp3"), 1);

    // The same level again from its result: nothing is loaded or released.
    auto before = gameTextures();
    battle(1, 1, 3);
    Difference same = since(before);
    EXPECT_EQ(same.removed, Names{});
    EXPECT_EQ(same.added, Names{});
    EXPECT_EQ(same.reloaded, Names{});
    // Two battles have been entered by now, so a total of 1 means that the second did not preload
    // the sound again.
    EXPECT_EQ(eventCount("preload", "Music/win.mp3"), 1);

    // Defence -> attack level 1-5: people types 2 and 4, enemy towers of types 3 and 4.
    before = gameTextures();
    battle(1, 5, 3);
    Difference attack = since(before);
    // G2 stays because people type 2 shares the sheet of wave enemy 2, and T3 with B3 because
    // enemy towers of type 3 need them. T1 goes although type 1 is unlocked: here the sheets
    // follow the enemy's towers. Nine textures less four plus three gives the eight atlases below.
    EXPECT_EQ(attack.removed, (Names{"Game/G1.png", "Game/G3.png", "Game/T1.png", "Game/putong.png"}));
    EXPECT_EQ(attack.added, (Names{"Game/G4.png", "Game/Gtubiao.png", "Game/T4.png"}));
    EXPECT_EQ(attack.reloaded, Names{});
    EXPECT_EQ(atlases("Game/"), (Names{"Game/B3.plist", "Game/G2.plist", "Game/G4.plist", "Game/Game1.plist",
                                       "Game/Gtubiao.plist", "Game/T3.plist", "Game/T4.plist", "Game/Theme1.plist"}));
    EXPECT_TRUE(LoadedResources::shared().iconSheetLoaded);
    EXPECT_FALSE(LoadedResources::shared().commonSheetLoaded || LoadedResources::shared().enemySheetLoaded[0] || LoadedResources::shared().towerSheetLoaded[0]);
    EXPECT_EQ(data->attackings.size(), 2u);

    // Attack -> boss level 1-6: the reverse for "Game/putong" and "Game/Gtubiao".
    before = gameTextures();
    battle(1, 6, 3);
    Difference boss = since(before);
    EXPECT_EQ(boss.removed, (Names{"Game/G2.png", "Game/G4.png", "Game/Gtubiao.png", "Game/T4.png"}));
    // T1 comes back because the sheets follow the unlocked towers again; T3 and B3 served both
    // levels and are not touched. Eight less four plus three leaves seven.
    EXPECT_EQ(boss.added, (Names{"Game/G7.png", "Game/T1.png", "Game/putong.png"}));
    EXPECT_EQ(boss.reloaded, Names{});
    EXPECT_FALSE(LoadedResources::shared().iconSheetLoaded);
    EXPECT_TRUE(LoadedResources::shared().commonSheetLoaded);

    // A theme change releases the old theme atlas first; themes 2 and 3 need "Game/Ga_map2.png".
    before = gameTextures();
    battle(2, 1, 3);
    Difference theme = since(before);
    EXPECT_EQ(theme.removed, (Names{"Game/G7.png", "Game/Theme1.png"}));
    // Both unlocked towers, B3, Game1 and putong are needed on either side of the theme change, so
    // they must not appear in any of the three sets.
    EXPECT_EQ(theme.added, (Names{"Game/G1.png", "Game/G9.png", "Game/Ga_map2.png", "Game/Theme2.png"}));
    EXPECT_EQ(theme.reloaded, Names{});
    EXPECT_EQ(LoadedResources::shared().loadedTheme, 2);
    EXPECT_TRUE(LoadedResources::shared().map2Loaded);
    EXPECT_EQ(atlases("Game/Theme"), (Names{"Game/Theme2.plist"}));

    // Back to the map: every battle atlas, texture, sound and flag goes.
    LoadedResources::shared().battleSoundsLoaded = true;
    enterLoading(2, 3);
    EXPECT_EQ(textures("Game/"), Names{});
    EXPECT_EQ(atlases("Game/"), Names{});
    EXPECT_EQ(atlases(""), (Names{"Check/Check1.plist", "Check/Check2.plist", "MapGame.plist"}));
    EXPECT_EQ(TextureCache::instance().textureForKey("MapGame.png"), mapGame.get());  // kept all along
    EXPECT_EQ(textures("Check/"), (Names{"Check/Ch_map.png", "Check/Check1.png", "Check/Check2.png"}));
    // The flags must come down together with the textures: one left set would claim a sheet that
    // is no longer in the cache.
    for (int i = 0; i < 32; ++i) EXPECT_FALSE(LoadedResources::shared().enemySheetLoaded[i]) << i;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(LoadedResources::shared().towerSheetLoaded[i]) << i;
    EXPECT_FALSE(LoadedResources::shared().iconSheetLoaded || LoadedResources::shared().commonSheetLoaded || LoadedResources::shared().effectSheetLoaded || LoadedResources::shared().map2Loaded);
    EXPECT_EQ(LoadedResources::shared().loadedTheme, -1);
    // The count covers the whole test, so exactly 1 also means that none of the four moves from
    // battle to battle unloaded these sounds.
    for (const char* s : {"Music/material.mp3", "Music/win.mp3", "Music/lose.mp3", "Music/hadenemy.mp3", "Music/t10.mp3"})
        EXPECT_EQ(eventCount("unload", s), 1) << s;
    EXPECT_FALSE(LoadedResources::shared().battleSoundsLoaded || LoadedResources::shared().materialSoundLoaded || LoadedResources::shared().winSoundLoaded);
}

// One asynchronous load at a time, in step order: each large texture arrives in a later
// frame than the one before it, and the synchronous sheets come in between at their steps.
TEST_F(Screens, BattleLoadsOneLargeTextureAtATimeInStepOrder) {
    data->isTower[0] = data->isTower[2] = true;
    data->needNovice = false;
    data->curTheme = 2;
    data->curLevel = 1;
    ScreenState::shared().currentScreen = 2;
    // Started directly and not through enterLoading, which would return only after every texture
    // had arrived and so hide the order.
    Director::instance().runWithScene(LoadingScene::Loading(3).get());
    const char* order[] = {"Game/G9.png", "Game/Game1.png", "Game/putong.png", "Game/T3.png",
                           "Game/Theme2.png", "Game/Ga_map2.png"};
    // Frames run without waiting for the loader, so a load may take several frames.
    std::map<std::string, unsigned long> arrived;
    // The limit turns a load that never finishes into a failed assertion below instead of an
    // endless loop.
    for (int frame = 0; frame < 3000 && arrived.size() < std::size(order); ++frame) {
        host->runFrames(1);
        for (const char* t : order)
            if (!arrived.count(t) && TextureCache::instance().textureForKey(t)) arrived[t] = host->frames();
        // Frames take almost no real time on this host. The pause gives the loader thread at least
        // 0.3 s over 3000 frames; without it the loop could run out before the files are read.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_EQ(arrived.size(), std::size(order));
    // The comparison is strict: two textures first seen in the same frame, say both in frame 40,
    // count as a failure.
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(arrived[order[i - 1]], arrived[order[i]]) << order[i - 1] << " before " << order[i];
    EXPECT_NE(TextureCache::instance().textureForKey("Game/G1.png"), nullptr);
}

TEST_F(Screens, GuidedFirstPlayLoadsTheTutorialSet) {
    Director::instance().runWithScene(LogoScene::Logo().get());
    ASSERT_TRUE(runUntil([&] { return runningLayerName() == "MainScene"; }, 5.0));
    ASSERT_TRUE(data->needNovice);
    battle(5, 1, 1);
    // The battle is set to theme 5, yet the sheet expected is Theme3, and loadedTheme below is 3
    // as well: it tells which sheet is loaded, not which theme is played.
    Names expected{"Game/B3.png", "Game/G1.png", "Game/Game1.png", "Game/Theme3.png", "Game/putong.png"};
    // All ten tower sheets are expected although this test unlocks no tower. They bring the set to
    // 15 names, which is also the number of atlases.
    for (int t = 1; t <= 10; ++t) expected.insert("Game/T" + std::to_string(t) + ".png");
    EXPECT_EQ(textures("Game/"), expected);
    EXPECT_EQ(atlases("Game/").size(), expected.size());
    EXPECT_EQ(atlases("MapGame"), (Names{"MapGame.plist"}));
    EXPECT_EQ(LoadedResources::shared().loadedTheme, 3);
    EXPECT_TRUE(LoadedResources::shared().commonSheetLoaded && LoadedResources::shared().effectSheetLoaded);
    for (int t = 0; t < 10; ++t) EXPECT_TRUE(LoadedResources::shared().towerSheetLoaded[t]) << t;
}

TEST_F(Screens, TipIsAlwaysOneOfTheSixteenAndRepeatsForTheSameClock) {
    std::set<int> seen;
    for (int seed = 0; seed < 400; ++seed) {
        // The seed is captured by value because the clock function is kept and called after this
        // statement. With the clock fixed, the second screen created below must show the same tip.
        setWallClock([seed] { return int64_t(seed); });
        RefPtr<Scene> scene = LoadingScene::Loading(2);
        // The cast is unchecked and relies on the loading layer being the first child of its
        // scene.
        auto* layer = static_cast<LoadingScene*>(scene->children().front());
        ASSERT_GE(layer->tipNumber, 1) << seed;
        ASSERT_LE(layer->tipNumber, 16) << seed;
        EXPECT_NE(TextureCache::instance().textureForKey("Ex/Ex_Prompt" + std::to_string(layer->tipNumber) + ".png"), nullptr);
        seen.insert(layer->tipNumber);
        RefPtr<Scene> again = LoadingScene::Loading(2);
        EXPECT_EQ(static_cast<LoadingScene*>(again->children().front())->tipNumber, layer->tipNumber);
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_FALSE(logs->contains("missing"));
}

TEST_F(Screens, StripeScrollsAndJumpsBack) {
    Director::instance().runWithScene(LoadingScene::Loading(2).get());
    host->runFrames(1);
    Node* layer = Director::instance().runningScene()->children().front();
    Node* stripe = nullptr;
    for (Node* c : layer->children())
        if (c->zOrder() == 2) stripe = c;
    ASSERT_NE(stripe, nullptr);
    EXPECT_EQ(stripe->childCount(), 19u);
    // The stripe travels from 125 to 163.9, that is 38.9 units.
    const float startX = 568 - 443, endX = 568 - 404.1f;
    EXPECT_FLOAT_EQ(stripe->position().y, 800 / 5 + 5.9f);
    // With the frame above this makes 15. Halfway would be about 144, and the margins accept
    // anything between 130 and 158.9, so the check does not hang on one exact frame.
    host->runFrames(14);  // 0.25 s in
    EXPECT_GT(stripe->position().x, startX + 5);
    EXPECT_LT(stripe->position().x, endX - 5);
    // 31 frames in all, one past the half second. At 38.9 units in 30 frames a step is about 1.3,
    // so a stripe just put back is still within 3 of its start.
    host->runFrames(16);  // 0.5 s: arrived and put back
    EXPECT_LT(stripe->position().x, startX + 3);
}

TEST_F(Screens, ApplicationLaunchesIntoTheLogoAndFollowsBackgroundAndForeground) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(FileUtils::instance().searchPaths(),
              (std::vector<std::string>{"Published-iOS", "Published-iOS/resources-iphonehd", "music",
                                        "animation", "imgs", "config"}));
    // Asking for the controller must not append the search paths once more, so the size stays at
    // six.
    Controller::sharedController();
    EXPECT_EQ(FileUtils::instance().searchPaths().size(), 6u);
    EXPECT_DOUBLE_EQ(Director::instance().animationInterval(), 1.0 / 60);
    ASSERT_TRUE(app.analytics()->started());
    EXPECT_EQ(app.analytics()->channel(), "pma");
    EXPECT_FALSE(app.analytics()->hasKey());  // the default build has no key
    EXPECT_TRUE(logs->contains("key set: no"));

    host->runFrames(10);
    EXPECT_EQ(runningLayerName(), "LogoScene");
    EXPECT_GE(app.analytics()->frames(), 9u);

    app.applicationDidEnterBackground();
    EXPECT_TRUE(app.analytics()->inBackground());
    EXPECT_FALSE(Director::instance().isAnimating());
    const auto frames = host->frames();
    host->runFrames(5);
    EXPECT_EQ(host->frames(), frames);  // stopped
    const auto& events = Audio::recording()->events();
    // The size is unsigned, so with fewer than two events the index size() - 2 would wrap round to
    // a huge number.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].what, "pauseMusic");
    EXPECT_EQ(events.back().what, "pauseEffects");

    app.applicationWillEnterForeground();
    EXPECT_FALSE(app.analytics()->inBackground());
    EXPECT_EQ(app.analytics()->foregroundCount(), 1);
    EXPECT_TRUE(Director::instance().isAnimating());
    EXPECT_EQ(Audio::recording()->events()[Audio::recording()->events().size() - 2].what, "resumeMusic");
    EXPECT_EQ(Audio::recording()->events().back().what, "resumeEffects");
    // The logo was interrupted halfway by the background, and it must still finish its loading and
    // reach the main menu.
    ASSERT_TRUE(runUntil([&] { return runningLayerName() == "MainScene"; }, 5.0));
}

TEST_F(Screens, AnalyticsKeyIsNeverLogged) {
    struct Case {
        const char* key;
        bool accepted;
    };
    // The accepted key has 24 hexadecimal digits in mixed case; the refused ones have 23 digits, a
    // "g" in the 24th place, or nothing at all.
    const Case cases[] = {
        {"0123456789abcdefABCDEF01", true},
        {"0123456789abcdefABCDEF0", false},
        {"0123456789abcdefABCDEF0g", false},
        {"", false},
    };
    for (const Case& c : cases) {
        RefPtr<Analytics> a = Analytics::create();
        const size_t before = logs->lines().size();
        a->startWithAppKey(c.key, "pma");
        EXPECT_EQ(a->hasKey(), c.accepted) << c.key;
        // Both iterators below must come from one vector, so the lines are copied once and not
        // asked for twice.
        const std::vector<std::string> all = logs->lines();
        const std::vector<std::string> lines(all.begin() + long(before), all.end());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.accepted ? "key set: yes" : "key set: no"), std::string::npos) << lines.back();
        // Searching for an empty string succeeds at position 0 of any line, so the check below
        // would fail for the empty key whatever was logged.
        if (!*c.key) continue;
        // Looking for the first eight characters also catches a key that is logged in shortened
        // form, and refused keys are held to the same rule.
        for (const std::string& l : lines) EXPECT_EQ(l.find(std::string(c.key).substr(0, 8)), std::string::npos) << l;
    }
}
