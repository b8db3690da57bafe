// The start overlay on fixture levels: the briefing picture of each level, the caption of
// each level kind, the tip, the blinking free build spots (none in attack levels) and the
// cells that the larger obstacles cover, and the touch that takes the overlay away.
#include "ResultFixture.h"

#include "data/Names.h"
#include "widgets/VisibleRect.h"
#include "battle/GameScene.h"
#include "scene/Layer.h"
#include "scene/SpriteFinder.h"

using namespace engine;

class StartOverlay : public ResultFixture {};

TEST_F(StartOverlay, TheBriefingPictureOfEachLevel) {
    struct Case {
        int theme, level, picture;
    } cases[] = {
        {1, 1, 1}, {1, 4, 4}, {1, 5, 7},  {1, 6, 8},  {1, 7, 5},  {1, 8, 6},  {1, 9, 9},
        {1, 10, 10}, {2, 3, 11}, {2, 5, 9}, {2, 6, 10}, {3, 7, 11}, {4, 10, 10}, {5, 1, 11},
    };
    for (const Case& c : cases) {
        data->curTheme = c.theme;
        data->curLevel = c.level;
        EXPECT_EQ(GameScene::getbeginningCheck(), c.picture) << c.theme << "-" << c.level;
    }
    for (const Case& c : {Case{1, 7, 5}, Case{2, 3, 11}}) {
        ASSERT_TRUE(enterBattle(c.theme, c.level));
        EXPECT_EQ(findSprites(battle()->hintPopup.get(), formatName("Game/Ga_beginning%d.png", c.picture)).size(), 1u);
    }
}

TEST_F(StartOverlay, EachLevelKindIsNamedAndOnlyTheBuildingKindsBlinkTheirFreeSpots) {
    struct Case {
        int theme, level;
        const char* kindMark;  // before the number; none for defence levels
        std::vector<int> numbers;
        size_t markers;
    } cases[] = {
        {1, 7, nullptr, {1, 5}, 8},
        {3, 2, nullptr, {3, 2}, 8},
        {2, 9, "Game/Ga_beginning_T.png", {4}, 0},
        {4, 6, "Game/Ga_beginning_B.png", {7}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + "-" + std::to_string(c.level));
        ASSERT_TRUE(enterBattle(c.theme, c.level));
        Layer* overlay = battle()->hintPopup.get();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->zOrder(), 22);
        EXPECT_EQ(numbersIn(overlay), c.numbers);
        for (const char* mark : {"Game/Ga_beginning_T.png", "Game/Ga_beginning_B.png"})
            EXPECT_EQ(findSprites(overlay, mark).size(), c.kindMark && std::string(mark) == c.kindMark ? 1u : 0u);
        size_t tips = 0;
        for (int k = 1; k <= 16; ++k) tips += findSprites(overlay, formatName("Ex/Ex_Prompt%d.png", k)).size();
        EXPECT_EQ(tips, 1u);
        EXPECT_EQ(findSprites(overlay, "Game/Ga_beginningframe.png").size(), 2u);
        EXPECT_EQ(findSprites(overlay, "Game/Ga_beginningT.png").size(), c.markers);
        // The prompt and the markers blink.
        const uint8_t before = findSprites(overlay, "Game/Ga_beginning.png")[0].opacity;
        run(0.65);
        EXPECT_NE(findSprites(overlay, "Game/Ga_beginning.png")[0].opacity, before);
        // The first touch takes the overlay away, markers and all, and starts the battle.
        effects();
        startBattle();
        EXPECT_EQ(battle()->hintPopup, nullptr);
        EXPECT_EQ(shown("Game/Ga_beginningT.png"), 0u);
        EXPECT_EQ(played("Music/begin.mp3"), 1u);
    }
}

TEST_F(StartOverlay, TheLargerObstaclesCoverTheirWholeFootprint) {
    fs::copy_file(std::string(TOWERDEF_FIXTURES_DIR) + "/guide/tmx/footprints.tmx", root / "tmx" / "footprints.tmx");
    data->levels[0].L_NA = "footprints.tmx";
    ASSERT_TRUE(enterBattle(1, 1));
    // (column, row): the two-cell obstacle's right half, the top-row 2 x 2's right half (its
    // upper half would lie above the field's last building row), the other 2 x 2's three cells.
    const std::pair<int, int> covered[] = {{3, 1}, {9, 6}, {11, 2}, {10, 3}, {11, 3}};
    const std::pair<int, int> free[] = {{8, 7}, {9, 7}, {5, 4}, {0, 7}};
    for (auto [column, row] : covered) EXPECT_EQ(battle()->buildGrid[row][column], 4) << column << ", " << row;
    for (auto [column, row] : free) EXPECT_EQ(battle()->buildGrid[row][column], 1) << column << ", " << row;
    const auto markers = findSprites(battle()->hintPopup.get(), "Game/Ga_beginningT.png");
    ASSERT_EQ(markers.size(), std::size(free));
    for (const FoundSprite& m : markers) {
        int column = 0, row = 0;
        ASSERT_TRUE(battle()->cellAt({m.rect.midX(), m.rect.midY()}, column, row));
        EXPECT_EQ(battle()->buildGrid[row][column], 1);
    }
    // A touch on a covered cell opens nothing.
    startBattle();
    tapAt(cell(3, 1));
    EXPECT_FALSE(battle()->towerMenuOpen);
}
