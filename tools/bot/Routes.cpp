/*
 * Drives the screens outside battle by reading the game's state, tapping or dragging, and waiting
 * until the state shows the expected screen. Nearly every route rests on waitUntil, which throws
 * BotFailure when that screen does not come, so a route that returns normally usually leaves the
 * next one its starting screen. Workshop and shop share one carousel: carouselTo brings a page to
 * the front, and tapFront then picks the right button among those of the neighbouring pages.
 */
#include "Routes.h"

#include <algorithm>
#include <cmath>

namespace {

// The workshop's tower pages after the stock page, in page order.
constexpr int kWorkshopOrder[10] = {5, 2, 3, 4, 1, 6, 7, 8, 9, 10};

const std::string& screenOf(const Json& state) { return state["frontEnd"]["screen"].str(); }

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point pointOf(const Json& pair) { return {pair[size_t(0)].real(), pair[size_t(1)].real()}; }

}  // namespace

// Time is counted in steps, not by a clock. The state is looked at before the timeout is tested,
// so even a timeout of 0 gets one look; 10 s at a step of 0.25 allows 41 looks.
Json Routes::waitUntil(const std::function<bool(const Json&)>& done, const std::string& what,
                   double timeout, double step) {
    for (double waited = 0;; waited += step) {
        const Json& state = p_.look();
        if (done(state)) return state;
        if (waited >= timeout)
            throw BotFailure(what + " did not come within " + std::to_string(int(timeout)) + " s (scene " +
                             state["scene"].str() + ")");
        p_.wait(step);
    }
}

Json Routes::waitForScene(const std::string& scene, double timeout) {
    return waitUntil([&](const Json& s) { return s["scene"].str() == scene; }, scene, timeout);
}

void Routes::toMainMenu() {
    waitUntil([](const Json& s) { return s["frontEnd"]["panelArrived"].boolean(); }, "the main menu", 20);
}

void Routes::play() {
    if (!p_.tapOn("Main/Ma_play.png")) throw BotFailure("the main menu shows no Play button");
}

void Routes::toLevelMap() {
    waitUntil([](const Json& s) { return screenOf(s) == "levelMap"; }, "the level map", 30);
}

const Json& Routes::flag(const Json& state, int index) {
    // Static, so that the reference returned for a flag not found stays valid; callers test it
    // with isNull.
    static const Json kNone;
    for (const Json& f : state["frontEnd"]["flags"].items())
        if (f["index"].integer() == index) return f;
    return kNone;
}

// A point of the map with no flag or button near it, where a drag takes hold of the map.
Point Routes::safeDragStart(const Json& state) const {
    const float S = p_.screenScale();
    const float w = float(p_.width()), h = float(p_.height());
    Point best{w / 2, h / 2};
    // Tries a grid of 35 points away from the screen's edges and keeps the one whose nearest flag
    // is farthest off. Starting below 0 makes sure that the first point is taken, even on a map
    // without flags.
    float bestRoom = -1;
    for (int i = 1; i < 8; ++i) {
        for (int j = 2; j < 7; ++j) {
            Point at{w * float(i) / 8, h * float(j) / 8};
            float room = 1e9f;
            for (const Json& f : state["frontEnd"]["flags"].items()) room = std::min(room, distance(at, pointOf(f["at"])));
            if (room > bestRoom) bestRoom = room, best = at;
        }
    }
    (void)S;
    return best;
}

