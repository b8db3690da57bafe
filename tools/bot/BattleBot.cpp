/*
 * Plays one battle through the Player as a person would: look at the state, note what changed,
 * clear a hint or menu out of the way, act, then wait a reaction time. play() runs that loop and
 * returns the record it filled. What observe() sees goes into the road memory and the tower notes,
 * and value() scores spots and upgrades from them, so what has been seen shapes the choices. The
 * offer has to be learned from a build menu before the bot can plan a purchase.
 */
#include "BattleBot.h"

#include <algorithm>
#include <cmath>

#include "BossWatch.h"

namespace {

// Where the people buttons of an attack level stand, by the number of slots (times s, from
// the bottom middle of the screen).
constexpr Point kPeopleBar[5][5] = {
    {{0, 55}},
    {{-60, 55}, {60, 55}},
    {{-120, 55}, {0, 55}, {120, 55}},
    {{-180, 55}, {-60, 55}, {60, 55}, {180, 55}},
    {{-240, 60}, {-120, 60}, {0, 60}, {120, 60}, {240, 60}},
};

// Game seconds a menu takes to pop in (0.2 s up, 0.1 s back) before its buttons are touched.
constexpr double kPopIn = 0.32;
// A unit's hit radius on the field (times s): a tower reaches what comes this close to its range.
constexpr float kUnitRadius = 35;

// The numbered names are 15 characters long, ten of prefix, one digit and four more:
// Music/dead3.mp3 has its digit at index 10. The length check runs first, so effect[10] exists.
bool isDeathSound(const std::string& effect) {
    return effect == "Music/deadb.mp3" ||
           (effect.size() == 15 && effect.rfind("Music/dead", 0) == 0 && effect[10] >= '1' && effect[10] <= '6');
}

// Drops carry no identity here, so kind and position stand in for one. The exact comparison of
// floats relies on a drop lying still between looks.
std::array<float, 3> materialKey(const Json& m) { return {m["kind"].real(), m["x"].real(), m["y"].real()}; }

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

BattleBot::BattleBot(Player& player, RoadMemory& roads, TowerNotes& notes, const Play& play,
                     const std::vector<int>& made)
    : p_(player), roads_(roads), notes_(notes), play_(play), made_(made), nothing_(play.strategy.name == "nothing") {}

// Game seconds become frames at the present speed: 0.32 s is 19 frames at scale 1 and 10 at scale
// 2. At least one frame runs, so a loop that waits moves on.
void BattleBot::waitGame(double seconds) { p_.frames(std::max(1, int(std::lround(seconds * 60 / timeScale_)))); }

// Plays until the state reports the battle won or lost, and throws BotFailure if there is no
// battle, if it leaves the screen or if timeout passes. The timeout is counted in frames at 60 a
// second; the game's own speed does not enter into it.
BattleRecord BattleBot::play(double timeout) {
    const Json& first = p_.look();
    const Json& b0 = first["battle"];
    if (b0.isNull()) throw BotFailure("no battle on screen to play (scene " + first["scene"].str() + ")");
    record_.kind = b0["kind"].str();
    record_.mapId = b0["mapId"].integer();
    record_.waveCount = b0["waveCount"].integer();
    record_.obstaclesAtStart = int(b0["obstaclesR"].size());
    // Takes away the sounds heard so far; an earlier death sound would otherwise count as a kill.
    p_.takeEffects();
    if (record_.kind != "boss") {
        // In attack levels the two pictures trade places as the road's ends. A boss level is not
        // searched, and home_ is set here for defence levels alone.
        auto sign = p_.find(record_.kind == "attack" ? "Game/Ga_home1.png" : "Game/Ga_start.png");
        auto home = p_.find(record_.kind == "attack" ? "Game/Ga_start.png" : "Game/Ga_home1.png");
        if (!sign.empty() && !home.empty()) roads_.ends(record_.mapId, sign[0].centre(), home[0].centre());
        if (record_.kind == "defence" && !home.empty()) home_ = home[0].centre();
    }
    const uint64_t startFrame = p_.framesRun();
    uint64_t lastFrame = startFrame;
    const Point centre{float(p_.width()) / 2, float(p_.height()) / 2};
    for (;;) {
        const Json& state = p_.look();
        // Must come before observe(), which takes the sounds of destroyed obstacles back out: two
        // sounds and one obstacle gone leave one kill.
        count(p_.takeEffects());
        const Json& b = state["battle"];
        if (b.isNull()) throw BotFailure("the battle of map " + std::to_string(record_.mapId) + " left the screen");
        // The frames since the last look ran at the old scale, so the clock moves before
        // timeScale_ is refreshed. At scale 2, 60 frames are 2 game seconds.
        clock_ += double(p_.framesRun() - lastFrame) * timeScale_ / 60;
        lastFrame = p_.framesRun();
        timeScale_ = std::max(1, state["gameData"]["gameTimeScale"].integer());
        observe(b);
        if (b["battleWon"].boolean() || b["battleLost"].boolean()) {
            record_.won = b["battleWon"].boolean();
            record_.lost = b["battleLost"].boolean();
            record_.gold = b["gold"].integer();
            record_.homeHp = b["home"].isNull() ? -1 : b["home"]["hp"].integer();
            record_.timeLeft = b["timeLeft"].integer();
            record_.wavesReached = b["waveIndex"].integer() + 1;
            record_.unitDestroyed = b["unitDestroyed"].boolean();
            for (const Json& t : b["towers"].items()) record_.towers.push_back({t["type"].integer(), t["level"].integer()});
            break;
        }
        if (double(p_.framesRun() - startFrame) / 60 > timeout)
            throw BotFailure("the battle of map " + std::to_string(record_.mapId) + " did not end within " +
                             std::to_string(int(timeout)) + " s");
        // Photographs again only when the field holds more enemies than in the last picture, so
        // the path ends up with the fullest moment seen that had three towers and no hint or tower
        // menu over it.
        if (!shotPath_.empty() && b["enemies"].size() > shotEnemies_ && b["towers"].size() >= 3 &&
            b["hint"].isNull() && b["menus"]["towerMenu"].isNull() && b["menus"]["towerUpdate"].isNull()) {
            p_.shot(shotPath_);
            shotEnemies_ = b["enemies"].size();
        }
        if (tidy(b)) continue;
        if (!b["battleStarted"].boolean()) {
            p_.tap(centre);
            continue;
        }
        if (b["noviceActive"].boolean() && !nothing_) {
            guidedStep(state);
            waitGame(0.5);
            continue;
        }
        if (!b["fastSpeed"].boolean()) {
            p_.tapOn("Game/Ga_quickly.png");
            continue;
        }
        if (record_.kind == "attack") {
            decideAttack(b);
        } else if (!nothing_) {
            pickUp(b);
            decideDefence(state);
        } else if (!offerKnown_) {
            learnOfferOnly(state);  // a look into the build menu builds nothing
        }
        waitGame(play_.pace.reaction);
    }
    record_.playTime = double(p_.framesRun() - startFrame) / 60;
    // The units that die in an attack level are the bot's own, so their death sounds are not
    // kills.
    if (record_.kind == "attack") record_.kills = record_.bossKills = 0;
    return record_;
}

// --- what the player sees happen ------------------------------------------------------------

void BattleBot::count(const std::vector<std::string>& effects) {
    for (const std::string& e : effects) record_.kills += isDeathSound(e);
}

void BattleBot::observe(const Json& b) {
    // Each destroyed obstacle also played a death sound; kills are the rest.
    const int obstacles = int(b["obstaclesR"].size());
    if (lastObstacles_ > obstacles) {
        record_.obstaclesDestroyed += lastObstacles_ - obstacles;
        record_.kills -= lastObstacles_ - obstacles;
    }
    lastObstacles_ = obstacles;

    const int homeHp = b["home"].isNull() ? -1 : b["home"]["hp"].integer();
    for (const Json& e : b["enemies"].items()) {
        const int type = e["type"].integer();
        // Keeps the highest speed seen, because a unit may be caught while slowed; the boss list
        // below reads it.
        if (type >= 1 && type <= 32) pace_[size_t(type)] = std::max(pace_[size_t(type)], e["speed"].real());
    }
    std::vector<BossSeen> bosses;
    for (const Json& e : b["enemies"].items()) {
        const int type = e["type"].integer();
        if (type >= 25 && type <= 32)
            bosses.push_back({type, {e["x"].real(), e["y"].real()}, e["hp"].real(), pace_[size_t(type)]});
    }
    // Points the home lost: now, and at the look before if no boss's arrival explained them.
    const int lostNow = lastHomeHp_ >= 0 && homeHp >= 0 ? std::max(0, lastHomeHp_ - homeHp) : 0;
    int homeLost = lostNow + unexplainedHomeLoss_;
    const int killed = bossesKilled(lastBosses_, bosses, home_, homeLost, clock_ - lastLook_, p_.mapScale());
    // A lost battle takes the home and every unit off the field at once: none of them fell.
    if (!b["battleLost"].boolean()) record_.bossKills += killed;
    // Carries over at most the loss of this look, so older points lapse: with 2 lost now and 1
    // carried in, no more than 2 go on.
    unexplainedHomeLoss_ = std::min(homeLost, lostNow);
    lastBosses_ = std::move(bosses);
    lastLook_ = clock_;
    if (record_.kind == "attack" && lastHomeHp_ >= 0 && homeHp < lastHomeHp_) record_.reachedBase = true;
    lastHomeHp_ = homeHp;

    // New drops: what lies on the field now and lay neither there before nor was picked up
    // (a new drop may land where a picked one lay: a unit killed on a waypoint's point).
    std::vector<std::array<float, 3>> before = lastMaterials_;
    for (const auto& gone : pickedUp_) {
        auto it = std::find(before.begin(), before.end(), gone);
        if (it != before.end()) before.erase(it);
    }
    pickedUp_.clear();
    lastMaterials_.clear();
    for (const Json& m : b["materials"].items()) {
        auto key = materialKey(m);
        lastMaterials_.push_back(key);
        // Matches are used up one by one: if one drop lay at a point and two lie there now, the
        // second finds no partner and counts as new. Kinds 1 to 5 go to drops[0] to drops[4].
        auto it = std::find(before.begin(), before.end(), key);
        if (it != before.end()) before.erase(it);
        else if (key[0] >= 1 && key[0] <= 5) record_.drops[size_t(key[0]) - 1] += 1;
    }

    for (const Json& e : b["enemies"].items()) {
        roads_.saw(record_.mapId, {e["x"].real(), e["y"].real()});
        const int type = e["type"].integer();
        // The full hit points, not the current ones, so a wounded unit does not look weak;
        // decideAttack() sorts by this.
        if (type >= 1 && type <= 32) toughness_[size_t(type)] = std::max(toughness_[size_t(type)], e["maxHp"].real());
    }
    for (const Json& t : b["towers"].items())
        notes_.sawTower(t["type"].integer(), t["level"].integer(), t["damage"].integer(), t["range"].real());
}

// --- housekeeping ------------------------------------------------------------------------------

bool BattleBot::tidy(const Json& b) {
    const Point centre{float(p_.width()) / 2, float(p_.height()) / 2};
    if (!b["hint"].isNull()) {
        const int hint = b["hint"].integer();
        if (std::find(record_.hints.begin(), record_.hints.end(), hint) == record_.hints.end())
            record_.hints.push_back(hint);
        p_.tap(centre);  // a first-time hint: read, and closed with a touch
        return true;
    }
    const Json& menus = b["menus"];
    if (!menus["towerMenu"].isNull()) {
        p_.tap(p_.cellCentre(menus["towerMenu"]["column"].integer(), menus["towerMenu"]["row"].integer()));
        p_.frames(8);
        return true;
    }
    if (!menus["towerUpdate"].isNull()) {
        const Json& t = menus["towerUpdate"]["tower"];
        p_.tap(p_.cellCentre(t["column"].integer(), t["row"].integer()));
        p_.frames(8);
        return true;
    }
    if (!menus["pauseMenu"].isNull()) {
        if (!p_.tapOn("Game/Ga_resume.png")) throw BotFailure("the pause menu shows no resume item");
        p_.frames(2);
        return true;
    }
    return false;
}

// Takes the drops one touch at a time and leaves in pickedUp_ what went, for observe() to tell a
// new drop from one that was there before.
void BattleBot::pickUp(const Json& b) {
    const float s = p_.mapScale();
    std::vector<std::array<float, 3>> lying;
    for (const Json& m : b["materials"].items()) lying.push_back(materialKey(m));
    for (const Json& m : b["materials"].items()) {
        p_.tap({m["x"].real(), m["y"].real() + 1.5f * s});
        p_.frames(1);
        // A touch on materials that lie over each other takes the topmost, not always the one
        // aimed at: what went is what the field no longer shows.
        std::vector<std::array<float, 3>> left = lying;
        lying.clear();
        std::vector<std::array<float, 3>> now;
        for (const Json& n : p_.look()["battle"]["materials"].items()) now.push_back(materialKey(n));
        // Each drop still shown pairs with one of the old list; an old one without a partner has
        // been taken. If three share a key and two are shown, two stay in lying and the third goes
        // to pickedUp_.
        for (const auto& k : left) {
            auto it = std::find(now.begin(), now.end(), k);
            if (it != now.end()) now.erase(it), lying.push_back(k);
            else pickedUp_.push_back(k);
        }
    }
}

// --- defence and boss levels ---------------------------------------------------------------

float BattleBot::value(int type, int level, Point at) const {
    // The score is power times the stretch of road covered, so a spot that covers no road is worth
    // 0 and drops out of the choice.
    const float reach = notes_.range(type, level, p_.mapScale()) + kUnitRadius * p_.mapScale();
    return notes_.power(type, level) * float(roads_.covered(record_.mapId, at, reach));
}

// Rebuilds the offer from an open menu. A locked type goes to record_.locked instead of offer_,
// and both sorts go to record_.offer; a type in several slots is listed once, in slot order.
void BattleBot::learnOffer(const Json& menu) {
    offer_.clear();
    record_.locked.clear();
    record_.offer.clear();
    for (const Json& slot : menu["slots"].items()) {
        const int type = slot["type"].integer();
        notes_.sawBuildCost(type, slot["cost"].integer());
        for (std::vector<int>* list : {slot["locked"].boolean() ? &record_.locked : &offer_, &record_.offer})
            if (std::find(list->begin(), list->end(), type) == list->end()) list->push_back(type);
    }
    offerKnown_ = true;
}

std::vector<int> BattleBot::usable() const { return strategies::towerSet(offer_, made_, play_.dropsOnly); }

// Tries the first free cell, by row and then column. If the menu does not open, offerKnown_ stays
// false and a later round tries again.
void BattleBot::learnOfferOnly(const Json& state) {
    const Json& grid = state["gameData"]["buildGrid"];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 14; ++c)
            if (grid[size_t(r)][size_t(c)].integer() == 1) {
                if (openBuildMenu(c, r)) {
                    p_.tap(p_.cellCentre(c, r));  // closes it: the spot under the menu holds no icon
                    p_.frames(8);
                }
                return;
            }
}

