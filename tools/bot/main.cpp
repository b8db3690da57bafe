// towerdef-bot: plays the real game as a person would, through the simulator.
//
//   towerdef-bot campaign [--last N] [--skill X] [--shots DIR] [--verbose]
//       the whole game from a fresh installation (every level lost once and won), checked
//       against the game's rules and the saved progress; exit code 1 on any problem
//   towerdef-bot report [--out DIR] [--jobs N]
//       the campaign with every level's portfolio of plays measured beside it (--jobs
//       processes at once, 4 by default), written up as DIR/campaign.md with its plot and
//       screenshots (DIR: docs); exit code 1 also when a balance rule does not hold
//   towerdef-bot measure THEME LEVEL --settings DIR [--expect FILE] [--notes FILE] [--set offered|drops] [--made LIST]
//       the portfolio of one level on a saved game (what `report` runs beside the campaign)
//   towerdef-bot play THEME LEVEL [--skill X] [--lose] [--strategy NAME [--pace full|slow] [--made LIST]]
//       one level of the saved game in --settings, started from the level map: the bot's own
//       play at a skill, doing nothing, or one strategy of the portfolio (with --made, only
//       those types)
//
// Common options: --resources DIR, --settings DIR (the progress store; default a fresh one),
// --size WxH, --seed N, --trace (every touch on standard error).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BattleBot.h"
#include "Campaign.h"
#include "Measurer.h"
#include "Report.h"
#include "Routes.h"

namespace {

constexpr const char* kUsage =
    "usage: towerdef-bot campaign|report|play THEME LEVEL|measure THEME LEVEL [--last N] [--skill X]\n"
    "       [--shots DIR] [--out DIR] [--jobs N] [--expect FILE] [--notes FILE] [--set offered|drops] [--made LIST]\n"
    "       [--lose] [--strategy NAME] [--pace full|slow] [--resources DIR] [--settings DIR] [--size WxH] [--seed N]\n"
    "       [--verbose] [--trace]\n";

struct Args {
    Player::Options player;
    Campaign::Options campaign;
    std::string command, out = "docs", expect, notes, set = "offered", strategy, pace = "full";
    std::vector<int> made;
    bool madeGiven = false;
    int theme = 0, level = 0, jobs = 4;
    bool lose = false;
};

// "2,5,3" (or "-" for none) into types 1..10; false on anything else.
bool typeList(const char* text, std::vector<int>& out) {
    out.clear();
    const std::string s = text;
    if (s == "-") return true;
    size_t at = 0;
    while (at <= s.size()) {
        const size_t end = std::min(s.find(',', at), s.size());
        const std::string item = s.substr(at, end - at);
        if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos) return false;
        const int t = std::atoi(item.c_str());
        if (t < 1 || t > 10) return false;
        out.push_back(t);
        at = end + 1;
    }
    return true;
}

bool parse(int argc, char** argv, Args& a) {
    a.player.resources = TOWERDEF_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "campaign" || arg == "report") a.command = arg;
        else if ((arg == "play" || arg == "measure") && i + 2 < argc)
            a.command = arg, a.theme = std::atoi(argv[++i]), a.level = std::atoi(argv[++i]);
        else if (arg == "--expect" && (v = next())) a.expect = v;
        else if (arg == "--notes" && (v = next())) a.notes = v;
        else if (arg == "--jobs" && (v = next())) a.jobs = std::atoi(v);
        else if (arg == "--set" && (v = next()) && (std::string(v) == "offered" || std::string(v) == "drops")) a.set = v;
        else if (arg == "--made" && (v = next()) && typeList(v, a.made)) a.madeGiven = true;
        else if (arg == "--strategy" && (v = next())) a.strategy = v;
        else if (arg == "--pace" && (v = next())) a.pace = v;
        else if (arg == "--verbose") a.campaign.verbose = true;
        else if (arg == "--trace") a.player.trace = true;
        else if (arg == "--lose") a.lose = true;
        else if (arg == "--last" && (v = next())) a.campaign.lastLevel = std::atoi(v);
        else if (arg == "--skill" && (v = next())) a.campaign.skill = std::atof(v);
        else if (arg == "--shots" && (v = next())) a.campaign.shots = v;
        else if (arg == "--out" && (v = next())) a.out = v;
        else if (arg == "--resources" && (v = next())) a.player.resources = v;
        else if (arg == "--settings" && (v = next())) a.player.settingsDir = v;
        else if (arg == "--seed" && (v = next())) a.player.seed = std::atoll(v);
        else if (arg == "--size" && (v = next()) && std::sscanf(v, "%dx%d", &a.player.width, &a.player.height) == 2) continue;
        else return false;
    }
    return !a.command.empty() && a.jobs >= 1 && a.campaign.lastLevel >= 1 && a.campaign.lastLevel <= 40 &&
           ((a.command != "play" && a.command != "measure") ||
            (a.theme >= 1 && a.theme <= 4 && a.level >= 1 && a.level <= 10));
}

