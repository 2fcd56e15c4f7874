// The cubic-curve move: where the node is on the curve at each point of its progress.
#include "engine/actions/ActionCurve.h"

#include "engine/scene/Node.h"

namespace pw {

namespace {

/// The cubic curve from `from` through the pull of the control points to the end, at t:
/// exactly `from` at t = 0 and exactly the end at t = 1.
Vec2 curvePoint(const Vec2& from, const BezierConfig& c, float t) {
    float u = 1 - t;
    return from * (u * u * u) + c.controlPoint1 * (3 * u * u * t) +
           c.controlPoint2 * (3 * u * t * t) + c.endPosition * (t * t * t);
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    setDuration(duration);
    config_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + curvePoint(Vec2(), config_, t);
    target_->setPosition(previous_);
}

BezierBy* BezierBy::clone() const {
    return create(getDuration(), config_);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    setDuration(duration);
    config_ = config;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (target_) target_->setPosition(curvePoint(start_, config_, t));
}

BezierTo* BezierTo::clone() const {
    return create(getDuration(), config_);
}

}  // namespace pw
