// GameScene: building the battle (the level row, the map and its objects, the routes, the
// theme, the display), the layout helpers, pausing and hints, and the per-frame refresh.
#include "battle/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "data/FrameCaches.h"
#include "battle/GameEndLayer.h"
#include "data/Names.h"
#include "data/SceneBuilders.h"
#include "widgets/Picture.h"
#include "widgets/VisibleRect.h"
#include "scene/TmxMap.h"
#include "actions/Actions.h"
#include "audio/Audio.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "resources/FileUtils.h"
#include "schedule/Scheduler.h"

using namespace engine;

// Turns the current level of GameData into a running battle layer and keeps its counters current.
// Level row, map file, waves and routes are checked first, and a failed check makes create() give
// null before anything is built. After that init resets the state, draws the ground, reads the map
// objects into the grid and the routes, and adds the base and display. That order matters, because
// the base and its sign stand on linked waypoints and the counters show values set in the reset.
// Placement goes through the map scale s_ and the centre c_, fixed at the start of init.
WeakPtr<GameScene> GameScene::running_;

// The scale belongs to the director's scheduler, not to this layer, so a doubled speed outlives
// the battle that set it. That is why init sets it back to 1.
int GameScene::gameTimeScale() { return int(Director::instance().scheduler().timeScale()); }

void GameScene::setGameTimeScale(int k) { Director::instance().scheduler().setTimeScale(float(k)); }

// One value shared by all battle layers, so init clears it; otherwise a button pressed as the last
// battle ended would still count as held.
int GameScene::buttonid = -1;

namespace {

// The picture of a theme: the background and the two frames that cover the field's edges.
struct ThemeLook {
    const char* background;  // a frame of the theme atlas, or (file) an image file
    bool file;
    bool tiled;               // theme 1 tiles its ground 10 x 10
    const char* bottom;
    Vec2 bottomAnchor;
    float bottomDy;           // times s from the centre
    int bottomDepth;
    const char* top;
    Vec2 topAnchor;
    float topDy;
    int topDepth;
};

// Indexed by theme - 1. An anchor y of 1 hangs a picture down from its point and 0 stands it up:
// theme 2's bottom frame has its top edge 160 * s below the centre and reaches downward. Depth 5
// puts a frame in front of the map, which sits at depth 1; depth 0 leaves it behind.
constexpr ThemeLook kThemes[4] = {
    {"Game/Ga_map.png", false, true, "Game/Ga_frameB.png", {0.5f, 0}, -420, 0, "Game/Ga_frameT.png", {0.5f, 1}, 420, 0},
    {"Game/Ga_map2.png", true, false, "Game/Ga_frameB3.png", {0.5f, 1}, -160, 5, "Game/Ga_frameT3.png", {0.5f, 0}, 160, 0},
    {"Game/Ga_map2.png", true, false, "Game/Ga_frameB2.png", {0.5f, 1}, 0, 0, "Game/Ga_frameT2.png", {0.5f, 0}, 0, 0},
    {"Game/Ga_map4.png", false, false, "Game/Ga_frameB4.png", {0.5f, 1}, 0, 5, "Game/Ga_frameT4.png", {0.5f, 0}, 160, 0},
};

const ThemeLook& themeLook(int theme) {
    if (theme == 5) return kThemes[2];  // the guided first play dresses as theme 3
    // Checked after the alias for 5, so the index below stays within 0 ... 3 whatever theme is
    // set.
    if (theme < 1 || theme > 4) {
        log("Error! theme %d (themes 1 ... 5); showing theme 1", theme);
        return kThemes[0];
    }
    return kThemes[theme - 1];
}

// A missing key and a stored 0 give the same answer, so callers read 0 as "not set". Waypoint
// numbers and obstacle kinds in a map therefore have to be non-zero.
int property(const TmxProperties& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0 : parseTableInt(it->second);
}

// The position in this list is the route's index everywhere: it matches the names below, the array
// of routes in readObject, and an enemy's E_TY minus 1.
constexpr const char* kRouteKeys[3] = {"waypointA", "waypointB", "waypointC"};
constexpr char kRouteNames[3] = {'A', 'B', 'C'};

// Largest number first, by the pairwise exchange pass the maps were made for.
void sortRoute(std::vector<RefPtr<Waypoint>>& route) {
    // Writing the bound as i + 1 < size keeps an empty route from wrapping the unsigned size below
    // zero. Equal numbers do not keep their order: 2a, 2b, 3 becomes 3, 2b, 2a. A library sort
    // could order such waypoints differently and so change the path.
    for (size_t i = 0; i + 1 < route.size(); ++i)
        for (size_t k = i + 1; k < route.size(); ++k)
            if (route[i]->number < route[k]->number) std::swap(route[i], route[k]);
}

}  // namespace

