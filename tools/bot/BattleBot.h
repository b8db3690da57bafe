// BattleBot: plays one battle through the battle's own controls, from the start touch to the
// battle's end, in one play of the portfolio (Strategy.h): a strategy at a pace with a set of
// tower types. The pace is how quickly it reacts (the time between two of its decisions) and
// how much of the gold it has earned it keeps back. In defence and boss levels it opens build
// menus on free spots that cover the road and builds and upgrades as its strategy says (the
// bot's own: what pays most for its gold, marking obstacles that stand on better spots),
// picks up materials and plays at double speed; in attack levels it sends its units in the
// strategy's order and rhythm. The play `nothing` does nothing in defence and boss levels but
// look once into a build menu (to see what the level offers), and sends units one at a time,
// each after the last has fallen, in attack levels.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "BossWatch.h"
#include "Player.h"
#include "RoadMemory.h"
#include "Strategy.h"
#include "TowerNotes.h"

// One battle as the player saw and played it.
struct BattleRecord {
    std::string kind;  // "defence", "boss", "attack"
    int mapId = 0;
    bool won = false, lost = false;
    int gold = 0;       // at the end
    int homeHp = -1;    // at the end; -1 where there is no home
    int timeLeft = 0;   // boss levels
    int wavesReached = 0, waveCount = 0;
    double playTime = 0;  // seconds at the device from the start touch to the end
    // What the player did, and what it saw happen.
    int built = 0, upgraded = 0, sold = 0;
    int kills = 0, bossKills = 0, obstaclesDestroyed = 0, obstaclesAtStart = 0;
    std::array<int, 5> drops{};  // materials dropped, by kind
    bool reachedBase = false;    // attack levels: a unit of the player's took points off the base
    bool unitDestroyed = false;  // a unit or obstacle was destroyed
    std::vector<int> hints;      // first-time hints closed (4 boss, 5 obstacle, 6 material)
    std::vector<std::pair<int, int>> towers;  // type and level of each tower at the end
    std::vector<int> locked;     // tower types the build menu offers that are not made yet
    std::vector<int> offer;      // every tower type the build menu offers, in slot order
};

class BattleBot {
public:
    // A build or an upgrade it weighs, with the damage per second it expects it to add.
    struct Option {
        int column, row, type, level;  // level 1: a new tower
        int cost;
        float gain;
    };
    // `made`: the types a drops-only play may build (unused by other plays).
    BattleBot(Player& player, RoadMemory& roads, TowerNotes& notes, const Play& play,
              const std::vector<int>& made = {});
    // Plays from the battle's first frame on screen until it is won or lost.
    BattleRecord play(double timeout = 1800);

    // Screenshots the busiest moment it sees: every time more units are on the field (at
    // least six, with a few towers) than at the last shot, the shot is taken again.
    void shootWhenBusy(const std::string& path) { shotPath_ = path; }

private:
    void observe(const Json& battle);
    void count(const std::vector<std::string>& effects);
    bool tidy(const Json& battle);  // hints and stray menus; true when it acted
    void pickUp(const Json& battle);
    void decideDefence(const Json& state);
    // The bot's own choice, and that of the other strategies, among the builds and upgrades.
    const Option* byValue(const std::vector<Option>& options, double budget) const;
    const Option* planned(const std::vector<Option>& builds, const std::vector<Option>& upgrades,
                          const Json& battle) const;
    int nextType(const std::vector<Option>& builds) const;
    // The types this play may build: the level's offer, within the drops-only set.
    std::vector<int> usable() const;
    void decideAttack(const Json& battle);
    bool sendReady(const Json& battle);  // the attack strategy's rhythm allows a send now
    // The guided first battle: one tower from the menu's second slot on the guided spot, upgraded.
    void guidedStep(const Json& state);
    bool openBuildMenu(int column, int row);
    bool build(int column, int row, int type);
    bool upgrade(int column, int row);
    void markObstacles(const Json& battle, float bestFreeValue);
    void learnOffer(const Json& towerMenu);
    // Opens the build menu of the first free spot and closes it again, to learn the offer.
    void learnOfferOnly(const Json& state);
    float value(int type, int level, Point at) const;
    Point peopleButton(int slot, int slots) const;
    void waitGame(double seconds);

    Player& p_;
    RoadMemory& roads_;
    TowerNotes& notes_;
    Play play_;
    std::vector<int> made_;
    bool nothing_;
    BattleRecord record_;
    double clock_ = 0;  // game seconds since the battle came on screen
    int turn_ = 0;      // in-turn: the place in the set of the next type

    // This battle's offer (types in the build menu that can be built) and economy.
    std::vector<int> offer_;
    bool offerKnown_ = false;
    int spent_ = 0, refunded_ = 0;
    int timeScale_ = 1;
    // Last look, to see what changed.
    int lastObstacles_ = -1, lastHomeHp_ = -1;
    std::vector<BossSeen> lastBosses_;
    int unexplainedHomeLoss_ = 0;
    double lastLook_ = 0;
    std::optional<Point> home_;  // defence levels: where units arrive
    std::vector<std::array<float, 3>> lastMaterials_;
    std::vector<std::array<float, 3>> pickedUp_;  // what went from the field at the bot's touches
    int nextSlot_ = 0;
    std::string shotPath_;
    size_t shotEnemies_ = 2;  // the most units seen in a shot so far: a shot needs more
    // Attack levels: the fastest each unit type has been seen walking (its own pace), and the
    // most hit points seen of it; when the last units went, and whether the towers' shots
    // at them have been seen and have landed.
    std::array<float, 33> pace_{};
    std::array<float, 33> toughness_{};
    double lastSend_ = -1e9;
    bool awaitingVolley_ = false, volleySeen_ = false;
};
