/*
 * Plays a script of commands against the game without a window. runScript hands each line to
 * execute, which finds the command in kCommands, checks its arguments and what a replay or a
 * recording allows, starts the game through launch if the command needs it, and calls the handler.
 * An empty string means success; any other text is the problem that ends the script. `size`,
 * `settings` and `clock` are refused once the game has started, so they belong at the top of a
 * script.
 */
#include "Simulator.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>

#include "app/AppDelegate.h"
#include "app/Controller.h"
#include "base/WallClock.h"
#include "resources/FileUtils.h"
#include "store/Settings.h"
#include "data/GameData.h"
#include "HeadlessHost.h"
#include "JsonWriter.h"
#include "LayoutCheck.h"
#include "PictureAreas.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"
#ifdef TOWERDEF_SIM_GL
#include "render/gles/FreeTypeRasterizer.h"
#endif
#include "screens/LoadingScene.h"
#include "PlayerPath.h"
#include "Screenshot.h"
#include "ScriptLine.h"
#include "StateDump.h"
#include "widgets/StepLayer.h"
#include "TowerCommand.h"
#include "HostInput.h"
#include "RunRecorder.h"

using engine::Director;
using engine::Vec2;

namespace {

constexpr int kMaxFrameSide = 8192;
// cmdFrames and cmdRun spell out this limit and the next one (86400 seconds) as digits in their
// messages, so a change here has to be made there too.
constexpr int64_t kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 24 * 3600;

// mkdtemp makes the folder and writes its real name over the six X in place, so `pattern` is the
// path afterwards. An empty TMPDIR counts as unset. An empty result means that no folder could be
// made.
std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/towerdef-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Value of one saved key as a hand edit would write it: the key's own type.
std::string writeSavedKey(const GameData::SavedField& f, const std::string& key, const std::string& text) {
    // Type 'b' is a flag and 'f' a float; any other type is stored as an integer. Text that does
    // not parse is refused before the store is touched, so the old value stays.
    engine::Settings& store = engine::Settings::instance();
    if (f.type == 'b') {
        static constexpr std::pair<const char*, bool> kWords[] = {
            {"true", true}, {"false", false}, {"1", true}, {"0", false}};
        for (auto [word, v] : kWords) {
            if (text != word) continue;
            store.setBool(key, v);
            return {};
        }
        return key + " takes true or false, not \"" + text + "\"";
    }
    if (f.type == 'f') {
        auto v = parseNumber(text);
        if (!v) return key + " takes a number, not \"" + text + "\"";
        store.setFloat(key, float(*v));
        return {};
    }
    auto v = parseInteger(text);
    // parseInteger gives 64 bits and the store takes an int: 2147483648 is refused here instead of
    // being cut down by the cast.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return key + " takes an integer, not \"" + text + "\"";
    store.setInt(key, int(*v));
    return {};
}

// What the player sees of the running scene showing `image`, cut to the screen.
std::vector<engine::FoundSprite> seenSprites(const std::string& image) {
    engine::Size frame = Director::instance().frameSize();
    return engine::findSprites(Director::instance().runningScene(), image, engine::Rect({0, 0}, frame));
}

// Sprites are listed in the order findSprites gives them, and `tapon IMAGE N` counts in the same
// order: while the scene stays as it is, the second entry here is the one N = 2 taps.
std::string foundJson(const std::string& image, const std::vector<engine::FoundSprite>& found) {
    JsonWriter w;
    w.beginObject().key("find").value(image).key("sprites").beginArray();
    for (const engine::FoundSprite& f : found) {
        w.beginObject();
        w.key("x").value(f.rect.minX()).key("y").value(f.rect.minY());
        w.key("width").value(f.rect.size.width).key("height").value(f.rect.size.height);
        w.key("depth").value(f.depth).key("opacity").value(int(f.opacity));
        w.endObject();
    }
    w.endArray().endObject();
    return w.str();
}

}  // namespace

