/*
 * Measures levels in processes of their own beside the campaign and gathers what they report.
 * start() notes what the campaign has saved, waits until a copy of the store's folder shows the
 * same, and spawns one process per tower set, each on its own copy. measure() is the other side:
 * it checks its copy, plays, and prints the outcome as lines of text. reap() reads those lines
 * from the output files into done_, one outcome per level, so the wording must change on both
 * sides together. finish() waits for the rest.
 */
#include "Measurer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "Campaign.h"
#include "Routes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Values of the game's state that are not saved progress.
bool runTimeKey(const std::string& key) {
    // A key let through here must turn up in the store's file with the same value, or copySave
    // uses up its attempts.
    return key == "currentScreen" || key == "curLevel" || key == "curTheme" || key == "gameTimeScale" ||
           key == "buildGrid";
}

double valueOf(const Json& v) { return v.kind() == Json::Kind::Bool ? double(v.boolean()) : v.number(); }

// The saved values of a store's file ("towerdef-settings 1", then "TYPE KEY VALUE" lines).
std::map<std::string, double> readStore(const std::string& file) {
    std::map<std::string, double> values;
    std::ifstream in(file);
    std::string type, key;
    double value = 0;
    // The first line is a heading and is thrown away. A file that cannot be opened gives an empty
    // map, in which every awaited key is missing.
    std::getline(in, type);
    while (in >> type >> key >> value) values[key] = value;
    return values;
}

}  // namespace

// At least one process must be allowed: with a limit of 0 the waiting loop in start() would spin
// forever on an empty list.
Measurer::Measurer(const Player::Options& options, std::string workDir, int parallel)
    : options_(options), workDir_(std::move(workDir)), parallel_(std::max(1, parallel)) {
    fs::create_directories(workDir_);
}

Measurer::~Measurer() {
    // A campaign that stopped early leaves its measures: they go with it.
    for (const Job& job : running_) {
        kill(job.pid, SIGTERM);
        waitpid(job.pid, nullptr, 0);
    }
}

std::string Measurer::saveCopyFor(int index, const std::string& set) const {
    return workDir_ + "/save-" + std::to_string(index) + "-" + set;
}

bool Measurer::copySave(const std::string& from, const std::string& to, const std::map<std::string, double>& saved) const {
    // The store writes at a frame's end on a thread of its own, and the simulator's frames
    // take far less than a device's 1/60 s: the copy waits in real time for the last save.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code ec;
        // The old copy goes first, so that files of an earlier attempt cannot pass for new ones. A
        // copy that fails, or lacks or differs in an awaited key, is taken again: 100 attempts, 20
        // ms apart, about two seconds of waiting.
        fs::remove_all(to, ec);
        fs::copy(from, to, fs::copy_options::recursive, ec);
        const std::map<std::string, double> copied = readStore(to + "/settings.txt");
        bool same = !ec;
        for (const auto& [key, value] : saved) {
            auto it = copied.find(key);
            same = same && it != copied.end() && std::abs(it->second - value) < 1e-4;
        }
        if (same) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void Measurer::start(int theme, int level, const std::string& settingsDir, const Json& gameData,
                     const std::string& notes, const std::string& kind, const std::vector<int>& made) {
    // Levels are numbered through the themes: theme 2, level 3 is 13, and its files and outcome go
    // by that number.
    const int index = (theme - 1) * 10 + level;
    const std::string expect = workDir_ + "/expect-" + std::to_string(index) + ".txt";
    const std::string notesFile = workDir_ + "/notes-" + std::to_string(index) + ".txt";
    std::ofstream(notesFile) << notes;
    std::map<std::string, double> saved;
    for (const auto& [key, value] : gameData.members())
        if (!runTimeKey(key)) saved[key] = valueOf(value);
    {
        // The inner block closes the file, which writes it out before a process is started to read
        // it.
        std::ofstream out(expect);
        for (const auto& [key, value] : saved) out << key << ' ' << value << '\n';
    }
    // Every process plays a copy of its own; the first is taken once the store shows the saved game.
    std::vector<std::string> sets = {"offered"};
    if (kind != "attack") sets.push_back("drops");
    if (!copySave(settingsDir, saveCopyFor(index, sets[0]), saved)) {
        done_[index].failure = "the saved game on disk never showed what the campaign had saved";
        return;
    }
    // Play may change the copies, so with this variable set an untouched one is kept beside them.
    if (std::getenv("TOWERDEF_BOT_KEEP")) {
        std::error_code ec;
        fs::copy(saveCopyFor(index, sets[0]), workDir_ + "/save-" + std::to_string(index) + "-before",
                 fs::copy_options::recursive, ec);
    }
    // The second copy comes from the first, which has been found to match, and is made before any
    // process plays on that one.
    for (size_t k = 1; k < sets.size(); ++k) {
        std::error_code ec;
        fs::copy(saveCopyFor(index, sets[0]), saveCopyFor(index, sets[k]), fs::copy_options::recursive, ec);
        if (ec) {
            done_[index].failure = "the saved game could not be copied for a measure: " + ec.message();
            return;
        }
    }
    for (const std::string& set : sets) {
        // Ended processes are collected without waiting; only if the limit is still reached does
        // the campaign stand still. With a limit of 2, a third process cannot start while two run.
        reap(false);
        while (int(running_.size()) >= parallel_) reap(true);
        spawn(index, theme, level, set, saveCopyFor(index, set), expect, notesFile, made);
    }
}

namespace {

std::string listOf(const std::vector<int>& types) {
    const std::string list = portfolio::joined(types, ',');
    return list.empty() ? "-" : list;
}

}  // namespace

void Measurer::spawn(int index, int theme, int level, const std::string& set, const std::string& copy,
                     const std::string& expect, const std::string& notesFile, const std::vector<int>& made) {
    const std::string output = workDir_ + "/measure-" + std::to_string(index) + "-" + set + ".txt";
    // The two sets of a level do not share a seed: from 7, "offered" gets 7 and "drops" gets 8.
    std::vector<std::string> args = {"/proc/self/exe", "measure", std::to_string(theme), std::to_string(level),
                                     "--settings", copy, "--expect", expect, "--notes", notesFile,
                                     "--set", set, "--made", listOf(made), "--resources", options_.resources,
                                     "--size", std::to_string(options_.width) + "x" + std::to_string(options_.height),
                                     "--seed", std::to_string(options_.seed + (set == "drops" ? 1 : 0))};
    // These pointers lead into the strings of args, which must stay as they are until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard output is opened on the file first and standard error then joined to it, so
    // failures land in the same text that reap() reads.
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        done_[index].failure = "the measuring bot could not be started";
        return;
    }
    running_.push_back({index, set, int(pid), output});
}