// A flag can be tapped at `at` when no button or band of the map's frame lies over it.
bool Routes::tappableOnMap(Point at) {
    const float S = p_.screenScale();
    const float w = float(p_.width()), h = float(p_.height()), cx = w / 2;
    // Added around every obstacle, so that a flag only partly clear of the frame counts as out of
    // reach.
    const float margin = 30 * S;
    // With S = 1 and a height of 800, y must lie between 74 and 724.
    if (at.x < margin || at.x > w - margin || at.y < 44 * S + margin || at.y > h - 46 * S - margin) return false;
    // Near this edge only the middle is free. With S = 1 on a screen of 1136 by 800, a flag at y =
    // 700 can be tapped at x = 568 but not at x = 300, as x must lie between 317 and 819.
    const bool sideBand = at.y > h - 95 * S - margin && at.y < h - 45 * S + margin;
    if (sideBand && (at.x < cx - 281 * S + margin || at.x > cx + 281 * S - margin)) return false;
    for (const char* button : {"Check/Ch_return.png", "Check/Ch_acha.png", "Check/Ch_factory.png", "Check/Ch_shop.png"})
        for (const Box& b : p_.find(button))
            if (Box{b.x - margin, b.y - margin, b.width + 2 * margin, b.height + 2 * margin}.contains(at)) return false;
    return true;
}

void Routes::startLevel(int theme, int level) {
    // Flags are numbered through the whole campaign, ten to a theme: theme 3, level 4 is flag 24.
    const int index = (theme - 1) * 10 + level;
    const float w = float(p_.width()), h = float(p_.height());
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Looked at afresh on each attempt, because the last drag has moved the flags.
        const Json& state = p_.look();
        const Json& f = flag(state, index);
        if (f.isNull()) throw BotFailure("the level map shows no flag " + std::to_string(index));
        const std::string& st = f["state"].str();
        if (st != "open" && st != "current" && st != "passed")
            throw BotFailure("flag " + f["label"].str() + " is " + st + ", it cannot be played");
        Point at = pointOf(f["at"]);
        if (tappableOnMap(at)) {
            p_.tap(at);
            waitForScene("GameScene", 30);
            return;
        }
        // Drag the map so that the flag comes towards the middle of the screen.
        Point from = safeDragStart(state);
        // The drag covers the distance from the flag to the middle of the screen. Its end is then
        // held inside the screen, so a far flag comes closer by stages, which is why several
        // attempts are allowed.
        Point to{from.x + (w / 2 - at.x), from.y + (h / 2 - at.y)};
        to.x = std::clamp(to.x, 2.0f, w - 2);
        to.y = std::clamp(to.y, 2.0f, h - 2);
        p_.drag(from, to, 8);
    }
    throw BotFailure("flag " + std::to_string(index) + " could not be dragged into reach");
}

// --- workshop -----------------------------------------------------------------------------

int Routes::workshopPageOf(int type) {
    // Page 0 is the stock page, so type 5 is on page 1 and type 1 on page 5. A type outside 1 to
    // 10 gives 0, the stock page.
    for (int k = 0; k < 10; ++k)
        if (kWorkshopOrder[k] == type) return k + 1;
    return 0;
}

void Routes::openWorkshop() {
    if (!p_.tapOn("Check/Ch_factory.png")) throw BotFailure("the level map shows no workshop button");
    waitUntil([](const Json& s) { return screenOf(s) == "workshop"; }, "the workshop", 10);
}

// One swipe across the carousel: -1 brings the next page, +1 the previous one.
void Routes::swipe(int direction) {
    const float S = p_.screenScale();
    const float w = float(p_.width());
    // Above the manufacture button and the page's rows: a swipe there holds no button.
    Point from{w / 2, float(p_.height()) / 2 + 40 * S};
    // A direction of 0 ends where it began: carouselTo uses that when the right page is in front
    // but not yet at rest.
    Point to{from.x + float(direction) * w / 4, from.y};
    p_.drag(from, to, 10);
    p_.wait(0.3);  // the pages settle in 0.2 s
}

void Routes::carouselTo(int wanted, const std::string& what) {
    for (int guard = 0; guard < 24; ++guard) {
        const Json& state = p_.look();
        const int page = state["frontEnd"]["page"].integer();
        // The page number alone is not enough: while the page is still off its place, a tap aimed
        // at the front page could meet a neighbour's button.
        if (page == wanted && std::abs(state["frontEnd"]["offset"].number()) < 1) return;
        swipe(page < wanted ? -1 : page > wanted ? 1 : 0);
    }
    throw BotFailure(what + " never came to the front");
}

