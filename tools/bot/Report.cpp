#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Balance.h"
#include "Campaign.h"
#include "Plot.h"

namespace {

// Fractions of a second are cut off, not rounded: 125.7 becomes 125 and gives "2 min 05 s".
std::string minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d min %02d s", int(seconds) / 60, int(seconds) % 60);
    return text;
}

using balance::fixed;

std::string shareText(double d) { return d < 0 ? "–" : fixed(d, 2); }

char kindMark(const std::string& kind) { return kind == "boss" ? 'b' : kind == "attack" ? 'a' : 'd'; }

std::string typesText(const std::vector<int>& types) {
    const std::string s = portfolio::joined(types, ' ');
    return s.empty() ? "–" : s;
}

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The share lost of an earlier measure, one per level, from its TSV (empty when none).
std::vector<Plot::Mark> readBefore(const std::string& path) {
    std::vector<Plot::Mark> marks;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string index, label, kind, difficulty;
        if (!(row >> index >> label >> kind >> difficulty)) continue;
        marks.push_back({difficulty == "–" || difficulty == "-" ? 0.0 : std::atof(difficulty.c_str()), kindMark(kind)});
    }
    return marks;
}

// An earlier measure's plays by level label, from its portfolio TSV (empty when none).
std::map<std::string, std::vector<PlayResult>> readPlays(const std::string& path) {
    std::map<std::string, std::vector<PlayResult>> plays;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        std::string rest = line.substr(tab2 + 1);
        std::replace(rest.begin(), rest.end(), '\t', ' ');
        if (auto r = PlayResult::parse("play " + rest)) plays[line.substr(tab1 + 1, tab2 - tab1 - 1)].push_back(*r);
    }
    return plays;
}

// The worth of every tower type per gold in every level, as tools/bot/best_buys.py reads
// the tables.
std::vector<TowerValue> towerValues(const std::string& resources, std::string& failure) {
    std::vector<TowerValue> values;
    const std::string command = std::string("/usr/bin/python3 ") + TOWERDEF_SOURCE_DIR + "/tools/bot/best_buys.py '" +
                                resources + "' --values";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        failure = "tools/bot/best_buys.py could not be run";
        return values;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        TowerValue v;
        char purpose[32] = {};
        if (std::sscanf(line, "%d %d %31s %lf %lf", &v.mapId, &v.type, purpose, &v.value, &v.gun) == 5) {
            v.purpose = purpose;
            values.push_back(v);
        }
    }
    if (pclose(pipe) != 0 || values.empty()) failure = "tools/bot/best_buys.py --values gave no table";
    return values;
}

// One play in a cell: stars and home points (boss levels: seconds) left when won, "x" when lost.
std::string playMark(const PlayResult* p, const std::string& kind) {
    if (!p) return ".";
    if (!p->won) return "x";
    return std::to_string(p->stars) + ":" + std::to_string(kind == "boss" ? p->timeLeft : p->homeHp);
}

const PlayResult* find(const std::vector<PlayResult>& plays, const std::string& strategy, const std::string& pace,
                       const std::string& set) {
    for (const PlayResult& p : plays)
        if (p.strategy == strategy && p.pace == pace && (set.empty() || p.set == set)) return &p;
    return nullptr;
}

// The strategies of the plays, in the portfolio's order: the bot's own first, the one-type
// ones by type in the middle.
std::vector<std::string> strategyColumns(const std::vector<std::vector<PlayResult>>& all, bool attack) {
    std::vector<std::string> order = attack ? std::vector<std::string>{"bot", "rush", "strongest", "trickle", "timed"}
                                            : std::vector<std::string>{"bot", "cheapest"};
    if (!attack) {
        std::set<int> types;
        for (const auto& plays : all)
            for (const PlayResult& p : plays)
                if (p.strategy.rfind("upgrade-", 0) == 0) types.insert(std::atoi(p.strategy.c_str() + 8));
        for (int t : types) order.push_back("upgrade-" + std::to_string(t));
        for (const char* s : {"in-turn", "control", "area"}) order.push_back(s);
    }
    return order;
}

struct Row {
    std::string label, kind;
    const std::vector<PlayResult>* plays;
};

