/*
 * Reports the running front-end screen as the "frontEnd" value of the dump. The write method asks
 * StateDump for each of six screen types, writes null if none is found, and otherwise opens an
 * object and lets the function for that screen fill it. Those functions put out a "screen" name
 * and then keys of their own, so the key set depends on the screen. They combine the screen's
 * fields with the shared GameData or ScreenState where needed, and the workshop and the shop use
 * the same carousel function.
 */
#include "FrontEndDump.h"

#include "screens/AchieveScene.h"
#include "screens/AchieveTableView.h"
#include "screens/CheckMapScene.h"
#include "screens/FactoryLayer.h"
#include "screens/FactoryScene.h"
#include "widgets/ScrollView.h"
#include "screens/ShopLayer.h"
#include "screens/ShopScene.h"
#include "scene/Layer.h"
#include "data/GameData.h"
#include "data/ScreenState.h"
#include "screens/HelpScene.h"
#include "JsonWriter.h"
#include "screens/MainScene.h"
#include "screens/OptionLayer.h"
#include "StateDump.h"

using namespace engine;

namespace {

void point(JsonWriter& w, const char* name, Vec2 p) {
    w.key(name).beginArray().value(p.x).value(p.y).endArray();
}

// A null layer means the options are closed and gives a null value. The volumes come from
// GameData, while the knob positions come from the layer, so the dump can show whether the two
// agree.
void options(JsonWriter& w, const OptionLayer* o) {
    w.key("options");
    if (!o) {
        w.null();
        return;
    }
    const GameData& d = *GameData::sharedDate();
    w.beginObject();
    w.key("MusicVolume").value(d.MusicVolume).key("SoundVolume").value(d.SoundVolume);
    // Both knobs are dereferenced unchecked, so they must exist for as long as the layer does.
    point(w, "musicKnob", o->musicKnob->position());
    point(w, "soundKnob", o->soundKnob->position());
    w.key("draggingMusic").value(o->draggingMusic).key("draggingSound").value(o->draggingSound);
    w.key("resetButton").value(o->resetButton != nullptr);
    w.key("confirmDialogOpen").value(o->confirmFrame != nullptr);
    w.key("buttonid2").value(OptionLayer::buttonid2);
    w.endObject();
}

void mainMenu(JsonWriter& w, const MainScene& m) {
    w.key("screen").value("mainMenu");
    w.key("panelArrived").value(m.panelArrived);
    w.key("buttonid").value(MainScene::buttonid);
    w.key("exitDialogOpen").value(m.exitDialogOpen);
    w.key("mainMenuFront").value(ScreenState::shared().mainMenuFront).key("optionsOpen").value(ScreenState::shared().optionsOpen);
    // The options layer is looked up by tag 1. If that child is missing or of another type, the
    // cast yields null and options() writes null.
    options(w, dynamic_cast<const OptionLayer*>(m.getChildByTag(1)));
}

void help(JsonWriter& w, const HelpScene& h) {
    w.key("screen").value("help");
    w.key("currentTab").value(h.currentTab);
    w.key("buttonid3").value(HelpScene::buttonid3);
}

const char* stateName(CheckMapScene::FlagState s) {
    // The table is indexed by the enum's number, so its order must follow FlagState: value 2 reads
    // "open". A state added there needs its name at the same place here, or the read runs past the
    // end.
    static constexpr const char* kNames[] = {"hidden", "locked", "open", "current", "passed"};
    return kNames[int(s)];
}

void levelMap(JsonWriter& w, const CheckMapScene& m) {
    const GameData& d = *GameData::sharedDate();
    w.key("screen").value("levelMap");
    point(w, "mapPosition", m.mapPosition);
    w.key("dragEnabled").value(m.dragEnabled);
    w.key("buttonid").value(CheckMapScene::buttonid);
    w.key("flags").beginArray();  // the drawn ones, in index order
    // The index counts from 1 to 40 while the arrays count from 0, hence the i - 1 throughout.
    for (int i = 1; i <= 40; ++i) {
        const CheckMapScene::Flag& f = m.flags[i - 1];
        // Flags without a node are skipped, so a place in the output array says nothing about the
        // level; use the "index" key for that.
        if (!f.flag) continue;
        // Splits the index into four themes of ten levels. Index 10 gives theme 1, slot 10; index
        // 23 gives theme 3, slot 3. Subtracting 1 first keeps every tenth level in its own theme.
        const int theme = (i - 1) / 10 + 1, slot = (i - 1) % 10 + 1;
        w.beginObject();
        w.key("index").value(i).key("label").value(CheckMapScene::flagLabel(theme, slot));
        w.key("theme").value(theme).key("level").value(slot);
        w.key("state").value(stateName(f.state));
        // Stars are written for passed levels only; for other states the key is absent, not 0.
        if (f.state == CheckMapScene::FlagState::Passed) w.key("stars").value(d.starcount[i - 1]);
        point(w, "at", f.flag->position());
        w.key("pressed").value(m.pressedFlags[i - 1]);
        w.endObject();
    }
    w.endArray();
    w.key("regionShown");  // the highlighted theme, or null
    int shown = 0;
    // Runs from theme 4 down and stops at the first visible region, so the highest theme wins if
    // several are visible. 0 stays as the mark for none.
    for (int t = 4; t >= 1 && !shown; --t)
        if (m.regions[t - 1] && m.regions[t - 1]->isVisible()) shown = t;
    if (shown) w.value(shown);
    else w.null();
    w.key("guide").value(m.guideButton != nullptr);
}

// The page on show and how far the carousel stands from its slot (0 once settled).
void carousel(JsonWriter& w, const ScrollView& v) {
    w.key("page").value(v.currentPage).key("pageCount").value(v.pageCount);
    const Layer* front = v.page(v.currentPage);
    // Slot 0 is the resting place of the page on show: a page at x 300 with the slot at 240 gives
    // 60. Without a page, both the offset and the scale are written as 0.
    w.key("offset").value(front ? front->position().x - ScrollView::slot(0).at.x : 0.0f);
    w.key("frontScale").value(front ? front->scale() : 0.0f);
    w.key("frontReleased").value(v.frontReleased);
    w.key("pageButtonHeld").value(ScreenState::shared().pageButtonHeld);
}

void workshop(JsonWriter& w, const FactoryScene& f) {
    const GameData& d = *GameData::sharedDate();
    w.key("screen").value("workshop");
    carousel(w, *f.carousel);
    // The cast gives null for a page that is not a FactoryLayer, which the test below treats like
    // a negative towerType.
    const auto* page = dynamic_cast<const FactoryLayer*>(f.carousel->page(f.carousel->currentPage));
    w.key("towerType");  // of the page on show, null on the stock page
    // towerType counts from 0 but is written from 1, so 0 goes out as 1.
    if (page && page->towerType >= 0) w.value(page->towerType + 1);
    else w.null();
    w.key("made").array(d.isTower, 10);
    w.key("dialogOpen").value(ScreenState::shared().confirmDialogOpen);
    w.key("buttonid2").value(FactoryScene::buttonid2).key("buttonid4").value(FactoryLayer::buttonid4);
    w.key("fromBattle").value(ScreenState::shared().factoryFromBattle);
    w.key("guide");
    // This early return is harmless only while "guide" is the last key: anything added after it
    // would be lost whenever there is no guide. The enclosing object is closed by write().
    if (!f.guide) {
        w.null();
        return;
    }
    w.beginObject();
    w.key("guideSwipePending").value(ScreenState::shared().guideSwipePending).key("guideStep1").value(ScreenState::shared().guideStep1);
    w.key("guideStep2").value(ScreenState::shared().guideStep2).key("guideStep3").value(ScreenState::shared().guideStep3);
    w.endObject();
}

void shop(JsonWriter& w, const ShopScene& s) {
    w.key("screen").value("shop");
    carousel(w, *s.carousel);
    // The pack follows the carousel's current page, so it changes as the player turns pages.
    w.key("pack").value(ShopLayer::packSize(s.carousel->currentPage));
    w.key("buttonid6").value(ShopScene::buttonid6).key("buttonid7").value(ShopLayer::buttonid7);
    w.key("fromWorkshop").value(ScreenState::shared().shopFromFactory);
}

void achievements(JsonWriter& w, const AchieveScene& a) {
    w.key("screen").value("achievements");
    w.key("scroll").value(a.list->table->scrollOffset());
    // The fixed length of 24 must not exceed the size of isAchieve, as array() reads that many
    // entries unchecked.
    w.key("rows").array(GameData::sharedDate()->isAchieve, 24);
    w.key("buttonid3").value(AchieveScene::buttonid3);
}

}  // namespace

void FrontEndDump::write(JsonWriter& w) {
    w.key("frontEnd");
    const MainScene* menu = StateDump::running<MainScene>();
    const HelpScene* helpScreen = StateDump::running<HelpScene>();
    const CheckMapScene* map = StateDump::running<CheckMapScene>();
    const FactoryScene* factory = StateDump::running<FactoryScene>();
    const ShopScene* shopScreen = StateDump::running<ShopScene>();
    const AchieveScene* achieve = StateDump::running<AchieveScene>();
    // All six must be null before null is written, so a new screen type has to join this test as
    // well as the calls below.
    if (!menu && !helpScreen && !map && !factory && !shopScreen && !achieve) {
        w.null();
        return;
    }
    w.beginObject();
    // The tests are independent, not an else chain. They count on a single match, since two would
    // write the "screen" key twice into one object.
    if (menu) mainMenu(w, *menu);
    if (helpScreen) help(w, *helpScreen);
    if (map) levelMap(w, *map);
    if (factory) workshop(w, *factory);
    if (shopScreen) shop(w, *shopScreen);
    if (achieve) achievements(w, *achieve);
    w.endObject();
}
