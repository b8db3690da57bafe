// Holds the running actions of every node and steps them once per frame. Actions are owned
// here until they finish or are stopped; targets are not owned (a node removes its actions
// when it is cleaned up or destroyed). Safe against actions that stop or remove their own
// node, or others, while being stepped.
#pragma once

#include <memory>

namespace engine {

class Action;
class ScheduleTarget;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, ScheduleTarget* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(ScheduleTarget* target);
    // Drops the target's actions without stopping them (the target is being destroyed).
    void forgetTarget(ScheduleTarget* target);
    void removeActionByTag(int tag, ScheduleTarget* target);
    Action* getActionByTag(int tag, const ScheduleTarget* target) const;
    size_t numberOfRunningActionsInTarget(const ScheduleTarget* target) const;
    void pauseTarget(ScheduleTarget* target);
    // Pauses the target's actions if it has any (or a kept pause); makes no record for a
    // target without: what a node leaving the stage runs later starts paused anyway.
    void suspendTarget(ScheduleTarget* target);
    void resumeTarget(ScheduleTarget* target);
    bool isTargetPaused(const ScheduleTarget* target) const;

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
