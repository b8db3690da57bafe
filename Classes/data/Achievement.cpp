/*
 * Marks an achievement in the shared game data; only its first grant goes on to save and slide in
 * the prompt, so a caller such as the tower sale may grant again each time.
 */
#include "data/Achievement.h"

#include "base/Log.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "data/GameData.h"
#include "data/Names.h"
#include "widgets/PromptBox.h"

using namespace engine;

void Achievement::grant(int k) {
    if (!reach(k)) return;
    GameData::sharedDate()->saveData();
    // Pictures count from 1, achievements from 0: achievement 10 shows Ac_d11.png.
    showPrompt(k + 1);
}

bool Achievement::reach(int k) {
    if (k < 0 || k >= 24) {
        log("Error! achievement %d does not exist (0 ... 23)", k);
        return false;
    }
    GameData* data = GameData::sharedDate();
    if (data->isAchieve[k] != 0) return false;
    data->isAchieve[k] = 1;
    return true;
}

void Achievement::showPrompt(int number) {
    PromptBox::slideIn(Director::instance().runningScene(),
                       {{formatName("Check/AC/Ac_d%d.png", number), {200, 45}}, {"Check/AC/Ac_d.png", {550, 45}}},
                       nullptr);
}
