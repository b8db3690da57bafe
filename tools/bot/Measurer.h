// Measurer: plays every level's portfolio (Strategy.h) beside the campaign, so that the
// campaign's own progress (its drops, and so its workshop) stays that of a player who plays
// each level only until it is won. For each level the campaign hands over a copy of the
// saved game as it stands before the level; bot processes play that copy from the logo to
// the level, lose it doing nothing, win it once to learn its roads and then play it once in
// every play of its portfolio (`towerdef-bot measure`): one process for the plays with every
// type the level offers, one for those with the types made from drops alone (attack levels
// need one). A few run at once; `finish` waits for them all.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Player.h"
#include "Portfolio.h"

class Measurer {
public:
    struct Outcome {
        std::vector<PlayResult> plays;  // every play, in the portfolio's order
        bool wonDoingNothing = false;
        std::string failure;  // why the measure could not be taken
    };

    // At most `parallel` processes at once.
    Measurer(const Player::Options& options, std::string workDir, int parallel);
    ~Measurer();
    const std::string& workDir() const { return workDir_; }
    // Starts measuring (theme, level) of `kind` on a copy of the progress store in
    // `settingsDir`, taken once the copy holds the saved values of `gameData` (the dump's
    // object). `notes` is what the campaign's bot knows of the towers (TowerNotes::text);
    // `made` the types made from drops alone.
    void start(int theme, int level, const std::string& settingsDir, const Json& gameData, const std::string& notes,
               const std::string& kind, const std::vector<int>& made);
    // Waits for every measure; the outcomes by level index (1..40).
    std::map<int, Outcome> finish();

    // The child's side: plays the measure on its own save and prints it on standard output.
    // `set` is "offered" or "drops"; `made` the types made from drops alone.
    static int measure(const Player::Options& options, int theme, int level, const std::string& expectFile,
                       const std::string& notesFile, const std::string& set, const std::vector<int>& made);

private:
    struct Job {
        int index;
        std::string set;
        int pid;
        std::string output;
    };
    // Collects the measures that have ended; with `waitOldest`, waits for the oldest first.
    void reap(bool waitOldest);
    std::string saveCopyFor(int index, const std::string& set) const;
    void spawn(int index, int theme, int level, const std::string& set, const std::string& copy,
               const std::string& expect, const std::string& notesFile, const std::vector<int>& made);
    // Copies the store's folder once its file holds `saved` (the store writes in the
    // background); false when it never does.
    bool copySave(const std::string& from, const std::string& to, const std::map<std::string, double>& saved) const;

    Player::Options options_;
    std::string workDir_;
    int parallel_;
    std::vector<Job> running_;
    std::map<int, Outcome> done_;
};
