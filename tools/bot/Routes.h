// Routes: the bot's ways through the screens outside battle, as a player takes them: the
// logo to the main menu, Play, the level map (dragged until a flag is in reach, then
// tapped), the workshop (swiped to a tower's page, manufactured, its guided first visit),
// the achievements list (scrolled, claimed) and back. Each way waits for the screen it
// leads to and fails the run, saying where, when that screen never comes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Player.h"

class Routes {
public:
    explicit Routes(Player& player) : p_(player) {}

    // Looks every `step` seconds until `done` holds; fails after `timeout` seconds.
    Json waitUntil(const std::function<bool(const Json&)>& done, const std::string& what,
                double timeout = 30, double step = 0.25);
    Json waitForScene(const std::string& scene, double timeout = 30);

    // From the start: the logo, then the main menu once it takes touches.
    void toMainMenu();
    // The main menu's Play (to the level map, or on a first run into the guided battle).
    void play();
    void toLevelMap();
    // On the level map: brings flag (theme, level) into reach and taps it; waits for its battle.
    void startLevel(int theme, int level);
    // The map's flag (1..40) as the dump shows it, or null.
    static const Json& flag(const Json& state, int index);

    // Workshop, from the level map (`fromMap`) or already on show.
    void openWorkshop();
    // The page of tower `type` in front (the pages show 5, 2, 3, 4, 1, 6 ... 10 after the stock page).
    void workshopPage(int type);
    // Manufactures `type`; true when it was made. When the stock falls short the
    // not-enough dialog is closed again, or with `toShop` answered OK, into the shop.
    bool manufacture(int type, bool toShop = false);
    // In the shop: buys `packs` packs of material `kind` (1..5).
    void buy(int kind, int packs);
    // Closes the shop: back to the workshop it was opened from, or the level map.
    void closeShop();
    // The guided first visit: the girl's steps, the swipe to type 5 and its manufacture.
    void guidedWorkshop();
    // Closes the workshop; it returns to the map, or to the battle that pushed it.
    void closeWorkshop();

    // A battle's result once its panel has landed and takes touches.
    Json waitForResult(const std::string& what);
    // The result's buttons: "again", "next" (the left one) or "return"; waits for the screen
    // each leads to (the battle again, or the level map).
    void leaveResult(const std::string& button);
    // The workshop advice of the result: OK (into the workshop over the battle) or cancel.
    void answerAdvice(bool ok);

    // Achievements from the level map: claims every reached one, returns their numbers, and
    // goes back to the map.
    std::vector<int> claimAchievements();

    static int workshopPageOf(int type);

private:
    Point safeDragStart(const Json& state) const;
    bool tappableOnMap(Point at);
    void swipe(int direction);
    // Brings carousel page `page` to the front (workshop or shop).
    void carouselTo(int page, const std::string& what);
    // The picture nearest the front page's place for it (the neighbours show theirs too).
    bool tapFront(const std::string& picture, Point offset);

    Player& p_;
};
