// Move, jump, scale, rotate and delay: the timed actions on a node's place, size and turn.
#include "engine/actions/ActionInterval.h"

#include <cmath>

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace pw {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

bool DelayTime::init(float duration) {
    // There is no update override here: the duration is all this action adds, and it only takes up
    // time.
    setDuration(duration);
    return true;
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

// --- move ---------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    setDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read at each start, not in init, so one action can be run again from wherever
    // the node then is.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(interpolate(start_, end_, t));
}

MoveTo* MoveTo::clone() const {
    // Only the settings are copied; the clone reads its own start_ when it is started.
    return create(getDuration(), end_);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    setDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both must begin at the node's position, or the first update would take the difference for
    // outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since the last update shifts the whole path with it.
    start_ += target_->getPosition() - previous_;
    // With delta_ (100, 0) from x = 0, t = 0.5 puts the node at 50. If something else then pushes
    // it to 60, start_ becomes 10 and the move ends at 110.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), delta_);
}

// --- jump ---------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    setDuration(duration);
    delta_ = delta;
    height_ = height;
    // A count of 0 or less becomes 0, which keeps hop at 0 and turns the jump into a straight
    // slide.
    jumps_ = jumps > 0 ? jumps : 0;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time: 0 at both ends, `height_` between.
    float hop = std::fmod(t * jumps_, 1.0f);
    // fmod keeps the sign of its input, so an ease that dips below 0 gives a negative hop. With 2
    // jumps, t = -0.1 gives -0.2, wrapped to 0.8.
    if (hop < 0) hop += 1.0f;
    // The factor 4 makes the top equal height_, as hop * (1 - hop) peaks at 0.25. With 2 jumps the
    // first top is at t = 0.25, and at t = 1 hop is 0, so the node lands with no lift left.
    float lift = height_ * 4 * hop * (1 - hop);
    start_ += target_->getPosition() - previous_;
    // previous_ includes the lift, so the next update does not mistake this action's own hop for
    // outside movement.
    previous_ = start_ + delta_ * t + Vec2(0, lift);
    target_->setPosition(previous_);
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), delta_, height_, jumps_);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    // The zero delta is a placeholder: the real one depends on where the node is and is set in
    // startWithTarget.
    return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs the start_ that JumpBy::startWithTarget has just read. Starting at x = 30 for an end
    // of 100 gives a delta of 70, which JumpBy::update then follows.
    delta_ = end_ - start_;
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), end_, height_, jumps_);
}

// --- scale --------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    setDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis keeps its own start, so a node scaled unevenly reaches both end values together.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(interpolate(startX_, endX_, t));
    target_->setScaleY(interpolate(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return createAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    // The factors are stored apart from endX_ and endY_, which every start overwrites with
    // products.
    byX_ = scaleX;
    byY_ = scaleY;
    return ScaleTo::init(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow ScaleTo::startWithTarget, which reads startX_ and startY_. A factor of 2 on
    // scale 1.5 ends at 3; started again from there, it ends at 6.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, not the computed ends, which belong to this run's node.
    return create(getDuration(), byX_, byY_);
}

// --- rotate -------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    setDuration(duration);
    end_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // From 350 to 10 the raw difference is -340, which becomes +20 below. start_ is then -10 and
    // the node turns from -10 to 10 instead of going back through 340 degrees.
    float turn = std::fmod(end_ - target->getRotation(), 360.0f);
    // Exactly 180 is left alone while exactly -180 becomes 180, so a half circle has one fixed
    // direction.
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    // The node's rotation, moved by whole circles to within half a circle of the end.
    start_ = end_ - turn;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(interpolate(start_, end_, t));
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), end_);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    setDuration(duration);
    turn_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The turn is not reduced to one circle, so 720 spins twice. Each update sets the rotation
    // from start_, so a turn made by something else in between is overwritten, unlike in MoveBy.
    if (target_) target_->setRotation(start_ + turn_ * t);
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), turn_);
}

}  // namespace pw
