// The monkey's checks: each one fires on the fault it is for, after the frame it appears in,
// and on nothing in a sound run; a seed plays the same play every time.
#include <gtest/gtest.h>

#include "CheckedRun.h"
#include "Monkey.h"
#include "base/Log.h"
#include "battle/GameScene.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

const std::string kResources = TOWERDEF_SOURCE_DIR "/Resources";

// A returning player in the battle of 1-2 at 1136 x 800, its start touch made.
void intoBattle(CheckedRun& run) {
    for (const char* line : {"size 1136 800", "seed 5", "set needNovice false", "set maxLevel 3", "set isTower4 true",
                             "level 1 2", "run 4", "tap 568 700", "frames 30"})
        ASSERT_TRUE(run.run(line)) << line << ": " << (run.failure() ? run.failure()->detail : "");
    ASSERT_TRUE(GameScene::running());
}

}  // namespace

TEST(MonkeyChecks, ASoundBattleFailsNone) {
    CheckedRun run(kResources, "");
    intoBattle(run);
    ASSERT_TRUE(run.run("tower 5 2 7 2"));
    EXPECT_TRUE(run.run("frames 1200"));
    EXPECT_FALSE(run.failure());
    EXPECT_TRUE(run.screens().count("GameScene/defence"));
    EXPECT_GE(run.frames(), 1200u);
}

TEST(MonkeyChecks, EachCheckFiresOnItsFault) {
    struct Case {
        const char* check;
        std::function<void()> fault;
        const char* says;
    };
    const Case cases[] = {
        {"gold", [] { GameScene::running()->gold = -1; }, "the battle's gold is -1"},
        {"grid", [] { GameScene::running()->buildGrid[7][13] = 2; }, "the grid says a tower stands on (13, 7); 0 do"},
        {"grid", [] { GameScene::running()->buildGrid[7][13] = 4; }, "the grid says an obstacle stands on (13, 7) (4)"},
        {"grid",
         [] {
             GameScene* b = GameScene::running();
             for (auto& row : b->buildGrid)
                 for (int& cell : row)
                     if (cell == 2) cell = 1;
         },
         "a tower stands on"},
        {"log", [] { engine::log("Picture: missing sprite frame Game/none.png"); }, "Picture: missing sprite frame"},
    };
    for (const Case& c : cases) {
        CheckedRun run(kResources, "");
        intoBattle(run);
        ASSERT_TRUE(run.run("tower 5 1 7 2"));
        ASSERT_TRUE(run.run("frames 5"));
        c.fault();
        EXPECT_FALSE(run.run("frames 5")) << c.says;
        ASSERT_TRUE(run.failure()) << c.says;
        EXPECT_EQ(run.failure()->check, c.check);
        EXPECT_NE(run.failure()->detail.find(c.says), std::string::npos) << run.failure()->detail;
        EXPECT_FALSE(run.run("frames 1")) << "a failed run stops";
    }
}

// Something that stays alive past the screen it belongs to: back in the main menu, with the
// caches as they were, there is one live object more.
TEST(MonkeyChecks, AnObjectLeftBehindByAScreenFailsTheLevel) {
    CheckedRun run(kResources, "");
    for (const char* line : {"size 1136 800", "seed 5", "set needNovice false", "run 4", "tapon Main/Ma_info.png",
                             "run 2", "tapon Check/Fa_exit.png", "run 2", "tapon Main/Ma_info.png", "run 2"})
        ASSERT_TRUE(run.run(line)) << line;
    EXPECT_EQ(run.menuReturns(), 2);
    engine::RefPtr<engine::Node> leak = engine::Node::create();  // the help screen's, say
    EXPECT_FALSE(run.run("tapon Check/Fa_exit.png") && run.run("run 2"));
    ASSERT_TRUE(run.failure());
    EXPECT_EQ(run.failure()->check, "level");
    EXPECT_NE(run.failure()->detail.find("live objects"), std::string::npos) << run.failure()->detail;
}

TEST(MonkeyPlays, ASeedPlaysTheSamePlayEveryTime) {
    Monkey monkey(kResources);
    const PlayPlan plan = PlayPlan::draw(12345, 90);
    EXPECT_EQ(PlayPlan::draw(12345, 90).start, plan.start);
    const PlayResult a = monkey.play(plan, "");
    const PlayResult b = monkey.play(plan, "");
    EXPECT_EQ(a.gestures, b.gestures);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.screens, b.screens);
    EXPECT_GE(a.gameSeconds, 90.0);
    EXPECT_FALSE(a.failure);
}