// Each row holds the name, the number of arguments, whether the command starts the game, the
// handler, the usage text and how many further arguments may follow (none if left out). A count of
// -1 asks for a non-empty rest of the line instead, which lets a path contain spaces. `layout`
// takes up to 64 extra words because its state is read from the rest of the line too.
const Simulator::Command Simulator::kCommands[] = {
    {"size", 2, false, &Simulator::cmdSize, "size W H"},
    {"settings", -1, false, &Simulator::cmdSettings, "settings DIR"},
    {"seed", 1, false, &Simulator::cmdSeed, "seed N"},
    {"clock", 1, false, &Simulator::cmdClock, "clock game"},
    {"run", 1, true, &Simulator::cmdRun, "run SECONDS"},
    {"frames", 1, true, &Simulator::cmdFrames, "frames N"},
    {"down", 2, true, &Simulator::cmdDown, "down X Y"},
    {"move", 2, true, &Simulator::cmdMove, "move X Y"},
    {"up", 2, true, &Simulator::cmdUp, "up X Y"},
    {"tap", 2, true, &Simulator::cmdTap, "tap X Y"},
    {"back", 0, true, &Simulator::cmdBack, "back"},
    {"dump", 0, true, &Simulator::cmdDump, "dump"},
    {"shot", -1, true, &Simulator::cmdShot, "shot FILE.png"},
    {"set", 2, true, &Simulator::cmdSet, "set KEY VALUE"},
    {"level", 2, true, &Simulator::cmdLevel, "level THEME LEVEL"},
    {"menu", 0, true, &Simulator::cmdMenu, "menu"},
    {"find", 1, true, &Simulator::cmdFind, "find IMAGE"},
    {"tapon", 1, true, &Simulator::cmdTapon, "tapon IMAGE [N]", 1},
    {"tower", 4, true, &Simulator::cmdTower, "tower TYPE LEVEL COLUMN ROW"},
    {"gold", 1, true, &Simulator::cmdGold, "gold N"},
    {"layout", 0, true, &Simulator::cmdLayout, "layout [STATE]", 64},
    {"stall", 1, true, &Simulator::cmdStall, "stall SECONDS"},
    {"cancel", 0, true, &Simulator::cmdCancel, "cancel"},
    {"background", 0, true, &Simulator::cmdBackground, "background"},
    {"foreground", 0, true, &Simulator::cmdForeground, "foreground"},
    {"context", 0, true, &Simulator::cmdContext, "context"},
};

namespace {

// What may follow a replay: the replay is the player.
bool looksOnly(const std::string& command) {
    // `run` and `frames` go through runFrames, which hands over to the replay; `stall` steps the
    // host itself and so is not on this list.
    return command == "run" || command == "frames" || command == "dump" || command == "shot" || command == "find";
}

// What a recorded run cannot hold: the game's own calls, not a player's input.
bool unrecordable(const std::string& command) { return command == "level" || command == "menu" || command == "tower"; }

}  // namespace

Simulator::Simulator(const std::string& resourceRoot, std::ostream& out)
    : out_(out), resourceRoot_(resourceRoot) {
    Controller::resetGame();
    host_ = std::make_unique<engine::HeadlessHost>();
    engine::FileUtils::instance().setResourceRoot(resourceRoot_);
#ifdef TOWERDEF_SIM_GL
    // Labels get their pixels when they are made, so shots show text only with this in place.
    engine::Label::setRasterizer(std::make_shared<engine::FreeTypeRasterizer>());
#endif
}

Simulator::~Simulator() {
    // The recorder is ended first, while the app and the host still exist. The screenshot's
    // context goes next, then the app, then the host, which was there before the app.
    if (recorder_) recorder_->end();
    recorder_.reset();
    screenshot_.reset();
    app_.reset();
    host_.reset();
    Controller::resetGame();
    std::error_code ec;
    // Only a temporary folder made by ensureSettingsDir is deleted; a folder named by `settings`
    // stays with its files. The error code keeps a failed delete from throwing out of the
    // destructor.
    if (ownsSettingsDir_) std::filesystem::remove_all(settingsDir_, ec);
}

