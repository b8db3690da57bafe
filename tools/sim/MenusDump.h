// MenusDump: the battle's pop-ups in the simulator's dump: `menus` (the build menu with its
// offer, the upgrade menu with its tower, the pause menu) and `hint` (the hint on screen).
#pragma once

class GameScene;
class JsonWriter;

class MenusDump {
public:
    static void write(JsonWriter& w, const GameScene& battle);
};
