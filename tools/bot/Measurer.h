// Measurer: finds levels' difficulties beside the campaign, so that the campaign's own
// progress (its drops, and so its workshop) stays that of a player who plays each level
// only until it is won. For each level the campaign hands over a copy of the saved game as
// it stands before the level; a second bot process plays that copy from the logo to the
// level, loses it doing nothing, wins it at skill 1 and plays it again at every skill 0.05
// lower (`towerdef-bot measure`; `Campaign::difficultyOf` reads its tries). Each level is
// measured by a few such runs, each with the game's random source seeded apart, and its
// difficulty is their median, so that one battle's luck moves no level. A few run at once;
// `finish` waits for them all.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Player.h"

class Measurer {
public:
    struct Outcome {
        double difficulty = -1;  // the median of the runs; -1 not measured, 2 not won at skill 1
        std::vector<std::vector<std::pair<double, bool>>> runs;  // each run's tries
        std::vector<double> difficulties;                         // each run's difficulty
        std::string failure;  // why the measure could not be taken
    };

    // `runs` measuring runs per level, `parallel` processes at once.
    Measurer(const Player::Options& options, std::string workDir, int parallel, int runs);
    ~Measurer();
    const std::string& workDir() const { return workDir_; }
    // Starts measuring (theme, level) on a copy of the progress store in `settingsDir`, taken
    // once the copy holds the saved values of `gameData` (the dump's object).
    // `notes` is what the campaign's bot knows of the towers (TowerNotes::text).
    void start(int theme, int level, const std::string& settingsDir, const Json& gameData, const std::string& notes);
    // Waits for every measure; the outcomes by level index (1..40).
    std::map<int, Outcome> finish();

    // The middle of the runs' difficulties (-1 for none).
    static double median(std::vector<double> values);

    // The child's side: plays the measure on its own save and prints it on standard output.
    static int measure(const Player::Options& options, int theme, int level, const std::string& expectFile,
                       const std::string& notesFile);

private:
    struct Job {
        int index;
        int run;
        int pid;
        std::string output;
    };
    // Collects the measures that have ended; with `waitOldest`, waits for the oldest first.
    void reap(bool waitOldest);
    std::string saveCopyFor(int index, int run) const;
    void spawn(int index, int run, int theme, int level, const std::string& copy, const std::string& expect,
               const std::string& notesFile);
    // Copies the store's folder once its file holds `saved` (the store writes in the
    // background); false when it never does.
    bool copySave(const std::string& from, const std::string& to, const std::map<std::string, double>& saved) const;

    Player::Options options_;
    std::string workDir_;
    int parallel_;
    int runs_;
    std::vector<Job> running_;
    std::map<int, Outcome> done_;
};