// On success the menu is left open with its offer learned, so the caller has to use or close it.
// False means no build menu came up.
bool BattleBot::openBuildMenu(int column, int row) {
    p_.tap(p_.cellCentre(column, row));
    waitGame(kPopIn);
    const Json menu = p_.look()["battle"]["menus"]["towerMenu"];
    if (menu.isNull()) return false;
    learnOffer(menu);
    return true;
}

bool BattleBot::build(int column, int row, int type) {
    if (!openBuildMenu(column, row)) return false;
    const Json& state = p_.last();
    bool affordable = false;
    for (const Json& slot : state["battle"]["menus"]["towerMenu"]["slots"].items())
        if (slot["type"].integer() == type && slot["enabled"].boolean()) affordable = true;
    std::vector<Box> icon = p_.find("Object/tubiao/T" + std::to_string(type) + ".png");
    if (!affordable || icon.empty()) {
        p_.tap(p_.cellCentre(column, row));  // nothing to build after all: close the menu
        p_.frames(8);
        return false;
    }
    p_.tap(icon[0].centre());
    p_.frames(2);
    const Json& after = p_.look();
    // The grid shows 2 once a tower stands on the cell; without that no money is counted as spent.
    if (after["gameData"]["buildGrid"][size_t(row)][size_t(column)].integer() != 2) return false;
    spent_ += notes_.buildCost(type);
    record_.built += 1;
    return true;
}

