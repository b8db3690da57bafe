/*
 * Shows the draggable level map with its flags, theme regions, hints and frame buttons, and turns
 * a tap into the next scene. Pieces on the field are created at zero and Move derives their places
 * from mapPosition, so a drag changes just that point. A touch keeps what it hit in buttonid, or
 * -1 when it may drag the map; finishTouch restores the pressed look and runs the matching
 * callback, which ends in leaveTo. While needNovice is set, only the workshop button answers.
 */
#include "screens/CheckMapScene.h"

#include <cstdio>

#include "data/GameData.h"
#include "data/ScreenState.h"
#include "data/LoadedResources.h"
#include "data/Names.h"
#include "widgets/Picture.h"
#include "data/SceneBuilders.h"
#include "widgets/VisibleRect.h"
#include "scene/ClippingNode.h"
#include "scene/Label.h"
#include "actions/Actions.h"
#include "actions/Animate.h"
#include "audio/Audio.h"
#include "resources/SpriteFrameCache.h"

using namespace engine;

int CheckMapScene::buttonid = -1;

namespace {

using State = CheckMapScene::FlagState;

constexpr int kFlagCount = 40;
// Numbered straight after the flags, so one int can name a flag or a button. onTouchBegan indexes
// its two arrays by the id minus kReturn, so their order must match this one.
constexpr int kReturn = 41, kAchieve = 42, kFactory = 43, kShop = 44;

// Design offsets (X, Y) from the map centre, by slot (rows) and theme (columns).
constexpr Vec2 kPlaces[10][4] = {
    {{-438, 269}, {-292, 100}, {306, -124}, {556, 324}},
    {{-433, 155}, {-119, -46}, {221, 79}, {505, 255}},
    {{-415, 59}, {-45, -148}, {-38, 107}, {531, 137}},
    {{-366, -41}, {-137, -259}, {-184, 136}, {417, 67}},
    {{-310, 6}, {-114, -145}, {-248, 191}, {590, 51}},
    {{-418, -90}, {-48, -342}, {-112, 114}, {459, 163}},
    {{-317, -117}, {28, -419}, {83, 163}, {445, -25}},
    {{-317, -272}, {123, -60}, {316, 130}, {486, -108}},
    {{-242, -179}, {182, -14}, {244, 178}, {517, 0}},
    {{-238, -367}, {57, -110}, {341, 28}, {491, -206}},
};
// Where a flag and a base stand relative to their place, in S: the base under the flag's
// pole, 34 left of the flag's middle.
constexpr Vec2 kFlagShift{3, 37}, kBaseShift{-31, -22};
// The map picture shows the table's places this much further apart than S (the generator
// draws it so, tools/content/paint.py).
constexpr float kZoom = 1.4f;
// How far the frame's bands reach into the screen (in S): the bottom one 60 high at 22
// above the bottom, the top one 94 high.
constexpr float kBandBelow = 52, kBandAbove = 94;
// A touch that moved this far (in S) is a drag of the map, whatever it began on.
constexpr float kDragStart = 12;
// Theme regions: top-left corners on the map.
constexpr Vec2 kRegions[4] = {{-648, 483}, {-371, 234}, {-368, 284}, {327, 661}};
// The stars around a flag, and how far each moves while the flag is pressed.
constexpr Vec2 kStars[3] = {{-23, 53}, {2, 60}, {26, 52}};
constexpr Vec2 kStarLift[3] = {{-4.8f, 10}, {0, 11.6f}, {4.8f, 10}};
// The base sinks by this much while the stars rise, both in units of S.
constexpr float kBaseDrop = 11;
// The hint over level "1-1", from that flag's place.
constexpr Vec2 kMapHint{93, 127}, kMapHintText{93, 138};

constexpr const char* kEmblemWord[3] = {"putong", "tuji", "boss"};
constexpr Color3B kLabelInk{48, 32, 20};

// The label number skips the attack and boss slots: slot 7 of theme 1 is "1-5". Their entries are
// 0 and flagLabel does not read them.
constexpr int kDefenceOrdinal[11] = {0, 1, 2, 3, 4, 0, 0, 5, 6, 0, 0};  // by slot

bool isAttackSlot(int s) { return s == 5 || s == 9; }
bool isBossSlot(int s) { return s == 6 || s == 10; }
// Kind 1 is defence, 2 attack and 3 boss; initchecktubiao uses it minus 1 as the index into
// kEmblemWord.
int kindOf(int s) { return isAttackSlot(s) ? 2 : (isBossSlot(s) ? 3 : 1); }
int themeOf(int index) { return (index - 1) / 10 + 1; }
// Flag indices start at 1, hence the shift by one: index 27 is theme 3, slot 7, and index 30 is
// still theme 3, slot 10.
int slotOf(int index) { return (index - 1) % 10 + 1; }

// (theme, slot) pairs compare in the order of themes, then slots.
int order(int theme, int slot) { return theme * 100 + slot; }

// The defence slot before (t, s), as an order value; -1 for "1-1", which has none.
int previousDefence(int t, int s) {
    switch (s) {
    // Slots 9 and 10 are attack and boss, so the defence slot before a new theme is slot 8: for
    // (2, 1) the result is 108.
    case 1: return t > 1 ? order(t - 1, 8) : -1;
    // Slots 5 and 6 are not defence slots, so the step goes back to 4.
    case 7: return order(t, 4);
    case 8: return order(t, 7);
    default: return order(t, s - 1);
    }
}

}  // namespace

