#pragma once
// Eases: wrappers that run an action along a curve of its progress instead of evenly.
// Every curve maps 0 to exactly 0 and 1 to exactly 1; back and elastic curves pass outside
// [0, 1] between, and the wrapped action follows (a move overshoots its end and comes back).

#include "engine/scene/Action.h"

namespace pw {

/// The progress curves, t in [0, 1].
namespace ease {
float in(float t, float rate);   ///< t^rate (a rate of 0 or less is linear)
float out(float t, float rate);  ///< t^(1/rate)
float sineIn(float t);
float sineOut(float t);
float exponentialOut(float t);
float backIn(float t);   ///< dips below 0 first
float backOut(float t);  ///< overshoots 1, then settles
/// Overshoots and rings around 1; a smaller period rings faster (0 or less means 0.3).
float elasticOut(float t, float period);
}  // namespace ease

/// Runs its inner action with the progress passed through ease().
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    /// Fails for a missing action or one without an end (an endless repeat).
    bool initWithAction(ActionInterval* action);
    ActionInterval* inner_ = nullptr;  // retained
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override { return ease::in(t, rate_); }
    EaseIn* clone() const override;

private:
    float rate_ = 1;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override { return ease::out(t, rate_); }
    EaseOut* clone() const override;

private:
    float rate_ = 1;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override { return ease::sineIn(t); }
    EaseSineIn* clone() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override { return ease::sineOut(t); }
    EaseSineOut* clone() const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override { return ease::exponentialOut(t); }
    EaseExponentialOut* clone() const override;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override { return ease::backIn(t); }
    EaseBackIn* clone() const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override { return ease::backOut(t); }
    EaseBackOut* clone() const override;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float ease(float t) const override { return ease::elasticOut(t, period_); }
    EaseElasticOut* clone() const override;
    float getPeriod() const { return period_; }

private:
    float period_ = 0.3f;
};

}  // namespace pw
