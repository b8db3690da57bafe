// Building the battle from the level row and its map: routes sorted and linked (boss routes
// closed), the build-spot grid, the elements of each level kind, and the levels that cannot
// be played, which go back to the level map with a log line naming the file and the reason.
#include "BattleFixture.h"
#include "data/ScreenState.h"
#include "screens/LoadingScene.h"
#include "widgets/VisibleRect.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"
#include "battle/GameScene.h"

using namespace engine;

namespace {

std::vector<int> numbers(const std::vector<RefPtr<Waypoint>>& route) {
    std::vector<int> out;
    for (const auto& w : route) out.push_back(w->number);
    return out;
}

}  // namespace

class BattleMap : public BattleFixture {};

TEST_F(BattleMap, RoutesAreSortedFromTheEndAndLinkedTowardsIt) {
    struct Case {
        int level;
        bool loop;
    };
    for (Case c : {Case{1, false}, Case{10, true}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(enterBattle(1, c.level));
        const auto& a = battle()->waypointsA;
        // Written 3, 1, 2 in the map: the entrance (1) is last, the end (3) first.
        ASSERT_EQ(numbers(a), (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(a[2]->position, Vec2(40, 120));  // cell (0, 1)
        EXPECT_EQ(a[2]->next, a[1].get());
        EXPECT_EQ(a[1]->next, a[0].get());
        EXPECT_EQ(a[0]->next, c.loop ? a[2].get() : nullptr);
        EXPECT_EQ(numbers(battle()->waypointsB), (std::vector<int>{2, 1}));
        EXPECT_EQ(numbers(battle()->waypointsC), (std::vector<int>{2, 1}));
        EXPECT_EQ(a[0]->scene, battle());
    }
}

TEST_F(BattleMap, ObjectsFillTheBuildSpotGrid) {
    ASSERT_TRUE(enterBattle(1, 1));
    const auto& grid = battle()->buildGrid;
    EXPECT_EQ(grid[2][1], 1);  // the object at (85, 170)
    EXPECT_EQ(grid[7][12], 1);
    // Obstacle cells keep their kind over the object's "type" 1.
    EXPECT_EQ(grid[6][9], 4);
    EXPECT_EQ(grid[6][10], 3);
    ASSERT_EQ(battle()->obstaclesR.size(), 1u);
    ASSERT_EQ(battle()->obstaclesY.size(), 1u);
    EXPECT_EQ(battle()->obstaclesR[0]->position, battle()->cellCentre(9, 6));
    EXPECT_EQ(battle()->obstaclesY[0]->number, 2);
    int spots = 0;
    for (const auto& row : grid)
        for (int cell : row) spots += cell != 0;
    EXPECT_EQ(spots, 4);  // waypoints write nothing
}

TEST_F(BattleMap, EachLevelKindBuildsItsElements) {
    ASSERT_TRUE(enterBattle(1, 2));  // defence: the home at route A's end, gold, wave 1 of 1
    GameScene* b = battle();
    ASSERT_NE(b->home, nullptr);
    EXPECT_EQ(b->home->hp, 10);
    EXPECT_EQ(b->home->image->position(), b->waypointsA.front()->position + Vec2(0, 15));
    EXPECT_EQ(b->waveIndex, -1);
    EXPECT_EQ(b->waveCounter->value, 1);
    EXPECT_EQ(b->goldCounter->value, 300);
    EXPECT_EQ(b->gold, 300);
    EXPECT_EQ(GameScene::running(), b);
    EXPECT_EQ(ScreenState::shared().currentScreen, 3);
    EXPECT_EQ(Audio::recording()->currentMusic(), "Music/game.mp3");

    ASSERT_TRUE(enterBattle(1, 6));  // boss: no home, the clock shows L_T
    b = battle();
    EXPECT_EQ(b->home, nullptr);
    EXPECT_EQ(b->timeLeft, 60);
    EXPECT_EQ(b->timeCounter->value, 60);

    ASSERT_TRUE(enterBattle(1, 5));  // attack: wave 0 from the start, three people slots
    b = battle();
    EXPECT_EQ(b->waveIndex, 0);
    EXPECT_EQ(b->waveCounter->value, 1);
    EXPECT_EQ(b->goldCounter, nullptr);
    ASSERT_EQ(b->peopleTypeCount, 3);
    EXPECT_EQ((std::vector<int>(b->peopleTypes, b->peopleTypes + 3)), (std::vector<int>{1, 8, 3}));
    EXPECT_EQ((std::vector<int>{b->peopleCounters[0]->value, b->peopleCounters[1]->value, b->peopleCounters[2]->value}),
              (std::vector<int>{2, 1, 0}));
    // A slot the wave gives nothing to starts used up.
    EXPECT_TRUE(b->peopleReady[0]);
    EXPECT_FALSE(b->peopleReady[2]);
    EXPECT_EQ(b->peopleIcons[2]->spriteFrame()->name(), "Object/Gtubiao/G3NO.png");
    EXPECT_EQ(b->peopleIcons[0]->position(), VisibleRect::bottom() + Vec2(-120, 55));
    ASSERT_NE(b->home, nullptr);
    EXPECT_EQ(b->home->image->spriteFrame()->name(), "Game/Ga_start.png");
}

class BattleMapOnAWideScreen : public BattleFixture {
protected:
    BattleMapOnAWideScreen() { frameSize = {2340, 1080}; }  // wider than 1136:600
};

TEST_F(BattleMapOnAWideScreen, EachThemesGroundCoversTheWholeScreen) {
    struct Case {
        int theme;
        const char* ground;
    };
    for (Case c : {Case{1, "Game/Ga_map.png"}, Case{3, "Game/Ga_map2.png"}, Case{4, "Game/Ga_map4.png"}}) {
        SCOPED_TRACE(c.theme);
        ASSERT_TRUE(enterBattle(c.theme, 1)) << logs->lines().back();
        const Rect screen = VisibleRect::getVisibleRect();
        const std::vector<FoundSprite> pieces = findSprites(Director::instance().runningScene(), c.ground, screen);
        ASSERT_FALSE(pieces.empty());
        // Theme 1 lays tiles edge to edge, so the bounds of the pieces are the ground.
        Rect ground = pieces.front().rect;
        for (const FoundSprite& piece : pieces) ground = ground.unionWith(piece.rect);
        // No gap of half a pixel or more at any edge.
        EXPECT_LT(ground.minX(), screen.minX() + 0.5f);
        EXPECT_GT(ground.maxX(), screen.maxX() - 0.5f);
        EXPECT_LT(ground.minY(), screen.minY() + 0.5f);
        EXPECT_GT(ground.maxY(), screen.maxY() - 0.5f);
    }
}

TEST_F(BattleMap, LevelsThatCannotBePlayedGoBackToTheLevelMap) {
    struct Case {
        int level;  // in theme 2
        const char* line;
    };
    const Case cases[] = {
        {1, "tmx/noA.tmx: the map has no route A"},
        {2, "tmx/oneA.tmx: route A has a single waypoint"},
        {3, "tmx/short.tmx: the map has no route B (enemy 2 walks it)"},
        {4, "tmx/a-map-name-far-too-long-for-the-sixty-four-bytes-it-goes-into.tmx: the map name does not fit in 64 bytes"},
        {5, "xml/Level.xml: an attack level without people types"},
        {6, "xml/Enemy.xml: enemy 40 is not in the table (map 16 sends it)"},
        {7, "tmx/nothere.tmx: the map file is missing"},
        {8, "xml/Refresh.xml: no waves for map 18"},
        {9, "tmx/broken.tmx: the map cannot be read"},
        {10, "tmx/nogroup.tmx: the map has no object group \"object\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(enterBattle(2, c.level));
        EXPECT_EQ(loggedSince(c.line), 1u);
        EXPECT_EQ(loggedSince("cannot be played, back to the level map"), 1u);
        host->runFrames(1);
        auto* loading = dynamic_cast<LoadingScene*>(Director::instance().runningScene()->children().front());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->target(), 2);
        EXPECT_EQ(GameScene::running(), nullptr);
    }
}
