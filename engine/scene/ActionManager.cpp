// Running every node's actions each frame in order of addition, safe against removal from inside
// a callback (see ActionManager.h).
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/scene/Action.h"

namespace pw {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

// The slot is stored before startWithTarget() runs, so code called from there already finds the
// action by tag or can remove it. An entry left by an earlier pauseTarget() wins over the `paused`
// argument.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, added] = targets_.try_emplace(target);
    if (added) it->second.paused = paused;
    ++it->second.running;
    action->retain();
    slots_.push_back({action, target, &it->second});
    action->startWithTarget(target);
}

// Works on a copy, since stop() may add actions and reallocate slots_. Clearing the stored pointer
// first makes a nested removal of the same slot do nothing. The slot itself stays in the vector,
// so the indices held by running loops keep their meaning until compact().
void ActionManager::removeSlot(size_t i) {
    Slot slot = slots_[i];
    if (!slot.action) return;
    slots_[i].action = nullptr;
    ++removedSlots_;
    // An entry lives while it has actions or is paused; after the erase slot.state dangles and
    // must not be read.
    if (--slot.state->running == 0 && !slot.state->paused) targets_.erase(slot.target);
    // Last, as stopping and releasing may run code that adds actions.
    slot.action->stop();
    slot.action->release();
}

// Shifts the slots, so it runs at the start of update(), before any index is taken.
void ActionManager::compact() {
    if (removedSlots_ == 0) return;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [](const Slot& s) { return s.action == nullptr; }),
                 slots_.end());
    removedSlots_ = 0;
}

// The size is read again on each pass, so actions added by a stop() are removed too. A paused
// target keeps its entry with a count of zero.
void ActionManager::removeAllActions() {
    for (size_t i = 0; i < slots_.size(); ++i)
        removeSlot(i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    TargetState& state = it->second;
    state.paused = false;  // so that removing the last action forgets the target
    if (state.running == 0) {
        targets_.erase(it);
        return;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].action || slots_[i].target != target) continue;
        // Read before the removal, because removing the last action erases the entry that `state`
        // refers to.
        bool last = state.running == 1;
        removeSlot(i);
        if (last) return;
    }
}

// An action added twice holds two slots; only the earlier one goes.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].action == action) {
            removeSlot(i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG || !targets_.count(target)) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.action && s.target == target && s.action->getTag() == tag) {
            removeSlot(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG || !targets_.count(target)) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.action && s.target == target && s.action->getTag() == tag) removeSlot(i);
    }
}

// The pointer is borrowed: the manager's retain ends when the action is removed.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG || !targets_.count(target)) return nullptr;
    for (const Slot& s : slots_) {
        if (s.action && s.target == target && s.action->getTag() == tag) return s.action;
    }
    return nullptr;
}

// Actions of a paused target count too.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.running;
}

// Creates the entry if needed, so a target paused before its first action makes that action wait.
void ActionManager::pauseTarget(Node* target) {
    if (target) targets_[target].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    if (it->second.running == 0) targets_.erase(it);
}

void ActionManager::update(float dt) {
    // Written as a negation so that NaN also becomes 0.
    if (!(dt > 0)) dt = 0;  // a bad frame time never runs actions backwards
    compact();
    // Actions added while stepping are appended past `count` and wait for the next frame.
    const size_t count = slots_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, as step() may grow slots_ and move its elements.
        Slot slot = slots_[i];
        if (!slot.action || slot.state->paused) continue;
        // Held for the step: a callback may remove the action or destroy its node.
        slot.action->retain();
        slot.action->step(dt);
        // The stored slot is checked again: it holds nullptr if the callback removed the action,
        // which must not be removed twice.
        if (slots_[i].action == slot.action && slot.action->isDone()) removeSlot(i);
        slot.action->release();
    }
}

}  // namespace pw
