// The ease curves and the wrapper that runs an inner action along one (see ActionEase.h).
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace pw {

namespace ease {

namespace {
// A quarter turn in radians, so the sine curves run over the stretch where sine climbs from 0 to
// 1.
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kBackOvershoot = 1.70158;  // the classic 10% overshoot
}  // namespace

// With rate 2, progress 0.5 becomes 0.25, a slow start. A rate below 1 starts fast instead.
float in(float t, float rate) {
    return static_cast<float>(std::pow(t, rate > 0 ? rate : 1.0f));
}

// The inverse of in() for the same positive rate: with rate 2, 0.25 becomes 0.5.
float out(float t, float rate) {
    return static_cast<float>(std::pow(t, rate > 0 ? 1.0 / rate : 1.0));
}

float sineIn(float t) {
    // At t = 1 the cosine leaves a tiny remainder in double; the cast to float rounds it away and
    // gives exactly 1.
    return static_cast<float>(1 - std::cos(t * kHalfPi));
}

float sineOut(float t) {
    return static_cast<float>(std::sin(t * kHalfPi));
}

float exponentialOut(float t) {
    // The formula alone would stop at 1 - 2^-10, about 0.999, and leave the inner action just
    // short of its end.
    if (t == 1) return 1;
    return static_cast<float>(1 - std::pow(2.0, -10.0 * t));
}

// The end points are returned as given: the polynomials only reach them up to round-off.
float backIn(float t) {
    if (t == 0 || t == 1) return t;
    double s = kBackOvershoot;
    // Negative while t is below s / (s + 1), about 0.63: at t = 0.5 it is 0.25 * (1.35079 -
    // 1.70158), about -0.088.
    return static_cast<float>(t * t * ((s + 1) * t - s));
}

float backOut(float t) {
    if (t == 0 || t == 1) return t;
    double s = kBackOvershoot;
    double u = t - 1.0;
    // The mirror image of backIn, 1 - backIn(1 - t), so t = 0.5 gives about 1.088.
    return static_cast<float>(u * u * ((s + 1) * u + s) + 1);
}

float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    double p = period > 0 ? period : 0.3;
    // A quarter period of shift starts the sine at -1, so the curve leaves from 0. With p = 0.3, t
    // = 0.15 is the crest, where the result is about 1.35.
    double shift = p / 4;
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 4 * kHalfPi / p) +
                              1);
}

}  // namespace ease

ActionEase::~ActionEase() {
    // inner_ is still null when init refused the action.
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    // Refusing before inner_ is set leaves the destructor nothing to release.
    if (!action || std::isinf(action->getExactDuration())) return false;
    inner_ = action;
    inner_->retain();
    // The exact duration is copied so that wrapper and inner action span the same time.
    setDuration(inner_->getExactDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action reads its starting values from the node here, so this must come before the
    // first update.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The inner action gets progress directly, not time, and the value is not clamped: back and
    // elastic curves hand it numbers outside [0, 1].
    inner_->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

EaseIn* EaseIn::clone() const {
    // The inner action is cloned too, because it holds running state that two wrappers must not
    // share.
    return create(inner_->clone(), rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createAutoreleased<EaseSineIn>(action);
}

EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createAutoreleased<EaseSineOut>(action);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialOut>(action);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(inner_->clone());
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>(action);
}

EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>(action);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    // Kept as given; elasticOut replaces a period of 0 or less at each call.
    period_ = period;
    return initWithAction(action);
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}

}  // namespace pw
