// FrontEndDump: the `frontEnd` object of the simulator's dump: what the screen on show
// outside the battle holds (main menu and its dialogs, help, level map), or null.
#pragma once

class JsonWriter;

class FrontEndDump {
public:
    static void write(JsonWriter& w);
};