int Simulator::runScript(std::istream& in, const std::string& name, std::ostream& err) {
    std::string line;
    // Counting starts at 1 and includes blank lines and comments, so the number in a message is
    // the line's number in the script.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string problem = execute(line);
        if (!problem.empty()) {
            err << name << ":" << number << ": " << problem << "\n";
            return kScriptError;
        }
        if (gameEnded()) return 0;  // the player left the game (the main menu's exit)
    }
    return 0;
}

// The director is asked only once there is a game; before that the answer is false.
bool Simulator::gameEnded() const { return gameStarted() && Director::instance().hasEnded(); }

std::string Simulator::execute(std::string_view text) {
    auto line = ScriptLine::parse(text);
    if (!line) return {};
    for (const Command& c : kCommands) {
        if (line->command != c.name) continue;
        const int given = int(line->args.size());
        // `tap` (2, no extras) takes exactly two words, and `tapon` (1 and 1 extra) takes one or
        // two. With a negative count only the rest of the line is looked at.
        bool argsOk = c.argc < 0 ? !line->rest.empty() : given >= c.argc && given <= c.argc + c.optionalArgs;
        if (!argsOk) return std::string("usage: ") + c.usage;
        // This and the next two refusals come before launch, so a refused command does not start
        // the game.
        if (replay_ && !looksOnly(c.name))
            return std::string(c.name) + " while a replay drives the game: only frames, run, dump, shot and find may follow";
        if (!recordPath_.empty() && unrecordable(c.name))
            return std::string(c.name) + " goes by the game's own calls, which a recorded run cannot hold";
        if (recorder_ && line->command == "set")
            return "set once the recording has begun: a recorded run holds the store only as it was at the start";
        if (c.startsGame) {
            // The first command that needs the game starts it; while app_ exists launch returns at
            // once.
            std::string problem = launch();
            if (!problem.empty()) return problem;
        }
        return (this->*c.run)(*line);
    }
    return "unknown command \"" + line->command + "\"";
}

std::string Simulator::ensureSettingsDir() {
    // Already set if `settings` named a folder. Only one made here is marked as owned, which is
    // what lets the destructor delete it.
    if (settingsDir_.empty()) {
        settingsDir_ = makeTempDir();
        if (settingsDir_.empty()) return "cannot make a temporary settings folder";
        ownsSettingsDir_ = true;
    }
    // The file layer and the settings store are both pointed at the folder before launch makes the
    // app, so the game finds its saved values there from the start.
    engine::FileUtils::instance().setWritableDir(settingsDir_);
    engine::Settings::instance().setDirectory(settingsDir_);
    return {};
}

std::string Simulator::launch() {
    if (app_) return {};
    std::string problem = ensureSettingsDir();
    if (!problem.empty()) return problem;
    // A recorded run reads the clock of one: the seed (the clock at the start, `seed N` or the
    // system's) plus the game seconds run.
    if (!recordPath_.empty()) {
        // Read once, before the clock is replaced: from the next line on wallClockNow answers from
        // the lambda. The lambda keeps its own copy, since it outlives this call.
        const int64_t seed = engine::wallClockNow();
        engine::setWallClock([seed] { return replay::recordedClock(seed, Director::instance().stepCount()); });
    }
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) return "the game did not start";
    return {};
}

// Background work (texture loads, a screen's worker) ends before the next frame, as on a
// fast device, so that a script sees the same frames every run, on any machine.
void Simulator::runFrames(unsigned n) {
    if (replay_) return runReplayFrames(n);
    startRecordingIfAsked();
    // The end is checked before each frame: if the player leaves the game during frame 40, `frames
    // 100` stops there, and that is not an error.
    for (unsigned i = 0; i < n && !Director::instance().hasEnded(); ++i) {
        StepLayer::settle();
        host_->runFrames(1);
        if (recorder_) recorder_->frameRan();
    }
}

