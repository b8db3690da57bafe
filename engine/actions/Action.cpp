/*
 * Stores action tags in one mutex-guarded table keyed by address, read only when the action's own
 * flag is set, and runs the clock of finite actions, turning elapsed time into progress and
 * leftover.
 */
#include "actions/Action.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct TagTable {
    std::mutex mutex;
    std::unordered_map<const Action*, int> tags;
};

TagTable& tagTable() {
    static TagTable* t = new TagTable();  // never destroyed: actions may die during exit
    return *t;
}

}  // namespace

Action::~Action() {
    if (tagged()) setTag(-1);
}

int Action::tag() const {
    if (!tagged()) return -1;
    TagTable& t = tagTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.tags.at(this);
}

void Action::setTag(int tag) {
    TagTable& t = tagTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    setSpareFlag(1, tag != -1);
    if (tag != -1) t.tags[this] = tag;
    else t.tags.erase(this);
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    setDone(false);
}

float FiniteTimeAction::stepReturningOvershoot(float dt) {
    if (done()) return dt;
    elapsed_ += dt;
    // A zero duration finishes on its first step here, so the division below never sees it.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        setDone(true);
        update(1.0f);
        // A 1 s action at 0.9 s stepped by 0.25 s returns 0.15 s.
        return float(std::max(0.0, elapsed_ - duration_));
    }
    update(float(elapsed_ / duration_));
    return 0;
}

}  // namespace engine
