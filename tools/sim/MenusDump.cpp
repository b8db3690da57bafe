/*
 * Writes two keys into an object the caller has already begun: `menus`, with the build, upgrade
 * and pause menus, and `hint`. Each helper writes its own key first and then an object or null, so
 * the same keys stand in the dump whether a menu is open or not.
 */
#include "MenusDump.h"

#include "data/GameData.h"
#include "battle/GameScene.h"
#include "JsonWriter.h"
#include "battle/MenuLayer.h"
#include "battle/TowerMenu.h"
#include "battle/TowerUpdate.h"

namespace {

void writeTowerMenu(JsonWriter& w, const TowerMenu* menu) {
    w.key("towerMenu");
    if (!menu) {
        w.null();
        return;
    }
    const GameData& data = *GameData::sharedDate();
    w.beginObject().key("column").value(menu->column).key("row").value(menu->row);
    w.key("slots").beginArray();
    for (int k = 0; k < menu->slotCount; ++k) {
        const int type = menu->slots[k].type;
        w.beginObject().key("type").value(type).key("cost").value(TowerMenu::buildCost(type));
        // Tower types count from 1 and isTower from 0, so type 3 looks at isTower[2].
        w.key("locked").value(!data.isTower[type - 1]).key("affordable").value(menu->buildable(k));
        w.key("enabled").value(menu->slotEnabled[k]).endObject();
    }
    w.endArray().endObject();
}

void writeTowerUpdate(JsonWriter& w, const TowerUpdate* menu) {
    w.key("towerUpdate");
    // A menu that holds no tower is treated like no menu, so the code below can use the tower
    // unchecked.
    const Tower* tower = menu ? menu->tower.get() : nullptr;
    if (!tower) {
        w.null();
        return;
    }
    w.beginObject();
    w.key("tower").beginObject().key("type").value(tower->type).key("level").value(tower->level);
    w.key("column").value(menu->column).key("row").value(menu->row).endObject();
    w.key("upgradeState").value(menu->upgradeState).key("upgradePrice");
    // A tower at level 3 has no next price: null is written and upgradePrice() is not asked.
    if (tower->level >= 3) w.null();
    else w.value(menu->upgradePrice());
    w.key("refund").value(menu->refund()).endObject();
}

void writePauseMenu(JsonWriter& w, const GameScene& b) {
    w.key("pauseMenu");
    // The cast gives null both for a missing child and for a child of another type under the same
    // tag.
    if (!dynamic_cast<const MenuLayer*>(b.getChildByTag(MenuLayer::kTag))) {
        w.null();
        return;
    }
    w.beginObject().key("pressed").value(MenuLayer::buttonid2).endObject();
}

}  // namespace

void MenusDump::write(JsonWriter& w, const GameScene& b) {
    w.key("menus").beginObject();
    writeTowerMenu(w, b.towerMenu);
    writeTowerUpdate(w, b.towerUpdate);
    writePauseMenu(w, b);
    w.endObject();
    w.key("hint");
    // 0 means that no hint is shown.
    if (const int hint = b.shownHint()) w.value(hint);
    else w.null();
}
