/*
 * Writes its own level, wave and people tables, then brings a battle to a chosen end. play()
 * enters and starts a level, and winNow() and loseNow() pick the way to end it from the level's
 * kind. Each ending changes the battle's state and then lets time run, since the outcome is
 * settled by the game's own step.
 */
#include "ResultFixture.h"

#include <algorithm>
#include <cmath>

#include "screens/LoadingScene.h"
#include "scene/Node.h"

using namespace engine;

namespace {

bool attackLevel(int level) { return level == 5 || level == 9; }
bool bossLevel(int level) { return level == 6 || level == 10; }

}  // namespace

void ResultFixture::SetUp() {
    ControlsFixture::SetUp();
    std::string levels = "<Levels>\n", waves = "<Refreshs>\n", people = "<Peoples>\n";
    for (int map = 1; map <= 41; ++map) {
        // Every ten maps make a theme: map 16 gives level 6, a boss row with a clock of 60, while
        // map 41 wraps round to level 1 and gets a defence row.
        const int level = (map - 1) % 10 + 1;
        const std::string id = std::to_string(map);
        if (attackLevel(level) && map <= 40) {
            levels += "<LevelDate L_MID=\"" + id + "\" L_NA=\"attack.tmx\" L_T1=\"1\"/>\n";
            waves += "<RefreshDate R_MID=\"" + id + "\" R_T=\"0.5\"/>\n";
            people += "<PeopleData P_MID=\"" + id + "\" P_CO1=\"1\" P_TCO=\"0\"/>\n";
            continue;
        }
        const std::string clock = bossLevel(level) && map <= 40 ? " L_T=\"60\"" : "";
        levels += "<LevelDate L_MID=\"" + id + "\" L_NA=\"spots.tmx\" L_M=\"300\" L_T1=\"1\" L_T2=\"1\" L_T3=\"1\"" +
                  " L_T4=\"1\" L_T5=\"1\"" + clock + "/>\n";
        waves += "<RefreshDate R_MID=\"" + id + "\" R_T=\"1\" R_EID1=\"1\" R_EN1=\"1\"/>\n";
    }
    writeResource("xml/Level.xml", levels + "</Levels>\n");
    writeResource("xml/Refresh.xml", waves + "</Refreshs>\n");
    writeResource("xml/People.xml", people + "</Peoples>\n");
    data->initXml();
}

bool ResultFixture::play(int theme, int level) {
    if (!enterBattle(theme, level)) return false;
    startBattle();
    return battle()->battleStarted;
}

// The wave starts 5.1 s after the start touch and its unit follows one R_T (1 s) later, so about
// 6.1 s of the 10 are used.
void ResultFixture::waitForTheWave() { runUntil([&] { return !battle()->enemies.empty(); }, 10); }

void ResultFixture::killTheWave() {
    RefPtr<Tower> blow = hitter(1, 1, 100000);
    // Loops over a copy, so a death that changes the enemies list cannot disturb the loop.
    auto units = battle()->enemies;
    for (auto& unit : units) unit->getDamaged(blow.get());
    host->runFrames(1);  // what the blows decide is settled at the end of a step
}

void ResultFixture::baseFalls() {
    // Needs a level with a home; boss levels have none, which is why loseNow() runs their clock
    // out instead.
    battle()->home->hp = 0;
    host->runFrames(1);
}

void ResultFixture::win(int theme, int level) {
    ASSERT_TRUE(play(theme, level));
    winNow();
}

void ResultFixture::lose(int theme, int level) {
    ASSERT_TRUE(play(theme, level));
    loseNow();
}

void ResultFixture::winNow() {
    if (battle()->isAttackLevel()) return baseFalls();
    waitForTheWave();
    killTheWave();
}

void ResultFixture::loseNow() {
    if (battle()->isAttackLevel()) {
        // Every unit sent, and none of them reached the base.
        tapAt(middle(battle()->peopleIcons[0].get()));
        waitForTheWave();
        return killTheWave();
    }
    if (!battle()->isBoosLevel()) return baseFalls();
    waitForTheWave();
    // The clock runs once the wave has started. From 1 its next second brings it below one, which
    // loses the battle, and 1.1 s covers that second.
    battle()->timeLeft = 1;
    run(1.1);
}

GameEndLayer* ResultFixture::result() const {
    if (!battle()) return nullptr;
    for (Node* child : battle()->children())
        if (auto* end = dynamic_cast<GameEndLayer*>(child)) return end;
    return nullptr;
}

bool ResultFixture::loadingTowards(int target) const {
    // Scenetype belongs to the class, so its value alone does not show that a loading scene is
    // running.
    return runningLayerName() == "LoadingScene" && LoadingScene::Scenetype == target;
}

std::vector<int> ResultFixture::numbersIn(const Node* layer, std::optional<float> y) {
    std::vector<std::pair<float, int>> found;
    for (Node* child : layer->children()) {
        const auto* n = dynamic_cast<RectNumber*>(child);
        if (n && (!y || std::abs(n->position().y - *y) < 1)) found.push_back({n->position().x, n->value});
    }
    // Pairs sort by x first, so (300, 5) and (100, 7) give 7, 5.
    std::sort(found.begin(), found.end());
    std::vector<int> values;
    for (auto [x, v] : found) values.push_back(v);
    return values;
}