// --- the level grid -------------------------------------------------------------------

CheckMapScene::FlagState CheckMapScene::flagState(int t, int s, const GameData& d) {
    const int frontier = order(d.maxTheme, d.maxLevel);
    if (!isAttackSlot(s) && !isBossSlot(s)) {
        // With maxTheme 2 and maxLevel 3 the frontier is 203. Slot 3 is Current; slot 4 has 203
        // before it and is Locked; slot 7 has 204 before it and is Hidden; slot 1 has 108 before
        // it and is Passed.
        const int here = order(t, s), before = previousDefence(t, s);
        if (frontier == here) return State::Current;
        if (frontier == before) return State::Locked;
        if (frontier < before) return State::Hidden;
        return State::Passed;
    }
    // Each theme has two entries in both arrays, the first for slots 5 and 6, the second for 9 and
    // 10. Theme 3, slot 9 reads entry 5.
    const int entry = 2 * (t - 1) + (s >= 9 ? 1 : 0);
    if ((isAttackSlot(s) ? d.maxAttacking : d.maxboos)[entry] == 1) return State::Passed;
    // The first pair is Locked while the frontier stands on slot 4 and opens when it gets to slot
    // 7, so these levels never hold up the defence line.
    if (s <= 6) {
        if ((d.maxTheme == t && d.maxLevel > 6) || d.maxTheme > t) return State::Open;
        if (d.maxTheme == t && d.maxLevel == 4) return State::Locked;
        return State::Hidden;
    }
    // The second pair opens only when the next theme is reached; for theme 4 that takes a maxTheme
    // of 5.
    if (d.maxTheme > t) return State::Open;
    if (d.maxTheme == t && d.maxLevel == 8) return State::Locked;
    return State::Hidden;
}

std::string CheckMapScene::flagLabel(int t, int s) {
    // Numbering runs on across themes: theme 3 has "T-5" in slot 5 and "T-6" in slot 9.
    if (isAttackSlot(s)) return "T-" + std::to_string(s == 5 ? 2 * t - 1 : 2 * t);
    if (isBossSlot(s)) return "B-" + std::to_string(s == 6 ? 2 * t - 1 : 2 * t);
    return std::to_string(t) + "-" + std::to_string(kDefenceOrdinal[s]);
}

Vec2 CheckMapScene::flagOffset(int t, int s) { return kPlaces[s - 1][t - 1]; }