bool BattleBot::upgrade(int column, int row) {
    p_.tap(p_.cellCentre(column, row));
    waitGame(kPopIn);
    const Json menu = p_.look()["battle"]["menus"]["towerUpdate"];
    if (menu.isNull()) return false;
    const int type = menu["tower"]["type"].integer(), level = menu["tower"]["level"].integer();
    notes_.sawRefund(type, level, menu["refund"].integer());
    if (!menu["upgradePrice"].isNull()) notes_.sawUpgradePrice(type, level + 1, menu["upgradePrice"].integer());
    const int price = menu["upgradePrice"].integer();
    // State 2 is the one in which the upgrade is touched; in others the test stops before tapOn()
    // and the menu is closed by a touch on the cell.
    if (menu["upgradeState"].integer() != 2 || !p_.tapOn("Game/Ga_Up.png")) {
        p_.tap(p_.cellCentre(column, row));
        p_.frames(8);
        return false;
    }
    p_.frames(2);
    spent_ += price;
    record_.upgraded += 1;
    return true;
}

// Makes at most one purchase a round: list what could be built or raised, choose by the strategy,
// and buy if the budget reaches. Otherwise it waits, and the gold adds up for later rounds.
void BattleBot::decideDefence(const Json& state) {
    const Json& b = state["battle"];
    const Json& grid = state["gameData"]["buildGrid"];
    if (!offerKnown_) {
        // What this level offers and at what price, from a first look into a build menu.
        learnOfferOnly(state);
        return;
    }
    std::vector<Option> builds, upgrades;
    float bestFree = 0;
    const std::vector<int> types = usable();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 14; ++c) {
            if (grid[size_t(r)][size_t(c)].integer() != 1) continue;
            for (int type : types) {
                const float v = value(type, 1, p_.cellCentre(c, r));
                bestFree = std::max(bestFree, v);
                if (v > 0 && notes_.buildCost(type) > 0) builds.push_back({c, r, type, 1, notes_.buildCost(type), v});
            }
        }
    }
    for (const Json& t : b["towers"].items()) {
        const int type = t["type"].integer(), level = t["level"].integer();
        if (level >= 3) continue;
        const Point at = p_.cellCentre(t["column"].integer(), t["row"].integer());
        // An upgrade counts for what it adds, so a tower worth 100 now and 160 after has a gain of
        // 60, comparable with the value of a new one.
        const float gain = value(type, level + 1, at) - value(type, level, at);
        if (gain > 0) upgrades.push_back({t["column"].integer(), t["row"].integer(), type, level + 1,
                                          notes_.upgradePrice(type, level + 1), gain});
    }
    if (play_.strategy.marksObstacles) markObstacles(b, bestFree);
    const int gold = b["gold"].integer();
    // All income so far, rebuilt from what is held and what was spent. Thrift holds back a share
    // of it: with 100 gold, 300 spent, nothing refunded and thrift 0.1, 40 stay back and the
    // budget is 60.
    const double earned = double(gold + spent_ - refunded_);
    const double budget = double(gold) - play_.pace.thrift * earned;
    const Option* pick = nullptr;
    // pick points into this vector, builds or upgrades, so options is declared outside the branch
    // and none of them may change until the purchase is done.
    std::vector<Option> options;  // the bot's own weighs builds and upgrades alike
    if (play_.strategy.pick == Pick::Value) {
        options = builds;
        options.insert(options.end(), upgrades.begin(), upgrades.end());
        pick = byValue(options, budget);
    } else {
        pick = planned(builds, upgrades, b);  // what it wants next; it saves up for it
    }
    if (!pick || pick->cost > budget) return;
    if (pick->level > 1) {
        upgrade(pick->column, pick->row);
    } else if (build(pick->column, pick->row, pick->type)) {
        const auto it = std::find(types.begin(), types.end(), pick->type);
        // Moves the turn past the type just built, and only after a build that worked. The value
        // may equal the number of types; nextType() wraps it.
        if (it != types.end()) turn_ = int(it - types.begin()) + 1;
    }
}

