#include "schedule/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/Compaction.h"
#include "base/Log.h"
#include "base/ObjectPool.h"
#include "base/Ref.h"
#include "schedule/ActionManager.h"
#include "schedule/ScheduleTarget.h"

namespace engine {

namespace {

struct Timer : PoolAllocated {
    std::string key;
    std::function<void(float)> fn;
    // Summed in double: a float sum of 1/60 s steps drifts by a frame within minutes.
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;  // further fires after the first; kRepeatForever = no end
    unsigned fired = 0;
    double elapsed = 0;
    bool waitingForDelay = false;
    bool dead = false;
    bool firing = false;  // its callback runs right now

    bool exhausted() const { return repeat != ScheduleTarget::kRepeatForever && fired > repeat; }
};

// Everything the scheduler knows about one node. Records and timers are only marked dead
// while a tick runs and freed once it is over, so callbacks can remove anything.
struct Target : PoolAllocated {
    ScheduleTarget* node = nullptr;
    bool paused = false;
    bool wantsUpdate = false;
    bool listed = false;  // in updateOrder (possibly still, after unscheduleUpdate)
    bool dead = false;
    PoolVector<std::unique_ptr<Timer>> timers;

    bool empty() const {
        return !wantsUpdate && std::none_of(timers.begin(), timers.end(),
                                            [](const auto& t) { return !t->dead; });
    }
};

}  // namespace

struct Scheduler::Impl {
    ActionManager actions;
    float timeScale = 1;
    std::vector<std::unique_ptr<Target>> targets;  // in the order they were first seen
    std::unordered_map<const ScheduleTarget*, Target*, std::hash<const ScheduleTarget*>,
                       std::equal_to<const ScheduleTarget*>,
                       PoolAllocator<std::pair<const ScheduleTarget* const, Target*>>>
        byNode;
    std::vector<Target*> updateOrder;  // in the order scheduleUpdate was called
    std::map<std::string, SystemHook> hooks;
    std::map<std::string, LateHook> lateHooks;
    std::vector<std::string> lateKeys;  // reused: running the hooks allocates nothing once warm
    int ticking = 0;
    const Target* advancing = nullptr;  // whose timers runTimers is going through
    bool dirty = false;
    bool compacting = false;  // no list may change meanwhile (asserted)

    Target* find(const ScheduleTarget* n) const {
        auto it = byNode.find(n);
        return it == byNode.end() ? nullptr : it->second;
    }

    Target* findOrAdd(ScheduleTarget* n) {
        assert(!compacting);
        if (Target* t = find(n)) return t;
        auto t = std::make_unique<Target>();
        t->node = n;
        Target* raw = t.get();
        targets.push_back(std::move(t));
        byNode[n] = raw;
        return raw;
    }

    void drop(Target& t) {
        assert(!compacting);
        t.dead = true;
        t.wantsUpdate = false;
        for (auto& tm : t.timers) tm->dead = true;
        byNode.erase(t.node);
        dirty = true;
    }

    // Frees what was marked dead; only between the phases of a tick, so that removing
    // stays cheap and callbacks can remove anything.
    // Where settle() puts what it frees; kept between settles so that freeing allocates
    // nothing once warm.
    std::vector<std::unique_ptr<Timer>> spareTimers;
    std::vector<std::unique_ptr<Target>> spareTargets;

    void settle() {
        if (ticking || compacting || !dirty) return;
        dirty = false;
        std::vector<std::unique_ptr<Timer>> deadTimers = std::move(spareTimers);
        std::vector<std::unique_ptr<Target>> deadTargets = std::move(spareTargets);
        {
            CompactionGuard guard(compacting);
            for (auto& t : targets) {
                if (!t->dead && !t->paused && t->empty()) {
                    t->dead = true;
                    byNode.erase(t->node);
                }
            }
            std::erase_if(updateOrder, [](Target* t) {
                bool stays = !t->dead && t->wantsUpdate;
                t->listed = stays;
                return !stays;
            });
            for (auto& t : targets)
                moveOutIf(t->timers, deadTimers, [](const std::unique_ptr<Timer>& tm) { return tm->dead; });
            moveOutIf(targets, deadTargets, [](const std::unique_ptr<Target>& t) { return t->dead; });
        }
        // A timer's closure may hold the last reference to a node whose destructor takes
        // another node off the stage: it runs now, on whole lists.
        deadTimers.clear();
        deadTargets.clear();
        spareTimers = std::move(deadTimers);
        spareTargets = std::move(deadTargets);
    }

