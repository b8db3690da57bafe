// The game's save path under test by the kill test (tests/reliability): reads the progress
// store in DIR, then, frame after frame, sets every saved key to the next generation and
// saves it as the game does. Every 8th generation it waits for the disk and prints the
// generation on stdout: from then on that generation, or a later one, must survive a kill.
// It runs until it is killed.
//   save_kill_child DIR
#include <cstdio>

#include "base/Log.h"
#include "store/Settings.h"
#include "data/GameData.h"
#include "HeadlessHost.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_kill_child DIR\n");
        return 2;
    }
    engine::HeadlessHost host;
    engine::setLogSink([](const std::string&) {});  // the tables are missing here; no matter
    engine::Settings& store = engine::Settings::instance();
    store.setDirectory(argv[1]);
    GameData* d = GameData::sharedDate();
    for (int g = store.getInt("deadenemy", 0) + 1;; ++g) {
        for (const GameData::SavedField& f : d->savedFields())
            for (int i = 0; i < f.count; ++i) {
                if (f.ints) f.ints[i] = g;
                else if (f.floats) f.floats[i] = float(g) / 1024;
                else f.bools[i] = g & 1;
            }
        d->saveData();
        host.runFrames(1);
        if (g % 8 == 0 && store.sync()) {
            std::printf("%d\n", g);
            std::fflush(stdout);
        }
    }
}