namespace {

float ratio(const BattleBot::Option& o) { return o.gain / float(std::max(1, o.cost)); }

}  // namespace

const BattleBot::Option* BattleBot::byValue(const std::vector<Option>& options, double budget) const {
    if (options.empty()) return nullptr;
    const Option* best = &*std::max_element(options.begin(), options.end(),
                                            [](const Option& a, const Option& b) { return ratio(a) < ratio(b); });
    if (best->cost <= budget) return best;
    // Save up for the best buy, unless something nearly as good is in reach now.
    const Option* pick = nullptr;
    // With the best at 2.0 per gold but too dear, an affordable 1.5 passes the mark of 1.4 and a
    // 1.2 does not. Null means nothing qualifies and the bot saves.
    for (const Option& o : options)
        if (o.cost <= budget && ratio(o) >= 0.7f * ratio(*best) && (!pick || ratio(o) > ratio(*pick))) pick = &o;
    return pick;
}

// Names the next goal without regard to the budget, which the caller checks. New towers come
// before upgrades unless the strategy raises to the top first.
const BattleBot::Option* BattleBot::planned(const std::vector<Option>& builds, const std::vector<Option>& upgrades,
                                            const Json& b) const {
    const Strategy& s = play_.strategy;
    if (s.raise == Raise::TopFirst) {
        // The first tower not yet at the top is raised before anything else is built.
        for (const Json& t : b["towers"].items()) {
            if (t["level"].integer() >= 3) continue;
            for (const Option& u : upgrades)
                if (u.column == t["column"].integer() && u.row == t["row"].integer()) return &u;
        }
    }
    const int type = nextType(builds);
    const Option* pick = nullptr;
    for (const Option& o : builds)
        if (o.type == type && (!pick || o.gain > pick->gain)) pick = &o;  // the spot covering most road
    if (pick || s.raise == Raise::TopFirst) return pick;
    for (const Option& u : upgrades) {
        const bool better = s.raise == Raise::Cheapest ? !pick || u.cost < pick->cost || (u.cost == pick->cost && ratio(u) > ratio(*pick))
                                                       : !pick || ratio(u) > ratio(*pick);
        if (better) pick = &u;
    }
    return pick;
}

