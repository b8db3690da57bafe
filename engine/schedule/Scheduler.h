// Scheduler: per-frame updates and interval timers of targets (nodes), and the global time
// scale.
// Every fixed step the director calls tick(dt); the scheduler multiplies dt by the time scale,
// then runs per-frame updates (in the order they were scheduled), the late-update hooks,
// timers, and finally the action manager. A paused target skips all three and continues where it stopped.
//
// Targets are not owned: a node unschedules itself when it is destroyed or cleaned up.
// Callbacks may schedule, unschedule or destroy any target, their own included.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class ActionManager;
class ScheduleTarget;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void tick(double dt);

    // Must be > 0; other values are refused with a log line and the scale stays.
    void setTimeScale(float scale);
    float timeScale() const;

    void scheduleUpdate(ScheduleTarget* target);
    void unscheduleUpdate(ScheduleTarget* target);
    // A key already scheduled on the target starts over: the new callback, interval,
    // repeat and delay, with no time gone by.
    void schedule(ScheduleTarget* target, const std::string& key, std::function<void(float)>&& callback,
                  float interval, unsigned repeat, float delay);
    void unschedule(ScheduleTarget* target, const std::string& key);
    bool isScheduled(const ScheduleTarget* target, const std::string& key) const;
    void unscheduleAll(ScheduleTarget* target);
    // Forgets the target altogether, its pause included (the target is being destroyed).
    void forgetTarget(ScheduleTarget* target);

    // Pausing is counted per target only as on/off (pausing twice needs one resume). It
    // covers the target's actions too, and outlasts unscheduleAll.
    void pauseTarget(ScheduleTarget* target);
    // Pauses the target (with its actions) only where there is something to pause: a node
    // leaving the stage. Whatever it schedules or runs while off the stage starts paused,
    // so a node without timers or actions needs no record.
    void suspendTarget(ScheduleTarget* target);
    void resumeTarget(ScheduleTarget* target);
    bool isTargetPaused(const ScheduleTarget* target) const;

    ActionManager& actionManager();

    // Callbacks not tied to a node, run every frame after the node updates and before the
    // actions (the texture cache delivers its asynchronous results through one).
    using SystemHook = std::function<void(float scaledDt)>;
    void setSystemHook(const std::string& key, SystemHook hook);
    void removeSystemHook(const std::string& key);
    // Callbacks run every step once every node's per-frame update is done, before the
    // timers and the actions: the place for rules that judge what the step's moves did. They
    // get the step's scaled time exactly, as the timers count it.
    using LateHook = std::function<void(double scaledDt)>;
    void setLateUpdateHook(const std::string& key, LateHook hook);
    void removeLateUpdateHook(const std::string& key);

private:
    void runLateUpdateHooks(double dt);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