int playOne(const Args& a) {
    Player player(a.player);
    Routes routes(player);
    RoadMemory roads;
    TowerNotes notes;
    routes.toMainMenu();
    routes.play();
    routes.toLevelMap();
    routes.startLevel(a.theme, a.level);
    Play play = a.lose ? strategies::nothing() : strategies::own(a.campaign.skill);
    if (!a.strategy.empty()) {
        auto named = strategies::named(a.strategy, a.pace, a.level == 5 || a.level == 9);
        if (!named) throw BotFailure("no strategy " + a.strategy + " at pace " + a.pace + " for this level");
        play = *named;
        play.dropsOnly = a.madeGiven;
    }
    BattleBot bot(player, roads, notes, play, a.made);
    const BattleRecord r = bot.play();
    std::string types;
    for (auto [type, lv] : r.towers) {
        types += ' ';
        types += std::to_string(type) + ":" + std::to_string(lv);
    }
    std::printf("map %d %s, %s: %s, gold %d, home %d, time left %d, waves %d, built %d, upgraded %d, kills %d, %.1f s,"
                " towers%s\n",
                r.mapId, r.kind.c_str(), play.name().c_str(), r.won ? "won" : "lost", r.gold, r.homeHp, r.timeLeft,
                r.wavesReached, r.built, r.upgraded, r.kills, r.playTime, types.c_str());
    for (const std::string& line : player.problems()) std::printf("log: %s\n", line.c_str());
    return player.problems().empty() ? 0 : 1;
}

int playCampaign(Args& a) {
    std::unique_ptr<Measurer> measurer;
    if (a.command == "report") {
        a.campaign.shots = a.out + "/campaign";
        const char* tmp = std::getenv("TMPDIR");
        std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/towerdef-bot-XXXXXX";
        if (!mkdtemp(work.data())) throw BotFailure("cannot make a folder for the measures");
        measurer = std::make_unique<Measurer>(a.player, work, a.jobs);
        a.campaign.measurer = measurer.get();
    }
    if (!a.campaign.shots.empty()) std::filesystem::create_directories(a.campaign.shots);
    const auto begin = std::chrono::steady_clock::now();
    Player player(a.player);
    Campaign campaign(player, a.campaign);
    std::string stopped;
    try {
        campaign.run();
    } catch (const BotFailure& f) {
        // The report still shows how far the campaign came.
        if (!measurer) throw;
        stopped = f.what();
    }
    if (measurer) {
        campaign.takeMeasures(measurer->finish());
        std::error_code ec;
        // TOWERDEF_BOT_KEEP keeps the measures' saves, notes and outputs, to play one again.
        if (!std::getenv("TOWERDEF_BOT_KEEP")) std::filesystem::remove_all(measurer->workDir(), ec);
        else std::fprintf(stderr, "the measures are kept in %s\n", measurer->workDir().c_str());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const std::vector<std::string> problems = campaign.problems();
    std::printf("campaign: %zu levels, %.0f s of play (%.1f h), %.0f s of wall time, %zu problems\n",
                campaign.levels().size(), player.playTime(), player.playTime() / 3600, wall, problems.size());
    for (const std::string& p : problems) std::printf("problem: %s\n", p.c_str());
    std::vector<std::string> broken;
    if (a.command == "report") broken = Report::write(a.out, campaign, player.playTime(), wall, a.player.resources);
    for (const std::string& rule : broken) std::printf("does not hold: %s\n", rule.c_str());
    if (a.command == "report" && broken.empty()) std::printf("every balance rule holds\n");
    if (!stopped.empty()) {
        std::fprintf(stderr, "towerdef-bot: %s\n", stopped.c_str());
        return 1;
    }
    return problems.empty() && broken.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        if (a.command == "measure")
            return Measurer::measure(a.player, a.theme, a.level, a.expect, a.notes, a.set, a.made);
        return a.command == "play" ? playOne(a) : playCampaign(a);
    } catch (const BotFailure& f) {
        std::fprintf(stderr, "towerdef-bot: %s\n", f.what());
        return 1;
    }
}
