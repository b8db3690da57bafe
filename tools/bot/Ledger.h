// Ledger: what the player's saved progress must hold after everything the bot did and saw,
// kept by the game's own rules from what happened on screen: battles and their results,
// drops, builds and kills, manufactures, claims, hints, screens opened. At the end (and
// whenever it likes) the campaign holds it against the saved values, key by key.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "BattleBot.h"
#include "Json.h"

class Ledger {
public:
    // The result screen as the player read it.
    struct Result {
        bool won = false;
        int score = 0, stars = 0;
    };

    // Play on a first run: a new game with every tower type made, in the guided battle.
    void newGame();
    // A saved game taken over as it stands (the dump's `gameData`): what the screens show of it.
    void resume(const Json& saved);
    // The touch that ends the guided first play on its result screen.
    void guidedEnd();
    // A battle of (theme, level); theme 5 is the guided one.
    void battle(int theme, int level, const BattleRecord& record, const Result& shown);
    void manufactured(int type);
    void claimed(int achievement);
    // One pack of material `kind` taken in the shop.
    void bought(int kind);
    void shopOpened() { mapNovice[0] = true; }
    void workshopOpened() { mapNovice[2] = true; }
    void achievementsOpened() { mapNovice[1] = true; }
    void levelStarted() { mapNovice[3] = true; }
    void workshopGuideDone() { needNovice = false; }

    // What the result screen should show for a battle: score and stars by the game's rules.
    static Result expected(int theme, int level, const BattleRecord& record);
    bool canManufacture(int type) const;
    bool made(int type) const { return isTower[size_t(type - 1)]; }
    int stock(int kind) const { return material[size_t(kind - 1)]; }
    // Reached achievements whose reward is still to be claimed.
    std::vector<int> toClaim() const;
    int stars(int index) const { return starcount[size_t(index)]; }
    int best(int index) const { return maxfencount[size_t(index)]; }
    int maxTheme() const { return theme_; }
    int maxLevel() const { return level_; }
    // The result's workshop advice is due after this loss (the game's pacing).
    bool adviceDue() const { return adviceDue_; }

    // Every saved value that differs from the ledger, as "key: saved X, played Y".
    std::vector<std::string> differences(const Json& gameData) const;

    static const int kMakeKinds[10][3];
    static const int kMakeAmounts[10][3];
    static const int kRewards[24][2];
    static const int kPacks[5];

private:
    void grant(int k);
    void won(int theme, int level, int stars, int score);
    void lost(int theme, int level, int score);

    std::array<int, 24> isAchieve{};
    std::array<int, 8> maxboos{}, maxAttacking{};
    std::array<int, 40> starcount{}, maxfencount{};
    std::array<int, 5> material{};
    std::array<bool, 10> isTower{};
    int level_ = 1, theme_ = 1;
    int deadenemy = 0, selltower = 0, deadob = 0, deadboos = 0, buildtower = 0, buyshop = 0;
    bool needNovice = true;
    std::array<bool, 4> mapNovice{};
    bool boosNovice = false, MaterialNovice = false, ObNovice = false, firstfail = false;
    int failcount = 0;
    bool adviceDue_ = false;
};
