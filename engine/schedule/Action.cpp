/*
 * Keeps action tags in one mutex-guarded table keyed by the action's address, while a spare flag
 * on the action tells whether it has an entry.
 */
#include "schedule/Action.h"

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
    // Flag and entry change together, because tag() looks up with at(), which throws on a missing
    // key.
    setSpareFlag(1, tag != -1);
    if (tag != -1) t.tags[this] = tag;
    else t.tags.erase(this);
}

}  // namespace engine