void playsTable(std::ostream& md, const std::vector<Row>& rows, bool attack) {
    std::vector<std::vector<PlayResult>> all;
    for (const Row& r : rows)
        if ((r.kind == "attack") == attack) all.push_back(*r.plays);
    if (all.empty()) return;
    const std::vector<std::string> columns = strategyColumns(all, attack);
    md << "| level | lost |";
    for (const std::string& c : columns) md << ' ' << c << " |";
    md << "\n|---|---|";
    for (size_t k = 0; k < columns.size(); ++k) md << "---|";
    md << '\n';
    for (const Row& r : rows) {
        if ((r.kind == "attack") != attack) continue;
        md << "| " << r.label << " | " << shareText(r.plays->empty() ? -1 : portfolio::shareLost(*r.plays)) << " |";
        for (const std::string& c : columns) {
            md << ' ';
            if (attack) {
                md << playMark(find(*r.plays, c, "full", ""), r.kind) << ' ' << playMark(find(*r.plays, c, "slow", ""), r.kind);
            } else {
                md << playMark(find(*r.plays, c, "full", "offered"), r.kind) << ' '
                   << playMark(find(*r.plays, c, "full", "drops"), r.kind) << ' '
                   << playMark(find(*r.plays, c, "slow", "offered"), r.kind) << ' '
                   << playMark(find(*r.plays, c, "slow", "drops"), r.kind);
            }
            md << " |";
        }
        md << '\n';
    }
    md << '\n';
}

void writeChecks(std::ostream& md, const std::vector<Check>& checks) {
    for (const Check& c : checks) {
        md << "- " << (c.holds() ? "holds" : "does not hold");
        if (c.holds() && c.margin < 1e8) md << " (least room " << fixed(c.margin, 2) << ", " << c.tightest << ")";
        md << ": " << c.rule;
        for (size_t k = 0; k < c.breaks.size(); ++k) md << (k ? ", " : " (") << c.breaks[k];
        md << (c.breaks.empty() ? "" : ")") << ".\n";
    }
}

}  // namespace

