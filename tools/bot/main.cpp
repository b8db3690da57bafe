// towerdef-bot: plays the real game as a person would, through the simulator.
//   towerdef-bot [--resources DIR] [--size WxH] [--seed N] first
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "BattleBot.h"
#include "Routes.h"

int main(int argc, char** argv) {
    Player::Options options;
    options.resources = TOWERDEF_RESOURCES_DIR;
    std::string command = "first";
    double skill = 1;
    int theme = 1, level = 1;
    bool lose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) options.resources = argv[++i];
        else if (arg == "--trace") options.trace = true;
        else if (arg == "--skill" && i + 1 < argc) skill = std::atof(argv[++i]);
        else if (arg == "--settings" && i + 1 < argc) options.settingsDir = argv[++i];
        else if (arg == "--lose") lose = true;
        else if (arg == "play" && i + 2 < argc) command = arg, theme = std::atoi(argv[++i]), level = std::atoi(argv[++i]);
        else command = arg;
    }
    try {
        Player player(options);
        Routes routes(player);
        RoadMemory roads;
        TowerNotes notes;
        routes.toMainMenu();
        routes.play();
        if (command == "play") {
            routes.toLevelMap();
            routes.startLevel(theme, level);
        }
        routes.waitForScene("GameScene", 30);
        BattleBot bot(player, roads, notes, skill, lose ? BattleBot::Plan::Lose : BattleBot::Plan::Win);
        BattleRecord r = bot.play();
        std::printf("map %d %s: won %d lost %d gold %d home %d built %d upgraded %d kills %d time %.1f\n", r.mapId,
                    r.kind.c_str(), r.won, r.lost, r.gold, r.homeHp, r.built, r.upgraded, r.kills, r.playTime);
        for (const std::string& p : player.problems()) std::printf("problem: %s\n", p.c_str());
    } catch (const BotFailure& f) {
        std::fprintf(stderr, "towerdef-bot: %s\n", f.what());
        return 1;
    }
    return 0;
}
