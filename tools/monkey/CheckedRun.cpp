/*
 * Steps the simulated game and inspects its state after each frame that really ran. Script lines
 * come in through run and replay files through replay; both drive the one simulator and then call
 * check, which reads the log, the screen's name, the battle and the main menu in that order. The
 * first fault found is kept in failure_ and stops the run, so later lines are refused. Along the
 * way the run gathers the screens it met and the levels measured in the main menu.
 */
#include "CheckedRun.h"

#include <regex>

#include "ScriptLine.h"
#include "StateDump.h"
#include "base/Ref.h"
#include "battle/GameScene.h"
#include "data/ScreenState.h"
#include "director/Director.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "screens/MainScene.h"

using engine::Director;

namespace {

// What a sound run logs. Anything else (a bad table value, a refused scene, a missing
// picture, a store that could not be saved) is a fault the monkey reports.
bool soundLine(const std::string& line) {
    // The whole line must match: "Refresh count=12" passes, while "Refresh count=-1" or extra text
    // after the number is a fault. Being static, the pattern is compiled once for all lines.
    static const std::regex kSound(
        "close xml read!|(EnemyInfo|TowerInfo|Levelinfo|Refresh|Attacking|People) count=[0-9]+|"
        "analytics: .*|GameScene: the battle of map [0-9]+ is (won|lost)");
    return std::regex_match(line, kSound);
}

std::string cell(int column, int row) { return "(" + std::to_string(column) + ", " + std::to_string(row) + ")"; }

}  // namespace

std::string Failure::kind() const {
    std::string k = check + ":";
    bool digits = false;
    // Each run of digits becomes one #, so "cell (3, 12) holds 7" from the grid check gives
    // "grid:cell (#, #) holds #". A minus sign stays. Monkey::shrink compares these strings to
    // tell whether a cut script still fails the same way.
    for (char c : detail.substr(0, 60)) {
        const bool d = c >= '0' && c <= '9';
        if (!d) k += c;
        else if (!digits) k += '#';
        digits = d;
    }
    return k;
}

const std::set<std::string>& CheckedRun::everyScreen() {
    // The names must be spelled as check and checkBattle insert them. "GameScene" is never entered
    // bare, only with what the battle shows.
    static const std::set<std::string> screens = {
        "LogoScene",          "MainScene",          "MainScene/options", "MainScene/exit",
        "HelpScene",          "LoadingScene",       "CheckMapScene",     "FactoryScene",
        "ShopScene",          "AchieveScene",       "GameScene/guided",  "GameScene/defence",
        "GameScene/boss",     "GameScene/attack",   "GameScene/build",   "GameScene/upgrade",
        "GameScene/pause",    "GameScene/result",   "FactoryScene/overBattle",
    };
    return screens;
}

CheckedRun::CheckedRun(const std::string& resources, const std::string& recordPath) : sim_(resources, out_) {
    if (!recordPath.empty()) sim_.recordInto(recordPath);
}

CheckedRun::~CheckedRun() = default;

bool CheckedRun::ended() const { return sim_.gameEnded(); }

double CheckedRun::gameSeconds() const { return Director::instance().totalTime(); }

void CheckedRun::fail(const std::string& check, const std::string& detail) {
    // Later checks of the same frame still run, but they cannot replace the first fault.
    if (!failure_) failure_ = Failure{check, detail, Director::instance().frameCount()};
}

bool CheckedRun::run(const std::string& text) {
    if (failure_ || ended()) return false;
    auto line = ScriptLine::parse(text);
    // Taken apart so that a fault is found at its own frame: "frames 300" becomes up to 300 calls
    // of frame(), each with its check.
    if (line && line->command == "frames" && line->args.size() == 1) {
        auto n = parseInteger(line->args[0]);
        for (int64_t i = 0; n && i < *n; ++i)
            if (!frame()) break;
        return !failure_ && !ended();
    }
    // The frame count tells whether the line ran a frame; a line that leaves it unchanged is not
    // followed by a check.
    const unsigned long before = Director::instance().frameCount();
    const std::string problem = sim_.execute(text);
    if (!problem.empty()) fail("script", text + ": " + problem);
    if (problem.empty() && Director::instance().frameCount() != before) {  // a stall: one frame
        ++frames_;
        check();
    }
    return !failure_ && !ended();
}

std::string CheckedRun::replay(const std::string& path) {
    std::string problem = sim_.replayFrom(path);
    if (!problem.empty()) return problem;
    while (sim_.replayFramesLeft() > 0 && frame()) {
    }
    return {};
}

bool CheckedRun::frame() {
    const unsigned long before = Director::instance().frameCount();
    const std::string problem = sim_.execute("frames 1");
    if (!problem.empty()) {
        fail("script", problem);
        return false;
    }
    if (Director::instance().frameCount() == before) return !ended();  // in the background: nothing ran
    ++frames_;
    check();
    return !failure_ && !ended();
}

