/*
 * Plays the whole campaign on one device and keeps books beside it, so that what the game shows
 * can be held against what the play should have made. run() starts a fresh game, takes the guided
 * battle, then plays each level through playLevel(), which loses it on purpose, makes what it
 * lacks and wins it. Each battle goes through battle(), which enters it in two ledgers: ledger_
 * follows the real game, shop included, while dropsOnly_ takes the same battles but is told of no
 * purchase. Disagreements are gathered by note() and the run goes on; a BotFailure ends it.
 * measureLevel() is a second way in, which resumes ledger_ from a saved game and plays one level
 * with the portfolio.
 */
#include "Campaign.h"

#include <algorithm>
#include <cstdio>

namespace {

// `level` is the place within a theme, 1 to 10, not the running index of the campaign. playLevel()
// and labelOf() rely on the same split: 5 and 9 attack, 6 and 10 boss, the other six defence.
const char* kindOf(int level) {
    if (level == 5 || level == 9) return "attack";
    if (level == 6 || level == 10) return "boss";
    return "defence";
}

// The flag's label on the level map: "2-4", "T-3", "B-6".
std::string labelOf(int theme, int level) {
    // Levels 5 and 6 are side levels, so 7 and 8 are a theme's fifth and sixth defence levels:
    // theme 2, level 7 is "2-5". The zeros stand at places that this table is not read for.
    static constexpr int kDefenceOrdinal[11] = {0, 1, 2, 3, 4, 0, 0, 5, 6, 0, 0};
    // Attack and boss labels count on through the themes, two of each per theme: level 5 of theme
    // 2 gives 2 * 2 - 1 = 3, "T-3", and level 10 of theme 3 gives 2 * 3 = 6, "B-6".
    const int second = level == 5 || level == 6 ? 2 * theme - 1 : 2 * theme;
    std::string label = level == 5 || level == 9 ? "T" : level == 6 || level == 10 ? "B" : std::to_string(theme);
    label += '-';
    label += std::to_string(level == 5 || level == 9 || level == 6 || level == 10 ? second : kDefenceOrdinal[level]);
    return label;
}

// The result is a reference into `state`, so it must not be used longer than the look it came
// from.
const Json& resultOf(const Json& state) { return state["battle"]["result"]; }


}  // namespace

Campaign::Campaign(Player& player, const Options& options) : p_(player), options_(options), routes_(player) {}

// Without a folder for shots the path is empty, which battle() takes as no shot wanted.
std::string Campaign::shotPath(const std::string& name) const {
    return options_.shots.empty() ? std::string() : options_.shots + "/" + name + ".png";
}

void Campaign::note(const std::string& problem) {
    problems_.push_back(problem);
    if (options_.verbose) std::fprintf(stderr, "problem: %s\n", problem.c_str());
}

// The notes come first, then the player's own problems marked "log: ", so a reader can tell the
// two sources apart.
std::vector<std::string> Campaign::problems() const {
    std::vector<std::string> all = problems_;
    for (const std::string& line : p_.problems()) all.push_back("log: " + line);
    return all;
}

// Outcomes are keyed by the running index, from 1: theme 2, level 3 is (2 - 1) * 10 + 3 = 13. Only
// levels already in levels_ are filled in, so this has to come after they were played; one without
// an outcome stays as it is.
void Campaign::takeMeasures(const std::map<int, Measurer::Outcome>& measures) {
    for (LevelPlay& l : levels_) {
        auto it = measures.find((l.theme - 1) * 10 + l.level);
        if (it == measures.end()) continue;
        l.plays = it->second.plays;
        l.wonDoingNothing = it->second.wonDoingNothing;
        // A level won by doing nothing counts as difficulty 0 and has no plays to take a share of.
        // With neither a play nor such a win the difficulty is left alone, so a failed measure
        // does not pass for an easy level.
        if (!l.plays.empty() || l.wonDoingNothing) l.difficulty = l.wonDoingNothing ? 0 : portfolio::shareLost(l.plays);
        if (!it->second.failure.empty()) note(l.label + ": the measure failed: " + it->second.failure);
    }
}

// Holds the saved game against ledger_, so the ledger must have been told of everything done up to
// here; a step left out shows as a difference at the next check.
void Campaign::checkSaved(const std::string& when) {
    for (const std::string& d : ledger_.differences(p_.look()["gameData"])) note(when + ": " + d);
}

