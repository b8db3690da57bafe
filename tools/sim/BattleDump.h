// BattleDump: the `battle` object of the simulator's dump: the running battle's kind, waves,
// gold, state flags, home, units, obstacles, drops, marked target and people bar; null
// outside a battle.
#pragma once

class JsonWriter;

class BattleDump {
public:
    static void write(JsonWriter& w);
};