// --- building -------------------------------------------------------------------------

RefPtr<Scene> GameScene::Game() {
    ScreenState::shared().currentScreen = 3;
    RefPtr<GameScene> layer = create();
    if (!layer) return SceneBuilders::loading(2);
    // Set after create() has run init, so code called from within init cannot reach the new layer
    // through running().
    running_ = layer.get();
    return SceneBuilders::sceneWith(layer.get());
}

RefPtr<GameScene> GameScene::create() { return makeInit<GameScene>(); }

GameScene::~GameScene() = default;

bool GameScene::init() {
    if (!Layer::init()) return false;
    s_ = VisibleRect::mapScale();
    c_ = VisibleRect::center();
    // Comes before the reset, the sounds and the drawing, so a refused level leaves the sound
    // flags, the time scale and the cached frames as they were.
    if (!openLevel()) return false;
    GameData* data = GameData::sharedDate();
    resetState();
    startSounds();
    setGameTimeScale(1);
    FrameCaches::shared().releaseALLFrame();
    focusTarget = nullptr;
    buttonid = -1;
    waveIndex = -1;
    if (isAttackLevel()) data->initHomeMaterial();
    initTheme();
    initTMX();
    placeLevelKindElements();
    buildDisplay();
    // Has to follow buildDisplay, which shows waveIndex + 2: from -1 that gives wave 1, while an
    // index already at 0 would start the counter at 2.
    if (isAttackLevel()) waveIndex = 0;  // the first wave's people are on the bar from the start
    if (isAttackLevel()) buildPeopleBar();
    else buildMarkers();
    initbeginning();
    setTouchMode(-6, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    startResolvingSteps();
    return true;
}

// The result is false in every case, so a check can log its reason and fail in one return
// statement.
bool GameScene::refuse(const std::string& file, const std::string& reason) const {
    const GameData* data = GameData::sharedDate();
    log("GameScene: %s: %s; theme %d level %d cannot be played, back to the level map", file.c_str(),
        reason.c_str(), data->curTheme, data->curLevel);
    return false;
}

bool GameScene::openLevel() {
    GameData* data = GameData::sharedDate();
    // The attack test comes first and wins if both tests hold; a level that is neither attack nor
    // boss counts as defence.
    kind_ = data->isAttackLevel() ? Kind::attack : (data->isBoosLevel() ? Kind::boss : Kind::defence);
    mapId_ = data->mapId();
    const LevelInfo* row = data->currentLevelRow();
    if (!row) return refuse("xml/Level.xml", formatName("no row for map %d", mapId_));
    level_ = *row;
    // A copy, because the battle counts these rows down as it sends units; the rows in GameData
    // keep their full counts.
    waves = data->refreshes;
    char name[64];
    // snprintf returns the length the whole name needs, even when it had to cut it. With "tmx/"
    // taking 4 characters and the closing zero 1, L_NA may have 59; at 60 the result is 64 and the
    // level is refused rather than a shortened path opened.
    const int length = std::snprintf(name, sizeof name, "tmx/%s", level_.L_NA.c_str());
    if (length < 0 || length >= int(sizeof name))
        return refuse("tmx/" + level_.L_NA, "the map name does not fit in 64 bytes");
    mapFile_ = name;
    if (!FileUtils::instance().exists(mapFile_)) return refuse(mapFile_, "the map file is missing");
    map_ = TmxMap::create(mapFile_);
    if (!map_) return refuse(mapFile_, "the map cannot be read");
    const TmxObjectGroup* objects = map_->objectGroup("object");
    if (!objects) return refuse(mapFile_, "the map has no object group \"object\"");
    // The waves go first: checkRoutes uses enemy ids and E_TY as array indexes without testing
    // them, and relies on checkWaves having refused those out of range.
    return checkWaves() && checkRoutes(*objects);
}

// The enemy ids the level sends onto the field: its waves' groups, or its people types.
std::vector<int> GameScene::unitTypes() const {
    // Ids may repeat, as the same enemy can come in several groups. Groups with a count of 0 and
    // people slots without a positive id are left out, so what an unused group holds cannot get a
    // level refused.
    std::vector<int> ids;
    if (isAttackLevel()) {
        for (int k = 1; k <= 5; ++k)
            if (level_.towerSlot(k) > 0) ids.push_back(level_.towerSlot(k));
        return ids;
    }
    for (RefreshInfo wave : waves)
        for (int g = 1; g <= 3; ++g)
            if (wave.enemyCount(g) > 0) ids.push_back(wave.enemyId(g));
    return ids;
}

bool GameScene::checkWaves() {
    const GameData* data = GameData::sharedDate();
    if (waves.empty()) return refuse("xml/Refresh.xml", formatName("no waves for map %d", mapId_));
    if (isAttackLevel()) {
        // Spare people rows are accepted; only too few are refused, since each wave needs a row of
        // its own.
        if (data->peoples.size() < waves.size())
            return refuse("xml/People.xml", formatName("%d people rows for map %d", int(data->peoples.size()), mapId_) +
                                                formatName(", its %d waves need one each", int(waves.size())));
        if (unitTypes().empty()) return refuse("xml/Level.xml", "an attack level without people types (L_T1 ... L_T5)");
    }
    for (int id : unitTypes()) {
        // Ids count from 1 while the table counts from 0, so enemy 1 is the row at index 0 and the
        // last valid id equals the table's size.
        if (id < 1 || id > int(data->enemies.size()))
            return refuse("xml/Enemy.xml", formatName("enemy %d is not in the table (map %d sends it)", id, mapId_));
        const int route = data->enemies[size_t(id - 1)].E_TY;
        if (route < 1 || route > 3)
            return refuse("xml/Enemy.xml", formatName("E_TY=%d of enemy %d (routes 1 ... 3)", route, id));
    }
    return true;
}

bool GameScene::checkRoutes(const TmxObjectGroup& objects) {
    int count[3] = {};
    // Each object adds 1 to every route it has a number for, so one object can serve several
    // routes. Objects outside the field count too, just as readObject makes waypoints of them.
    for (const TmxProperties& o : objects.objects)
        for (int r = 0; r < 3; ++r) count[r] += property(o, kRouteKeys[r]) != 0;
    auto tooShort = [&](int r, const std::string& who) {
        const std::string route = std::string("route ") + kRouteNames[r];
        if (count[r] == 0) return refuse(mapFile_, "the map has no " + route + who);
        return refuse(mapFile_, route + " has a single waypoint" + who);
    };
    // Route A is required whether or not a unit walks it: the entrance sign and the base are
    // placed by it, and the sign's direction needs its last two waypoints. Routes B and C are
    // tested below only if some enemy uses them.
    if (count[0] < 2) return tooShort(0, "");
    const GameData* data = GameData::sharedDate();
    for (int id : unitTypes()) {
        const int r = data->enemies[size_t(id - 1)].E_TY - 1;
        if (count[r] < 2) return tooShort(r, formatName(" (enemy %d walks it)", id));
    }
    return true;
}

void GameScene::resetState() {
    GameData* data = GameData::sharedDate();
    battleStarted = battleWon = battleLost = paused = pausedByButton = menuOpen = fastSpeed = false;
    startShown = waveStarted = releasing = towerMenuOpen = towerUpdateOpen = false;
    bossHintShown = obstacleHintShown = materialHintShown = false;
    bossHintPending = obstacleHintPending = materialHintPending = false;
    hintTouchDown = false;
    waveDeferred = false;
    noviceActive = data->needNovice;
    seedRandom(uint32_t(wallClockNow()));
    alarmSoundId = -1;
    alarmPlaying = false;
    // Gold and clock come from the level row copied in openLevel and have to be set before the
    // display is built, because the counters take their first values from them.
    gold = level_.L_M;
    timeLeft = level_.L_T;
}

void GameScene::startSounds() {
    // The flag lives in the shared resources, so a battle that starts while it is set leaves the
    // music running instead of starting the track again.
    if (!LoadedResources::shared().battleMusicOn) {
        Audio::instance().playBackgroundMusic("Music/game.mp3", true);
        LoadedResources::shared().battleMusicOn = true;
    }
    LoadedResources::preloadEffectOnce("Music/material.mp3", LoadedResources::shared().materialSoundLoaded);
    LoadedResources::preloadEffectOnce("Music/win.mp3", LoadedResources::shared().winSoundLoaded);
    LoadedResources::preloadEffectOnce("Music/lose.mp3", LoadedResources::shared().loseSoundLoaded);
    // What follows is skipped once the battle effects are loaded; anything needed at the start of
    // every battle belongs above this line. The mute setting is likewise read only in the pass
    // that loads them.
    if (LoadedResources::shared().battleSoundsLoaded) return;
    for (const std::string& effect : LoadedResources::battleEffectFiles(!LoadedResources::shared().muteTowerSounds))
        Audio::instance().preloadEffect(effect);
    LoadedResources::shared().battleSoundsLoaded = true;
}

void GameScene::initTheme() {
    const ThemeLook& look = themeLook(GameData::sharedDate()->curTheme);
    // The ground fills the screen: on wide screens, where the screen scale is held back to
    // keep buttons on screen, it takes the covering scale.
    const float S = VisibleRect::coverScale();
    const float s = s_;
    const Vec2 c = c_;
    auto background = [&] {
        return look.file ? Sprite::create(look.background) : Sprite::createWithSpriteFrameName(look.background);
    };
    if (look.tiled) {
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                RefPtr<Sprite> tile = background();
                tile->setScale(S);
                tile->setAnchorPoint({0, 0});
                // Offsets are in design units from the centre: column 0 starts 568 to the left and
                // column 9 at 9 * 120 - 568 = 512 to the right. The steps use the covering scale
                // S, while the lowest row starts 400 map-scale units below the centre.
                tile->setPosition(c.x - 568 * S + 120 * S * i, c.y - 400 * s + 80 * S * j);
                addChild(tile.get(), 0);
            }
        }
    } else {
        RefPtr<Sprite> ground = background();
        ground->setScale(S);
        ground->setPosition(c);
        addChild(ground.get(), 0);
    }
    // The two frames take the map scale s, not S, so they stay in line with the field they border
    // when the ground is drawn larger.
    RefPtr<Sprite> bottom = frameSprite(look.bottom, {c.x, c.y + look.bottomDy * s}, look.bottomDepth, s);
    bottom->setAnchorPoint(look.bottomAnchor);
    RefPtr<Sprite> top = frameSprite(look.top, {c.x, c.y + look.topDy * s}, look.topDepth, s);
    top->setAnchorPoint(look.topAnchor);
}

