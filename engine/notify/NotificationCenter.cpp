#include "notify/NotificationCenter.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "base/Compaction.h"
#include "base/WeakPtr.h"

namespace engine {

struct NotificationCenter::Impl {
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void(Ref*)> fn;
        WeakPtr<Ref> life;  // the owner, when it is an engine object
        bool tracked = false;
        bool removed = false;

        bool ownerGone() const { return tracked && !life; }
    };
    // Shared so that a callback running while the list changes stays alive.
    std::vector<std::shared_ptr<Observer>> observers;
    int posting = 0;
    bool compacting = false;  // the list may not change meanwhile (asserted)

    void settle() {
        if (posting || compacting) return;
        std::vector<std::shared_ptr<Observer>> gone;
        {
            CompactionGuard guard(compacting);
            moveOutIf(observers, gone, [](const auto& o) { return o->removed; });
        }
        // A closure may hold the last reference to an owner whose destructor removes its
        // observers: it goes now, with the list whole.
    }

    void add(const void* owner, Ref* life, const std::string& name, std::function<void(Ref*)> fn) {
        assert(!compacting);
        if (!fn) return;
        auto o = std::make_shared<Observer>();
        o->owner = owner;
        o->name = name;
        o->fn = std::move(fn);
        o->life = life;
        o->tracked = life != nullptr;
        observers.push_back(std::move(o));
    }

    template <class Match>
    void removeIf(Match match) {
        assert(!compacting);
        for (auto& o : observers)
            if (match(*o)) o->removed = true;
        settle();
    }
};

namespace {
std::unique_ptr<NotificationCenter>& slot() {
    static std::unique_ptr<NotificationCenter> c = std::make_unique<NotificationCenter>();
    return c;
}
}  // namespace

NotificationCenter& NotificationCenter::instance() { return *slot(); }

void NotificationCenter::reset() { slot() = std::make_unique<NotificationCenter>(); }

NotificationCenter::NotificationCenter() : impl_(std::make_unique<Impl>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(Ref* owner, const std::string& name, std::function<void(Ref*)> fn) {
    impl_->add(owner, owner, name, std::move(fn));
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, std::function<void(Ref*)> fn) {
    impl_->add(owner, nullptr, name, std::move(fn));
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    impl_->removeIf([&](const Impl::Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    impl_->removeIf([&](const Impl::Observer& o) { return o.owner == owner; });
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    ++impl_->posting;
    // Observers added by a callback hear the next post, not this one.
    size_t n = impl_->observers.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Impl::Observer> o = impl_->observers[i];
        if (o->removed) continue;
        if (o->ownerGone()) {
            o->removed = true;  // whatever its name: this is where the dead leave
            continue;
        }
        if (o->name != name) continue;
        // An owner that leaves the stage in its own callback lives until it returns; one
        // still being made or destroyed has no count to share.
        RefPtr<Ref> keep;
        if (Ref* owner = o->life.get(); owner && owner->referenceCount() > 0) keep = RefPtr<Ref>(owner);
        o->fn(object);
    }
    --impl_->posting;
    impl_->settle();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return size_t(std::count_if(impl_->observers.begin(), impl_->observers.end(),
                                [&](const auto& o) { return !o->removed && !o->ownerGone() && o->name == name; }));
}

}  // namespace engine
