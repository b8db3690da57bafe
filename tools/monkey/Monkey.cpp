/*
 * Turns a seed into a plan and then into gestures, plays them through a CheckedRun, and cuts a
 * failing play down to a short script. The gestures are written as script lines, chosen one at a
 * time from what the running scene shows at that moment, and kept so that the same text can be run
 * again. Shrinking relies on this: it edits the kept gestures, joins them with the start lines and
 * runs the result from the beginning in a new CheckedRun. A cut stays only if that run fails with
 * the same kind of failure.
 */
#include "Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ScriptLine.h"
#include "StateDump.h"
#include "battle/GameScene.h"
#include "screens/MainScene.h"
#include "data/GameData.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFinder.h"

using engine::Director;

namespace {

// The engine is the standard's, the draws from it are ours: the standard libraries'
// distributions differ, and a seed must play the same play with every one of them.
using Rng = std::mt19937_64;

// The shift leaves 53 bits, as many as a double holds exactly, so the result is at least 0 and
// stays below 1; rounding can never make it 1.
double unit(Rng& rng) { return double(rng() >> 11) * 0x1.0p-53; }
// Both ends can come up: for 2 to 5 the modulus is 4, and a draw of 7 gives 2 + 3 = 5. hi must not
// be below lo, or the modulus can become 0.
int between(Rng& rng, int lo, int hi) { return lo + int(rng() % uint64_t(hi - lo + 1)); }
double uniform(Rng& rng, double lo, double hi) { return lo + (hi - lo) * unit(rng); }
bool chance(Rng& rng, double p) { return unit(rng) < p; }

// Walks the weights, taking each off the drawn amount: with {1, 3} and a draw of 0.5 the amount is
// 2, which passes the 1 and falls within the 3, so index 1. A weight of 0 is passed over in the
// walk. The last index is the answer if rounding leaves a remainder. The list must not be empty.
size_t weighted(Rng& rng, const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    double at = unit(rng) * total;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (at < weights[i]) return i;
        at -= weights[i];
    }
    return weights.size() - 1;
}

template <class T>
const T& pick(Rng& rng, const std::vector<T>& items) {
    return items[size_t(between(rng, 0, int(items.size()) - 1))];
}

// Phones and tablets of the shops, landscape, in pixels.
const std::vector<std::pair<int, int>> kShapes = {
    {800, 480},   {854, 480},   {960, 540},   {1024, 600},  {1136, 640},  {1136, 800},  {1280, 720},
    {1280, 800},  {1334, 750},  {1600, 720},  {1920, 1080}, {2160, 1080}, {2280, 1080}, {2340, 1080},
    {2393, 1080}, {2400, 1080}, {2436, 1125}, {2560, 1440}, {2048, 1536}, {1024, 768},
};

std::string set(const std::string& key, long long v) { return "set " + key + " " + std::to_string(v); }
std::string setBool(const std::string& key, bool v) { return "set " + key + (v ? " true" : " false"); }