    // A target left with nothing to run is freed by the next settle, not now: during a
    // tick its node may schedule again and must keep its place in the update order.
    void dropIfIdle(Target& t) {
        if (!t.paused && t.empty()) dirty = true;
    }

    static bool live(const Target& t) { return !t.dead && !t.paused; }

    void runUpdates(float dt) {
        size_t n = updateOrder.size();
        for (size_t i = 0; i < n; ++i) {
            Target& t = *updateOrder[i];
            if (!live(t) || !t.wantsUpdate) continue;
            RefPtr<ScheduleTarget> hold(t.node);
            t.node->update(dt);
        }
    }

    void runTimers(double dt) {
        size_t n = targets.size();
        for (size_t i = 0; i < n; ++i) {
            Target& t = *targets[i];
            if (!live(t) || t.timers.empty()) continue;
            RefPtr<ScheduleTarget> hold(t.node);
            advancing = &t;
            size_t m = t.timers.size();
            for (size_t k = 0; k < m && live(t); ++k) advance(t, *t.timers[k], dt);
            advancing = nullptr;
        }
    }

    // Fires the timer as often as its interval fits into the time gone by.
    void advance(Target& t, Timer& tm, double dt) {
        // Steps of 1/60 s are not exact in binary; this much short of a due time counts.
        constexpr double kSlack = 1e-6;
        if (tm.dead) return;
        tm.elapsed += dt;
        if (tm.waitingForDelay) {
            if (tm.elapsed + kSlack < tm.delay) return;
            tm.waitingForDelay = false;
            double since = tm.elapsed;
            tm.elapsed -= tm.delay;
            fire(tm, since);
            if (tm.interval <= 0) tm.elapsed = 0;
        }
        if (tm.interval <= 0) {
            if (tm.elapsed > 0 && live(t) && !tm.dead) fire(tm, std::exchange(tm.elapsed, 0.0));
            return;
        }
        while (live(t) && !tm.dead && tm.elapsed + kSlack >= tm.interval) {
            tm.elapsed -= tm.interval;
            fire(tm, tm.interval);
        }
    }

