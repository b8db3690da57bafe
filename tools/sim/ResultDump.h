// ResultDump: the end of a battle and the guided first play in the simulator's dump:
// `result` (the result layer's outcome, null until the battle ends) and `guide`.
#pragma once

class GameScene;
class JsonWriter;

class ResultDump {
public:
    static void write(JsonWriter& w, const GameScene& battle);
};
