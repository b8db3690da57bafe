#include "Report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Campaign.h"
#include "Plot.h"

namespace {

std::string minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d min %02d s", int(seconds) / 60, int(seconds) % 60);
    return text;
}

std::string fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string difficultyText(double d) { return d < 0 ? "–" : d > 1 ? "not won" : fixed(d, 2); }

char kindMark(const std::string& kind) { return kind == "boss" ? 'b' : kind == "attack" ? 'a' : 'd'; }

// The difficulties of an earlier measure, one per level, from its TSV (empty when none).
std::vector<Plot::Mark> readBefore(const std::string& path) {
    std::vector<Plot::Mark> marks;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string index, label, kind, difficulty;
        if (!(row >> index >> label >> kind >> difficulty)) continue;
        const double d = difficulty == "not-won" ? 2.0 : std::atof(difficulty.c_str());
        marks.push_back({d, kindMark(kind)});
    }
    return marks;
}

}  // namespace

void Report::write(const std::string& dir, const Campaign& campaign, double playSeconds, double wallSeconds) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(dir) / "campaign");
    const std::string tsv = dir + "/campaign/difficulty.tsv";
    std::vector<Plot::Mark> now;
    std::ofstream table(tsv);
    table << "index\tlabel\tkind\tdifficulty\tstars\tscore\tgold\thome\ttimeLeft\tplaySeconds\n";
    int index = 0, battles = 1;  // the guided battle
    for (const LevelPlay& l : campaign.levels()) {
        ++index;
        battles += 2 + int(l.tries.size());
        now.push_back({l.difficulty < 0 ? 0 : l.difficulty, kindMark(l.kind)});
        table << index << '\t' << l.label << '\t' << l.kind << '\t'
              << (l.difficulty > 1 ? "not-won" : fixed(l.difficulty, 3)) << '\t' << l.result.stars << '\t'
              << l.result.score << '\t' << l.won.gold << '\t' << l.won.homeHp << '\t' << l.won.timeLeft << '\t'
              << fixed(l.won.playTime, 1) << '\n';
    }
    const std::vector<Plot::Mark> before = readBefore(dir + "/campaign/difficulty-before.tsv");
    Plot::write(dir + "/campaign/difficulty.png", now, before);

    std::ofstream md(dir + "/campaign.md");
    md << "# The campaign, played by the bot\n\n"
       << "Written by `towerdef-bot report` (tools/bot/README.md): the playing bot went through the whole game\n"
       << "from a fresh installation, touching only what a player sees — the logo, the main menu, the guided\n"
       << "first battle and the workshop's guided manufacture, then all 40 levels in the order they unlock, each\n"
       << "lost once (nothing built in defence and boss levels, units sent one at a time in attack levels) and\n"
       << "won, with every tower type made in the workshop as soon as its material was in stock and every\n"
       << "achievement claimed once reached.\n\n"
       << "- " << battles << " battles, " << minutes(playSeconds) << " of play at the device (the bot plays at double "
       << "speed), " << minutes(wallSeconds) << " of wall time on the machine that wrote this.\n"
       << "- Problems seen: " << campaign.problems().size() << ".\n\n"
       << "## Difficulty\n\n"
       << "A level's difficulty is the lowest skill at which the bot still wins it: from the win at skill 1 the\n"
       << "skill steps down by 0.05 until the level is lost, and the last skill that won is the difficulty (at\n"
       << "skill 0 the bot does nothing, and every level is lost). Skill is how much of the gold it has\n"
       << "earned the bot is willing to spend (the rest it keeps back) and how quickly it reacts (4 s between two\n"
       << "decisions at skill 0, 0.4 s at skill 1); in attack levels it is how quickly it sends its units.\n\n"
       << "![difficulty through the campaign](campaign/difficulty.png)\n\n"
       << "Circles are defence levels, squares boss levels, triangles attack levels; the bands are the four\n"
       << "themes." << (before.empty() ? "" : " The grey dashed curve is the measure before the tables were tuned.")
       << "\n\n## Levels\n\n"
       << "Stars, score, gold and home points left, boss time left and game time are those of the win at skill 1.\n\n"
       << "| level | kind | difficulty | stars | score | gold left | home left | time left | game time |\n"
       << "|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelPlay& l : campaign.levels()) {
        md << "| " << l.label << " | " << l.kind << " | " << difficultyText(l.difficulty) << " | " << l.result.stars
           << " | " << l.result.score << " | " << l.won.gold << " | "
           << (l.kind == "boss" ? std::string("–") : std::to_string(l.won.homeHp)) << " | "
           << (l.kind == "boss" ? std::to_string(l.won.timeLeft) + " s" : std::string("–")) << " | "
           << fixed(l.won.playTime, 0) << " s |\n";
    }
    md << "\n## Moments\n\n"
       << "Screenshots the simulator took during the campaign (1136 × 800).\n\n";
    const std::pair<const char*, const char*> shots[] = {
        {"main-menu", "The main menu on a fresh installation"},
        {"workshop", "The workshop's guided first visit"},
        {"result", "The result of the first level won"},
        {"battle-theme1", "A busy battle of theme 1 (level 1-6)"},
        {"battle-theme2", "A busy battle of theme 2 (level 2-6)"},
        {"battle-theme3", "A busy battle of theme 3 (level 3-6)"},
        {"battle-theme4", "A busy battle of theme 4 (level 4-6)"},
        {"level-map", "The level map at the end: all 40 flags passed"},
    };
    for (auto [name, caption] : shots)
        if (fs::exists(fs::path(dir) / "campaign" / (std::string(name) + ".png")))
            md << "### " << caption << "\n\n![" << caption << "](campaign/" << name << ".png)\n\n";
    const std::vector<std::string> problems = campaign.problems();
    if (!problems.empty()) {
        md << "## Problems\n\n";
        for (const std::string& p : problems) md << "- " << p << "\n";
    }
}