void Measurer::reap(bool waitOldest) {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        const pid_t got = waitpid(it->pid, &status, waitOldest && it == running_.begin() ? 0 : WNOHANG);
        // 0 means the child still runs. Any other answer, an error included, ends the job below,
        // so finish() does not wait forever on a child that waitpid no longer knows.
        if (got == 0) {
            ++it;
            continue;
        }
        // Both sets of a level add to one outcome. The exit status is not looked at; the "end"
        // line counts instead.
        Outcome& out = done_[it->index];
        bool ended = false;
        std::ifstream in(it->output);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "play") {
                if (auto r = PlayResult::parse(line)) out.plays.push_back(*r);
                else out.failure += (out.failure.empty() ? "" : "; ") + ("a play the report cannot read: " + line);
            } else if (word == "won-doing-nothing") {
                out.wonDoingNothing = true;
            } else if (word == "end") {
                ended = true;
            } else if (word == "towerdef-bot:" || word == "log:") {
                if (!out.failure.empty()) out.failure += "; ";
                // Drops the leading word: "log: x" gives "x". A line without a space is kept
                // whole, as npos + 1 is 0.
                out.failure += line.substr(line.find(' ') + 1);
            }
        }
        // A reason already noted says more than a missing "end", so it is left alone.
        if (!ended && out.failure.empty()) out.failure = "the measuring bot (" + it->set + ") ended before its last play";
        std::error_code ec;
        if (!std::getenv("TOWERDEF_BOT_KEEP")) fs::remove_all(saveCopyFor(it->index, it->set), ec);
        it = running_.erase(it);
    }
}

std::map<int, Measurer::Outcome> Measurer::finish() {
    while (!running_.empty()) reap(true);
    // The two processes of a level end in either order: the plays with every offered type first.
    for (auto& [index, out] : done_)
        std::stable_partition(out.plays.begin(), out.plays.end(), [](const PlayResult& p) { return !p.dropsOnly(); });
    return done_;
}

// --- the measuring bot ------------------------------------------------------------------

int Measurer::measure(const Player::Options& options, int theme, int level, const std::string& expectFile,
                      const std::string& notesFile, const std::string& set, const std::vector<int>& made) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a measure ends with the campaign that started it
    Player player(options);
    Routes(player).toMainMenu();
    // The copy must hold the saved game as the campaign left it.
    const Json& saved = player.last()["gameData"];
    std::ifstream expect(expectFile);
    std::string key;
    double value = 0;
    // A copy that differs must stop the measure before any play, or the result would belong to
    // another saved game.
    while (expect >> key >> value) {
        if (std::abs(valueOf(saved[key]) - value) > 1e-6)
            throw BotFailure("the copy of the saved game shows " + key + " " + std::to_string(valueOf(saved[key])) +
                             ", the campaign had " + std::to_string(value));
    }
    std::ifstream notesIn(notesFile);
    Campaign campaign(player, Campaign::Options{});
    // The stream iterators take the notes whole, blanks and line ends included.
    const Campaign::Measure m = campaign.measureLevel(
        theme, level, std::string(std::istreambuf_iterator<char>(notesIn), {}), set == "drops", made);
    if (m.wonDoingNothing) std::printf("won-doing-nothing\n");
    for (const PlayResult& r : m.plays) std::printf("%s\n", r.line().c_str());
    for (const std::string& p : campaign.problems()) std::printf("log: %s\n", p.c_str());
    // Printed last, so that finding it tells reap() the plays and problems before it were all
    // written.
    std::printf("end\n");
    return 0;
}
