// The bot's hands: only what a player has, and the game's ordinary log lines told apart
// from faults.
#include <gtest/gtest.h>

#include "Player.h"

TEST(Player, HasOnlyThePlayersCommands) {
    for (const char* ok : {"tap 1 2", "tapon Game/Ga_pause.png", "down 1 1", "move 2 2", "up 3 3", "back", "dump",
                           "find Main/Ma_play.png", "run 0.5", "frames 3", "shot x.png"})
        EXPECT_TRUE(Player::allows(ok)) << ok;
    // The command word has to match whole: "settap" ends in an allowed command and "tapping"
    // begins with one, yet both are refused. The rest, such as setting a value or jumping to a
    // level, are things a player's touches can't do directly.
    for (const char* refused : {"set needNovice false", "level 1 2", "tower 5 1 0 0", "menu", "settap", "tapping 1 1"})
        EXPECT_FALSE(Player::allows(refused)) << refused;
}

TEST(Player, TellsOrdinaryLogLinesFromFaults) {
    for (const char* ok : {"close xml read!", "EnemyInfo count=32", "Refresh count=227", "People count=0",
                           "analytics: session started, channel pma, key set: no", "analytics: background"})
        EXPECT_TRUE(Player::ordinaryLogLine(ok)) << ok;
    // An ordinary line followed by extra text counts as a fault, so matching its beginning is not
    // enough, and an empty line is a fault too.
    for (const char* fault : {"missing sprite frame Game/Ga_x.png", "Error! E_HP=abc", "FileUtils: tmx/map9.tmx not found",
                              "Image: Game/x.png: corrupt PNG (crc)", "close xml read! and more", ""})
        EXPECT_FALSE(Player::ordinaryLogLine(fault)) << fault;
}