std::string Simulator::readPoint(const ScriptLine& line, Vec2& at) const {
    auto x = parseNumber(line.args[0]);
    auto y = parseNumber(line.args[1]);
    if (!x || !y) return "X and Y must be numbers";
    engine::Size frame = Director::instance().frameSize();
    // The edges count as inside: on a screen 960 wide, x = 960 passes and 961 does not. A nan
    // would slip through these comparisons, but parseNumber has already refused it.
    if (*x < 0 || *y < 0 || *x > frame.width || *y > frame.height)
        return "point (" + line.args[0] + ", " + line.args[1] + ") is outside the " +
               std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)) + " screen";
    at = {float(*x), float(*y)};
    return {};
}

std::string Simulator::cmdSize(const ScriptLine& line) {
    if (app_) return "size must come before the game starts";
    auto w = parseInteger(line.args[0]);
    auto h = parseInteger(line.args[1]);
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxFrameSide || *h > kMaxFrameSide)
        return "W and H must be whole numbers of pixels, 1 to " + std::to_string(kMaxFrameSide);
    Director::instance().setFrameSize({float(*w), float(*h)});
    return {};
}

std::string Simulator::cmdSettings(const ScriptLine& line) {
    // A folder that is already set came from an earlier `settings`, or from launch.
    if (app_ || !settingsDir_.empty()) return "settings must come once, before the game starts";
    std::error_code ec;
    std::filesystem::create_directories(line.rest, ec);
    // Success is judged by whether the folder is there now, so one that already existed is as good
    // as one just made.
    if (!std::filesystem::is_directory(line.rest, ec)) return "\"" + line.rest + "\" is not a folder";
    settingsDir_ = line.rest;
    return {};
}

std::string Simulator::cmdSeed(const ScriptLine& line) {
    auto n = parseInteger(line.args[0]);
    if (!n) return "N must be a whole number";
    // The clock then stands still: each reading gives N until `clock game` or a recorded run takes
    // that reading as its start.
    engine::setWallClock([v = *n] { return v; });
    return {};
}

// The clock of a recorded run, so that a script plays as a recording of it does.
std::string Simulator::cmdClock(const ScriptLine& line) {
    if (app_) return "clock must come before the game starts";
    if (line.args[0] != "game") return "clock takes \"game\": the seed plus the game seconds run";
    // `seed` has to come first to count here. After `seed 1000`, `clock game` starts at 1000 and
    // moves on with the director's steps; the other way round, `seed` would replace this clock
    // with one that stands still.
    const int64_t seed = engine::wallClockNow();
    engine::setWallClock([seed] { return replay::recordedClock(seed, Director::instance().stepCount()); });
    return {};
}

std::string Simulator::cmdRun(const ScriptLine& line) {
    auto s = parseNumber(line.args[0]);
    if (!s || *s < 0 || *s > kMaxSeconds) return "SECONDS must be a number from 0 to 86400";
    // Rounds up to whole frames: with a step of 1/60 s, 0.99 s is 59.4 steps and runs 60 frames.
    // The 1e-6 takes off the error of the division, so that 2 s does not become 121 frames when
    // the quotient comes out a hair above 120.
    runFrames(unsigned(std::ceil(*s / host_->step() - 1e-6)));
    return {};
}

// One frame of a device that stalled (or drew faster than 60 a second): the director runs
// the whole steps that much real time makes, at most six.
std::string Simulator::cmdStall(const ScriptLine& line) {
    auto s = parseNumber(line.args[0]);
    if (!s || *s < 0 || *s > 10) return "SECONDS must be a number from 0 to 10";
    // The steps of runFrames for a single frame, written out because the frame's length is given
    // here: start the recording, stop if the game has ended, settle background work, run, then
    // tell the recorder. However many steps the director makes of it, the recorder is told of one
    // frame.
    startRecordingIfAsked();
    if (Director::instance().hasEnded()) return {};
    StepLayer::settle();
    host_->runFrame(*s);
    if (recorder_) recorder_->frameRan();
    return {};
}