void Campaign::run() {
    start();
    guidedFirstPlay();
    // Splits the running index into theme and level: 10 gives 1 and 10, 11 gives 2 and 1.
    for (int index = 1; index <= options_.lastLevel; ++index) playLevel((index - 1) / 10 + 1, (index - 1) % 10 + 1);
    routes_.toLevelMap();
    visitMap();
    const Json& state = p_.look();
    // The count of passed flags is checked only after a full run, as a shorter one leaves flags
    // that are not passed.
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
    // Both ledgers begin at newGame(), so a game with progress in it would differ from them from
    // the first check on.
    if (!p_.last()["gameData"]["needNovice"].boolean())
        throw BotFailure("the campaign starts from a fresh installation; this one has played the guided battle");
    if (!options_.shots.empty()) p_.shot(shotPath("main-menu"));
    routes_.play();
    ledger_.newGame();
    dropsOnly_.newGame();
    routes_.waitForScene("GameScene", 30);
}

void Campaign::guidedFirstPlay() {
    // Theme 5 lies past the four themes of the campaign: battle() and readResult() skip their
    // checks of score, stars and unlocks for it.
    guided_ = battle(5, 1, strategies::own(1));
    if (!guided_.won) throw BotFailure("the guided first battle was lost");
    // Its result shows the guide's closing images; the next touch ends the guided play.
    p_.tap({float(p_.width()) / 2, float(p_.height()) / 2});
    ledger_.guidedEnd();
    dropsOnly_.guidedEnd();
    routes_.toLevelMap();
    routes_.openWorkshop();
    ledger_.workshopOpened();
    if (!options_.shots.empty()) p_.shot(shotPath("workshop"));
    routes_.guidedWorkshop();
    // The guide itself has tower type 5 made, so both ledgers are told here; useWorkshop() then
    // spends what is left on further types.
    ledger_.manufactured(5);
    dropsOnly_.manufactured(5);
    ledger_.workshopGuideDone();
    useWorkshop();
    dropsOnlyVisit();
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
    // The score and stars on screen are worked out again from the battle's record by the ledger's
    // rule, and a difference is noted. The caller still gets the values shown.
    if (theme <= 4) {
        const Ledger::Result rule = Ledger::expected(theme, level, record);
        if (rule.score != shown.score || rule.stars != shown.stars)
            note(labelOf(theme, level) + ": the result shows score " + std::to_string(shown.score) + " and " +
                 std::to_string(shown.stars) + " stars; the battle's end makes " + std::to_string(rule.score) +
                 " and " + std::to_string(rule.stars));
    }
    return shown;
}

