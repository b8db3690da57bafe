#include "schedule/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Compaction.h"
#include "base/ObjectPool.h"
#include "base/Prefetch.h"
#include "schedule/Action.h"
#include "schedule/ScheduleTarget.h"

namespace engine {

// One record per target, kept in the order targets first got an action. Removals only
// empty slots and mark records; the storage is compacted at the start and end of a step,
// which keeps removal cheap and lets actions remove anything while being stepped.
struct ActionManager::Impl {
    // The slots of one target's actions (null slots are removed actions). The first slot
    // lives in the record itself: nearly every node runs one action at a time, and stepping
    // it then reads no memory besides the record and the action's own chain.
    class Slots {
    public:
        struct More : PoolVector<RefPtr<Action>>, PoolAllocated {};
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        RefPtr<Action>& operator[](size_t i) { return i == 0 ? first_ : (*more_)[i - 1]; }
        const RefPtr<Action>& operator[](size_t i) const { return i == 0 ? first_ : (*more_)[i - 1]; }
        void push_back(RefPtr<Action> a) {
            if (size_ == 0) {
                first_ = std::move(a);
            } else {
                if (!more_) more_ = std::make_unique<More>();
                more_->push_back(std::move(a));
            }
            ++size_;
        }
        void eraseNulls() {
            uint32_t kept = 0;
            for (uint32_t i = 0; i < size_; ++i) {
                if (!(*this)[i]) continue;
                if (kept != i) (*this)[kept] = std::move((*this)[i]);
                ++kept;
            }
            size_ = kept;
            if (more_) more_->resize(kept > 0 ? kept - 1 : 0);
        }
        // Every action, out of the record: the first on its own, so that a node of one
        // action (nearly all) leaving the stage allocates nothing.
        struct Taken {
            RefPtr<Action> first;
            std::unique_ptr<More> more;
            template <class F>
            void each(F&& f) {
                if (first) f(first);
                if (more)
                    for (auto& a : *more)
                        if (a) f(a);
            }
        };
        Taken takeAll() {
            Taken all{std::move(first_), size_ > 1 ? std::move(more_) : nullptr};
            more_.reset();
            size_ = 0;
            return all;
        }

    private:
        RefPtr<Action> first_;
        // Behind a pointer: the rare second action should not widen every record.
        std::unique_ptr<More> more_;
        uint32_t size_ = 0;
    };

    struct Entry {
        ScheduleTarget* target = nullptr;
        // The flags below fill the padding at its end: 32-byte records.
        [[no_unique_address]] Slots actions;
        bool paused = false;
        bool dead = false;
        bool holes = false;
    };

    // Records live by value, side by side, because stepping them all is the hot loop of a
    // frame; they are addressed by index, and compaction moves the last into a dead slot.
    std::vector<Entry> entries;
    // Two records a cache line; with 8-byte pointers the flags ride in the slot list's padding.
    static_assert(sizeof(Entry) == (sizeof(void*) == 8 ? 32 : 20));
    std::unordered_map<const ScheduleTarget*, size_t, std::hash<const ScheduleTarget*>,
                       std::equal_to<const ScheduleTarget*>,
                       PoolAllocator<std::pair<const ScheduleTarget* const, size_t>>>
        byTarget;
    // Actions stopped while the step runs are released after it: the action being stepped
    // (or its caller up the chain) may still be running when a callback removes it.
    std::vector<RefPtr<Action>> retired;
    int updating = 0;
    bool dirty = false;
    bool compacting = false;  // no record may change meanwhile (asserted)

    Entry* find(const ScheduleTarget* t) {
        auto it = byTarget.find(t);
        return it == byTarget.end() ? nullptr : &entries[it->second];
    }

    Entry* findOrAdd(ScheduleTarget* t, bool paused) {
        assert(!compacting);
        if (Entry* e = find(t)) return e;
        byTarget[t] = entries.size();
        Entry& e = entries.emplace_back();
        e.target = t;
        e.paused = paused;
        return &e;
    }

    // Empties one slot and stops its action.
    void clearSlot(Entry& e, size_t i) {
        RefPtr<Action> a = std::move(e.actions[i]);
        e.actions[i] = nullptr;
        e.holes = dirty = true;
        if (a) a->stop();  // may add or remove entries: `e` is stale afterwards
        retire(std::move(a));
    }

    void retire(RefPtr<Action> a) {
        if (updating && a) retired.push_back(std::move(a));
    }

    void dropEntry(Entry& e) {
        assert(!compacting);
        e.dead = true;
        byTarget.erase(e.target);
        dirty = true;
    }