std::string Simulator::cmdFrames(const ScriptLine& line) {
    auto n = parseInteger(line.args[0]);
    if (!n || *n < 0 || *n > kMaxFrames) return "N must be a whole number from 0 to 10000000";
    // The range check above keeps this cast from wrapping: -1 would otherwise become some four
    // billion frames.
    runFrames(unsigned(*n));
    return {};
}

// Calls `act` only if both numbers parse and the point is on the screen. The text returned speaks
// of the point alone.
std::string Simulator::atPoint(const ScriptLine& line, const std::function<void(Vec2)>& act) {
    Vec2 at;
    std::string problem = readPoint(line, at);
    if (problem.empty()) act(at);
    return problem;
}

std::string Simulator::cmdDown(const ScriptLine& line) {
    return atPoint(line, [&](Vec2 at) { input({replay::InputKind::down, at.x, at.y}); });
}

std::string Simulator::cmdMove(const ScriptLine& line) {
    return atPoint(line, [&](Vec2 at) { input({replay::InputKind::move, at.x, at.y}); });
}

std::string Simulator::cmdUp(const ScriptLine& line) {
    return atPoint(line, [&](Vec2 at) { input({replay::InputKind::up, at.x, at.y}); });
}

// One frame runs between down and up, so the game has a frame with the touch held. None runs after
// the up: a script has to run frames itself to see what the tap sets going.
void Simulator::tapAt(Vec2 at) {
    input({replay::InputKind::down, at.x, at.y});
    runFrames(1);
    input({replay::InputKind::up, at.x, at.y});
}

std::string Simulator::cmdTap(const ScriptLine& line) {
    return atPoint(line, [&](Vec2 at) { tapAt(at); });
}

std::string Simulator::cmdBack(const ScriptLine&) { return input({replay::InputKind::back}); }

std::string Simulator::cmdDump(const ScriptLine&) {
    // The render figures are those of the last shot drawn, not of the frame being dumped, and are
    // null if there was none. The flush lets a program reading through a pipe see the line at
    // once.
    out_ << StateDump::json(*host_, log_.take(), screenshot_ ? screenshot_->lastFrame() : nullptr) << "\n" << std::flush;
    return {};
}

std::string Simulator::cmdShot(const ScriptLine& line) {
    const std::string& path = line.rest;
    // Asks for at least one character before the ending, and the case counts: "a.png" passes,
    // ".png" and "a.PNG" do not.
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
        return "shot needs a file name ending in .png";
    // Kept after the first shot, so that later ones can reuse its context and `dump` can read its
    // figures.
    if (!screenshot_) screenshot_ = std::make_unique<Screenshot>();
    return screenshot_->take(path);
}

std::string Simulator::cmdSet(const ScriptLine& line) {
    const std::string& key = line.args[0];
    // A recorded run makes no game data early (its tables' log lines come when the game reads
    // them, as on a device and in the replay); other runs have always made it here.
    for (const GameData::SavedField& f : recordPath_.empty() ? GameData::sharedDate()->savedFields() : GameData::savedKeys()) {
        // One field can stand for several saved keys, one for each index below count, so each of
        // its names is compared.
        for (int i = 0; i < f.count; ++i) {
            if (f.key(i) != key) continue;
            std::string problem = writeSavedKey(f, key, line.args[1]);
            engine::Settings& store = engine::Settings::instance();
            // Nothing is written out for a refused value, and sync is tried only if flush
            // succeeded. Success is reported only after both.
            if (problem.empty() && !(store.flush() && store.sync()))
                return "the settings store could not be written";
            return problem;
        }
    }
    return "\"" + key + "\" is not a key of the progress store";
}

