// Notification centre: observers register a callback under a name; post() calls every
// observer of that name in the order they were added. Observers may add or remove
// observers (themselves included) from inside a callback.
//
// An observer goes with its owner when the owner is an engine object (a node, a layer):
// once the owner is destroyed its callbacks never run again and leave the list at the next
// post, and while one runs the owner is kept alive, so it may remove itself from the stage.
// Any other owner is a plain key, and must remove its observers itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Ref;

class NotificationCenter {
public:
    static NotificationCenter& instance();
    static void reset();

    // `owner` identifies the observer for removal (usually `this`).
    void addObserver(Ref* owner, const std::string& name, std::function<void(Ref*)> fn);
    void addObserver(const void* owner, const std::string& name, std::function<void(Ref*)> fn);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    void post(const std::string& name, Ref* object = nullptr);
    size_t observerCount(const std::string& name) const;

    NotificationCenter();
    ~NotificationCenter();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