void GameScene::initTMX() {
    map_->setScale(s_);
    map_->setAnchorPoint({0.5f, 0.5f});
    map_->setPosition(c_);
    addChild(map_.get(), 1);
    // The group is used without a null test because openLevel has already refused a map that lacks
    // it. All objects are read before the routes are linked, as the waypoints may come in any
    // order.
    for (const TmxProperties& object : map_->objectGroup("object")->objects) readObject(object);
    linkRoutes();
    scheduleUpdate();
}

void GameScene::readObject(const TmxProperties& object) {
    const int x = property(object, "x"), y = property(object, "y");
    std::vector<RefPtr<Waypoint>>* routes[3] = {&waypointsA, &waypointsB, &waypointsC};
    // Dividing as a double and rounding down keeps objects just left of or below the field out of
    // it: x = -10 gives column -1, where integer division would give 0.
    const int column = int(std::floor(x / 80.0)), row = int(std::floor(y / 80.0));
    const bool inField = column >= 0 && column < 14 && row >= 0 && row < 8;
    if (inField) {
        int& cell = buildGrid[row][column];
        // Obstacles overwrite the type with 3 or 4 below, so an obstacle's cell never reads as a
        // free build spot. Of several objects in one cell, the last one read decides its value.
        cell = property(object, "type");
        if (int kind = property(object, "obstacleY")) {
            cell = 3;
            RefPtr<Enemy> obstacle = Enemy::create();
            obstacle->initObstacleY(this, kind, cellCentre(column, row));
            obstaclesY.push_back(obstacle);
        }
        if (int kind = property(object, "obstacleR")) {
            cell = 4;
            RefPtr<Enemy> obstacle = Enemy::create();
            obstacle->initObstacleR(this, kind, cellCentre(column, row));
            obstaclesR.push_back(obstacle);
        }
    } else {
        log("Error! %s: the object at (%d, %d) lies outside the 14 x 8 field; only its waypoints are used",
            mapFile_.c_str(), x, y);
    }
    for (int r = 0; r < 3; ++r) {
        const int number = property(object, kRouteKeys[r]);
        if (!number) continue;
        RefPtr<Waypoint> point = Waypoint::create();
        // An object's x and y are the lower left corner of its cell, and adding 40 gives the
        // middle: (160, 80) becomes (200, 120), the centre of column 2, row 1. A separate waypoint
        // is made for each route the object belongs to.
        point->addWaypoint(this, fieldToScreen({x + 40.0f, y + 40.0f}));
        point->number = number;
        routes[r]->push_back(point);
    }
}

