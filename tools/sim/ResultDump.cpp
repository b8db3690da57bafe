/*
 * Adds `result` and `guide` to the object the caller is writing. The result is read from the end
 * layer among the battle's children, together with the unlocked level and theme in GameData; the
 * guide is read from the battle while needNovice is set. Either key holds null when its part does
 * not apply.
 */
#include "ResultDump.h"

#include <cmath>

#include "data/GameData.h"
#include "battle/GameEndLayer.h"
#include "battle/GameScene.h"
#include "JsonWriter.h"
#include "base/Geometry.h"

namespace {

// The layer is known by its type among the direct children, and the first match is taken.
const GameEndLayer* resultOf(const GameScene& b) {
    for (const auto* child : b.children())
        if (const auto* end = dynamic_cast<const GameEndLayer*>(child)) return end;
    return nullptr;
}

void writeResult(JsonWriter& w, const GameScene& b) {
    w.key("result");
    const GameEndLayer* end = resultOf(b);
    if (!end) {
        w.null();
        return;
    }
    const GameData& data = *GameData::sharedDate();
    w.beginObject().key("won").value(b.battleWon).key("guided").value(end->guided);
    // The guided first play scores nothing and has no buttons.
    auto orNull = [&](const char* key, int v) {
        w.key(key);
        if (end->guided) w.null();
        else w.value(v);
    };
    orNull("score", end->score);
    w.key("stars").value(end->stars);
    orNull("best", end->best);
    w.key("newRecord").value(end->newRecord).key("leftButton");
    if (end->guided) w.null();
    else w.value(end->leftAgain ? "again" : "next");
    // `landed` is read from whether the layer takes touches, not from its position.
    w.key("adviceShown").value(end->adviceShown).key("landed").value(end->isTouchEnabled());
    w.key("unlocked").beginObject().key("maxLevel").value(data.maxLevel).key("maxTheme").value(data.maxTheme);
    w.endObject().endObject();
}

// The guided first play: its step, the guide message on screen and where the pointer is.
void writeGuide(JsonWriter& w, const GameScene& b) {
    w.key("guide");
    if (!GameData::sharedDate()->needNovice) {
        w.null();
        return;
    }
    w.beginObject().key("step").value(b.guideStep()).key("message");
    // 0 means that no message is shown.
    if (const int message = b.guideMessageShown()) w.value(message);
    else w.null();
    w.key("pointer");
    int column = 0, row = 0;
    if (b.guidePointerCell(column, row)) {
        // column, row and the highlight are used only after guidePointerCell has reported a cell;
        // otherwise `pointer` is null.
        const engine::Vec2 at = b.guideHighlight->position();
        w.beginObject().key("column").value(column).key("row").value(row);
        // Rounded to hundredths, so 123.456 is written as 123.46.
        w.key("x").value(std::round(double(at.x) * 100) / 100).key("y").value(std::round(double(at.y) * 100) / 100);
        w.endObject();
    } else {
        w.null();
    }
    w.endObject();
}

}  // namespace

void ResultDump::write(JsonWriter& w, const GameScene& b) {
    writeResult(w, b);
    writeGuide(w, b);
}
