#pragma once
// Actions made of other actions: one after another, all at once, repeated.
// They drive their parts by time, so time a part does not use carries straight into the
// next part (or the next loop) in the same frame, and instant parts act in the frame they
// are reached. A callback that stops the running action (or removes its node) ends the
// frame's work for it at once.

#include <vector>

#include "engine/scene/Action.h"

namespace pw {

/// Runs its actions one after another; each part starts when it is reached. Null entries
/// are left out (so a trailing nullptr is harmless).
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return current_ >= parts_.size(); }
    void seek(double time) override;
    /// Progress t of the whole sequence; parts passed are completed, none is rewound.
    void update(float t) override { seek(t * duration_); }
    Sequence* clone() const override;

private:
    std::vector<FiniteTimeAction*> parts_;  // retained
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs its actions together; it ends when the longest one does. Null entries are left out.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return running_ == 0; }
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }
    Spawn* clone() const override;

private:
    std::vector<FiniteTimeAction*> parts_;  // retained
    std::vector<bool> finished_;
    size_t running_ = 0;
};

/// Runs an action `times` times in a row (restarting it each time).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return loops_ >= times_; }
    void seek(double time) override;
    void update(float t) override { seek(t * duration_); }
    Repeat* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned loops_ = 0;
    double loopStart_ = 0;
};

/// Runs an action again and again; it never ends by itself. Its duration is infinite, so a
/// sequence holding it never reaches the parts after it. A part that takes no time runs
/// once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void seek(double time) override;
    RepeatForever* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    double loopStart_ = 0;
};

}  // namespace pw