    // Timers are freed only by settle(), never while a tick runs, so the callback may
    // unschedule its own timer safely.
    void fire(Timer& tm, double dt) {
        ++tm.fired;
        if (tm.exhausted()) {
            tm.dead = true;
            dirty = true;
        }
        tm.firing = true;
        tm.fn(float(dt));
        tm.firing = false;
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::tick(double dt) {
    const double scaled = dt * impl_->timeScale;
    impl_->settle();
    ++impl_->ticking;
    impl_->runUpdates(float(scaled));
    runLateUpdateHooks(scaled);
    impl_->runTimers(scaled);
    std::map<std::string, SystemHook> hooks = impl_->hooks;
    for (auto& [key, hook] : hooks) hook(float(scaled));
    --impl_->ticking;
    impl_->settle();
    impl_->actions.update(float(scaled));
}

// A hook may add or remove hooks, its own included: each runs from a copy, and only while
// it is still there.
void Scheduler::runLateUpdateHooks(double dt) {
    auto& hooks = impl_->lateHooks;
    if (hooks.empty()) return;
    auto& keys = impl_->lateKeys;
    keys.clear();
    for (const auto& entry : hooks) keys.push_back(entry.first);
    for (const std::string& key : keys) {
        auto it = hooks.find(key);
        if (it == hooks.end()) continue;
        LateHook hook = it->second;
        hook(dt);
    }
}

void Scheduler::setTimeScale(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        log("Scheduler: time scale %g refused (must be > 0); keeping %g", double(scale),
            double(impl_->timeScale));
        return;
    }
    impl_->timeScale = scale;
}

float Scheduler::timeScale() const { return impl_->timeScale; }

void Scheduler::scheduleUpdate(ScheduleTarget* target) {
    if (!target) return;
    Target* t = impl_->findOrAdd(target);
    if (t->wantsUpdate) return;
    t->wantsUpdate = true;
    // An entry left from an unscheduleUpdate earlier in this tick keeps its place.
    if (!t->listed) {
        t->listed = true;
        impl_->updateOrder.push_back(t);
    }
}

void Scheduler::unscheduleUpdate(ScheduleTarget* target) {
    Target* t = impl_->find(target);
    if (!t || !t->wantsUpdate) return;
    t->wantsUpdate = false;
    impl_->dirty = true;
    impl_->dropIfIdle(*t);
}

void Scheduler::schedule(ScheduleTarget* target, const std::string& key, std::function<void(float)>&& callback,
                         float interval, unsigned repeat, float delay) {
    if (!target || !callback) return;
    Target* t = impl_->findOrAdd(target);
    // Scheduling a key again restarts it. A unit's hit timers restart with every hit, so
    // the timer is refilled where it stands, allocating nothing. It is retired instead
    // (and a new one made) when that could change what runs: inside its own callback,
    // which must not be destroyed under it, or among its target's timers being run, where
    // a timer made now waits for the next frame.
    auto& timers = t->timers;
    auto reuse = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        Timer& tm = **it;
        if (tm.dead || tm.key != key) continue;
        if (reuse == timers.end() && !tm.firing && impl_->advancing != t) {
            reuse = it;
            continue;
        }
        tm.dead = true;
        impl_->dirty = true;
    }
    // Either way the restarted timer comes last among its target's, as a new one would.
    if (reuse == timers.end()) {
        timers.push_back(std::make_unique<Timer>());
        timers.back()->key = key;
    } else if (reuse + 1 != timers.end()) {
        std::rotate(reuse, reuse + 1, timers.end());
    }
    Timer* refill = timers.back().get();
    // The old closure goes last: it may hold the last reference to a node.
    std::function<void(float)> old = std::exchange(refill->fn, std::move(callback));
    refill->interval = interval > 0 ? interval : 0;
    refill->repeat = repeat;
    refill->fired = 0;
    refill->elapsed = 0;
    refill->delay = delay > 0 ? delay : 0;
    refill->waitingForDelay = delay > 0;
}

void Scheduler::unschedule(ScheduleTarget* target, const std::string& key) {
    Target* t = impl_->find(target);
    if (!t) return;
    for (auto& tm : t->timers) {
        if (!tm->dead && tm->key == key) {
            tm->dead = true;
            impl_->dirty = true;
        }
    }
    impl_->dropIfIdle(*t);
}

bool Scheduler::isScheduled(const ScheduleTarget* target, const std::string& key) const {
    Target* t = impl_->find(target);
    if (!t) return false;
    return std::any_of(t->timers.begin(), t->timers.end(),
                       [&](const auto& tm) { return !tm->dead && tm->key == key; });
}

void Scheduler::unscheduleAll(ScheduleTarget* target) {
    Target* t = impl_->find(target);
    if (!t) return;
    t->wantsUpdate = false;
    for (auto& tm : t->timers) tm->dead = true;
    impl_->dirty = true;
    impl_->dropIfIdle(*t);
}

void Scheduler::forgetTarget(ScheduleTarget* target) {
    if (Target* t = impl_->find(target)) impl_->drop(*t);
}

void Scheduler::pauseTarget(ScheduleTarget* target) {
    if (!target) return;
    impl_->findOrAdd(target)->paused = true;
    impl_->actions.pauseTarget(target);
}

void Scheduler::suspendTarget(ScheduleTarget* target) {
    if (Target* t = impl_->find(target)) t->paused = true;
    impl_->actions.suspendTarget(target);
}

void Scheduler::resumeTarget(ScheduleTarget* target) {
    impl_->actions.resumeTarget(target);
    Target* t = impl_->find(target);
    if (!t) return;
    t->paused = false;
    impl_->dropIfIdle(*t);
}

bool Scheduler::isTargetPaused(const ScheduleTarget* target) const {
    Target* t = impl_->find(target);
    return t && t->paused;
}

ActionManager& Scheduler::actionManager() { return impl_->actions; }

void Scheduler::setSystemHook(const std::string& key, SystemHook hook) {
    if (hook) impl_->hooks[key] = std::move(hook);
    else impl_->hooks.erase(key);
}

void Scheduler::removeSystemHook(const std::string& key) { impl_->hooks.erase(key); }

void Scheduler::setLateUpdateHook(const std::string& key, LateHook hook) {
    if (hook) impl_->lateHooks[key] = std::move(hook);
    else impl_->lateHooks.erase(key);
}

void Scheduler::removeLateUpdateHook(const std::string& key) { impl_->lateHooks.erase(key); }

}  // namespace engine
