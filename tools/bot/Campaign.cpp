#include "Campaign.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* kindOf(int level) {
    if (level == 5 || level == 9) return "attack";
    if (level == 6 || level == 10) return "boss";
    return "defence";
}

// The flag's label on the level map: "2-4", "T-3", "B-6".
std::string labelOf(int theme, int level) {
    static constexpr int kDefenceOrdinal[11] = {0, 1, 2, 3, 4, 0, 0, 5, 6, 0, 0};
    const int second = level == 5 || level == 6 ? 2 * theme - 1 : 2 * theme;
    std::string label = level == 5 || level == 9 ? "T" : level == 6 || level == 10 ? "B" : std::to_string(theme);
    label += '-';
    label += std::to_string(level == 5 || level == 9 || level == 6 || level == 10 ? second : kDefenceOrdinal[level]);
    return label;
}

const Json& resultOf(const Json& state) { return state["battle"]["result"]; }


}  // namespace

Campaign::Campaign(Player& player, const Options& options) : p_(player), options_(options), routes_(player) {}

std::string Campaign::shotPath(const std::string& name) const {
    return options_.shots.empty() ? std::string() : options_.shots + "/" + name + ".png";
}

void Campaign::note(const std::string& problem) {
    problems_.push_back(problem);
    if (options_.verbose) std::fprintf(stderr, "problem: %s\n", problem.c_str());
}

std::vector<std::string> Campaign::problems() const {
    std::vector<std::string> all = problems_;
    for (const std::string& line : p_.problems()) all.push_back("log: " + line);
    return all;
}

void Campaign::takeMeasures(const std::map<int, Measurer::Outcome>& measures) {
    for (LevelPlay& l : levels_) {
        auto it = measures.find((l.theme - 1) * 10 + l.level);
        if (it == measures.end()) continue;
        l.difficulty = it->second.difficulty;
        l.runs = it->second.runs;
        if (!it->second.failure.empty()) note(l.label + ": the measure failed: " + it->second.failure);
    }
}

void Campaign::checkSaved(const std::string& when) {
    for (const std::string& d : ledger_.differences(p_.look()["gameData"])) note(when + ": " + d);
}

void Campaign::run() {
    start();
    guidedFirstPlay();
    for (int index = 1; index <= options_.lastLevel; ++index) playLevel((index - 1) / 10 + 1, (index - 1) % 10 + 1);
    routes_.toLevelMap();
    visitMap();
    const Json& state = p_.look();
    if (options_.lastLevel == 40) {
        int passed = 0;
        for (const Json& f : state["frontEnd"]["flags"].items()) passed += f["state"].str() == "passed";
        if (passed != 40) note("the level map shows " + std::to_string(passed) + " of 40 flags passed at the end");
    }
    checkSaved("at the end");
    if (!options_.shots.empty()) p_.shot(shotPath("level-map"));
}

// --- the start ----------------------------------------------------------------------------

void Campaign::start() {
    routes_.toMainMenu();
    if (!p_.last()["gameData"]["needNovice"].boolean())
        throw BotFailure("the campaign starts from a fresh installation; this one has played the guided battle");
    if (!options_.shots.empty()) p_.shot(shotPath("main-menu"));
    routes_.play();
    ledger_.newGame();
    routes_.waitForScene("GameScene", 30);
}

void Campaign::guidedFirstPlay() {
    guided_ = battle(5, 1, 1.0, BattleBot::Plan::Win);
    if (!guided_.won) throw BotFailure("the guided first battle was lost");
    // Its result shows the guide's closing images; the next touch ends the guided play.
    p_.tap({float(p_.width()) / 2, float(p_.height()) / 2});
    ledger_.guidedEnd();
    routes_.toLevelMap();
    routes_.openWorkshop();
    ledger_.workshopOpened();
    if (!options_.shots.empty()) p_.shot(shotPath("workshop"));
    routes_.guidedWorkshop();
    ledger_.manufactured(5);
    ledger_.workshopGuideDone();
    useWorkshop();
    routes_.closeWorkshop();
    checkSaved("after the guided first play");
}

