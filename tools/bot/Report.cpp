/*
 * Turns a played campaign into files under one directory: a tab-separated table, a curve as a PNG
 * and a Markdown page. One pass over the levels fills the table, the curve's marks and the battle
 * count together, so the page, which quotes those totals, is written after it. An earlier table,
 * when there is one, is read back and feeds both the plot and an extra column. The balance rules
 * are worked out from the levels alone and printed with their exceptions. Throughout, a negative
 * difficulty means there is no figure and one above 1 means the level was not won.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Campaign.h"
#include "Plot.h"

namespace {

// Fractions of a second are cut off, not rounded: 125.7 becomes 125 and gives "2 min 05 s".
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

// The order of the tests matters: a negative value gives a dash, a value above 1 gives words, and
// only 0 to 1 is printed as a number, so 0.6 reads "0.60".
std::string difficultyText(double d) { return d < 0 ? "–" : d > 1 ? "not won" : fixed(d, 2); }

char kindMark(const std::string& kind) { return kind == "boss" ? 'b' : kind == "attack" ? 'a' : 'd'; }

// The difficulties of an earlier measure, one per level, from its TSV (empty when none).
std::vector<Plot::Mark> readBefore(const std::string& path) {
    // A file that cannot be opened makes every read fail, so the result is simply empty, and
    // callers take empty to mean that there is no earlier curve.
    std::vector<Plot::Mark> marks;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string index, label, kind, difficulty;
        // Only the first four columns are read, split at any white space, so index, label, kind
        // and difficulty must stay first in the table and hold no spaces. Rows with fewer fields
        // are skipped, which would shift later levels, as marks are matched by position.
        if (!(row >> index >> label >> kind >> difficulty)) continue;
        // The table writes "not-won" in place of a number; 2.0 stands in for it because any value
        // above 1 is treated as not won by the plot and the page.
        const double d = difficulty == "not-won" ? 2.0 : std::atof(difficulty.c_str());
        marks.push_back({d, kindMark(kind)});
    }
    return marks;
}

// The balance the difficulty curve must show, each with whether it holds and where not.
struct Check {
    std::string rule;
    // One entry for each place where the rule fails; an empty list means that it holds.
    std::vector<std::string> breaks;
};

// Expects the levels in campaign order with none left out, since neighbours and themes are found
// by position. Levels with a negative difficulty are passed over as subjects of the rules.
std::vector<Check> balanceChecks(const std::vector<LevelPlay>& levels) {
    constexpr double kSmallStep = 0.10;
    // A level not won counts as 1.0, the hardest measurable, so that the value used to mark it
    // cannot distort means and differences.
    auto d = [](const LevelPlay& l) { return l.difficulty > 1 ? 1.0 : l.difficulty; };
    std::vector<Check> checks(5);
    checks[0].rule = "difficulty never falls by more than " + fixed(kSmallStep, 2) + " from one level to the next";
    checks[1].rule = "each theme is harder than the one before (mean difficulty)";
    checks[2].rule = "boss levels are the peaks of their themes (no defence or attack level before them in the theme harder)";
    checks[3].rule = "attack levels are as demanding as their neighbours (within " + fixed(kSmallStep, 2) + ")";
    checks[4].rule = "every level is lost doing nothing and won at skill 1";
    // Indexed by the theme number itself, 1 to 4, so slot 0 stays unused.
    double sums[5] = {}, counts[5] = {};
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelPlay& l = levels[i];
        if (l.difficulty < 0) continue;
        sums[l.theme] += d(l), counts[l.theme] += 1;
        if (l.lost.won || !l.won.won) checks[4].breaks.push_back(l.label);
        // The 1e-9 keeps rounding from breaking a fall of exactly one step. A fall from 0.50 to
        // 0.40 holds; one from 0.55 to 0.40 is listed.
        if (i > 0 && levels[i - 1].difficulty >= 0 && d(levels[i - 1]) - d(l) > kSmallStep + 1e-9)
            checks[0].breaks.push_back(levels[i - 1].label + " " + fixed(d(levels[i - 1]), 2) + " to " + l.label + " " +
                                       fixed(d(l), 2));
        if (l.kind == "boss") {
            // Goes back to the first level of the boss's own theme. For level 10 of theme 2, i is
            // 19 and j runs from 10 to 18. A list with missing levels would make this start in the
            // wrong theme or wrap below zero.
            for (size_t j = i - size_t(l.level - 1); j < i; ++j)
                if (levels[j].kind != "boss" && d(levels[j]) > d(l) + 1e-9)
                    checks[2].breaks.push_back(l.label + " below " + levels[j].label);
        }
        // The first and last levels of the campaign lack a neighbour on one side and are not
        // checked.
        if (l.kind == "attack" && i > 0 && i + 1 < levels.size()) {
            // Neighbours at 0.40 and 0.60 give 0.50, so an attack level at 0.58 holds and one at
            // 0.62 is listed.
            const double around = (d(levels[i - 1]) + d(levels[i + 1])) / 2;
            if (std::abs(d(l) - around) > kSmallStep + 1e-9)
                checks[3].breaks.push_back(l.label + " " + fixed(d(l), 2) + " beside " + fixed(around, 2));
        }
    }
    // Themes without a measured level are left out, which also avoids a division by zero. Equal
    // means count as a break, because the rule asks for harder, not as hard.
    for (int t = 2; t <= 4; ++t)
        if (counts[t] && counts[t - 1] && sums[t] / counts[t] <= sums[t - 1] / counts[t - 1])
            checks[1].breaks.push_back("theme " + std::to_string(t) + " " + fixed(sums[t] / counts[t], 2) + " after " +
                                       fixed(sums[t - 1] / counts[t - 1], 2));
    return checks;
}

}  // namespace

void Report::write(const std::string& dir, const Campaign& campaign, double playSeconds, double wallSeconds) {
    namespace fs = std::filesystem;
    // Makes `dir` itself as well when needed. It has to come first, since opening an output stream
    // does not create directories.
    fs::create_directories(fs::path(dir) / "campaign");
    const std::string tsv = dir + "/campaign/difficulty.tsv";
    std::vector<Plot::Mark> now;
    std::ofstream table(tsv);
    table << "index\tlabel\tkind\tdifficulty\tstars\tscore\tgold\thome\ttimeLeft\tplaySeconds\ttries\n";
    int index = 0, battles = 1;  // the guided battle
    size_t runs = 0;
    for (const LevelPlay& l : campaign.levels()) {
        ++index;
        // The two are the lost battle and the won one; the tries of the measuring runs are added
        // on top. A level with 3 runs of 10 tries adds 32 battles.
        battles += 2;
        for (const auto& run : l.runs) battles += int(run.size());
        // The page states one number of runs for all levels, so the largest is kept.
        runs = std::max(runs, l.runs.size());
        // A negative difficulty is drawn at 0, while values above 1 pass unchanged so that the
        // plot can show them as not won.
        now.push_back({l.difficulty < 0 ? 0 : l.difficulty, kindMark(l.kind)});
        table << index << '\t' << l.label << '\t' << l.kind << '\t'
              << (l.difficulty > 1 ? "not-won" : fixed(l.difficulty, 3)) << '\t' << l.result.stars << '\t'
              << l.result.score << '\t' << l.won.gold << '\t' << l.won.homeHp << '\t' << l.won.timeLeft << '\t'
              << fixed(l.won.playTime, 1) << '\t';
        // The last column lists each run's tries in order, + for a win and - for a loss, with a
        // bar between runs: "1.00+ 0.95- | 1.00+ 0.95+". Its spaces do no harm to readBefore,
        // which stops at the fourth column.
        for (size_t r = 0; r < l.runs.size(); ++r) {
            if (r) table << "| ";
            for (auto [skill, won] : l.runs[r]) table << fixed(skill, 2) << (won ? "+" : "-") << ' ';
        }
        table << '\n';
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
       << "A level's difficulty is the lowest skill at which the bot still wins it. The bot plays the level at\n"
       << "skill 1, 0.95, 0.90 ... down to 0.05 (or until four losses in a row), and the run's difficulty is\n"
       << "the lowest skill it wins at on the way down before two losses in a row: a single stray loss is\n"
       << "passed over, and wins below two losses (an attack level won by a trickle of units sent seconds\n"
       << "apart) are listed but not counted. Each level is measured by " << runs << " such run" << (runs == 1 ? "" : "s")
       << ", each with the\n"
       << "game's random source seeded apart, on copies of the saved game as the campaign left it before the\n"
       << "level; its difficulty is their median. At skill 0 the bot does nothing; every level is then lost.\n"
       << "Skill is how much of the gold it has earned the bot is willing to spend (the rest it keeps back)\n"
       << "and how quickly it reacts (4 s between two decisions at skill 0, 0.4 s at skill 1); in attack levels\n"
       << "it is how quickly it sends its units. The table `campaign/difficulty.tsv` lists every run's tries.\n\n"
       << "![difficulty through the campaign](campaign/difficulty.png)\n\n"
       << "Circles are defence levels, squares boss levels, triangles attack levels; the bands are the four\n"
       << "themes." << (before.empty() ? "" : " The grey dashed curve is the measure before the tables were tuned.")
       << "\n\n";
    md << "What the curve must show:\n\n";
    for (const Check& c : balanceChecks(campaign.levels())) {
        // A broken rule lists its exceptions in brackets, separated by commas; a rule that holds
        // ends straight after its text.
        md << "- " << (c.breaks.empty() ? "holds: " : "does not hold: ") << c.rule;
        for (size_t k = 0; k < c.breaks.size(); ++k) md << (k ? ", " : " (") << c.breaks[k];
        md << (c.breaks.empty() ? "" : ")") << ".\n";
    }
    // The extra column appears in the heading, in the separator row and in each level's row under
    // the same condition; all three must change together or the table falls apart.
    md << "\n## Levels\n\n"
       << "Stars, score, gold and home points left, boss time left and game time are those of the win at skill 1.\n\n"
       << "| level | kind | difficulty |" << (before.empty() ? "" : " before tuning |")
       << " stars | score | gold left | home left | time left | game time |\n"
       << "|---|---|---|" << (before.empty() ? "" : "---|") << "---|---|---|---|---|---|\n";
    size_t row = 0;
    for (const LevelPlay& l : campaign.levels()) {
        md << "| " << l.label << " | " << l.kind << " | " << difficultyText(l.difficulty) << " | ";
        // The earlier measure may cover fewer levels than this campaign; the ones beyond its end
        // get a dash.
        if (!before.empty()) md << (row < before.size() ? difficultyText(before[row].value) : "–") << " | ";
        ++row;
        // Boss levels show the time left and a dash for home points, the other kinds the reverse.
        md << l.result.stars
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
    // A screenshot that was not taken is left out, so the page has no broken pictures.
    for (auto [name, caption] : shots)
        if (fs::exists(fs::path(dir) / "campaign" / (std::string(name) + ".png")))
            md << "### " << caption << "\n\n![" << caption << "](campaign/" << name << ".png)\n\n";
    const std::vector<std::string> problems = campaign.problems();
    if (!problems.empty()) {
        md << "## Problems\n\n";
        for (const std::string& p : problems) md << "- " << p << "\n";
    }
}
