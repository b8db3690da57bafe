// Compacting lists of callbacks safely. Destroying a callback can run game code (a closure
// holding the last reference to a node whose destructor changes the schedule, the actions
// or the observers), so a list is first made whole without destroying anything, and what
// left it is freed afterwards, when that code finds consistent lists.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

namespace engine {

// Moves the elements `dead` picks out of `list` into `graveyard`, keeping the order of the
// rest. Nothing is destroyed: only moved-from (empty) elements are erased.
template <class T, class A, class B, class Dead>
void moveOutIf(std::vector<T, A>& list, std::vector<T, B>& graveyard, Dead dead) {
    auto keep = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (dead(*it)) {
            graveyard.push_back(std::move(*it));
            continue;
        }
        if (keep != it) *keep = std::move(*it);
        ++keep;
    }
    list.erase(keep, list.end());
}

// Marks a compaction under way; the lists' mutators assert that none is (debug builds):
// a change from inside one would mean game code ran in the middle of it.
class CompactionGuard {
public:
    explicit CompactionGuard(bool& flag) : flag_(flag) {
        assert(!flag_ && "compaction re-entered");
        flag_ = true;
    }
    ~CompactionGuard() { flag_ = false; }
    CompactionGuard(const CompactionGuard&) = delete;
    CompactionGuard& operator=(const CompactionGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace engine