// --- battles and their results ---------------------------------------------------------------

Ledger::Result Campaign::readResult(int theme, int level, const BattleRecord& record) {
    const Json& state = routes_.waitForResult("the result of map " + std::to_string(record.mapId));
    const Json& r = resultOf(state);
    Ledger::Result shown;
    shown.won = r["won"].boolean();
    shown.stars = r["stars"].integer();
    shown.score = r["score"].integer();
    if (shown.won != record.won) note("map " + std::to_string(record.mapId) + ": the result and the battle disagree on who won");
    if (theme <= 4) {
        const Ledger::Result rule = Ledger::expected(theme, level, record);
        if (rule.score != shown.score || rule.stars != shown.stars)
            note(labelOf(theme, level) + ": the result shows score " + std::to_string(shown.score) + " and " +
                 std::to_string(shown.stars) + " stars; the battle's end makes " + std::to_string(rule.score) +
                 " and " + std::to_string(rule.stars));
    }
    return shown;
}

BattleRecord Campaign::battle(int theme, int level, double skill, BattleBot::Plan plan, const std::string& shot) {
    BattleBot bot(p_, roads_, notes_, skill, plan);
    if (!shot.empty()) bot.shootWhenBusy(shot);
    BattleRecord record = bot.play();
    Ledger::Result shown = readResult(theme, level, record);
    ledger_.battle(theme, level, record, shown);
    const Json& result = resultOf(p_.look());
    if (theme <= 4) {
        if (result["unlocked"]["maxLevel"].integer() != ledger_.maxLevel() ||
            result["unlocked"]["maxTheme"].integer() != ledger_.maxTheme())
            note(labelOf(theme, level) + ": the result unlocks " + std::to_string(result["unlocked"]["maxTheme"].integer()) +
                 "-" + std::to_string(result["unlocked"]["maxLevel"].integer()) + "; the play makes " +
                 std::to_string(ledger_.maxTheme()) + "-" + std::to_string(ledger_.maxLevel()));
        if (result["adviceShown"].boolean() != ledger_.adviceDue())
            note(labelOf(theme, level) + std::string(": the workshop advice ") +
                 (ledger_.adviceDue() ? "was due and did not show" : "showed when it was not due"));
    }
    if (options_.verbose)
        std::fprintf(stderr, "%-5s skill %.2f %-4s: %s, gold %d, home %d, time left %d, score %d, %d stars, %.0f s\n",
                     theme <= 4 ? labelOf(theme, level).c_str() : "guide", skill,
                     plan == BattleBot::Plan::Lose ? "lose" : "win", record.won ? "won" : "lost", record.gold,
                     record.homeHp, record.timeLeft, shown.score, shown.stars, record.playTime);
    if (result["adviceShown"].boolean()) {
        // The advice to visit the workshop: taken when a tower type can be made, else declined.
        const bool take = anyToMake();
        routes_.answerAdvice(take);
        if (take) {
            ledger_.workshopOpened();
            useWorkshop();
            routes_.closeWorkshop();
        }
    }
    return record;
}

// --- the measure of a level --------------------------------------------------------------------

namespace {

// The skill the measure steps down by, the skills it plays (1 down to 0.05), and the losses
// in a row after which every lower skill counts as lost.
constexpr double kStep = 0.05;
constexpr int kSteps = 20;
constexpr int kLossesToStop = 4;

}  // namespace

void Campaign::replay(int theme, int level) {
    if (resultOf(p_.look())["leftButton"].str() == "again") {
        routes_.leaveResult("again");
    } else {
        routes_.leaveResult("return");
        routes_.startLevel(theme, level);
    }
}

