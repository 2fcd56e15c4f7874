#pragma once
// Runs the actions of every node, once a frame, in the order they were added (across all
// nodes). Actions may be added or removed, and nodes destroyed, from inside a running
// action's callback: an action added during update() takes its first step in the next frame,
// a removed one is stopped at once and never stepped again. Owned by the Director next to the
// Scheduler; it knows actions only through their base class (scene/Action.h).

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace pw {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (retains the action). A paused target's actions wait;
    /// `paused` applies to a target the manager does not know yet, one already known (it has
    /// actions or was paused) keeps its state.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    /// Also forgets the target's pause state (called when a node is destroyed).
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    /// The tag functions ignore Action::INVALID_TAG.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Steps every running action by dt; finished actions are stopped and removed.
    void update(float dt);

private:
    struct TargetState {
        bool paused = false;
        size_t running = 0;  // live slots of the target
    };
    struct Slot {
        Action* action;  // nullptr once removed; the slot is dropped at the next update
        Node* target;
        TargetState* state;  // stable: unordered_map keeps its elements in place
    };
    /// Takes the action out of slot i: stops and releases it.
    void removeSlot(size_t i);
    void compact();

    std::vector<Slot> slots_;  // in order of addition
    std::unordered_map<const Node*, TargetState> targets_;
    size_t removedSlots_ = 0;
};

}  // namespace pw