// The map picture is 1300 x 1330 places wide at kZoom; on a screen wider than that at S the
// places spread to cover it.
float CheckMapScene::placeScale() {
    const float S = VisibleRect::screenScale();
    // 1296 is twice the 648 that clampMapPosition uses as the map's half width. The second term
    // therefore keeps the map at least as wide as the screen, and the clamp's lower limit cannot
    // pass its upper one.
    return std::max(kZoom * S, VisibleRect::getVisibleRect().size.width / 1296);
}

Vec2 CheckMapScene::flagPosition(Vec2 mapPosition, int t, int s) {
    // The same sum as in Move; change both together, or this answer no longer matches where the
    // flag is drawn.
    return mapPosition + flagOffset(t, s) * placeScale() + kFlagShift * VisibleRect::screenScale();
}

// --- building -------------------------------------------------------------------------

RefPtr<Scene> CheckMapScene::CheckMap() {
    ScreenState::shared().currentScreen = 2;
    RefPtr<CheckMapScene> layer = create();
    return SceneBuilders::sceneWith(layer.get());
}

RefPtr<CheckMapScene> CheckMapScene::create() { return makeInit<CheckMapScene>(); }

CheckMapScene::~CheckMapScene() = default;

bool CheckMapScene::init() {
    if (!Layer::init()) return false;
    GameData* data = GameData::sharedDate();
    buttonid = -1;
    // The flag stays set on the ways to the achievements, workshop and shop, so coming back from
    // them does not start the track over. The ways to the main menu and to a battle clear it.
    if (!LoadedResources::shared().mapMusicOn) {
        Audio::instance().playBackgroundMusic("Music/checkmap.mp3", true);
        LoadedResources::shared().mapMusicOn = true;
    }
    LoadedResources::preloadEffectOnce("Music/flagok.mp3", LoadedResources::shared().flagSoundLoaded);

    mapPosition = dragStartPosition = VisibleRect::center();
    // The map and what stands on it show between the frame's bands, where it is dragged.
    RefPtr<ClippingNode> view = ClippingNode::create(fieldWindow());
    view->setScrolls(true);
    addChild(view.get(), -2);
    field = view->contents();
    // Dividing by kZoom takes out the spacing already drawn into the picture: when placeScale is
    // 1.4 S, the picture itself is drawn at S.
    map = Picture::place(field, "Check/Ch_map.png", mapPosition, -2, placeScale() / kZoom);
    buildFrame();
    for (int i = 1; i <= kFlagCount; ++i) buildFlag(i);
    buildRegions();
    buildHints();
    // Needed before centring: the flags still stand at zero, and getCurFlagPoint reads the
    // frontier flag's actual position.
    Move();

    // The frontier in the middle, as far as the bounds allow.
    setMapPosition(clampMapPosition(dragStartPosition + (VisibleRect::center() - getCurFlagPoint())));
    // The first drag adds its distance to this point; without the update the map would jump back
    // to the screen's centre.
    dragStartPosition = mapPosition;
    if (data->needNovice) buildGuide();
    setTouchMode(0, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void CheckMapScene::buildFrame() {
    const float S = VisibleRect::screenScale();
    const Vec2 top = VisibleRect::top(), bottom = VisibleRect::bottom();
    // The frame runs across the whole width, as wide as the screen is.
    Picture::place(this, "Check/Ch_frameT.png", top + Vec2(0, -47) * S, 6, S)->setScaleX(VisibleRect::coverScale());
    Picture::place(this, "Check/Ch_frameB.png", bottom + Vec2(0, 22) * S, 6, S)->setScaleX(VisibleRect::coverScale());
    // The buttons are children of the layer, not of the field, so they stay put while the map
    // moves.
    achieveButton = Picture::button(Picture::place(this, "Check/Ch_acha.png", bottom + Vec2(276, 94) * S, 6, 0.65f * S));
    shopButton = Picture::button(Picture::place(this, "Check/Ch_shop.png", bottom + Vec2(126, 94) * S, 6, 0.65f * S));
    factoryButton = Picture::button(Picture::place(this, "Check/Ch_factory.png", bottom + Vec2(426, 94) * S, 6, 0.65f * S));
    returnButton = Picture::button(Picture::place(this, "Check/Ch_return.png", bottom + Vec2(-426, 80) * S, 6, 0.7f * S));
}

void CheckMapScene::buildFlag(int index) {
    const int t = themeOf(index), s = slotOf(index);
    Flag& f = flags[index - 1];
    f.state = flagState(t, s, *GameData::sharedDate());
    // A hidden flag keeps null pointers, which is why Move and itemAt check the flag before using
    // it.
    if (f.state == State::Hidden) return;
    const float S = VisibleRect::screenScale();
    static constexpr const char* kLooks[] = {nullptr, "Check/Ch_qi3.png", "Check/Ch_qi2.png", "Check/Ch_qi2.png",
                                             "Check/Ch_qi1.png"};
    // The look is indexed by the state's number, so kLooks must follow the order of FlagState. The
    // zero position lasts until Move runs.
    f.flag = Picture::place(field, kLooks[int(f.state)], {}, 2, S);
    // Locked flags show what comes next; only the ones up to the frontier are pressed.
    if (f.state != State::Locked) Picture::button(f.flag);
    const bool passed = f.state == State::Passed, locked = f.state == State::Locked;
    // The last argument becomes the digit in the emblem's file name: 1 passed, 3 locked, 2 for a
    // current or open flag.
    initchecktubiao(f.flag, kindOf(s), passed ? 1 : (locked ? 3 : 2));
    initcheckcount(f.flag, flagLabel(t, s), passed || locked);
    if (f.state == State::Current) f.base = Picture::place(field, "Check/Ch_qi2di.png", {}, 0, S);
    if (passed) initstar(f.stars[0], f.stars[1], f.stars[2], f.flag, GameData::sharedDate()->starcount[index - 1]);
}

// Region 1 always; a higher one once its theme's first flag is reached, hiding the one before.
void CheckMapScene::buildRegions() {
    for (int t = 1; t <= 4; ++t) {
        const State first = flags[(t - 1) * 10].state;
        // Index (t - 1) * 10 is the theme's slot 1, a defence slot, so Open cannot occur here.
        if (t > 1 && first != State::Current && first != State::Passed) continue;
        // A region lies over its theme's land, as large as the map draws it.
        regions[t - 1] = Picture::place(field, formatName("Check/Ch_bankuai%d.png", t), {}, -1, placeScale());
        // A top-left anchor, because kRegions gives top-left corners.
        regions[t - 1]->setAnchorPoint({0, 1});
        // The region before exists: once theme t is reached, the first flag of theme t - 1 is
        // Passed, so the previous turn of the loop made it.
        if (t > 1) regions[t - 2]->setVisible(false);
    }
}

void CheckMapScene::buildHints() {
    GameData* data = GameData::sharedDate();
    const float S = VisibleRect::screenScale();
    const Vec2 bottom = VisibleRect::bottom();
    struct Hint {
        bool shown;
        float x, textX;
        const char* text;
        bool mirrored;
    };
    const Hint hints[] = {
        {data->mapNovice1, 50, 51, "Novice/Ch_instruction1.png", false},
        {data->mapNovice2, 250, 251, "Novice/Ch_instruction2.png", false},
        {data->mapNovice3, 450, 450, "Novice/Ch_instruction3.png", true},
    };
    for (const Hint& h : hints) {
        // True means the hint has had its use and is no longer drawn.
        if (h.shown) continue;
        Picture::place(this, "Novice/Ch_instructionframe.png", bottom + Vec2(h.x, 194) * S, 5, 0.7f * S)->setFlipX(h.mirrored);
        Picture::place(this, h.text, bottom + Vec2(h.textX, 205) * S, 5, S);
    }
    if (data->mapNovice4) return;
    // This hint belongs to a flag, so it is placed on the field and Move carries it along; the
    // three above stay with the frame.
    mapHintBubble = Picture::place(field, "Novice/Ch_instructionframe.png", {}, 5, 0.7f * S);
    mapHintBubble->setFlipX(true);
    mapHintText = Picture::place(field, "Novice/Ch_instruction4.png", {}, 5, S);
}

void CheckMapScene::buildGuide() {
    const float S = VisibleRect::screenScale();
    const Vec2 bottom = VisibleRect::bottom();
    // On the workshop button itself, blinking where it is.
    const Size size = factoryButton->contentSize();
    // As a child it takes on the button's scale, hence the 1 here, and half the content size is
    // the button's middle.
    guideButton = Picture::place(factoryButton, "Check/Ch_factory.png", Vec2(size.width, size.height) / 2, 7, 1);
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    RefPtr<Animation> blink = Animation::create(
        {cache.spriteFrameByName("Check/Ch_factory.png"), cache.spriteFrameByName("Check/Ch_factoryF.png")}, 0.6f);
    guideButton->runAction(RepeatForever::create(Animate::create(blink.get())).get());

    const Vec2 from = bottom + Vec2(440, 84) * S, to = bottom + Vec2(420, 104) * S;
    guideHand = Picture::place(this, "Novice/Ga_shou.png", from, 7, 0.7f * S);
    guideHand->setAnchorPoint({0, 1});
    // One round takes 1.2 s and ends where it began, so the repeat shows no jump.
    guideHand->runAction(RepeatForever::create(Sequence::create({MoveTo::create(0.6f, to), MoveTo::create(0.6f, from)})).get());
}

// --- flag parts -----------------------------------------------------------------------

void CheckMapScene::initchecktubiao(Sprite* flag, int kind, int state) {
    // Keeps kind - 1 inside kEmblemWord and the name to existing digits. Kind 2 with state 1 gives
    // "Check/Ch_qi1_tuji.png".
    if (!flag || kind < 1 || kind > 3 || state < 1 || state > 3) return;
    char name[48];
    std::snprintf(name, sizeof name, "Check/Ch_qi%d_%s.png", state, kEmblemWord[kind - 1]);
    // Coordinates are the flag's own, unscaled: as a child, the emblem grows with the flag when it
    // is pressed.
    Picture::place(flag, name, state == 2 ? Vec2(43, 67) : Vec2(37, 65), 1, 1);
}

void CheckMapScene::initcheckcount(Sprite* flag, const std::string& label, bool passedLook) {
    if (!flag) return;
    RefPtr<Label> text = Label::create(label, "Thonburi", 22);
    text->setPosition(passedLook ? Vec2(35, 47) : Vec2(42, 50));
    text->setColor(kLabelInk);  // dark on the light lands, as white was not
    flag->addChild(text.get(), 2);
}

// The stars are siblings of the flag on the field, so they need Movestar to follow it. The
// references fill the flag's own slots; a count of 2 makes two full stars and an empty one.
void CheckMapScene::initstar(Sprite*& star1, Sprite*& star2, Sprite*& star3, Sprite* flag, int count) {
    const float S = VisibleRect::screenScale();
    Sprite** stars[3] = {&star1, &star2, &star3};
    for (int k = 0; k < 3; ++k)
        *stars[k] = Picture::place(field, count >= k + 1 ? "Check/Ch_star.png" : "Check/Ch_starNO.png", {}, 3, S);
    Movestar(star1, star2, star3, flag);
}

void CheckMapScene::Movestar(Sprite* star1, Sprite* star2, Sprite* star3, Sprite* flag) {
    if (!flag) return;
    const float S = VisibleRect::screenScale();
    Sprite* stars[3] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k)
        if (stars[k]) stars[k]->setPosition(flag->position() + kStars[k] * S);
}

// Sizes are set outright, but the base and stars shift relative to where they are. Each pressed
// call therefore needs exactly one released call, or they drift: at S = 1 the base goes down 11
// and must come up 11. pressedFlags records which flags are owed one.
void CheckMapScene::scale(Sprite* flag, Sprite* base, Sprite* star1, Sprite* star2, Sprite* star3, bool pressed) {
    const float S = VisibleRect::screenScale();
    const float k = pressed ? 1.2f * S : S, sign = pressed ? 1 : -1;
    if (flag) flag->setScale(k);
    if (base) {
        base->setScale(k);
        base->setPosition(base->position() + Vec2(0, -kBaseDrop * S * sign));
    }
    Sprite* stars[3] = {star1, star2, star3};
    for (int i = 0; i < 3; ++i) {
        if (!stars[i]) continue;
        stars[i]->setScale(k);
        stars[i]->setPosition(stars[i]->position() + kStarLift[i] * (S * sign));
    }
    if (pressed) Picture::click();
}

Vec2 CheckMapScene::getCurFlagPoint() const {
    const GameData& d = *GameData::sharedDate();
    int index = -1;
    if (d.maxTheme == 5 && d.maxLevel == 1) index = 38;  // the finished campaign centres on "4-6"
    else if (d.maxTheme >= 1 && d.maxTheme <= 4 && d.maxLevel >= 1 && d.maxLevel <= 10)
        index = (d.maxTheme - 1) * 10 + d.maxLevel;
    // With no flag to centre on, the screen's centre makes the shift in init zero, so the map
    // stays where it is.
    if (index < 1 || !flags[index - 1].flag) return VisibleRect::center();
    return flags[index - 1].flag->position();
}

Vec2 CheckMapScene::clampMapPosition(Vec2 p) {
    const float M = placeScale();
    const Vec2 c = VisibleRect::center();
    // The limits keep the map's edges from coming inside the screen. With M = 1.4 and a centre x
    // of 640, x stays between 372.8 and 907.2; the vertical limits use 663 below and 633 above.
    if (p.x > 648 * M) p.x = 648 * M;
    else if (p.x < 2 * c.x - 648 * M) p.x = 2 * c.x - 648 * M;
    if (p.y > 663 * M) p.y = 663 * M;
    else if (p.y < 2 * c.y - 633 * M) p.y = 2 * c.y - 633 * M;
    return p;
}

void CheckMapScene::setMapPosition(Vec2 p) {
    // Takes the point as it is, so callers clamp it first.
    mapPosition = p;
    map->setPosition(p);
    Move();
}

void CheckMapScene::Move() {
    const float S = VisibleRect::screenScale(), M = placeScale();
    for (int i = 1; i <= kFlagCount; ++i) {
        Flag& f = flags[i - 1];
        if (!f.flag) continue;
        // Distances between places grow with M, but the small shifts of flag and base use S. With
        // S = 1, M = 1.4 and the map at zero, flag 1 has its place at (-613.2, 376.6) and stands
        // at (-610.2, 413.6).
        const Vec2 place = mapPosition + flagOffset(themeOf(i), slotOf(i)) * M;
        f.flag->setPosition(place + kFlagShift * S);
        if (f.base) f.base->setPosition(place + kBaseShift * S);
        Movestar(f.stars[0], f.stars[1], f.stars[2], f.flag);
    }
    for (int t = 0; t < 4; ++t)
        if (regions[t]) regions[t]->setPosition(mapPosition + kRegions[t] * M);
    const Vec2 first = mapPosition + flagOffset(1, 1) * M;
    if (mapHintBubble) mapHintBubble->setPosition(first + kMapHint * S);
    if (mapHintText) mapHintText->setPosition(first + kMapHintText * S);
}

void CheckMapScene::showRegion(int theme) {
    // A theme whose region was not made leaves the visible one alone instead of hiding them all.
    if (theme < 1 || theme > 4 || !regions[theme - 1]) return;
    for (int t = 1; t <= 4; ++t)
        if (regions[t - 1]) regions[t - 1]->setVisible(t == theme);
}

// --- touches --------------------------------------------------------------------------

Rect CheckMapScene::fieldWindow() {
    const float S = VisibleRect::screenScale();
    const Rect v = VisibleRect::getVisibleRect();
    // At S = 1 and a height of 720, the window starts 52 up and is 574 high.
    return Rect(v.minX(), v.minY() + kBandBelow * S, v.size.width, v.size.height - (kBandBelow + kBandAbove) * S);
}

bool CheckMapScene::onFrame(Vec2 p) const {
    const float S = VisibleRect::screenScale();
    const Vec2 top = VisibleRect::top(), c = VisibleRect::center();
    const float right = VisibleRect::right().x;
    const Rect parts[] = {
        Rect(0, 0, right, 44 * S),
        Rect(0, top.y - 46 * S, right, 46 * S),
        Rect(0, top.y - 95 * S, c.x - 281 * S, 50 * S),
        Rect(c.x + 281 * S, top.y - 95 * S, right - (c.x + 281 * S), 50 * S),
    };
    // The two lower parts of the top band leave a gap of 562 S around the centre, where a press
    // still reaches the map.
    for (const Rect& r : parts)
        if (r.containsPoint(p)) return true;
    return false;
}

int CheckMapScene::itemAt(Vec2 p, bool pressing) const {
    // Only a new press is stopped by the frame; the test on release skips this check.
    if (pressing && onFrame(p)) return -1;
    const std::pair<Sprite*, int> buttons[] = {
        {returnButton, kReturn}, {achieveButton, kAchieve}, {factoryButton, kFactory}, {shopButton, kShop}};
    for (auto [button, id] : buttons)
        if (Picture::contains(button, p)) return id;
    // Flags up to the frontier: locked and hidden ones lie beyond it.
    // Flags only where they show, between the bands.
    const bool onField = fieldWindow().containsPoint(p);
    // Where boxes overlap, the lower index wins. The frontier flag itself is tested before the
    // loop stops, and with no Current flag all forty are tried.
    for (int i = 1; i <= kFlagCount; ++i) {
        const Flag& f = flags[i - 1];
        if (onField && f.flag && Picture::contains(f.flag, p)) return i;
        if (f.state == State::Current) break;
    }
    return -1;
}

bool CheckMapScene::onTouchBegan(Touch* touch) {
    const Vec2 p = touch->location;
    buttonid = -1;
    // During the guide a press elsewhere is still accepted but does nothing, and the map cannot be
    // dragged.
    if (GameData::sharedDate()->needNovice) {
        if (Picture::contains(factoryButton, p)) {
            Picture::show(factoryButton, "Check/Ch_factoryF.png");
            Picture::click();
            dragEnabled = false;
            buttonid = kFactory;
        }
        return true;
    }
    touchStart = p;
    buttonid = itemAt(p, true);
    // Nothing was hit, so dragEnabled stays true and the next move drags the map.
    if (buttonid == -1) return true;
    dragEnabled = false;
    if (buttonid > kFlagCount) {
        static constexpr const char* kPressed[] = {"Check/Ch_returnF.png", "Check/Ch_achaF.png", "Check/Ch_factoryF.png",
                                                   "Check/Ch_shopF.png"};
        Sprite* buttons[] = {returnButton, achieveButton, factoryButton, shopButton};
        Picture::show(buttons[buttonid - kReturn], kPressed[buttonid - kReturn]);
        Picture::click();
        return true;
    }
    Flag& f = flags[buttonid - 1];
    pressedFlags[buttonid - 1] = true;
    scale(f.flag, f.base, f.stars[0], f.stars[1], f.stars[2], true);
    // The pressed flag's region stays visible after the release.
    showRegion(themeOf(buttonid));
    return true;
}

void CheckMapScene::onTouchMoved(Touch* touch) {
    if (GameData::sharedDate()->needNovice) return;
    // With every level open flags cover much of the map: a press on one that moves on is a
    // drag after all. The flag lets go and starts nothing; the map follows the whole way.
    if (!dragEnabled && buttonid >= 1 && buttonid <= kFlagCount) {
        const Vec2 moved = touch->location - touchStart;
        const float far = kDragStart * VisibleRect::screenScale();
        // Squares are compared to save the root. At S = 1 the limit is 144: a move of (8, 8) gives
        // 128 and is still a press, (9, 8) gives 145 and becomes a drag.
        if (moved.x * moved.x + moved.y * moved.y < far * far) return;
        Flag& f = flags[buttonid - 1];
        // This must come before setMapPosition: undone afterwards, the relative shifts would push
        // the base and stars off the places Move has just set.
        scale(f.flag, f.base, f.stars[0], f.stars[1], f.stars[2], false);
        pressedFlags[buttonid - 1] = false;
        buttonid = -1;
        dragEnabled = true;
    }
    if (!dragEnabled) return;
    // Measured from the start of the touch, not from the last event, so movement beyond the clamp
    // does not add up.
    dragDelta = touch->location - touchStart;
    setMapPosition(clampMapPosition(dragStartPosition + dragDelta));
}

void CheckMapScene::onTouchEnded(Touch* touch) { finishTouch(touch->location, true); }

// A cancelled touch lets go of what it pressed and starts nothing.
void CheckMapScene::onTouchCancelled(Touch* touch) { finishTouch(touch->location, false); }

void CheckMapScene::finishTouch(Vec2 p, bool act) {
    dragEnabled = true;
    // Kept in a local because buttonid is cleared before any callback runs.
    const int pressed = buttonid;
    buttonid = -1;
    if (GameData::sharedDate()->needNovice) {
        Picture::show(factoryButton, "Check/Ch_factory.png");
        if (act && pressed == kFactory && Picture::contains(factoryButton, p)) mapFactoryCallback();
        return;
    }
    // The next drag goes on from where the map was left.
    dragStartPosition = mapPosition;
    Picture::show(returnButton, "Check/Ch_return.png");
    Picture::show(achieveButton, "Check/Ch_acha.png");
    Picture::show(factoryButton, "Check/Ch_factory.png");
    Picture::show(shopButton, "Check/Ch_shop.png");
    for (int i = 0; i < kFlagCount; ++i) {
        if (!pressedFlags[i]) continue;
        Flag& f = flags[i];
        scale(f.flag, f.base, f.stars[0], f.stars[1], f.stars[2], false);
        pressedFlags[i] = false;
    }
    // A press that began on an item acts where that item's box is, over the frame too.
    if (!act || pressed == -1 || itemAt(p, false) != pressed) return;
    switch (pressed) {
    case kReturn: mapCloseCallback(); break;
    case kAchieve: mapAHCallback(); break;
    case kFactory: mapFactoryCallback(); break;
    case kShop: mapShopCallback(); break;
    default: {
        GameData* data = GameData::sharedDate();
        // curLevel takes the slot, not the printed number: index 27 is labelled "3-5" but stores
        // level 7, theme 3. Both are set before the callback asks for the battle's loading screen.
        data->curLevel = slotOf(pressed);
        data->curTheme = themeOf(pressed);
        mapCheckCallback();
        break;
    }
    }
}

void CheckMapScene::onBackKey() {
    // The guide can be left only through the workshop button.
    if (GameData::sharedDate()->needNovice) return;
    setKeypadEnabled(false);  // once: the screen is on its way out
    Picture::click();
    mapCloseCallback();
}

// --- the ways out ---------------------------------------------------------------------

void CheckMapScene::leaveTo(RefPtr<Scene> scene) {
    // Touch goes off first, so a second tap cannot start another way out.
    setTouchEnabled(false);
    SceneBuilders::show(scene);
}

void CheckMapScene::mapCloseCallback() {
    // Cleared so that the next visit to the map starts its music again.
    LoadedResources::shared().mapMusicOn = false;
    leaveTo(SceneBuilders::loading(1));
}

void CheckMapScene::mapCheckCallback() {
    GameData* data = GameData::sharedDate();
    Audio::instance().playEffect("Music/flagok.mp3", false);
    LoadedResources::shared().mapMusicOn = false;
    // The first level started ends the hint over "1-1"; later starts skip the save.
    if (!data->mapNovice4) {
        data->mapNovice4 = true;
        data->saveData();
    }
    leaveTo(SceneBuilders::loading(3));
}

// This way and the two below build their screen directly, without a loading screen, and leave
// mapMusicOn as it is.
void CheckMapScene::mapAHCallback() { leaveTo(SceneBuilders::build(Screen::achievements)); }

void CheckMapScene::mapFactoryCallback() { leaveTo(SceneBuilders::build(Screen::workshop)); }

void CheckMapScene::mapShopCallback() { leaveTo(SceneBuilders::build(Screen::shop)); }
