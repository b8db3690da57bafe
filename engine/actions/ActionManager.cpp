#include "actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "actions/Action.h"
#include "scene/Node.h"

namespace engine {

// One record per target, kept in the order targets first got an action. Removals only
// empty slots and mark records; the storage is compacted at the start and end of a step,
// which keeps removal cheap and lets actions remove anything while being stepped.
struct ActionManager::Impl {
    struct Entry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;  // null slots are removed actions
        bool paused = false;
        bool dead = false;
    };

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    int updating = 0;
    bool dirty = false;

    Entry* find(const Node* t) const {
        auto it = byTarget.find(t);
        return it == byTarget.end() ? nullptr : it->second;
    }

    Entry* findOrAdd(Node* t, bool paused) {
        if (Entry* e = find(t)) return e;
        auto e = std::make_unique<Entry>();
        e->target = t;
        e->paused = paused;
        Entry* raw = e.get();
        entries.push_back(std::move(e));
        byTarget[t] = raw;
        return raw;
    }

    // Empties one slot; the action hears stop() unless the target is going away.
    void clearSlot(Entry& e, size_t i, bool notify) {
        RefPtr<Action> a = std::move(e.actions[i]);
        e.actions[i] = nullptr;
        dirty = true;
        if (notify && a) a->stop();
    }

    void dropEntry(Entry& e) {
        e.dead = true;
        byTarget.erase(e.target);
        dirty = true;
    }

    void compact() {
        if (!dirty) return;
        dirty = false;
        for (auto& e : entries) {
            auto& v = e->actions;
            v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        }
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    }

    void stepEntry(Entry& e, float dt) {
        RefPtr<Node> hold(e.target);  // an action may remove the node's last owner
        for (size_t i = 0; i < e.actions.size() && !e.dead && !e.paused; ++i) {
            RefPtr<Action> a = e.actions[i];
            if (!a) continue;
            a->step(dt);
            if (e.dead || i >= e.actions.size() || e.actions[i] != a) continue;  // stopped meanwhile
            if (a->isDone()) clearSlot(e, i, true);
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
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
            impl_->clearSlot(*e, i, true);
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i]) impl_->clearSlot(*e, i, true);
    // A paused, empty record keeps the pause for actions run later.
    if (!e->paused) impl_->dropEntry(*e);
}

void ActionManager::forgetTarget(Node* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) impl_->clearSlot(*e, i, false);
    impl_->dropEntry(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Impl::Entry* e = impl_->find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->tag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Impl::Entry* e = impl_->find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(),
                                [](const RefPtr<Action>& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (target) impl_->findOrAdd(target, true)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Impl::Entry* e = impl_->find(target);
    if (!e) return;
    e->paused = false;
    if (numberOfRunningActionsInTarget(target) == 0) impl_->dropEntry(*e);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Impl::Entry* e = impl_->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    impl_->compact();
    ++impl_->updating;
    // Targets that get their first action during this step start next frame.
    size_t n = impl_->entries.size();
    for (size_t i = 0; i < n; ++i) {
        Impl::Entry& e = *impl_->entries[i];
        if (!e.dead && !e.paused) impl_->stepEntry(e, dt);
    }
    if (--impl_->updating == 0) impl_->compact();
}

}  // namespace engine