void Routes::workshopPage(int type) {
    carouselTo(workshopPageOf(type), "the workshop page of tower type " + std::to_string(type));
}

bool Routes::tapFront(const std::string& picture, Point offset) {
    const float S = p_.screenScale();
    // The front page stands 12 S right of and 7 S above the screen's centre.
    const Point at{float(p_.width()) / 2 + (12 + offset.x) * S, float(p_.height()) / 2 + (7 + offset.y) * S};
    std::vector<Box> found = p_.find(picture);
    if (found.empty()) return false;
    // There is no limit on the distance, so the wanted page must already be in front; otherwise a
    // neighbour's button may be the nearest.
    auto nearest = std::min_element(found.begin(), found.end(), [&](const Box& a, const Box& b) {
        return distance(a.centre(), at) < distance(b.centre(), at);
    });
    p_.tap(nearest->centre());
    return true;
}

// False covers a missing button, a stock that falls short and a tower not shown as made. With
// `toShop`, a false after the dialog leaves the bot in the shop, and the caller has to go on from
// there.
bool Routes::manufacture(int type, bool toShop) {
    workshopPage(type);
    if (!tapFront("Check/Fa_zhizao.png", {-163, -153})) return false;
    const Json& after = p_.look();
    if (after["frontEnd"]["dialogOpen"].boolean()) {
        if (toShop) {
            // The dialog's OK leads to the material shop.
            if (!p_.tapOn("TS_ok.png")) throw BotFailure("the not-enough dialog shows no OK button");
            waitUntil([](const Json& s) { return screenOf(s) == "shop"; }, "the material shop", 10);
        } else {
            p_.tapOn("Check/Fa_exit.png");  // its close button lies over the screen's
            p_.look();
        }
        return false;
    }
    // The list counts from 0, tower types from 1.
    return after["frontEnd"]["made"][size_t(type - 1)].boolean();
}

void Routes::buy(int kind, int packs) {
    // Shop pages count from 0 and have no page before the first material, so material 1 is page 0.
    carouselTo(kind - 1, "the shop page of material " + std::to_string(kind));
    for (int k = 0; k < packs; ++k) {
        if (!tapFront("Check/Sh_buy.png", {0, -140})) throw BotFailure("the shop shows no buy button");
        p_.frames(2);
    }
}

void Routes::closeShop() {
    // Read before the tap, since it decides which screen to wait for once the shop has closed.
    const bool fromWorkshop = p_.look()["frontEnd"]["fromWorkshop"].boolean();
    if (!p_.tapOn("Check/Fa_exit.png")) throw BotFailure("the shop shows no close button");
    if (fromWorkshop) waitUntil([](const Json& s) { return screenOf(s) == "workshop"; }, "the workshop", 10);
    else toLevelMap();
}

void Routes::guidedWorkshop() {
    // Looks again at each call, so every step is judged by the current screen. A step that is not
    // showing is passed over without a tap.
    auto guide = [&] { return p_.look()["frontEnd"]["guide"]; };
    const Point centre{float(p_.width()) / 2, float(p_.height()) / 2};
    p_.wait(0.6);  // the girl slides in
    if (guide()["guideStep1"].boolean()) p_.tap(centre);
    p_.wait(0.3);
    workshopPage(5);
    p_.wait(0.6);
    if (guide()["guideStep2"].boolean()) p_.tap(centre);
    p_.wait(0.3);
    if (!manufacture(5)) throw BotFailure("the guided manufacture of tower type 5 failed");
    p_.wait(0.6);
    if (guide()["guideStep3"].boolean()) p_.tap(centre);
    // The visit counts as done only when the game itself no longer reports a first play.
    waitUntil([](const Json& s) { return !s["gameData"]["needNovice"].boolean(); }, "the end of the guided first play",
              5);
}