// Each waypoint leads to the one before it in the array; boss routes close into a loop.
void GameScene::linkRoutes() {
    for (auto* route : {&waypointsA, &waypointsB, &waypointsC}) {
        sortRoute(*route);
        // With numbers 3, 2, 1 after sorting, waypoint 1 leads to 2 and 2 to 3, so units walk up
        // the numbers from the last element to the first. On a boss level 3 then leads back to 1.
        for (size_t k = 1; k < route->size(); ++k) (*route)[k]->next = (*route)[k - 1].get();
        if (isBoosLevel() && !route->empty()) route->front()->next = route->back().get();
    }
}

void GameScene::placeLevelKindElements() {
    const float s = s_;
    // Boss levels have a clock in place of a base, so `home` stays null there and users of it must
    // allow for that.
    if (isBoosLevel()) {
        const Vec2 corner = VisibleRect::leftBottom();
        timeIcon = frameSprite("Game/Ga_time.png", corner + Vec2{40, 40} * s, 5, s);
        timeCounter = counter(timeLeft, corner + Vec2{130, 40} * s, 5, s);
        return;
    }
    const Vec2 entrance = waypointsA.back()->position;
    // Reading the element before the last relies on checkRoutes having demanded two waypoints on
    // route A.
    const Vec2 second = waypointsA[waypointsA.size() - 2]->position;
    RefPtr<Sprite> sign = frameSprite(isAttackLevel() ? "Game/Ga_home1.png" : "Game/Ga_start.png",
                                      entrance + Vec2{0, 15 * s}, 1, s);
    // Turns the start sign to face the way the units set off when the second waypoint lies to the
    // left of the entrance; the attack levels' picture is not turned.
    if (!isAttackLevel() && second.x < entrance.x) sign->setFlipX(true);
    RefPtr<Home> base = Home::create();
    base->initHome(this, 1, 10, waypointsA.front()->position + Vec2{0, 15 * s});
    home = base.get();
}