// Returns the type to build next, or 0 when none fits; planned() then finds no build option of
// that type.
int BattleBot::nextType(const std::vector<Option>& builds) const {
    // Each type's best damage per gold over the free spots.
    std::array<float, 11> best{};
    std::array<bool, 11> buildable{};
    for (const Option& o : builds) {
        best[size_t(o.type)] = std::max(best[size_t(o.type)], ratio(o));
        buildable[size_t(o.type)] = true;
    }
    auto bestOf = [&](auto wanted) {
        int pick = 0;
        for (int t = 1; t <= 10; ++t)
            if (buildable[size_t(t)] && wanted(t) && (!pick || best[size_t(t)] > best[size_t(pick)])) pick = t;
        return pick;
    };
    const Strategy& s = play_.strategy;
    switch (s.pick) {
    case Pick::Cheapest: {
        int pick = 0;
        for (int t = 1; t <= 10; ++t)
            if (buildable[size_t(t)] && (!pick || notes_.buildCost(t) < notes_.buildCost(pick))) pick = t;
        return pick;
    }
    case Pick::OneType:
        return buildable[size_t(std::clamp(s.type, 0, 10))] ? s.type : 0;
    case Pick::InTurn: {
        const std::vector<int> types = usable();
        for (size_t k = 0; k < types.size(); ++k) {
            // Starts at the turn and goes round once: with types 2, 5, 7 and turn_ at 3, the
            // search begins at 2 again. Types without a free spot worth building on are skipped.
            const int t = types[(size_t(turn_) + k) % types.size()];
            if (buildable[size_t(t)]) return t;
        }
        return 0;
    }
    case Pick::Alternate: {
        // After an even number of builds a type that does not control is wanted, after an odd
        // number one that does; if there is none, the best of all types is taken.
        const bool control = record_.built % 2 == 1;
        const int t = bestOf([&](int type) { return control ? strategies::controlType(type) : !strategies::controlType(type); });
        return t ? t : bestOf([](int) { return true; });
    }
    case Pick::AreaFirst: {
        const int t = bestOf(strategies::areaType);
        return t ? t : bestOf([](int) { return true; });
    }
    case Pick::Value:
        break;
    }
    return bestOf([](int) { return true; });
}