void CheckedRun::check() {
    // The log goes first, so a frame with both a bad line and a broken grid is reported as a log
    // failure.
    for (const std::string& line : log_.take())
        if (!soundLine(line)) fail("log", line);
    std::string screen = StateDump::sceneName();
    if (screen == "MainScene") {
        if (ScreenState::shared().optionsOpen) screens_.insert("MainScene/options");
        if (auto* menu = StateDump::running<MainScene>(); menu && menu->exitDialogOpen) screens_.insert("MainScene/exit");
    }
    if (screen == "FactoryScene" && ScreenState::shared().factoryFromBattle) screens_.insert("FactoryScene/overBattle");
    if (screen != "GameScene") screens_.insert(screen);
    checkBattle();
    checkMainMenu();
}

void CheckedRun::checkBattle() {
    GameScene* b = GameScene::running();
    if (!b) return;
    // Only the names depend on this test: the gold and grid checks below also run when a battle is
    // there but another screen is named.
    if (StateDump::sceneName() == "GameScene") {
        screens_.insert(std::string("GameScene/") + (b->noviceActive ? "guided"
                                                     : b->isAttackLevel() ? "attack"
                                                     : b->isBoosLevel()   ? "boss"
                                                                          : "defence"));
        if (b->towerMenuOpen) screens_.insert("GameScene/build");
        if (b->towerUpdateOpen) screens_.insert("GameScene/upgrade");
        if (b->menuOpen && !b->battleOver()) screens_.insert("GameScene/pause");
        if (b->battleOver()) screens_.insert("GameScene/result");
    }
    if (b->gold < 0) fail("gold", "the battle's gold is " + std::to_string(b->gold));
    int towersAt[8][14] = {};
    for (const auto& t : b->towers) {
        int c = -1, r = -1;
        // Without a cell the tower must be skipped, since c and r may still be -1 and would index
        // outside the arrays. The arrays take the row first, cellAt the column.
        if (!b->cellAt(t->position, c, r)) {
            fail("grid", "a tower stands outside the field");
            continue;
        }
        ++towersAt[r][c];
        if (b->buildGrid[r][c] != 2)
            fail("grid", "a tower stands on " + cell(c, r) + ", which the grid says is " + std::to_string(b->buildGrid[r][c]));
    }
    bool covered[8][14][2] = {};
    // Kind 0 is obstaclesY, which answers for cells of value 3; kind 1 is obstaclesR, for value 4.
    // An obstacle from the other list does not satisfy a cell.
    for (int kind = 0; kind < 2; ++kind)
        for (const auto& o : kind == 0 ? b->obstaclesY : b->obstaclesR)
            for (auto [c, r] : o->coveredCells()) covered[r][c][kind] = true;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 14; ++c) {
            const int v = b->buildGrid[r][c];
            // The loop over the towers caught towers on cells that are not 2; this is the other
            // direction. Two towers on one cell fail here as surely as none.
            if (v == 2 && towersAt[r][c] != 1)
                fail("grid", "the grid says a tower stands on " + cell(c, r) + "; " + std::to_string(towersAt[r][c]) + " do");
            if ((v == 3 && !covered[r][c][0]) || (v == 4 && !covered[r][c][1]))
                fail("grid", "the grid says an obstacle stands on " + cell(c, r) + " (" + std::to_string(v) + "); none does");
            if (v < 0 || v > 4) fail("grid", "cell " + cell(c, r) + " holds " + std::to_string(v));
        }
    }
}

// Screens fill the texture and sprite-frame caches the first time they show (the caches are
// not emptied on the way out); nothing else stays. So each time the main menu is back with
// caches that hold what they held at an earlier return, it must hold no more live objects
// and no more texture memory than then.
void CheckedRun::checkMainMenu() {
    auto* menu = Director::instance().pendingScene() ? nullptr : StateDump::running<MainScene>();
    const bool in = menu && menu->panelArrived;
    // Measured once per arrival: inMenu_ keeps the following frames in the menu from being
    // compared, and a pending scene or a panel still on its way counts as being outside.
    if (in && !inMenu_) {
        std::string caches;
        for (const std::string& t : engine::TextureCache::instance().keys()) caches += t + "\n";
        caches += "|";
        for (const std::string& a : engine::SpriteFrameCache::instance().loadedPlists()) caches += a + "\n";
        const MenuLevel now{engine::Ref::liveObjects(), engine::TextureCache::instance().totalBytes()};
        // emplace leaves an existing entry alone, so the first return with these caches stays the
        // measure: after 500 objects, a return with 480 passes without lowering the limit, and 501
        // fails.
        auto [it, first] = menuLevels_.emplace(caches, now);
        if (!first && now.objects > it->second.objects)
            fail("level", "back in the main menu with " + std::to_string(now.objects) + " live objects, " +
                              std::to_string(it->second.objects) + " the last time its caches held the same");
        if (!first && now.textureBytes > it->second.textureBytes)
            fail("level", "back in the main menu with " + std::to_string(now.textureBytes) + " bytes of textures, " +
                              std::to_string(it->second.textureBytes) + " the last time its caches held the same");
        ++menuReturns_;
    }
    inMenu_ = in;
}