std::vector<std::pair<double, bool>> Campaign::measureLevel(int theme, int level, const std::string& notes) {
    notes_.read(notes);
    routes_.toMainMenu();
    ledger_.resume(p_.last()["gameData"]);
    routes_.play();
    routes_.toLevelMap();
    routes_.startLevel(theme, level);
    ledger_.levelStarted();
    std::vector<std::pair<double, bool>> tries;
    const BattleRecord lost = battle(theme, level, 0, BattleBot::Plan::Lose);
    if (lost.won) return {{0.0, true}};
    if (!lost.locked.empty()) {
        routes_.leaveResult("return");
        visitMap();
        unlock(lost.locked);
        routes_.startLevel(theme, level);
    } else {
        routes_.leaveResult("again");
    }
    // A road not seen while doing nothing (one that only the last waves walk) takes a first
    // win from a player too; only the battles after the first win count.
    bool scouted = false;
    for (int attempt = 0; attempt < 3 && !scouted; ++attempt) {
        if (attempt) replay(theme, level);
        scouted = battle(theme, level, 1, BattleBot::Plan::Win).won;
    }
    if (!scouted) return {{1.0, false}};
    for (int step = 0, lossesInARow = 0; step < kSteps && lossesInARow < kLossesToStop; ++step) {
        const double skill = 1 - kStep * step;
        replay(theme, level);
        const bool won = battle(theme, level, skill, BattleBot::Plan::Win).won;
        tries.push_back({skill, won});
        lossesInARow = won ? 0 : lossesInARow + 1;
    }
    return tries;
}

double Campaign::difficultyOf(const std::vector<std::pair<double, bool>>& tries) {
    if (tries.size() == 1 && tries[0].first == 0 && tries[0].second) return 0;
    // The lowest win of the run down from skill 1; a single stray loss does not end the run,
    // two in a row do, and a win below them is another way of playing, not more skill.
    double lowest = 2;
    int lossesInARow = 0;
    for (auto [skill, won] : tries) {
        lossesInARow = won ? 0 : lossesInARow + 1;
        if (lossesInARow >= 2) break;
        if (won) lowest = skill;
    }
    return lowest;
}

// --- the levels ---------------------------------------------------------------------------------

bool Campaign::anyToMake() const {
    for (int type = 1; type <= 10; ++type)
        if (ledger_.canManufacture(type)) return true;
    return false;
}

void Campaign::useWorkshop() {
    for (int type : {5, 2, 3, 4, 1, 6, 7, 8, 9, 10}) {
        if (!ledger_.canManufacture(type)) continue;
        if (routes_.manufacture(type)) {
            ledger_.manufactured(type);
            if (options_.verbose) std::fprintf(stderr, "made tower type %d\n", type);
        }
        else note("the workshop did not make tower type " + std::to_string(type) + " with the material for it");
    }
}

// Makes every type in `types` the workshop does not hold yet. What the stock lacks comes from
// the shop, the way the workshop's not-enough dialog leads there.
void Campaign::unlock(const std::vector<int>& types) {
    routes_.openWorkshop();
    ledger_.workshopOpened();
    for (int type : types) {
        if (ledger_.made(type)) continue;
        if (!ledger_.canManufacture(type)) {
            if (routes_.manufacture(type, true)) throw BotFailure("the workshop made a type the stock did not cover");
            ledger_.shopOpened();
            for (int r = 0; r < 3; ++r) {
                const int kind = Ledger::kMakeKinds[type - 1][r];
                const int lack = Ledger::kMakeAmounts[type - 1][r] - ledger_.stock(kind);
                const int packs = lack > 0 ? (lack + Ledger::kPacks[kind - 1] - 1) / Ledger::kPacks[kind - 1] : 0;
                routes_.buy(kind, packs);
                for (int k = 0; k < packs; ++k) ledger_.bought(kind);
            }
            routes_.closeShop();
        }
        if (routes_.manufacture(type)) {
            ledger_.manufactured(type);
            if (options_.verbose) std::fprintf(stderr, "made tower type %d (the level offers it)\n", type);
        } else {
            note("the workshop did not make tower type " + std::to_string(type) + " with the material for it");
        }
    }
    routes_.closeWorkshop();
}

