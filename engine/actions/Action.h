#pragma once
// Base of every action a node can run. An action is started on a target node, stepped once a
// frame by the ActionManager with the frame's dt, and removed once done.

#include "engine/base/Ref.h"

namespace pw {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Binds the action to `target` and starts it from its beginning.
    virtual void startWithTarget(Node* target);
    /// Called once when the action is removed (done or stopped).
    virtual void stop();
    virtual bool isDone() const { return true; }
    /// Advances the action by dt seconds.
    virtual void step(float dt) {}
    /// Applies the action at progress t (0 at the start, 1 at the end).
    virtual void update(float t) {}
    /// A fresh, unstarted copy.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

}  // namespace pw