void Routes::closeWorkshop() {
    // As with the shop, where the workshop leads back to is read while it is still open.
    const bool fromBattle = p_.look()["frontEnd"]["fromBattle"].boolean();
    if (!p_.tapOn("Check/Fa_exit.png")) throw BotFailure("the workshop shows no close button");
    if (fromBattle) waitForScene("GameScene", 10);
    else toLevelMap();
}

// --- results ----------------------------------------------------------------------------------

Json Routes::waitForResult(const std::string& what) {
    return waitUntil([](const Json& s) { return s["battle"]["result"]["landed"].boolean(); }, what, 20);
}

void Routes::leaveResult(const std::string& button) {
    const std::string picture = button == "again" ? "Game/End_again.png"
                                : button == "next" ? "Game/End_next.png"
                                                   : "Game/End_return.png";
    if (!p_.tapOn(picture)) throw BotFailure("the result shows no " + button + " button");
    if (button == "return") {
        toLevelMap();
        return;
    }
    // The loading screen is awaited first because the battle just ended may still be reported as
    // GameScene, which would end the second wait too early.
    waitForScene("LoadingScene", 10);
    waitForScene("GameScene", 30);
}

void Routes::answerAdvice(bool ok) {
    if (!p_.tapOn(ok ? "TS_ok.png" : "TS_cancel.png"))
        throw BotFailure(std::string("the workshop advice shows no ") + (ok ? "OK" : "cancel") + " button");
    if (ok) waitUntil([](const Json& s) { return screenOf(s) == "workshop"; }, "the workshop over the battle", 10);
    else p_.frames(2);
}

// --- achievements -------------------------------------------------------------------------

std::vector<int> Routes::claimAchievements() {
    if (!p_.tapOn("Check/Ch_acha.png")) throw BotFailure("the level map shows no achievements button");
    waitUntil([](const Json& s) { return screenOf(s) == "achievements"; }, "the achievements list", 10);
    std::vector<int> claimed;
    const float S = p_.screenScale();
    const Point listCentre{float(p_.width()) / 2 + 11 * S, float(p_.height()) / 2 - 22 * S};
    std::vector<int> before;
    // The rows' states before any claim, kept to find out at the end which ones changed.
    for (const Json& r : p_.look()["frontEnd"]["rows"].items()) before.push_back(r.integer());
    for (int page = 0; page < 8; ++page) {
        while (p_.tapOn("Check/Ac_lingqu.png")) {
            p_.wait(0.1);
            if (claimed.size() > 24) throw BotFailure("the achievements list keeps offering claims");
            // During the claiming only the length of this list matters, as a stop against endless
            // offers; the entries are placeholders.
            claimed.push_back(-1);
        }
        const double scroll = p_.look()["frontEnd"]["scroll"].number();
        // Draw the list up by three rows.
        p_.drag({listCentre.x, listCentre.y - 150 * S}, {listCentre.x, listCentre.y + 180 * S}, 10);
        p_.wait(0.5);
        // A list that no longer moves has reached its end, so the remaining rounds are not needed.
        if (std::abs(p_.look()["frontEnd"]["scroll"].number() - scroll) < 1) break;
    }
    claimed.clear();
    const Json rows = p_.look()["frontEnd"]["rows"];
    // A row that went from 1 to 2 during this visit was claimed by it; rows already at 2 are not
    // reported again. The numbers returned count from 0.
    for (int k = 0; k < 24; ++k)
        if (before[size_t(k)] == 1 && rows[size_t(k)].integer() == 2) claimed.push_back(k);
    if (!p_.tapOn("Check/Fa_exit.png")) throw BotFailure("the achievements list shows no close button");
    toLevelMap();
    return claimed;
}