void storeLines(Rng& rng, const std::string& profile, std::vector<std::string>& out) {
    if (profile == "fresh") return;
    if (profile == "random") {  // every key, anywhere in its range
        for (const GameData::SavedField& f : GameData::savedKeys()) {
            for (int i = 0; i < f.count; ++i) {
                // Values of type 'f' are hundredths from 0 to 1, cut to four characters: 37
                // becomes "0.370000", then "0.37". The other numbers stop at 1000 even where the
                // key allows more.
                if (f.type == 'b') out.push_back(setBool(f.key(i), chance(rng, 0.5)));
                else if (f.type == 'f') out.push_back("set " + f.key(i) + " " + std::to_string(between(rng, 0, 100) / 100.0).substr(0, 4));
                else out.push_back(set(f.key(i), between(rng, int(f.lo), int(std::min(f.hi, 1000.0f)))));
            }
        }
        return;
    }
    out.push_back(setBool("needNovice", false));
    const bool late = profile == "late";
    const int theme = late ? 5 : profile == "early" ? 1 : between(rng, 2, 4);
    const int level = late ? 1 : between(rng, profile == "early" ? 2 : 1, profile == "early" ? 6 : 10);
    out.push_back(set("maxTheme", theme));
    out.push_back(set("maxLevel", level));
    // Ten maps a theme: theme 3, level 4 gives 20 + 3 = 23 passed maps, keys 0 to 22. The 40 of
    // the late store agrees with the formula for theme 5, level 1.
    const int passed = late ? 40 : (theme - 1) * 10 + level - 1;
    for (int k = 0; k < passed; ++k) {
        out.push_back(set("starcount" + std::to_string(k), late ? 3 : between(rng, 1, 3)));
        out.push_back(set("maxfencount" + std::to_string(k), between(rng, 100, 5000)));
    }
    // Hints of the themes already passed are set as seen: at theme 3, numbers 1 and 2 are true,
    // while 3 and 4 are left to chance.
    for (int k = 1; k <= 4; ++k) out.push_back(setBool("mapNovice" + std::to_string(k), late || k < theme || chance(rng, 0.3)));
    for (const char* hint : {"boosNovice", "MaterialNovice", "ObNovice"}) out.push_back(setBool(hint, late || chance(rng, 0.6)));
    for (int k = 0; k < 5; ++k) out.push_back(set("Material" + std::to_string(k), late ? 99 : between(rng, 0, profile == "early" ? 8 : 60)));
    for (int k = 0; k < 10; ++k)
        out.push_back(setBool("isTower" + std::to_string(k), late || (profile == "early" ? (k == 1 || k == 2 || k == 4) : chance(rng, 0.5))));
    for (int k = 0; k < 24; ++k)
        if (late || chance(rng, 0.25)) out.push_back(set("isAchieve" + std::to_string(k), between(rng, 1, 2)));
    for (const char* count : {"deadenemy", "buildtower", "selltower", "deadob", "deadboos", "buyshop", "failcount"})
        out.push_back(set(count, between(rng, 0, late ? 5000 : 300)));
}

// Coordinates are rounded here, before the line is run, so running the kept text again gives the
// game the very same numbers.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string at(const char* what, engine::Vec2 p) { return std::string(what) + " " + number(p.x) + " " + number(p.y); }

// n is written only when the line is a good "frames" line; otherwise it keeps its old value.
bool isFrames(const std::string& line, int64_t& n) {
    auto l = ScriptLine::parse(line);
    if (!l || l->command != "frames" || l->args.size() != 1) return false;
    auto v = parseInteger(l->args[0]);
    if (!v) return false;
    n = *v;
    return true;
}

}  // namespace

PlayPlan PlayPlan::draw(uint64_t seed, double gameSeconds) {
    PlayPlan p;
    p.seed = seed;
    p.gameSeconds = gameSeconds;
    // The product wraps around at 64 bits, which is well defined for unsigned numbers. play starts
    // its own engine from the bare seed, so the plan and the gestures do not share one run of
    // draws.
    Rng rng(seed * 0x9E3779B97F4A7C15ull + 1);
    if (chance(rng, 0.75)) {
        std::tie(p.width, p.height) = pick(rng, kShapes);
    } else {
        p.width = between(rng, 800, 2560);
        // The height comes from a drawn ratio and is then held within 480 to 1440: width 1000 at
        // 2.0 gives 500, but 800 at 2.2 would give 364 and becomes 480.
        p.height = std::clamp(int(std::lround(p.width / uniform(rng, 1.33, 2.22))), 480, 1440);
    }
    const double w = uniform(rng, 0, 1);
    p.store = w < 0.25 ? "fresh" : w < 0.45 ? "early" : w < 0.7 ? "middle" : w < 0.85 ? "late" : "random";
    // These three lines must stay first and in this number, because shrink begins removing lines
    // at index 3.
    p.start = {"size " + std::to_string(p.width) + " " + std::to_string(p.height),
               "seed " + std::to_string(1700000000 + seed % 100000000), "clock game"};
    storeLines(rng, p.store, p.start);
    return p;
}

