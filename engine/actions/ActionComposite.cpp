// Sequence, spawn and repeat: driving their parts by time so that unused time carries into
// the next part in the same frame (declared in ActionComposite.h).
#include "engine/actions/ActionComposite.h"

#include <limits>

namespace pw {

namespace {

/// Retains and keeps the non-null actions of `actions`.
std::vector<FiniteTimeAction*> keepParts(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* a : actions) {
        // Null entries are dropped here, so the code below can use every part without a check.
        if (!a) continue;
        a->retain();
        parts.push_back(a);
    }
    return parts;
}

// The copies are not retained here. The create call they are passed to does that through
// keepParts, which gives the new composite parts of its own.
std::vector<FiniteTimeAction*> cloneParts(const std::vector<FiniteTimeAction*>& parts) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts.size());
    for (const FiniteTimeAction* a : parts)
        copies.push_back(a->clone());
    return copies;
}

void releaseParts(const std::vector<FiniteTimeAction*>& parts) {
    for (FiniteTimeAction* a : parts)
        a->release();
}

}  // namespace

// --- sequence -----------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    parts_ = keepParts(actions);
    double total = 0;
    for (const FiniteTimeAction* a : parts_) {
        // Each part's start is the sum of the lengths before it: parts of 1, 0.5 and 2 s start at
        // 0, 1 and 1.5, and the total is 3.5.
        starts_.push_back(total);
        total += a->getExactDuration();
    }
    setDuration(total);
    return true;
}

Sequence::~Sequence() {
    releaseParts(parts_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running. Those before it were stopped in seek, and those after
    // it have not been started.
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::seek(double time) {
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        double local = time - starts_[current_];
        part->seek(local);
        if (!target_) return;  // stopped from inside the part
        if (!part->reaches(local)) return;
        // The part is stopped before the next one starts, so the next reads the node's state as
        // this one finally left it.
        part->stop();
        currentStarted_ = false;
        ++current_;
    }
}

Sequence* Sequence::clone() const {
    return create(cloneParts(parts_));
}

// --- spawn --------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    parts_ = keepParts(actions);
    double longest = 0;
    for (const FiniteTimeAction* a : parts_) {
        if (a->getExactDuration() > longest) longest = a->getExactDuration();
    }
    // A spawn lasts as long as its longest part; shorter ones are stopped on their own in seek.
    setDuration(longest);
    return true;
}

Spawn::~Spawn() {
    releaseParts(parts_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Resets the marks of an earlier run, so that a spawn inside a repeat plays all its parts
    // again on each pass.
    finished_.assign(parts_.size(), false);
    running_ = parts_.size();
    for (FiniteTimeAction* part : parts_)
        part->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < finished_.size(); ++i) {
        // Parts that reached their end were already stopped in seek. Marking the rest as finished
        // makes a second stop pass over them.
        if (!finished_[i]) parts_[i]->stop();
        finished_[i] = true;
    }
    running_ = 0;
    ActionInterval::stop();
}

void Spawn::seek(double time) {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        // All parts share the spawn's own time. With parts of 0.3 and 1 s, a seek to 0.4 finishes
        // and stops the first, while the second carries on.
        parts_[i]->seek(time);
        if (!target_) return;  // stopped from inside the part
        if (!parts_[i]->reaches(time)) continue;
        parts_[i]->stop();
        finished_[i] = true;
        --running_;
    }
}

Spawn* Spawn::clone() const {
    return create(cloneParts(parts_));
}

// --- repeat -------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    // Zero times is handled apart because an inner action of infinite length times 0 would give
    // NaN, not 0.
    setDuration(times_ ? inner_->getExactDuration() * times_ : 0);
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    loops_ = 0;
    loopStart_ = 0;
    if (times_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // While loops_ is below times_ a pass is open and the inner action is running. Setting loops_
    // to times_ afterwards keeps a later seek or stop from touching it; with zero times it was
    // never started.
    if (loops_ < times_) inner_->stop();
    loops_ = times_;
    ActionInterval::stop();
}

// Plays out every pass the time covers. With an inner length of 0.5 s and 3 times, a first seek to
// 1.2 completes two passes, moves loopStart_ to 1.0 and gives the third pass local time 0.2.
void Repeat::seek(double time) {
    while (loops_ < times_) {
        double local = time - loopStart_;
        inner_->seek(local);
        if (!target_) return;  // stopped from inside the loop
        if (!inner_->reaches(local)) return;
        inner_->stop();
        // Moves on by the exact length and not to the present time, so the time left over counts
        // towards the next pass and the loop does not drift.
        loopStart_ += inner_->getExactDuration();
        if (++loops_ < times_) inner_->startWithTarget(target_);
    }
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

// --- repeat forever -----------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    // In a Sequence, this puts the start of any later part at infinity.
    setDuration(std::numeric_limits<double>::infinity());
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    loopStart_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // No check is needed after a start: seek restarts the inner action as soon as a pass ends, so
    // one is always open.
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::seek(double time) {
    // There is no count to end this loop, only the returns. With an inner length of 0.4 s, a first
    // seek to 1 restarts the action twice, at 0.4 and 0.8, and leaves with local time 0.2.
    for (;;) {
        double local = time - loopStart_;
        inner_->seek(local);
        if (!target_) return;  // stopped from inside the loop
        if (!inner_->reaches(local)) return;
        inner_->stop();
        // Restarted before the length is checked, so that the early return below also leaves the
        // inner action running, as stop expects.
        inner_->startWithTarget(target_);
        double length = inner_->getExactDuration();
        if (length <= kTimeEpsilon) {
            // A loop that takes no time would never let the frame end.
            loopStart_ = time;
            return;
        }
        loopStart_ += length;
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

}  // namespace pw
