// Every level of the real content, played: its battle is built through the loading screen as
// from the level map, started, and run through its first waves (attack levels send every
// unit the bar allows), with no error, missing file or missing frame in the log and every
// sound it plays present.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/Controller.h"
#include "base/Log.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "battle/GameScene.h"
#include "HeadlessHost.h"
#include "screens/LoadingScene.h"
#include "widgets/StepLayer.h"
#include "battle/TowerMenu.h"
#include "battle/TowerUpdate.h"
#include "content_util.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBadLines[] = {"Error", "missing", "not found", "cannot", "could not",
                                     "placeholder", "refused", "not available"};

class ContentBattles : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/towerdef-battles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        settings_ = pattern;
        HeadlessHost::Options options;
        options.frameSize = {1136, 800};
        host_ = std::make_unique<HeadlessHost>(options);
        Controller::resetGame();
        content::useGameResources();
        FileUtils::instance().setWritableDir(settings_.string());
        Settings::instance().setDirectory(settings_.string());
        logs_ = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        logs_.reset();
        host_.reset();
        Controller::resetGame();
        std::error_code ec;
        fs::remove_all(settings_, ec);
    }

    void frames(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            StepLayer::settle();
            host_->runFrames(1);
        }
    }
    GameScene* battle() const {
        Scene* scene = Director::instance().runningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->children())
            if (auto* b = dynamic_cast<GameScene*>(child)) return b;
        return nullptr;
    }

    void tapAt(Vec2 at) { host_->tap(at.x, at.y); }
    // The guided first play's touches: twice on the greeting, the build from slot 1 and the
    // upgrade on the guided spot; the waves start with the upgrade.
    void playTheGuide(GameScene& b) {
        const Vec2 spot = b.cellCentre(GameScene::kGuideColumn, GameScene::kGuideRow);
        tapAt({4, 4});
        tapAt({4, 4});
        tapAt(spot);
        frames(0.4);
        ASSERT_NE(b.towerMenu, nullptr);
        tapAt(b.towerMenu->slotCentre(1));
        frames(0.2);
        tapAt(spot);
        frames(0.4);
        ASSERT_NE(b.towerUpdate, nullptr);
        const Rect button = b.towerUpdate->upgradeButton->boundingBox();
        tapAt({button.midX(), button.midY()});
        ASSERT_TRUE(b.closingMessageShown);
    }

    std::unique_ptr<HeadlessHost> host_;
    std::unique_ptr<LogCapture> logs_;
    fs::path settings_;
};

TEST_P(ContentBattles, BuildsItsBattleAndRunsItsFirstWaves) {
    const int mapId = GetParam();
    GameData* data = GameData::sharedDate();
    // A player coming from the level map who has seen the hints and unlocked every tower
    // (so that every tower atlas is loaded too); the guided map is played as the guide plays it.
    data->needNovice = mapId == 41;
    data->boosNovice = data->ObNovice = data->MaterialNovice = true;
    for (bool& t : data->isTower) t = true;
    data->curTheme = mapId == 41 ? 5 : (mapId - 1) / 10 + 1;
    data->curLevel = mapId == 41 ? 1 : (mapId - 1) % 10 + 1;
    ScreenState::shared().currentScreen = 2;
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("MapGame.plist"));
    Director::instance().runWithScene(LoadingScene::Loading(3).get());
    for (int i = 0; i < 300 && !battle(); ++i) frames(1.0 / 60);
    GameScene* b = battle();
    ASSERT_NE(b, nullptr) << "the battle of map " << mapId << " was not built";
    EXPECT_EQ(b->mapId(), mapId);

    if (mapId == 41) playTheGuide(*b);
    else host_->tap(4, 4);  // the start touch, in the corner
    size_t seen = 0;
    for (int second = 0; second < 40 && !b->battleOver(); ++second) {
        for (int n = 0; n < b->peopleTypeCount; ++n) {
            if (!b->peopleReady[n]) continue;
            const Rect box = b->peopleIcons[n]->boundingBox();
            host_->tap(box.midX(), box.midY());
        }
        frames(1.0);
        seen = std::max(seen, b->enemies.size());
    }
    EXPECT_GT(seen, 0u) << "no unit entered the field";
    if (!b->isAttackLevel()) {
        EXPECT_GE(b->waveIndex, 0);
    }

    for (const std::string& line : logs_->lines())
        for (const char* bad : kBadLines) EXPECT_EQ(line.find(bad), std::string::npos) << line;
    for (const std::string& file : Audio::recording()->files()) EXPECT_TRUE(FileUtils::instance().exists(file)) << file;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ContentBattles, ::testing::Range(1, 42),
                         [](const ::testing::TestParamInfo<int>& info) { return "map" + std::to_string(info.param); });

}  // namespace
