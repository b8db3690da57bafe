/*
 * Writes the running battle as the "battle" key of a JSON object that the caller has already
 * opened. The write method finds the battle layer among the running scene's children, puts out
 * null if there is none, and otherwise opens one object that the helpers fill in turn through the
 * same writer. Order matters in the arrays: focus and tower targets are given as positions in the
 * enemy and obstacle lists, so those lists must be written whole and in their own order.
 */
#include "BattleDump.h"

#include <cmath>

#include "battle/Bullet.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "data/GameData.h"
#include "battle/GameScene.h"
#include "JsonWriter.h"
#include "MenusDump.h"
#include "ResultDump.h"

namespace {

// Looks at the scene's direct children and takes the first that casts to GameScene, so a battle
// nested deeper counts as no battle. A missing scene also gives null.
GameScene* runningBattle() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* battle = dynamic_cast<GameScene*>(child)) return battle;
    return nullptr;
}

// The attack test comes first, so a level that answers yes to both tests is an attack; "defence"
// is what remains when neither holds.
const char* kindName(const GameScene& b) {
    if (b.isAttackLevel()) return "attack";
    return b.isBoosLevel() ? "boss" : "defence";
}

// Screen pixels to the hundredth: enough to follow a unit, steady between runs.
double rounded(float v) { return std::round(double(v) * 100) / 100; }

void writeFlags(JsonWriter& w, const GameScene& b) {
    // Each pair copies a flag's value at this moment, and the output keeps the order of the table.
    // A new flag needs one more pair here and nothing else.
    const std::pair<const char*, bool> flags[] = {
        {"battleStarted", b.battleStarted}, {"battleWon", b.battleWon}, {"battleLost", b.battleLost},
        {"paused", b.paused}, {"pausedByButton", b.pausedByButton}, {"menuOpen", b.menuOpen},
        {"fastSpeed", b.fastSpeed}, {"waveDeferred", b.waveDeferred}, {"startShown", b.startShown},
        {"waveStarted", b.waveStarted}, {"releasing", b.releasing}, {"towerMenuOpen", b.towerMenuOpen},
        {"towerUpdateOpen", b.towerUpdateOpen}, {"noviceActive", b.noviceActive},
        {"bossHintShown", b.bossHintShown}, {"obstacleHintShown", b.obstacleHintShown},
        {"materialHintShown", b.materialHintShown}, {"bossHintPending", b.bossHintPending},
        {"obstacleHintPending", b.obstacleHintPending}, {"materialHintPending", b.materialHintPending},
        {"hintTouchDown", b.hintTouchDown}, {"unitDestroyed", b.unitDestroyed},
    };
    for (auto [name, on] : flags) w.key(name).value(on);
}

void writeUnits(JsonWriter& w, const GameScene& b) {
    w.key("enemies").beginArray();
    for (const auto& e : b.enemies) {
        w.beginObject();
        w.key("type").value(e->type).key("hp").value(e->hp).key("maxHp").value(e->maxHp);
        // "slowed" is read from the schedule, not from a flag: while "removeslow" is still
        // scheduled, the slowdown has yet to be lifted.
        w.key("speed").value(e->speed).key("slowed").value(e->isScheduled("removeslow"));
        w.key("stopped").value(e->frozen);
        w.key("x").value(rounded(e->position.x)).key("y").value(rounded(e->position.y));
        w.endObject();
    }
    w.endArray();
}

void writeObstacles(JsonWriter& w, const char* name, const std::vector<engine::RefPtr<Enemy>>& list) {
    w.key(name).beginArray();
    for (const auto& o : list) {
        w.beginObject();
        w.key("number").value(o->number).key("type").value(o->type).key("hp").value(o->hp);
        w.key("x").value(rounded(o->position.x)).key("y").value(rounded(o->position.y));
        w.key("cells").beginArray();
        // Each covered cell becomes a [column, row] pair, so cells (3, 2) and (4, 2) give
        // [[3,2],[4,2]].
        for (auto [column, row] : o->coveredCells()) w.beginArray().value(column).value(row).endArray();
        w.endArray();
        w.endObject();
    }
    w.endArray();
}