std::string Simulator::cmdFind(const ScriptLine& line) {
    out_ << foundJson(line.args[0], seenSprites(line.args[0])) << "\n" << std::flush;
    return {};
}

std::string Simulator::cmdTapon(const ScriptLine& line) {
    const std::string& image = line.args[0];
    int64_t n = 1;
    if (line.args.size() > 1) {
        auto given = parseInteger(line.args[1]);
        if (!given || *given < 1) return "N must be a whole number from 1";
        n = *given;
    }
    std::vector<engine::FoundSprite> found = seenSprites(image);
    if (found.empty()) return "no visible sprite shows \"" + image + "\"";
    // Compared as 64-bit numbers, so a huge N is refused before it is used as an index below.
    if (n > int64_t(found.size()))
        return "only " + std::to_string(found.size()) + (found.size() == 1 ? " visible sprite shows" : " visible sprites show") +
               " \"" + image + "\"; there is no number " + std::to_string(n);
    // Rectangles are cut to the screen, so this is the middle of the visible part: a sprite from x
    // = -60 to 40 is tapped at 20, while its own middle, -10, would be off the screen. The tap is
    // a plain touch at that point, not one addressed to the sprite.
    const engine::Rect& r = found[size_t(n - 1)].rect;
    tapAt({r.midX(), r.midY()});
    return {};
}

std::string Simulator::cmdLevel(const ScriptLine& line) {
    auto theme = parseInteger(line.args[0]);
    auto level = parseInteger(line.args[1]);
    bool ok = theme && level &&
              ((*theme >= 1 && *theme <= 4 && *level >= 1 && *level <= 10) || (*theme == 5 && *level == 1));
    if (!ok) return "THEME LEVEL must be 1-4 and 1-10, or 5 1 for the guided first play";
    // The way there is run through runFrames, so its frames settle background work and stop at the
    // end of the game like those of `frames`.
    return PlayerPath::toLevel(int(*theme), int(*level), [this](unsigned n) { runFrames(n); });
}

std::string Simulator::cmdMenu(const ScriptLine&) {
    return PlayerPath::toMainMenu([this](unsigned n) { runFrames(n); });
}

std::string Simulator::cmdTower(const ScriptLine& line) {
    // Lowest and highest values in the order of kNames, both included: columns 0 to 13 and rows 0
    // to 7 make 14 by 8 cells. All four arguments are there, as execute has checked the count.
    static constexpr std::pair<int, int> kBounds[4] = {{1, 10}, {1, 3}, {0, 13}, {0, 7}};
    static constexpr const char* kNames[4] = {"TYPE", "LEVEL", "COLUMN", "ROW"};
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto n = parseInteger(line.args[size_t(i)]);
        if (!n || *n < kBounds[i].first || *n > kBounds[i].second)
            return std::string(kNames[i]) + " must be a whole number from " + std::to_string(kBounds[i].first) + " to " +
                   std::to_string(kBounds[i].second);
        v[i] = int(*n);
    }
    return TowerCommand::place(v[0], v[1], v[2], v[3]);
}

std::string Simulator::cmdLayout(const ScriptLine& line) {
    // The manifest is read at the first `layout` and kept, so a change to the file afterwards is
    // not seen by this simulator.
    if (!pictureAreas_) pictureAreas_ = std::make_unique<PictureAreas>(resourceRoot_);
    out_ << LayoutCheck::json(Director::instance().runningScene(), Director::instance().frameSize(), *pictureAreas_,
                              StateDump::sceneName(), line.rest)
         << "\n" << std::flush;
    return {};
}

std::string Simulator::cmdGold(const ScriptLine& line) {
    auto n = parseInteger(line.args[0]);
    // The upper bound is what makes the cast to int below keep the value.
    if (!n || *n < 0 || *n > INT32_MAX) return "N must be a whole number from 0";
    return TowerCommand::setGold(int(*n));
}