void Campaign::visitMap() {
    const std::vector<int> due = ledger_.toClaim();
    if (!due.empty()) {
        std::vector<int> claimed = routes_.claimAchievements();
        ledger_.achievementsOpened();
        for (int k : claimed) ledger_.claimed(k);
        if (claimed != due) {
            std::string shown, played;
            for (int k : claimed) (shown += ' ') += std::to_string(k);
            for (int k : due) (played += ' ') += std::to_string(k);
            note("achievements to claim: the list offered" + shown + ", the play reached" + played);
        }
    }
    if (anyToMake()) {
        routes_.openWorkshop();
        ledger_.workshopOpened();
        useWorkshop();
        routes_.closeWorkshop();
    }
    checkSaved("on the level map");
}

void Campaign::playLevel(int theme, int level) {
    LevelPlay play;
    play.theme = theme;
    play.level = level;
    play.kind = kindOf(level);
    play.label = labelOf(theme, level);
    // Arriving by the result's "next" leaves the battle on screen already.
    if (p_.look()["scene"].str() != "GameScene") {
        if (options_.measurer) {
            // The saved game as it stands before the level, for the measure beside the campaign.
            p_.frames(2);
            options_.measurer->start(theme, level, p_.settingsDir(), p_.look()["gameData"], notes_.text());
        }
        routes_.startLevel(theme, level);
        ledger_.levelStarted();
    }
    play.lost = battle(theme, level, 0, BattleBot::Plan::Lose);
    if (play.lost.won) {
        note(play.label + " was won though the bot " + (play.kind == "attack" ? "sent too little" : "did nothing"));
    } else if (!play.lost.locked.empty()) {
        // The build menu offered types not made yet: to the workshop before the level again.
        routes_.leaveResult("return");
        visitMap();
        unlock(play.lost.locked);
        routes_.startLevel(theme, level);
    } else {
        routes_.leaveResult("again");
    }
    if (!play.lost.won) {
        // A busy moment of each theme's last defence level goes into the report.
        const std::string shot = level == 8 ? shotPath("battle-theme" + std::to_string(theme)) : std::string();
        play.won = battle(theme, level, options_.skill, BattleBot::Plan::Win, shot);
        for (int retry = 0; !play.won.won && retry < 2; ++retry) {
            routes_.leaveResult("again");
            play.won = battle(theme, level, options_.skill, BattleBot::Plan::Win);
        }
    } else {
        play.won = play.lost;
    }
    play.result = Ledger::expected(theme, level, play.won);
    if (!play.won.won) {
        // Only a defence level holds the way on; a side level not won is a problem of the run.
        play.difficulty = 2;
        levels_.push_back(play);
        if (play.kind == "defence")
            throw BotFailure(play.label + " could not be won at skill " + std::to_string(options_.skill));
        note(play.label + " could not be won at skill " + std::to_string(options_.skill));
        routes_.leaveResult("return");
        visitMap();
        return;
    }
    if (theme == 1 && level == 1 && !options_.shots.empty()) {
        p_.frames(180);  // the stars come in one by one after the board lands
        p_.shot(shotPath("result"));
    }
    levels_.push_back(play);
    // On to the next level: straight from the result where its "next" leads there, else by the map.
    const int index = (theme - 1) * 10 + level;
    const bool nextLeadsOn = (level == 1 || level == 2 || level == 3 || level == 7) && !options_.measurer;
    const std::string left = resultOf(p_.look())["leftButton"].str();
    if (index < options_.lastLevel && nextLeadsOn && left == "next" && ledger_.toClaim().empty() && !anyToMake()) {
        routes_.leaveResult("next");
    } else {
        routes_.leaveResult("return");
        visitMap();
    }
}