std::vector<std::string> Report::write(const std::string& dir, const Campaign& campaign, double playSeconds, double wallSeconds,
                   const std::string& resources) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(dir) / "campaign");
    const std::vector<LevelPlay>& levels = campaign.levels();
    std::vector<Plot::Mark> now;
    std::ofstream table(dir + "/campaign/difficulty.tsv");
    std::ofstream plays(dir + "/campaign/portfolio.tsv");
    table << "index\tlabel\tkind\tshareLost\tfullDropsWon\tslowLost\tstars\tscore\tgold\thome\ttimeLeft\tplaySeconds\n";
    plays << "index\tlabel\tstrategy\tpace\tset\twon\tstars\tscore\tgold\thome\ttimeLeft\twaves\tplaySeconds\ttypes\n";
    int index = 0, battles = 1;  // the guided battle
    for (const LevelPlay& l : levels) {
        ++index;
        battles += 2 + int(l.plays.size());
        now.push_back({l.difficulty < 0 ? 0 : l.difficulty, kindMark(l.kind)});
        table << index << '\t' << l.label << '\t' << l.kind << '\t' << shareText(l.difficulty) << '\t'
              << shareText(balance::fullDropsWon(l)) << '\t' << shareText(balance::slowLost(l)) << '\t'
              << l.result.stars << '\t' << l.result.score << '\t' << l.won.gold << '\t' << l.won.homeHp << '\t'
              << l.won.timeLeft << '\t' << fixed(l.won.playTime, 1) << '\n';
        for (const PlayResult& p : l.plays) {
            std::string line = p.line().substr(5);  // without "play "
            std::replace(line.begin(), line.end(), ' ', '\t');
            plays << index << '\t' << l.label << '\t' << line << '\n';
        }
    }
    const std::vector<Plot::Mark> before = readBefore(dir + "/campaign/difficulty-before.tsv");
    Plot::write(dir + "/campaign/difficulty.png", now, before);
    std::string valueFailure;
    const std::vector<TowerValue> values = towerValues(resources, valueFailure);
    const std::array<int, 5> stockAtEnd = campaign.dropsLeft();
    const std::vector<Check> checks = balance::checks(levels, values, stockAtEnd);
    std::vector<std::string> problems = campaign.problems();
    if (!valueFailure.empty()) problems.push_back(valueFailure);

    std::ofstream md(dir + "/campaign.md");
    md << "# The campaign, played by the bot\n\n"
       << "Written by `towerdef-bot report` (tools/bot/README.md): the playing bot went through the whole game\n"
       << "from a fresh installation, touching only what a player sees — the logo, the main menu, the guided\n"
       << "first battle and the workshop's guided manufacture, then all 40 levels in the order they unlock, each\n"
       << "lost once (nothing built in defence and boss levels, units sent one at a time in attack levels) and\n"
       << "won, with every tower type made in the workshop as soon as its material was in stock (a type a level\n"
       << "offers that is not made yet with what the stock lacked bought in the shop) and every achievement\n"
       << "claimed once reached. Beside it, every level was played in a portfolio of strategies.\n\n"
       << "- " << battles << " battles, " << minutes(playSeconds) << " of the campaign's play at the device (the bot "
       << "plays at double speed), " << minutes(wallSeconds) << " of wall time on the machine that wrote this.\n"
       << "- Problems seen: " << problems.size() << ".\n\n"
       << "## Difficulty: the share of a portfolio of plays lost\n\n"
       << "Each level is played from a copy of the saved game as the campaign left it before the level, by a\n"
       << "player who has lost it once doing nothing and then won it once with the bot's own play (to learn\n"
       << "its roads), in every play of its portfolio: each strategy at full skill (a decision every 0.4 s,\n"
       << "spending all it earns) and at a slower, thriftier one (every 2 s, keeping a fifth of what it earns\n"
       << "back), with two tower sets: every type the level offers, and only the types a player who never\n"
       << "opens the shop has made by then from the campaign's own drops and achievements. Every strategy plays\n"
       << "through the screen alone and builds on the free spot that covers most road for the type it builds.\n\n"
       << "- Defence and boss levels: `bot` the bot's own (the best damage per gold over every spot, type and\n"
       << "  upgrade, marking obstacles on better spots); `cheapest` the cheapest type whenever the gold allows,\n"
       << "  then the cheapest upgrade; `upgrade-T` one type, each tower taken to level 3 before the next is\n"
       << "  built (one such strategy for every type of the set); `in-turn` the set's types one after\n"
       << "  the other; `control` a damage type, then a slowing or stopping type, and so on; `area` the best\n"
       << "  area type. All but the bot's own upgrade by the best upgrade per gold (`cheapest`: the cheapest)\n"
       << "  once no free spot covers any road.\n"
       << "- Attack levels: `bot` the slowest type first, one unit a decision, so the wave arrives as one\n"
       << "  crowd; `rush` one of every type at each decision; `strongest` the toughest type first; `trickle`\n"
       << "  one unit every 2.5 s at least; `timed` three units at a time, the next three once the towers'\n"
       << "  shots at them have landed, so they cross while the towers reload.\n\n"
       << "A level's difficulty is the share of its plays it wins against the player: the share lost.\n\n"
       << "![share of the portfolio lost through the campaign](campaign/difficulty.png)\n\n"
       << "Circles are defence levels, squares boss levels, triangles attack levels; the bands are the four\n"
       << "themes." << (before.empty() ? "" : " The grey dashed curve is the measure before the tables were tuned.")
       << " `campaign/portfolio.tsv` lists every play.\n\n";
    md << "What the balance must show (with the least room where a rule holds):\n\n";
    writeChecks(md, checks);

    md << "\n## Levels\n\n"
       << "Lost: the share of the portfolio lost; full won: the share of the full-skill strategies with the\n"
       << "drops-only set that win (attack levels: of all full-skill strategies); slow lost: the share of the\n"
       << "slower plays lost; best win: the winning play with the best score and the tower types standing at\n"
       << "its end. Stars, score and time are those of the campaign's win.\n\n"
       << "| level | kind | lost |" << (before.empty() ? "" : " before tuning |")
       << " full won | slow lost | best win | its score | its towers | stars | score | game time |\n"
       << "|---|---|---|" << (before.empty() ? "" : "---|") << "---|---|---|---|---|---|---|---|\n";
    size_t row = 0;
    for (const LevelPlay& l : levels) {
        md << "| " << l.label << " | " << l.kind << " | " << shareText(l.difficulty) << " | ";
        if (!before.empty()) md << (row < before.size() ? shareText(before[row].value) : "–") << " | ";
        ++row;
        const PlayResult* best = portfolio::bestWin(l.plays);
        md << shareText(balance::fullDropsWon(l)) << " | " << shareText(balance::slowLost(l)) << " | "
           << (best ? best->strategy + " " + best->pace + " " + best->set : "–") << " | "
           << (best ? std::to_string(best->score) : "–") << " | "
           << (best && l.kind != "attack" ? typesText(best->types) : "–") << " | " << l.result.stars << " | "
           << l.result.score << " | " << fixed(l.won.playTime, 0) << " s |\n";
    }

    std::vector<Row> rows;
    for (const LevelPlay& l : levels) rows.push_back({l.label, l.kind, &l.plays});
    md << "\n## Plays by strategy\n\n"
       << "Each cell holds the strategy's plays: in defence and boss levels at full skill with every offered\n"
       << "type, at full skill with the drops-only set, then the slower play with each set; in attack levels\n"
       << "at full skill, then slower. A win shows its stars and the home points left (boss levels: the\n"
       << "seconds left; attack levels: the attacked base's points left), `x` a loss, `.` no such play (the\n"
       << "set lacks the strategy's type).\n\n";
    playsTable(md, rows, false);
    playsTable(md, rows, true);

    md << "## Tower worth per gold\n\n"
       << "Each tower type at level 3 against the level's own enemies, per gold of all it costs to get\n"
       << "there, at what it is for, as a multiple of what type 5 does per gold at the same: crowds (the\n"
       << "damage of a shot that lands on every unit in its reach, a line or a blast), range (the damage one\n"
       << "unit takes crossing its reach), slowing and stopping (its own damage and what it adds to a level-3\n"
       << "type 5 beside it by keeping units in its reach longer). The last column is type 5's damage per\n"
       << "second per 100 gold. `tools/bot/best_buys.py` works it from the game's tables.\n\n";
    {
        std::map<int, std::map<int, TowerValue>> byLevel;
        for (const TowerValue& v : values) byLevel[v.mapId][v.type] = v;
        md << "| level |";
        for (int t = 1; t <= 10; ++t) md << ' ' << t << " |";
        md << " type 5 per 100 gold |\n|---|";
        for (int t = 0; t <= 10; ++t) md << "---|";
        md << '\n';
        for (const LevelPlay& l : levels) {
            auto it = byLevel.find((l.theme - 1) * 10 + l.level);
            if (it == byLevel.end()) continue;
            md << "| " << l.label << " |";
            double gun = 0;
            for (int t = 1; t <= 10; ++t) {
                auto v = it->second.find(t);
                if (v == it->second.end()) md << " |";
                else md << ' ' << (t == 5 ? std::string("1") : fixed(v->second.ratio(), 2)) << ' '
                        << (t == 5 ? "" : v->second.purpose == "stopping" ? "t" : v->second.purpose.substr(0, 1)) << " |";
                if (v != it->second.end()) gun = v->second.gun;
            }
            md << ' ' << fixed(gun * 100, 1) << " |\n";
        }
        md << "\nd damage, c crowds, r range, s slowing, t stopping.\n\n";
    }

    md << "## Materials from drops alone\n\n"
       << "The player who never opens the shop: the types it has made before each level (it claims every\n"
       << "achievement it reaches and makes every type its stock covers, in the workshop's order), what the\n"
       << "level offers, and its stock of the five materials before the level.\n\n"
       << "| level | made | offered | stock 1 | 2 | 3 | 4 | 5 |\n|---|---|---|---|---|---|---|---|\n";
    for (const LevelPlay& l : levels) {
        md << "| " << l.label << " | " << typesText(l.dropsMade) << " | "
           << (l.kind == "attack" ? "–" : typesText(sorted(l.lost.offer))) << " |";
        for (int s : l.dropsStock) md << ' ' << s << " |";
        md << '\n';
    }
    md << "| end | ";
    std::vector<int> madeAtEnd;
    for (int t = 1; t <= 10; ++t)
        if (campaign.dropsOnly().made(t)) madeAtEnd.push_back(t);
    md << typesText(madeAtEnd) << " | |";
    for (int k = 1; k <= 5; ++k) md << ' ' << campaign.dropsOnly().stock(k) << " |";
    md << "\n| left unused | | |";
    for (int s : stockAtEnd) md << ' ' << s << " |";
    md << "\n\nLeft unused: the stock at the end but what achievements paid once every type was made.\n\n";

    const auto beforePlays = readPlays(dir + "/campaign/portfolio-before.tsv");
    if (!beforePlays.empty()) {
        std::vector<Row> beforeRows;
        std::vector<std::string> kinds;
        for (const LevelPlay& l : levels) {
            auto it = beforePlays.find(l.label);
            if (it != beforePlays.end()) beforeRows.push_back({l.label, l.kind, &it->second});
        }
        md << "## Plays by strategy before the tuning\n\n"
           << "The same table as measured before the tables were tuned (`campaign/portfolio-before.tsv`).\n\n";
        playsTable(md, beforeRows, false);
        playsTable(md, beforeRows, true);
    }

    md << "## Moments\n\n"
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
    if (!problems.empty()) {
        md << "## Problems\n\n";
        for (const std::string& p : problems) md << "- " << p << "\n";
    }
    std::vector<std::string> broken;
    for (const Check& c : checks)
        if (!c.holds()) broken.push_back(c.rule);
    return broken;
}
