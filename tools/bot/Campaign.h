// Campaign: the whole game from a fresh installation, played as a person would: the logo,
// the main menu, the first-run Play into the guided battle and its scripted steps, the
// level map, the workshop's guided manufacture, then all 40 levels in the order they
// unlock, each lost once (nothing done, or too little sent) and won, with the workshop used
// whenever a tower type can be made and achievements claimed once reached. A type a level
// offers that is not made yet is made before the level is played to win, with what the
// stock lacks taken from the shop, where the workshop's not-enough dialog leads. With a measurer
// it hands it a copy of the saved game before each level, to find the level's difficulty
// (the lowest skill that still wins it) beside the campaign. Every result
// screen is held against the game's rules and the saved progress against the ledger; what
// disagrees, and every log line that is not ordinary, is a problem of the run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BattleBot.h"
#include "Ledger.h"
#include "Measurer.h"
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
    double difficulty = -1;  // lowest winning skill; -1 not measured, 2 not won even at skill 1
    std::vector<std::vector<std::pair<double, bool>>> runs;  // each measuring run's battles: skill, outcome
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
    // The measurer's outcomes, by level index, into the levels played.
    void takeMeasures(const std::map<int, Measurer::Outcome>& measures);

    // The measure of one level on a saved game taken over at the main menu, by a player who
    // knows the towers as `notes` says (TowerNotes::text): the level lost doing nothing (and
    // the types it offers made, as the campaign does), won at skill 1 (a scouting win: at
    // most three tries), then played at skill 1, 0.95 ... 0.05 until four losses in a row.
    // The tries, in order; the difficulty is the lowest win before two losses in a row (2: not
    // won at skill 1).
    std::vector<std::pair<double, bool>> measureLevel(int theme, int level, const std::string& notes);
    static double difficultyOf(const std::vector<std::pair<double, bool>>& tries);

private:
    void start();
    void guidedFirstPlay();
    void playLevel(int theme, int level);
    // One battle from its first frame to its result: played, read, booked; the result stays on screen.
    BattleRecord battle(int theme, int level, double skill, BattleBot::Plan plan, const std::string& shot = {});
    Ledger::Result readResult(int theme, int level, const BattleRecord& record);
    // On the level map: the workshop when a type can be made, the achievements when one is reached.
    void visitMap();
    void useWorkshop();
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
    BattleRecord guided_;
    std::vector<LevelPlay> levels_;
    std::vector<std::string> problems_;
    std::vector<int> shotThemes_;
};