// A point a player would touch: mostly on a picture the screen shows, the small ones
// (buttons, icons, flags) far likelier than the big ones (backgrounds, panels).
static engine::Vec2 target(Rng& rng) {
    const engine::Size frame = Director::instance().frameSize();
    // Braces evaluate from left to right, so x is drawn before y with every compiler; the
    // arguments of a plain function call would have no such order.
    auto anywhere = [&] { return engine::Vec2{float(uniform(rng, 0, frame.width)), float(uniform(rng, 0, frame.height))}; };
    engine::Scene* scene = Director::instance().runningScene();
    if (!scene || chance(rng, 0.25)) return anywhere();
    std::vector<engine::FoundSprite> seen = engine::findAllSprites(scene, engine::Rect({0, 0}, frame));
    std::vector<double> weights;
    const double screen = double(frame.width) * frame.height;
    for (const engine::FoundSprite& s : seen) {
        const double area = double(s.rect.size.width) * s.rect.size.height;
        // Pictures over 35% of the screen or fully transparent weigh nothing. A 40 by 60 icon
        // weighs 1 / sqrt(2500) = 0.02, a 300 by 300 panel about 0.0033, so the icon is six times
        // as likely. The 100 keeps an empty rectangle from dividing by zero.
        weights.push_back(area > 0.35 * screen || s.opacity == 0 ? 0.0 : 1.0 / std::sqrt(area + 100));
    }
    // weighted needs a list with some weight in it, so an empty or weightless screen gets a random
    // point.
    if (seen.empty() || std::all_of(weights.begin(), weights.end(), [](double w) { return w == 0; })) return anywhere();
    const engine::Rect& r = seen[weighted(rng, weights)].rect;
    // Stays within the middle 80% of the picture: one 100 wide, centred at 200, is touched between
    // 160 and 240.
    const float x = r.midX() + float(uniform(rng, -0.4, 0.4)) * r.size.width;
    const float y = r.midY() + float(uniform(rng, -0.4, 0.4)) * r.size.height;
    return {std::clamp(x, 0.0f, frame.width), std::clamp(y, 0.0f, frame.height)};
}