// Points the towers at an obstacle while the field is empty, if the ground under it is worth more
// than the best free spot.
void BattleBot::markObstacles(const Json& b, float bestFreeValue) {
    const Json& focus = b["focusTarget"];
    const bool markedObstacle = focus["list"].str() == "obstaclesR";
    if (!b["enemies"].items().empty()) {
        // Units on the field come first: let go of an obstacle so the towers turn to them.
        if (markedObstacle) {
            const Json& o = b["obstaclesR"][size_t(focus["index"].integer())];
            p_.tap({o["x"].real(), o["y"].real()});
        }
        return;
    }
    if (markedObstacle) return;
    const float s = p_.mapScale();
    const Json* target = nullptr;
    // The ground under an obstacle has to beat the best free spot by a fifth: with that spot at
    // 10, it must offer more than 12.
    float targetValue = bestFreeValue * 1.2f;
    for (const Json& o : b["obstaclesR"].items()) {
        const Point at{o["x"].real(), o["y"].real()};
        bool reached = false;
        for (const Json& t : b["towers"].items())
            if (distance(p_.cellCentre(t["column"].integer(), t["row"].integer()), at) <= t["range"].real() + 35 * s)
                reached = true;
        if (!reached) continue;
        float v = 0;
        for (const Json& cell : o["cells"].items())
            for (int type : offer_)
                v = std::max(v, value(type, 1, p_.cellCentre(cell[size_t(0)].integer(), cell[size_t(1)].integer())));
        if (v > targetValue) targetValue = v, target = &o;
    }
    if (target) p_.tap({(*target)["x"].real(), (*target)["y"].real()});
}