    // Moves records and handles only: dead records hold no actions by now, so nothing is
    // freed that could run a callback.
    void compact() {
        if (!dirty || updating || compacting) return;
        dirty = false;
        CompactionGuard guard(compacting);
        for (size_t i = 0; i < entries.size();) {
            Entry& e = entries[i];
            if (e.holes) {
                e.actions.eraseNulls();
                e.holes = false;
            }
            if (!e.dead) {
                ++i;
                continue;
            }
            if (i + 1 != entries.size()) {
                e = std::move(entries.back());
                if (!e.dead) byTarget[e.target] = i;
            }
            entries.pop_back();
        }
    }

    void stepEntry(size_t at, float dt) {
        RefPtr<ScheduleTarget> hold(entries[at].target);  // an action may remove the node's last owner
        for (size_t i = 0;; ++i) {
            Entry* e = &entries[at];  // callbacks may add records and move the storage
            if (e->dead || e->paused || i >= e->actions.size()) return;
            Action* a = e->actions[i].get();
            if (!a) continue;
            a->step(dt);  // an action removed meanwhile is retired, not freed
            e = &entries[at];
            if (e->dead || i >= e->actions.size() || e->actions[i].get() != a) continue;  // stopped meanwhile
            if (a->isDone()) clearSlot(*e, i);
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, ScheduleTarget* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        // Running on some node already; this node gets its own copy.
        RefPtr<Action> copy = action->clone();
        addAction(copy.get(), target, paused);
        return;
    }
    Impl::Entry* e = impl_->findOrAdd(target, paused);
    e->actions.push_back(RefPtr<Action>(action));
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Entry* e = impl_->find(action->target());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].get() == action) {
            impl_->clearSlot(*e, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(ScheduleTarget* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    Impl::Slots::Taken stopped = e->actions.takeAll();
    // A paused, empty record keeps the pause for actions run later.
    if (!e->paused) impl_->dropEntry(*e);
    stopped.each([](RefPtr<Action>& a) { a->stop(); });
    stopped.each([this](RefPtr<Action>& a) { impl_->retire(std::move(a)); });
}

void ActionManager::forgetTarget(ScheduleTarget* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    // Out of the record before any is freed: an action's closure may hold the last
    // reference to a node whose clean-up adds records and moves the storage.
    Impl::Slots::Taken gone = e->actions.takeAll();
    impl_->dropEntry(*e);
    gone.each([this](RefPtr<Action>& a) { impl_->retire(std::move(a)); });
}

void ActionManager::removeActionByTag(int tag, ScheduleTarget* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const ScheduleTarget* target) const {
    Impl::Entry* e = impl_->find(target);
    if (!e) return nullptr;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->tag() == tag) return e->actions[i].get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const ScheduleTarget* target) const {
    Impl::Entry* e = impl_->find(target);
    if (!e) return 0;
    size_t n = 0;
    for (size_t i = 0; i < e->actions.size(); ++i) n += e->actions[i] ? 1 : 0;
    return n;
}

void ActionManager::pauseTarget(ScheduleTarget* target) {
    if (target) impl_->findOrAdd(target, true)->paused = true;
}

void ActionManager::suspendTarget(ScheduleTarget* target) {
    if (Impl::Entry* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(ScheduleTarget* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    e->paused = false;
    if (numberOfRunningActionsInTarget(target) == 0) impl_->dropEntry(*e);
}

bool ActionManager::isTargetPaused(const ScheduleTarget* target) const {
    Impl::Entry* e = impl_->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    impl_->compact();
    ++impl_->updating;
    // Targets that get their first action during this step start next frame.
    size_t n = impl_->entries.size();
    for (size_t i = 0; i < n; ++i) {
        // A node's actions are made with it and follow it in the pool: fetching the stretch
        // after a node some records ahead brings in its whole chain before it is stepped.
        constexpr size_t kAhead = 16, kStretch = 512;
        if (i + kAhead < n) prefetchBytes(impl_->entries[i + kAhead].target, kStretch);
        const Impl::Entry& e = impl_->entries[i];
        if (!e.dead && !e.paused) impl_->stepEntry(i, dt);
    }
    --impl_->updating;
    if (!impl_->updating) {
        std::vector<RefPtr<Action>> done;
        done.swap(impl_->retired);
        done.clear();
        // The emptied list goes back, so that retiring allocates nothing once warm.
        if (impl_->retired.empty()) impl_->retired.swap(done);
    }
    impl_->compact();
}

}  // namespace engine
