// Campaign: the whole game from a fresh installation, played as a person would: the logo,
// the main menu, the first-run Play into the guided battle and its scripted steps, the
// level map, the workshop's guided manufacture, then all 40 levels in the order they
// unlock, each lost once (nothing done, or too little sent) and won, with the workshop used
// whenever a tower type can be made and achievements claimed once reached. A type a level
// offers that is not made yet is made before the level is played to win, with what the
// stock lacks taken from the shop, where the workshop's not-enough dialog leads. Beside it
// the campaign keeps the book of a player who never opens the shop: the same drops and
// achievements, and the types that stock alone makes, in the workshop's order. With a
// measurer it hands it a copy of the saved game before each level, for the level's
// portfolio of plays (Strategy.h) beside the campaign. Every result screen is held against
// the game's rules and the saved progress against the ledger; what disagrees, and every log
// line that is not ordinary, is a problem of the run.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "BattleBot.h"
#include "Ledger.h"
#include "Measurer.h"
#include "Portfolio.h"
#include "Player.h"
#include "RoadMemory.h"
#include "Routes.h"
#include "TowerNotes.h"

struct LevelPlay {
    int theme = 0, level = 0;
    std::string kind, label;
    BattleRecord lost;  // the battle lost on purpose
    BattleRecord won;   // the battle won at the campaign's skill
    Ledger::Result result;
    // The measure: every play of the portfolio and the share of them lost (-1 not measured).
    std::vector<PlayResult> plays;
    double difficulty = -1;
    bool wonDoingNothing = false;  // in the measure
    // The player who never opens the shop, before the level: the types made and the stock.
    std::vector<int> dropsMade;
    std::array<int, 5> dropsStock{};
};

class Campaign {
public:
    struct Options {
        double skill = 1;         // the skill the levels are won at
        Measurer* measurer = nullptr;  // finds each level's difficulty beside the campaign
        std::string shots;        // folder for the report's screenshots, or none
        int lastLevel = 40;       // stop after this level (1..40), for shorter runs
        bool verbose = false;     // a line per battle on standard error
    };

    Campaign(Player& player, const Options& options);
    // Plays it all; a screen that never comes or a command that fails stops it (BotFailure).
    void run();

    const std::vector<LevelPlay>& levels() const { return levels_; }
    const BattleRecord& guided() const { return guided_; }
    // Faults of the game the run saw: results against the rules, saved values against the
    // play, log lines that are not ordinary.
    std::vector<std::string> problems() const;
    const Ledger& ledger() const { return ledger_; }
    // The book of the player who never opens the shop, and what its stock holds but what
    // achievements paid once it had made every type (nothing is left to make with that).
    const Ledger& dropsOnly() const { return dropsOnly_; }
    std::array<int, 5> dropsLeft() const;
    // The measurer's outcomes, by level index, into the levels played.
    void takeMeasures(const std::map<int, Measurer::Outcome>& measures);

    // The measure of one level on a saved game taken over at the main menu, by a player who
    // knows the towers as `notes` says (TowerNotes::text): the level lost doing nothing (and
    // the types it offers made, as the campaign does), won by the bot's own play at full
    // skill to learn its roads (a scouting win: at most three tries), then played once in
    // every play of its portfolio with the tower set `dropsOnly` names (`made`: the types
    // made from drops alone). Empty, with `wonDoingNothing`, when doing nothing wins.
    struct Measure {
        bool wonDoingNothing = false;
        std::vector<PlayResult> plays;
    };
    Measure measureLevel(int theme, int level, const std::string& notes, bool dropsOnly, const std::vector<int>& made);

private:
    void start();
    void guidedFirstPlay();
    void playLevel(int theme, int level);
    // One battle from its first frame to its result: played, read, booked; the result stays on screen.
    BattleRecord battle(int theme, int level, const Play& play, const std::string& shot = {},
                        const std::vector<int>& made = {});
    Ledger::Result readResult(int theme, int level, const BattleRecord& record);
    // On the level map: the workshop when a type can be made, the achievements when one is reached.
    void visitMap();
    void useWorkshop();
    // The player who never opens the shop claims what it reached and makes what its stock covers.
    void dropsOnlyVisit();
    void unlock(const std::vector<int>& types);
    // The same level again from its result: its "again", or by the map.
    void replay(int theme, int level);
    bool anyToMake() const;
    void checkSaved(const std::string& when);
    void note(const std::string& problem);
    std::string shotPath(const std::string& name) const;

    Player& p_;
    Options options_;
    Routes routes_;
    RoadMemory roads_;
    TowerNotes notes_;
    Ledger ledger_;
    Ledger dropsOnly_;
    std::array<int, 5> rewardsAfterAllMade_{};
    Ledger::Result lastShown_;
    BattleRecord guided_;
    std::vector<LevelPlay> levels_;
    std::vector<std::string> problems_;
    std::vector<int> shotThemes_;
};