void GameScene::buildDisplay() {
    const float s = s_;
    const Vec2 top = VisibleRect::top();
    auto at = [&](float dx, float dy) { return top + Vec2{dx, dy} * s; };
    menuButton = frameSprite("Game/Ga_menu.png", at(498, -40), 1, s);
    pauseButton = frameSprite("Game/Ga_pause.png", at(378, -40), 1, s);
    speedButton = frameSprite("Game/Ga_quickly.png", at(256, -40), 1, s);
    for (Sprite* b : {menuButton.get(), pauseButton.get(), speedButton.get()}) Picture::button(b);
    frameSprite(isAttackLevel() ? "Game/Ga_titleframet.png" : "Game/Ga_titleframe.png", at(-25, -20), 1, s)
        ->setAnchorPoint({0.5f, 1});
    waveCounter = counter(waveIndex + 2, at(-188, -43), 1, s);
    // The total does not change during a battle, so no member keeps this counter; being a child of
    // the layer is what holds it.
    counter(int(waves.size()), at(-85, -43), 1, s);
    // On attack levels goldCounter stays null. That is why addGold tests it, and why update
    // touches it only for the other kinds.
    if (isAttackLevel()) frameSprite("Game/Ga_jinbiBIG.png", at(-368, -40), 1, s);
    else goldCounter = counter(gold, at(-370, -43), 1, s);
    RefPtr<Sprite> coin = frameSprite("Game/Ga_jinbi1.png", at(-498, -40), 1, s);
    coin->runAction(RepeatForever::create(animateNames(
        {"Game/Ga_jinbi1.png", "Game/Ga_jinbi2.png", "Game/Ga_jinbi3.png", "Game/Ga_jinbi4.png"}, 0.13f)).get());
}

