#pragma once
// Base of every action a node can run. An action is started on a target node, stepped once a
// frame by the ActionManager with the frame's dt, and removed once done. It sits in scene/ with
// the ActionManager because nodes run actions; the actions themselves are in engine/actions/.
//
// Timing: an action keeps its elapsed time in double and is done once it comes within
// kTimeEpsilon of its duration, so a 0.2 s action stepped at 1/60 s ends on the 12th frame.
// Containers (sequence, spawn, repeat) drive their parts by time through seek(), which lets
// the time a part did not use flow into the next part within the same frame.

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

/// An action with a known length (zero for instant actions, infinite for endless ones).
class FiniteTimeAction : public Action {
public:
    /// Slack when comparing times, well below a frame and well above float round-off.
    static constexpr double kTimeEpsilon = 1e-6;

    float getDuration() const { return static_cast<float>(duration_); }
    /// The duration as kept internally (containers add up their parts' in double).
    double getExactDuration() const { return duration_; }
    /// Brings the started action to `time` seconds after its start.
    virtual void seek(double time) = 0;
    /// Whether `time` seconds after the start is the end of the action.
    bool reaches(double time) const { return time >= duration_ - kTimeEpsilon; }
    FiniteTimeAction* clone() const override = 0;

protected:
    /// Negative and NaN durations count as zero.
    void setDuration(double duration) { duration_ = duration > 0 ? duration : 0; }
    double duration_ = 0;
};

/// An action that runs over its duration: each step adds dt to the elapsed time and applies
/// update(progress) with the progress clamped to [0, 1].
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return reaches(elapsed_); }
    void seek(double time) override { update(progressAt(time)); }
    ActionInterval* clone() const override = 0;
    double getElapsed() const { return elapsed_; }

protected:
    float progressAt(double time) const;
    double elapsed_ = 0;
};

/// An action that takes no time: it acts once, in update(), on the first step or seek.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override { seek(0); }
    bool isDone() const override { return done_; }
    void seek(double time) override;
    ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

}  // namespace pw
