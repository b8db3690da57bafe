// BattleBot: plays one battle through the battle's own controls, from the start touch to the
// battle's end, at a skill from 0 to 1. Skill is how much of the gold it has earned it is
// willing to spend (the rest it keeps back) and how quickly it reacts (the time between two
// of its decisions). In defence and boss levels it opens build menus on free spots that
// cover the road, builds and upgrades what pays most for its gold, marks obstacles that
// stand on better spots, picks up materials and plays at double speed; in attack levels it
// sends its units, quickly in a crowd when skilled, one by one when not. The `Lose` plan does
// nothing in defence and boss levels but look once into a build menu (to see what the level
// offers), and sends units one at a time, each after the last has fallen, in attack levels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Player.h"
#include "RoadMemory.h"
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
};

class BattleBot {
public:
    enum class Plan { Win, Lose };

    BattleBot(Player& player, RoadMemory& roads, TowerNotes& notes, double skill, Plan plan);
    // Plays from the battle's first frame on screen until it is won or lost.
    BattleRecord play(double timeout = 1800);

    // Screenshots the busiest moment it sees: every time more units are on the field (at
    // least six, with a few towers) than at the last shot, the shot is taken again.
    void shootWhenBusy(const std::string& path) { shotPath_ = path; }

    // Seconds of game time between two decisions at a skill.
    static double reaction(double skill);

private:
    void observe(const Json& battle);
    void count(const std::vector<std::string>& effects);
    bool tidy(const Json& battle);  // hints and stray menus; true when it acted
    void pickUp(const Json& battle);
    void decideDefence(const Json& state);
    void decideAttack(const Json& battle);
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
    double skill_;
    Plan plan_;
    BattleRecord record_;

    // This battle's offer (types in the build menu that can be built) and economy.
    std::vector<int> offer_;
    bool offerKnown_ = false;
    int spent_ = 0, refunded_ = 0;
    int timeScale_ = 1;
    // Last look, to see what changed.
    int lastObstacles_ = -1, lastBosses_ = 0, lastHomeHp_ = -1;
    std::vector<std::array<float, 3>> lastMaterials_;
    std::vector<std::array<float, 3>> pickedUp_;
    int nextSlot_ = 0;
    std::string shotPath_;
    size_t shotEnemies_ = 2;  // the most units seen in a shot so far: a shot needs more
    // Attack levels: the fastest each unit type has been seen walking (its own pace).
    std::array<float, 33> pace_{};
};