// The guide points at cell (5, 4): build from slot 1 there, then upgrade that tower.
void BattleBot::guidedStep(const Json& state) {
    constexpr int kColumn = 5, kRow = 4;
    const int cell = state["gameData"]["buildGrid"][size_t(kRow)][size_t(kColumn)].integer();
    // 2 means the tower stands, so the next step of the guide is its upgrade; a cell that is
    // neither 2 nor 1 leaves nothing to do.
    if (cell == 2) {
        upgrade(kColumn, kRow);
        return;
    }
    if (cell != 1 || !openBuildMenu(kColumn, kRow)) return;
    const Json slot = p_.last()["battle"]["menus"]["towerMenu"]["slots"][size_t(1)];
    std::vector<Box> icon = p_.find("Object/tubiao/T" + std::to_string(slot["type"].integer()) + ".png");
    if (!slot["enabled"].boolean() || icon.empty()) return;
    // The guided menu offers each type once; the icon nearest the spot's second place is slot 1.
    p_.tap(icon[0].centre());
    p_.frames(2);
    if (p_.look()["gameData"]["buildGrid"][size_t(kRow)][size_t(kColumn)].integer() == 2) {
        spent_ += slot["cost"].integer();
        record_.built += 1;
    }
}

// --- attack levels ---------------------------------------------------------------------------

