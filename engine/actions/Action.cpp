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
    if (tagged_) setTag(-1);
}

int Action::tag() const {
    if (!tagged_) return -1;
    TagTable& t = tagTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.tags.at(this);
}

void Action::setTag(int tag) {
    TagTable& t = tagTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    tagged_ = tag != -1;
    if (tagged_) t.tags[this] = tag;
    else t.tags.erase(this);
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float FiniteTimeAction::stepReturningOvershoot(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        return float(std::max(0.0, elapsed_ - duration_));
    }
    update(float(elapsed_ / duration_));
    return 0;
}

}  // namespace engine