// Only writes the lines; play runs them. A gesture that puts a finger down also lifts or cancels
// it, and one that hides the app shows it again, so shrink can take out a gesture whole.
std::vector<std::string> Monkey::gesture(Rng& rng, CheckedRun& run) {
    (void)run;
    const bool battle = GameScene::running() != nullptr;
    const engine::Size frame = Director::instance().frameSize();
    std::vector<std::string> g;
    auto frames = [&](int n) {
        if (n > 0) g.push_back("frames " + std::to_string(n));
    };
    // The exit dialog's OK ends the play: nine times in ten the monkey thinks better of it.
    auto* menu = StateDump::running<MainScene>();
    if (menu && menu->exitDialogOpen && chance(rng, 0.9)) {
        const auto cancel = engine::findSprites(Director::instance().runningScene(), "TS_cancel.png",
                                                engine::Rect({0, 0}, frame));
        if (!cancel.empty()) {
            const engine::Vec2 c{cancel[0].rect.midX(), cancel[0].rect.midY()};
            g = {at("down", c), "frames 1", at("up", c)};
            frames(between(rng, 1, 20));
            return g;
        }
    }
    // The bounds below are running percentages: under 36 is a tap, 36 to 40 a double tap, and so
    // on, with 78 to 100 left for waiting.
    const double w = uniform(rng, 0, 100);
    const engine::Vec2 p = target(rng);
    auto tap = [&](engine::Vec2 q, int held) {
        g.push_back(at("down", q));
        frames(held);
        g.push_back(at("up", q));
    };
    if (w < 36) {  // a tap
        tap(p, between(rng, 1, 8));
        frames(between(rng, 0, 20));
    } else if (w < 40) {  // a double tap: a button pressed again before its screen has gone
        tap(p, between(rng, 1, 3));
        frames(between(rng, 0, 3));
        tap(p, between(rng, 1, 3));
        frames(between(rng, 0, 20));
    } else if (w < 46) {  // a long press
        tap(p, between(rng, 40, 100));
    } else if (w < 67) {  // a drag, a swipe (few, long steps) or a drag the system cancels
        // Within the 46 to 67 of this branch, 57 to 64 are swipes and 64 to 67 are cancelled; the
        // rest are plain drags.
        const bool swipe = w >= 57 && w < 64, cancelled = w >= 64;
        engine::Vec2 q = chance(rng, 0.5) ? target(rng)
                                          : engine::Vec2{float(uniform(rng, 0, frame.width)), float(uniform(rng, 0, frame.height))};
        const int steps = swipe ? between(rng, 2, 5) : between(rng, 5, 30);
        g.push_back(at("down", p));
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            // Steps are even and the last has k = 1, so the finger is at q before it is lifted
            // there. A swipe has no frame between that last move and the lift, while a drag may
            // rest first.
            const float k = float(i) / float(steps);
            g.push_back(at("move", {p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k}));
        }
        frames(swipe ? 0 : between(rng, 0, 10));
        g.push_back(cancelled ? std::string("cancel") : at("up", q));
        frames(between(rng, 0, 20));
    } else if (w < 72) {
        g.push_back("back");
        frames(between(rng, 1, 30));
    } else if (w < 75) {  // the app hidden for a while and shown again
        g.push_back("background");
        frames(between(rng, 0, 5));
        g.push_back("foreground");
        frames(between(rng, 1, 30));
    } else if (w < 76) {
        g.push_back("context");
        frames(between(rng, 1, 10));
    } else if (w < 78) {  // a device that stalled: up to six steps in one frame
        g.push_back("stall " + number(uniform(rng, 0.02, 0.5)));
        frames(between(rng, 0, 10));
    } else {  // waiting: in a battle for the waves to come
        frames(battle ? between(rng, 30, 600) : between(rng, 10, 120));
    }
    return g;
}

PlayResult Monkey::play(const PlayPlan& plan, const std::string& recordPath) {
    PlayResult result;
    CheckedRun run(resources_, recordPath);
    Rng rng(plan.seed);
    bool going = true;
    for (const std::string& line : plan.start) going = going && run.run(line);
    while (going && run.gameSeconds() < plan.gameSeconds) {
        // Stored before it runs, so the gesture that fails is in the result, as the last one.
        result.gestures.push_back(gesture(rng, run));
        for (const std::string& line : result.gestures.back())
            if (!(going = run.run(line))) break;
    }
    result.frames = run.frames();
    result.gameSeconds = run.gameSeconds();
    result.screens = run.screens();
    result.failure = run.failure();
    result.ended = run.ended();
    return result;
}

std::vector<std::string> Monkey::script(const PlayPlan& plan, const std::vector<std::vector<std::string>>& gestures) {
    std::vector<std::string> out = plan.start;
    for (const auto& g : gestures) {
        for (const std::string& line : g) {
            int64_t a = 0, b = 0;
            // Neighbouring waits are added up, also across gestures: "frames 8" followed by
            // "frames 20" becomes "frames 28". CheckedRun still checks each of those frames.
            if (!out.empty() && isFrames(out.back(), a) && isFrames(line, b)) out.back() = "frames " + std::to_string(a + b);
            else out.push_back(line);
        }
    }
    return out;
}

std::optional<Failure> Monkey::check(const std::vector<std::string>& script, const std::string& recordPath) {
    CheckedRun run(resources_, recordPath);
    for (const std::string& line : script)
        if (!run.run(line)) break;
    return run.failure();
}