Point BattleBot::peopleButton(int slot, int slots) const {
    const float s = p_.mapScale();
    // slots chooses the row and slot the place in it, so slot must be below slots. On a screen
    // 1136 wide at scale 1, slot 0 of 3 lies at x = 568 - 120 = 448, y = 55.
    const Point at = kPeopleBar[std::clamp(slots, 1, 5) - 1][slot];
    return {float(p_.width()) / 2 + at.x * s, at.y * s};
}

bool BattleBot::sendReady(const Json& b) {
    const Strategy& s = play_.strategy;
    if (clock_ - lastSend_ < s.gap) return false;
    if (!s.volleys || !awaitingVolley_) return true;
    // The towers fire at the last units sent; once their shots have landed they reload.
    const bool shots = !b["bullets"].items().empty();
    if (shots) volleySeen_ = true;
    // The wait ends when shots have been seen and are gone, or after 4 game seconds, so units that
    // draw no fire cannot hold up the attack.
    if ((volleySeen_ && !shots) || clock_ - lastSend_ > 4) awaitingVolley_ = false;
    return !awaitingVolley_;
}

void BattleBot::decideAttack(const Json& b) {
    const Json& ready = b["peopleReady"];
    const int slots = int(ready.size());
    if (slots == 0) return;
    if (nothing_) {
        // Too little: one unit, and the next only once it has fallen.
        if (!b["enemies"].items().empty() || !b["pendingPeople"].items().empty()) return;
        for (int n = 0; n < slots; ++n) {
            if (!ready[size_t(n)].boolean()) continue;
            p_.tap(peopleButton(n, slots));
            return;
        }
        return;
    }
    if (!sendReady(b)) return;
    const Strategy& s = play_.strategy;
    const Json& types = b["peopleTypes"];
    auto typeOf = [&](int n) { return size_t(std::clamp(types[size_t(n)].integer(), 0, 32)); };
    // The slots in the strategy's order: the slowest first (a type not seen walking yet goes
    // first, to learn its pace), the bar's order, or the toughest first (unseen first too).
    std::vector<int> order;
    for (int n = 0; n < slots; ++n) order.push_back(n);
    // A type not seen has pace 0 and so sorts first without a special case; the stable sort keeps
    // equal ones in the bar's order.
    if (s.order == Order::Slowest)
        std::stable_sort(order.begin(), order.end(), [&](int a, int c) { return pace_[typeOf(a)] < pace_[typeOf(c)]; });
    if (s.order == Order::Strongest)
        std::stable_sort(order.begin(), order.end(), [&](int a, int c) {
            const float ta = toughness_[typeOf(a)], tc = toughness_[typeOf(c)];
            // Unseen types have toughness 0 and would sort last by size, so they are compared
            // apart: 100, 0, 300 becomes 0, 300, 100.
            return (ta == 0) != (tc == 0) ? ta == 0 : ta > tc;
        });
    int sent = 0;
    if (s.perDecision == 0) {
        // One of every type that has some left, all at once.
        for (int n : order)
            if (ready[size_t(n)].boolean()) p_.tap(peopleButton(n, slots)), ++sent;
    } else {
        // A copy that is refreshed after a touch, because the unit just sent may have been the
        // last of its slot.
        Json now = b;
        for (int k = 0; k < s.perDecision; ++k) {
            int pick = -1;
            for (int n : order)
                if (now["peopleReady"][size_t(n)].boolean()) {
                    pick = n;
                    break;
                }
            if (pick < 0) break;
            p_.tap(peopleButton(pick, slots));
            ++sent;
            if (k + 1 < s.perDecision) now = p_.look()["battle"];
        }
    }
    if (sent) {
        lastSend_ = clock_;
        awaitingVolley_ = s.volleys;
        volleySeen_ = false;
    }
}
