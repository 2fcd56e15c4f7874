// The base actions' timing: start, step, seek and the end of an action (see Action.h).
#include "engine/scene/Action.h"

namespace pw {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    seek(elapsed_);
}

float ActionInterval::progressAt(double time) const {
    if (reaches(time)) return 1.0f;
    if (time <= 0) return 0.0f;
    return static_cast<float>(time / duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::seek(double time) {
    if (done_) return;
    // Marked first, so that a seek re-entering from inside update() does not act twice.
    done_ = true;
    update(1.0f);
}

}  // namespace pw
