// Show, hide, remove-self and call-back: the actions that act once (see ActionInstant.h).
#include "engine/actions/ActionInstant.h"

#include <utility>

#include "engine/scene/Node.h"

namespace pw {

Show* Show::create() {
    return createAutoreleased<Show>();
}

// Progress is ignored: any update shows the node, and repeating it changes nothing.
void Show::update(float t) {
    if (target_) target_->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    // Kept until update, and passed on by clone, so a copy removes its node the same way.
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float t) {
    // The removal may stop this action and free the node: nothing is touched after it.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float t) {
    // An empty function is skipped, since calling an empty std::function throws.
    if (fn_) fn_();
}

CallFunc* CallFunc::clone() const {
    // The function object is copied with its captures; anything captured by pointer or reference
    // is shared by both actions and must outlive both.
    return create(fn_);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFuncN::update(float t) {
    // Unlike Show and Hide, this does not test target_ first, so the function receives whatever
    // target_ holds.
    if (fn_) fn_(target_);
}

CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}

}  // namespace pw