void GameScene::buildMarkers() {
    tagMarker = frameSprite("Game/Ga_tag1.png", c_, 2, s_);
    // Both markers blink from the start, even while hidden, so showing one later needs only its
    // position and visibility set. Attack levels skip this method, which leaves both pointers
    // null.
    tagMarker->setVisible(false);
    tagMarker->runAction(RepeatForever::create(animateNames({"Game/Ga_tag2.png", "Game/Ga_tag1.png"}, 0.18f)).get());
    spotMarker = frameSprite("Game/Ga_addtower1.png", c_, 3, s_);
    spotMarker->setVisible(false);
    spotMarker->runAction(RepeatForever::create(animateNames({"Game/Ga_addtower2.png", "Game/Ga_addtower1.png"}, 0.18f)).get());
}

RefPtr<RectNumber> GameScene::counter(int value, Vec2 at, int depth, float scale) {
    RefPtr<RectNumber> number = RectNumber::create();
    number->setNumber(value, "Game/Ga_num.png", 0, false);
    number->setPosition(at);
    number->setScale(scale);
    addChild(number.get(), depth);
    return number;
}

RefPtr<Sprite> GameScene::frameSprite(const std::string& frame, Vec2 at, int depth, float scale) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    sprite->setScale(scale);
    addChild(sprite.get(), depth);
    return sprite;
}

// --- layout -----------------------------------------------------------------------------

Vec2 GameScene::fieldToScreen(Vec2 field) const {
    // (560, 320) is the middle of the 1120 x 640 field and lands on c_. With s_ = 0.5 and c_ =
    // (480, 320), field point (40, 40) comes out at (480 - 260, 320 - 140) = (220, 180).
    return {c_.x + s_ * (field.x - 560), c_.y + s_ * (field.y - 320)};
}

Vec2 GameScene::cellCentre(int column, int row) const {
    return fieldToScreen({80.0f * column + 40, 80.0f * row + 40});
}

bool GameScene::cellAt(Vec2 screen, int& column, int& row) const {
    const Size frame = Director::instance().frameSize();
    // The inverse of fieldToScreen, in units of cells, but measured from the frame size instead of
    // c_; the two agree as long as c_ is the middle of the frame.
    const float x = (screen.x - (frame.width - 1120 * s_) / 2) / (80 * s_);
    const float y = (screen.y - (frame.height - 640 * s_) / 2) / (80 * s_);
    // Tested before the conversion to int, which would turn -0.5 into column 0. On false, column
    // and row are left untouched.
    if (!(x >= 0 && x < 14 && y >= 0 && y < 8)) return false;
    column = int(x);
    row = int(y);
    return true;
}

Tower* GameScene::towerAt(int column, int row) const {
    for (const RefPtr<Tower>& tower : towers) {
        // A tower's cell is worked out from its position, so a tower moved out of its cell would
        // no longer be found there.
        int c = 0, r = 0;
        if (cellAt(tower->position, c, r) && c == column && r == row) return tower.get();
    }
    return nullptr;
}

void GameScene::addGold(long long amount) {
    // Added as long long so the sum cannot wrap before it is clamped: 2147483000 + 1000 stays at
    // 2147483647. Totals below zero are let through, so whether a price can be paid has to be
    // checked before spending.
    const long long sum = gold + amount;
    gold = int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (goldCounter) goldCounter->UpdateNumber(gold);
}

bool GameScene::circleCollision(Vec2 a, float ra, Vec2 b, float rb) { return a.distance(b) <= ra + rb; }

int GameScene::getAttackingLevel() const { return GameData::sharedDate()->getAttackingLevel(); }
int GameScene::getBoosLevel() const { return GameData::sharedDate()->getBoosLevel(); }
int GameScene::getCurLevel() const { return GameData::sharedDate()->getCurLevel(); }

