#pragma once
// Runs the actions of every node, once a frame, in the order they were added.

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

    /// Starts `action` on `target` (retains the action). A paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Steps every running action by dt; finished actions are stopped and removed.
    void update(float dt);

private:
    struct Entry;
    // Owned by the implementation.
    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    Entry* current_ = nullptr;
    bool currentRemoved_ = false;
};

}  // namespace pw