// A unit named by its place in the battle's lists: {"list", "index"}, or null.
void writeUnitLink(JsonWriter& w, const GameScene& b, const Enemy* unit) {
    // The match is by pointer, not by content. A unit that is in neither list, such as one held
    // only in obstaclesY, falls through to null.
    for (auto [name, list] : {std::pair{"enemies", &b.enemies}, std::pair{"obstaclesR", &b.obstaclesR}}) {
        // Testing unit in the loop condition lets a null target skip both searches and end at the
        // null below.
        for (size_t i = 0; unit && i < list->size(); ++i) {
            if ((*list)[i].get() != unit) continue;
            w.beginObject().key("list").value(name).key("index").value(int(i)).endObject();
            return;
        }
    }
    w.null();
}

void writeFocus(JsonWriter& w, const GameScene& b) {
    w.key("focusTarget");
    writeUnitLink(w, b, b.focusTarget.get());
}

void writePeople(JsonWriter& w, const GameScene& b) {
    // This count bounds the three arrays that follow, so it must not be negative (size_t would
    // make it huge) nor exceed their length. pendingPeople brings its own size.
    const size_t n = size_t(b.peopleTypeCount);
    w.key("peopleTypes").array(b.peopleTypes, n);
    w.key("peopleSent").array(b.peopleSent, n);
    w.key("peopleReady").array(b.peopleReady, n);
    w.key("pendingPeople").array(b.pendingPeople.data(), b.pendingPeople.size());
}

// --- towers and shots ---------------------------------------------------------------------

void writeTowers(JsonWriter& w, const GameScene& b) {
    w.key("towers").beginArray();
    for (const auto& t : b.towers) {
        // If cellAt leaves these alone, -1 is written for both, which no real cell index can be
        // mistaken for.
        int column = -1, row = -1;
        b.cellAt(t->position, column, row);
        w.beginObject();
        w.key("type").value(t->type).key("level").value(t->level).key("column").value(column).key("row").value(row);
        w.key("damage").value(t->damage).key("range").value(rounded(t->range()));
        w.key("target");
        writeUnitLink(w, b, t->target.get());
        w.endObject();
    }
    w.endArray();
}

void writeBullets(JsonWriter& w, const GameScene& b) {
    w.key("bullets").beginArray();
    // Shots are picked out of the battle's child nodes by type, so they come in child order and
    // other nodes leave no gap in the array.
    for (const auto& child : b.children()) {
        const auto* shot = dynamic_cast<const Bullet*>(&*child);
        if (!shot) continue;
        w.beginObject().key("kind").value(shot->kind);
        w.key("x").value(rounded(shot->position.x)).key("y").value(rounded(shot->position.y)).endObject();
    }
    w.endArray();
}

}  // namespace

// The leading :: reaches the helper at the top; a plain runningBattle() here would name this
// method itself and recurse without end.
GameScene* BattleDump::runningBattle() { return ::runningBattle(); }

void BattleDump::write(JsonWriter& w) {
    // The key goes out before the lookup, so both outcomes below have to supply a value for it.
    w.key("battle");
    GameScene* found = runningBattle();
    if (!found) {
        w.null();
        return;
    }
    const GameScene& b = *found;
    w.beginObject();
    w.key("kind").value(kindName(b)).key("mapId").value(b.mapId()).key("map").value(b.mapFile());
    w.key("gold").value(b.gold).key("waveIndex").value(b.waveIndex);
    w.key("waveCount").value(int(b.waves.size())).key("timeLeft").value(b.timeLeft);
    writeFlags(w, b);
    w.key("materialsDropped").value(b.materialsDropped);
    w.key("home");
    // The stage counts down as stages are applied: none applied gives 10, three applied give 7.
    if (b.home) w.beginObject().key("hp").value(b.home->hp).key("stage").value(10 - b.home->stagesApplied()).endObject();
    else w.null();
    writeUnits(w, b);
    writeObstacles(w, "obstaclesY", b.obstaclesY);
    writeObstacles(w, "obstaclesR", b.obstaclesR);
    w.key("materials").beginArray();
    for (const auto& m : b.materials)
        w.beginObject().key("kind").value(m->kind).key("x").value(rounded(m->point.x)).key("y").value(rounded(m->point.y)).endObject();
    w.endArray();
    writeFocus(w, b);
    // These keys exist on attack levels only, so a reader of the dump must cope with their
    // absence.
    if (b.isAttackLevel()) writePeople(w, b);
    writeTowers(w, b);
    writeBullets(w, b);
    // Both calls come before endObject, so what they write lands inside the battle object.
    MenusDump::write(w, b);
    ResultDump::write(w, b);
    w.endObject();
}