// --- pausing and hints ------------------------------------------------------------------

void GameScene::pauseLayer() { pauseSchedulerAndActions(); }
void GameScene::resumeLayer() { resumeSchedulerAndActions(); }

void GameScene::hintDue(int hint) {
    bool* shown[3] = {&bossHintShown, &obstacleHintShown, &materialHintShown};
    bool* pending[3] = {&bossHintPending, &obstacleHintPending, &materialHintPending};
    // Hints 4, 5 and 6 use slots 0, 1 and 2 of the arrays, so other numbers must leave before the
    // first index is formed.
    if (hint < 4 || hint > 6) return;
    bool otherShown = false;
    // The hint's own flag is passed over: hint 5 waits for 4 or 6 but not for itself. Waiting is
    // one flag per hint, so asking several times still shows it once.
    for (int k = 0; k < 3; ++k) otherShown |= (k != hint - 4) && *shown[k];
    if (pausedByButton || menuOpen || otherShown) *pending[hint - 4] = true;
    else showHint(hint);
}

void GameScene::showHint(int hint) {
    GameData* data = GameData::sharedDate();
    bool* shown[3] = {&bossHintShown, &obstacleHintShown, &materialHintShown};
    bool* pending[3] = {&bossHintPending, &obstacleHintPending, &materialHintPending};
    bool* saved[3] = {&data->boosNovice, &data->ObNovice, &data->MaterialNovice};
    if (hint < 4 || hint > 6) return;
    closeMenus();
    *shown[hint - 4] = true;
    // Both steps are needed: the flag stops the units and towers, which test it in their ticks,
    // while pauseLayer halts only this layer's own timers and actions.
    paused = true;
    pauseLayer();
    initbeginning2(hint);
    *saved[hint - 4] = true;
    // Saved as soon as the hint is up, not when it closes, so quitting meanwhile does not bring it
    // back. The saved flags are not read here; whoever asks for a hint must check them first.
    data->saveData();
    *pending[hint - 4] = false;
}

void GameScene::closeShownHint() {
    // hintPopup can also hold the start prompt, so without a hint on screen it must be left alone.
    if (!shownHint()) return;
    bossHintShown = obstacleHintShown = materialHintShown = false;
    hintTouchDown = false;
    if (hintPopup) hintPopup->removeFromParent();
    hintPopup.reset();
}

void GameScene::showGameEnd() {
    unschedule("MakeWave");
    unschedule("AddWave");
    // One result per battle: it records the outcome.
    for (Node* child : children())
        if (dynamic_cast<GameEndLayer*>(child)) return;
    log("GameScene: the battle of map %d is %s", mapId_, battleWon ? "won" : "lost");
    // The units left stand still under the result (their ticks stop; their walk would not).
    // One that reached the home fades out and leaves as ever.
    for (const RefPtr<Enemy>& unit : enemies) {
        // A finished unit keeps its actions so that its fade can complete and remove it; paused,
        // it would stay on the field under the result.
        if (unit->finished) continue;
        unit->pauseSchedulerAndActions();
        if (unit->body) unit->body->pauseSchedulerAndActions();
    }
    RefPtr<GameEndLayer> end = GameEndLayer::create();
    // The result is built and recorded while the local reference keeps the layer alive; once
    // added, the battle owns it, and the search above finds it on any later call.
    end->initGameEnd(this);
    addChild(end.get(), 20);
}

// --- the per-frame refresh ---------------------------------------------------------------

void GameScene::update(float) {
    // The weak pointer gives null once the marked unit is gone, and the marker then stays where it
    // last stood.
    if (Enemy* marked = focusTarget.get(); marked && tagMarker) tagMarker->setPosition(marked->position);
    // At -1 and 0 the counter already shows 1 from buildDisplay; from index 1 on it shows index +
    // 1, so the second wave reads 2.
    if (waveIndex > 0) waveCounter->UpdateNumber(waveIndex + 1);
    if (isAttackLevel()) {
        for (int n = 0; n < peopleTypeCount; ++n) peopleCounters[n]->UpdateNumber(peopleLeft(n));
    } else {
        goldCounter->UpdateNumber(gold);
    }
    if (isBoosLevel()) timeCounter->UpdateNumber(timeLeft);
}