// Delta debugging over whole gestures (a gesture's lines go together, so a touch never loses
// its end): a chunk of them is taken out by turning it into the wait it lasted, so that what
// stays keeps its moment (a tap on a button still comes once the screen shows it). Then the
// waits, merged, are halved while it still fails.
std::vector<std::string> Monkey::shrink(const PlayPlan& plan, const PlayResult& failed, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The play must have failed: failure is read here without a test.
    const std::string kind = failed.failure->kind();
    using Gestures = std::vector<std::vector<std::string>>;
    // Each trial replays the game from its start lines, so trials are costly. The deadline is
    // looked at between them, and one already begun runs to its end.
    auto fails = [&](const Gestures& g) {
        std::optional<Failure> f = check(script(plan, g));
        return f && f->kind() == kind;
    };
    auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
    // A tap of "down", "frames 5", "up", "frames 10" becomes "frames 15". A gesture without frames
    // becomes an empty one rather than being removed, so the indices in live stay right.
    auto wait = [](const std::vector<std::string>& gesture) {
        int64_t total = 0, n = 0;
        for (const std::string& line : gesture)
            if (isFrames(line, n)) total += n;
        return total ? std::vector<std::string>{"frames " + std::to_string(total)} : std::vector<std::string>{};
    };
    auto isWait = [&](const std::vector<std::string>& gesture) { return gesture == wait(gesture); };
    Gestures g = failed.gestures;
    size_t n = 2;
    while (!late()) {
        std::vector<size_t> live;  // the gestures with input in them
        for (size_t i = 0; i < g.size(); ++i)
            if (!isWait(g[i])) live.push_back(i);
        if (live.size() < 2 && (live.empty() || n > 2)) break;
        n = std::min(n, live.size());
        // Rounded up so that n chunks cover everything: 10 gestures with n = 2 go in fives, with n
        // = 4 in threes and a last one alone. When no chunk can go, n doubles, until single
        // gestures have been tried.
        const size_t chunk = (live.size() + n - 1) / n;
        bool cut = false;
        for (size_t start = 0; start < live.size() && !late(); start += chunk) {
            Gestures trial = g;
            for (size_t k = start; k < std::min(live.size(), start + chunk); ++k) trial[live[k]] = wait(trial[live[k]]);
            if (fails(trial)) {
                // live is stale after a cut, so the scan stops here and the outer loop lists the
                // remaining gestures anew.
                g = std::move(trial);
                n = std::max<size_t>(n - 1, 2);
                cut = true;
                break;
            }
        }
        if (!cut) {
            if (n >= live.size()) break;
            n = std::min(live.size(), 2 * n);
        }
    }
    // The store's set lines the failure does not need, in chunks as the gestures.
    PlayPlan least = plan;
    auto failsWith = [&](const PlayPlan& p, const Gestures& gs) {
        std::optional<Failure> f = check(script(p, gs));
        return f && f->kind() == kind;
    };
    for (size_t chunk = least.start.size(); chunk >= 1 && !late(); chunk /= 2) {
        for (size_t at = 3; at < least.start.size() && !late();) {  // after size, seed and clock
            PlayPlan trial = least;
            trial.start.erase(trial.start.begin() + long(at), trial.start.begin() + long(std::min(at + chunk, trial.start.size())));
            // After a removal the following lines have moved down to this index, so it advances
            // only when the chunk had to stay.
            if (failsWith(trial, g)) least = std::move(trial);
            else at += chunk;
        }
    }
    // One gesture a line, the waits merged: each wait is then halved while it still fails.
    Gestures lines;
    for (const std::string& line : script(least, g)) lines.push_back({line});
    // Drops the start lines, which failsWith will add again from least. Counting them is enough
    // because none is a wait that script could have merged with the first gesture.
    lines.erase(lines.begin(), lines.begin() + long(least.start.size()));
    for (size_t i = 0; i < lines.size() && !late(); ++i) {
        int64_t frames = 0;
        // A wait of 100 is tried as 50, 25, 12 and so on down to 1. The first half that loses the
        // failure is undone and ends the work on that wait.
        while (isFrames(lines[i][0], frames) && frames > 1 && !late()) {
            const std::string before = lines[i][0];
            lines[i][0] = "frames " + std::to_string(frames / 2);
            if (!failsWith(least, lines)) {
                lines[i][0] = before;
                break;
            }
        }
    }
    return script(least, lines);
}
