// BattleDump: the `battle` object of the simulator's dump: the running battle's kind, waves,
// gold, state flags, home, units, obstacles, drops, marked target, people bar, towers and
// shots; null outside a battle.
#pragma once

class GameScene;
class JsonWriter;

class BattleDump {
public:
    static void write(JsonWriter& w);
    // The battle layer of the running scene, or null.
    static GameScene* runningBattle();
};