// Plays one battle and leaves the result on screen, so the caller must leave it by one of its
// buttons. The exception is the advice to visit the workshop, which is answered here.
BattleRecord Campaign::battle(int theme, int level, const Play& play, const std::string& shot,
                             const std::vector<int>& made) {
    BattleBot bot(p_, roads_, notes_, play, made);
    if (!shot.empty()) bot.shootWhenBusy(shot);
    BattleRecord record = bot.play();
    Ledger::Result shown = readResult(theme, level, record);
    // Kept for measureLevel(), as the record returned holds neither score nor stars.
    lastShown_ = shown;
    ledger_.battle(theme, level, record, shown);
    dropsOnly_.battle(theme, level, record, shown);
    // Read after ledger_ has taken the battle in, since the unlocks and the advice on the result
    // must match the state after it.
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
        std::fprintf(stderr, "%-5s %-22s: %s, gold %d, home %d, time left %d, score %d, %d stars, %.0f s\n",
                     theme <= 4 ? labelOf(theme, level).c_str() : "guide", play.name().c_str(),
                     record.won ? "won" : "lost", record.gold,
                     record.homeHp, record.timeLeft, shown.score, shown.stars, record.playTime);
    if (result["adviceShown"].boolean()) {
        // The advice to visit the workshop: taken when a tower type can be made, else declined.
        const bool take = anyToMake();
        // The visit is entered in ledger_ only when the advice is taken; a declined one opens no
        // workshop.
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

void Campaign::replay(int theme, int level) {
    // Where the left button is not "again", the way back into the level leads over the map.
    if (resultOf(p_.look())["leftButton"].str() == "again") {
        routes_.leaveResult("again");
    } else {
        routes_.leaveResult("return");
        routes_.startLevel(theme, level);
    }
}

// Needs a saved game that stands just before the level, and must run on a Campaign of its own
// play: it resumes ledger_ from the save, and visitMap() at the end checks that ledger against the
// game.
Campaign::Measure Campaign::measureLevel(int theme, int level, const std::string& notes, bool dropsOnly,
                                         const std::vector<int>& made) {
    notes_.read(notes);
    routes_.toMainMenu();
    ledger_.resume(p_.last()["gameData"]);
    routes_.play();
    routes_.toLevelMap();
    routes_.startLevel(theme, level);
    ledger_.levelStarted();
    Measure out;
    const BattleRecord lost = battle(theme, level, strategies::nothing());
    if (lost.won) {
        // No plays are returned here; takeMeasures() turns this flag into difficulty 0.
        out.wonDoingNothing = true;
        return out;
    }
    if (!lost.locked.empty()) {
        routes_.leaveResult("return");
        // The map comes before unlock(), so achievement rewards are claimed and used before
        // anything is bought.
        visitMap();
        unlock(lost.locked);
        routes_.startLevel(theme, level);
    } else {
        routes_.leaveResult("again");
    }
    // A road not seen while doing nothing (one that only the last waves walk) takes a first
    // win from a player too; the portfolio is played by one who has seen the level's roads.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first attempt finds the level already started by the branch above; only later ones
        // have a result to leave.
        if (attempt) replay(theme, level);
        if (battle(theme, level, strategies::own(1)).won) break;
    }
    // The offer seen in the lost battle decides which tower sets the portfolio can try.
    for (const Play& play : strategies::portfolio(kindOf(level), lost.offer, made, dropsOnly)) {
        replay(theme, level);
        const BattleRecord r = battle(theme, level, play, {}, made);
        PlayResult& result = out.plays.emplace_back();
        result.strategy = play.strategy.name;
        result.pace = play.pace.name;
        result.set = play.dropsOnly ? "drops" : "offered";
        result.won = r.won;
        result.stars = lastShown_.stars;
        result.score = lastShown_.score;
        result.gold = r.gold;
        result.homeHp = r.homeHp;
        result.timeLeft = r.timeLeft;
        result.waves = r.wavesReached;
        result.playTime = r.playTime;
        for (auto [type, lv] : r.towers) result.types.push_back(type);
        // unique() drops only neighbours that are equal, so the sort must come first: towers of
        // types 3, 1, 3 become 1, 3.
        std::sort(result.types.begin(), result.types.end());
        result.types.erase(std::unique(result.types.begin(), result.types.end()), result.types.end());
    }
    // The saved game after all those battles must still hold what the ledger made of them.
    routes_.leaveResult("return");
    visitMap();
    return out;
}

// --- the levels ---------------------------------------------------------------------------------

bool Campaign::anyToMake() const {
    for (int type = 1; type <= 10; ++type)
        if (ledger_.canManufacture(type)) return true;
    return false;
}

void Campaign::useWorkshop() {
    // The order decides which type gets material that would not do for all. Each one made is
    // entered before the next is asked about, so canManufacture() answers for the stock then left.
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
            // Tried although the stock is short, because the refusal opens the way to the shop. A
            // success would mean that ledger and game disagree on the stock, and the purchases
            // below would rest on wrong numbers.
            if (routes_.manufacture(type, true)) throw BotFailure("the workshop made a type the stock did not cover");
            ledger_.shopOpened();
            for (int r = 0; r < 3; ++r) {
                const int kind = Ledger::kMakeKinds[type - 1][r];
                const int lack = Ledger::kMakeAmounts[type - 1][r] - ledger_.stock(kind);
                // Rounds up to whole packs: a lack of 7 with packs of 5 gives (7 + 4) / 5 = 2, a
                // lack of 10 also 2, and no lack gives 0.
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

// Does on paper what a visit to the map and workshop would do with drops and rewards alone; the
// game is not touched. Claims come first, since their rewards may pay for a type, and again after
// making.
void Campaign::dropsOnlyVisit() {
    auto claim = [&] {
        bool allMade = true;
        for (int type = 1; type <= 10; ++type) allMade = allMade && dropsOnly_.made(type);
        for (int k : dropsOnly_.toClaim()) {
            dropsOnly_.claimed(k);
            // Rewards that arrive once all ten types are made could not have helped to make them,
            // so they are summed apart for dropsLeft(). Kinds count from 1, the array from 0.
            if (allMade) rewardsAfterAllMade_[size_t(Ledger::kRewards[k][0] - 1)] += Ledger::kRewards[k][1];
        }
    };
    claim();
    for (int type : {5, 2, 3, 4, 1, 6, 7, 8, 9, 10})
        if (dropsOnly_.canManufacture(type)) dropsOnly_.manufactured(type);
    claim();  // all ten made is one too
}

std::array<int, 5> Campaign::dropsLeft() const {
    std::array<int, 5> left{};
    // With 12 of a kind in stock, 5 of them from rewards after the tenth type, 7 are left.
    for (int kind = 1; kind <= 5; ++kind)
        left[size_t(kind - 1)] = dropsOnly_.stock(kind) - rewardsAfterAllMade_[size_t(kind - 1)];
    return left;
}

void Campaign::visitMap() {
    dropsOnlyVisit();
    // Taken before claiming, as claimed() changes the ledger this list comes from.
    const std::vector<int> due = ledger_.toClaim();
    if (!due.empty()) {
        std::vector<int> claimed = routes_.claimAchievements();
        ledger_.achievementsOpened();
        for (int k : claimed) ledger_.claimed(k);
        // The lists are compared in order too, so the same achievements in another order are noted
        // as well.
        if (claimed != due) {
            std::string shown, played;
            for (int k : claimed) (shown += ' ') += std::to_string(k);
            for (int k : due) (played += ' ') += std::to_string(k);
            note("achievements to claim: the list offered" + shown + ", the play reached" + played);
        }
    }
    // Asked after the claims, because their rewards can make a type affordable.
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
    for (int type = 1; type <= 10; ++type)
        if (dropsOnly_.made(type)) play.dropsMade.push_back(type);
    for (int kind = 1; kind <= 5; ++kind) play.dropsStock[size_t(kind - 1)] = dropsOnly_.stock(kind);
    // Whatever is already in a battle came by "next" and must not be started again.
    if (p_.look()["scene"].str() != "GameScene") {
        if (options_.measurer) {
            // The saved game as it stands before the level, for the measure beside the campaign.
            p_.frames(2);
            options_.measurer->start(theme, level, p_.settingsDir(), p_.look()["gameData"], notes_.text(),
                                     play.kind, play.dropsMade);
        }
        routes_.startLevel(theme, level);
        ledger_.levelStarted();
    }
    // The first battle is meant to be lost: it shows how the level goes unaided, and its look into
    // the build menu tells which types must be made first.
    play.lost = battle(theme, level, strategies::nothing());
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
        play.won = battle(theme, level, strategies::own(options_.skill), shot);
        // Up to three tries in all; only the last record is kept, and the shot is asked for only
        // in the first.
        for (int retry = 0; !play.won.won && retry < 2; ++retry) {
            routes_.leaveResult("again");
            play.won = battle(theme, level, strategies::own(options_.skill));
        }
    } else {
        // The one battle then serves as both records, so the steps below have a win to work with.
        play.won = play.lost;
    }
    play.result = Ledger::expected(theme, level, play.won);
    if (!play.won.won) {
        // Only a defence level holds the way on; a side level not won is a problem of the run.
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
    // These are the levels followed by a defence level of the same theme. With a measurer the way
    // always leads over the map, because the measure starts only when a level is entered from
    // there.
    const bool nextLeadsOn = (level == 1 || level == 2 || level == 3 || level == 7) && !options_.measurer;
    const std::string left = resultOf(p_.look())["leftButton"].str();
    // "next" passes the map by, so it is taken only when nothing waits there to be claimed or
    // made.
    if (index < options_.lastLevel && nextLeadsOn && left == "next" && ledger_.toClaim().empty() && !anyToMake()) {
        routes_.leaveResult("next");
    } else {
        routes_.leaveResult("return");
        visitMap();
    }
}
