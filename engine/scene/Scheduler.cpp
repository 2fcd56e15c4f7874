// Per-frame updates, timed and one-shot calls, and calls queued from other threads.
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace pw {
namespace {
// Frame steps such as 1/60 s do not add up exactly in binary; a timer due within this much
// of its time fires in this frame rather than the next.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Finds or makes the target's shared record. `paused` counts just for a new record, so scheduling
// with paused = false on a paused target leaves it paused. Entries and timers keep the returned
// pointer: unordered_map elements do not move on a rehash, so it holds until the record is erased.
Scheduler::TargetRecord* Scheduler::recordFor(const Node* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    return &it->second;
}

// Counts off one use and erases the record when none is left. A paused record stays even with no
// uses, so that calls scheduled later still start paused. `record` may dangle after this call.
void Scheduler::dropUse(const Node* target, TargetRecord* record) {
    if (record->uses > 0) --record->uses;
    if (record->uses == 0 && !record->paused) targets_.erase(target);
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry& e : *list) {
            // A second call is ignored even when its priority differs. An entry already marked
            // removed does not block, so a target can be unscheduled and scheduled again within
            // one frame.
            if (e.target == target && !e.removed) return;  // already scheduled
        }
    }
    TargetRecord* rec = recordFor(target, paused);
    ++rec->uses;
    UpdateEntry entry{target, priority, nextOrder_++, rec, false};
    if (updating_) {
        pendingUpdates_.push_back(entry);  // joins after this frame's updates
    } else {
        insertUpdate(entry);
    }
}

void Scheduler::insertUpdate(const UpdateEntry& entry) {
    // upper_bound gives the place after entries of equal priority, which keeps them in scheduling
    // order: a new 0 going into 0, 0, 5 lands at index 2.
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), entry,
        [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    updates_.insert(pos, entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& e : pendingUpdates_) {
        if (e.target == target && !e.removed) {
            // Marked rather than erased; update() counts off its use when it merges the pending
            // list.
            e.removed = true;
            needsPurge_ = true;
            return;
        }
    }
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& e = updates_[i];
        if (e.target != target || e.removed) continue;
        if (updating_) {
            // update() is walking this vector by index, so an erase would shift the next entry
            // into this slot and the loop would skip it. purge() erases it after the loops.
            e.removed = true;
            needsPurge_ = true;
        } else {
            // Taken before the erase, which ends the life of what `e` refers to.
            TargetRecord* rec = e.record;
            updates_.erase(updates_.begin() + static_cast<std::ptrdiff_t>(i));
            dropUse(target, rec);
        }
        return;
    }
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // Keeps at most one live timer per key and target, which is why unschedule() can stop at its
    // first match.
    unschedule(key, target);
    TargetRecord* rec = recordFor(target, paused);
    ++rec->uses;
    Timer t;
    t.target = target;
    t.record = rec;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = std::max(0.0f, interval);
    t.delay = std::max(0.0f, delay);
    t.repeat = repeat;
    // With no delay the first call comes after one interval. With interval 0.5, delay 0 fires at
    // 0.5, 1.0 and so on, while delay 2 fires at 2.0, 2.5 and so on.
    t.delayDone = t.delay <= 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        // Removed timers are passed over because a replaced one can share its key with its
        // successor until the purge.
        if (it->removed || it->target != target || it->key != key) continue;
        if (updating_) {
            // The callback now running may belong to this timer; erasing the node would destroy
            // the function while it executes.
            it->removed = true;
            needsPurge_ = true;
        } else {
            TargetRecord* rec = it->record;
            timers_.erase(it);
            dropUse(target, rec);
        }
        return;
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const Timer& t : timers_) {
        if (!t.removed && t.target == target && t.key == key) return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto found = targets_.find(target);
    if (found == targets_.end()) return;
    if (updating_) {
        for (auto* list : {&updates_, &pendingUpdates_}) {
            for (UpdateEntry& e : *list) {
                if (e.target == target) e.removed = true;
            }
        }
        for (Timer& t : timers_) {
            if (t.target == target) t.removed = true;
        }
        // A paused record would outlive its last use; clearing the flag lets dropUse() erase it
        // once purge() has taken out the marked entries.
        found->second.paused = false;
        needsPurge_ = true;
        return;
    }
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [&](const UpdateEntry& e) { return e.target == target; }),
                   updates_.end());
    timers_.remove_if([&](const Timer& t) { return t.target == target; });
    // Goes last, since the entries and timers removed above point into this record.
    targets_.erase(found);
}

void Scheduler::unscheduleAll() {
    if (updating_) {
        for (UpdateEntry& e : updates_)
            e.removed = true;
        for (UpdateEntry& e : pendingUpdates_)
            e.removed = true;
        for (Timer& t : timers_)
            t.removed = true;
        for (auto& kv : targets_)
            kv.second.paused = false;
        needsPurge_ = true;
        return;
    }
    updates_.clear();
    timers_.clear();
    targets_.clear();
}

void Scheduler::pauseTarget(Node* target) {
    // Makes a record with no uses when nothing is scheduled yet, so the pause is remembered for
    // later calls.
    recordFor(target, true)->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    // The record existed just to remember the pause, so it has no further purpose.
    if (it->second.uses == 0) targets_.erase(it);
}

bool Scheduler::isTargetPaused(const Node* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::performFunctionInGameThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    // `repeat` counts the calls after the first one: repeat 2 means three calls.
    const unsigned total = t.repeat == kRepeatForever ? kRepeatForever : t.repeat + 1;
    if (!t.delayDone) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        double since = t.elapsed;
        // The time past the delay counts towards the first interval. With delay 1, interval 0.5
        // and a step of 1.6, the delay call gets 1.6 and leaves 0.6; the loop below then fires
        // once more with 0.5 and carries 0.1 over.
        t.elapsed -= t.delay;
        t.delayDone = true;
        ++t.fired;
        t.callback(static_cast<float>(since));
        // The callback may have unscheduled its own timer. The node is still in the list, so
        // reading `t` is valid.
        if (t.removed) return;
        if (total != kRepeatForever && t.fired >= total) {
            t.removed = true;
            return;
        }
        if (t.interval <= 0) return;  // per-frame timers fire once a frame
    }
    if (t.interval <= 0) {
        double since = t.elapsed;
        t.elapsed = 0;
        ++t.fired;
        t.callback(static_cast<float>(since));
    } else {
        // One long step can fire several times: interval 0.1 and a step of 0.35 give three calls
        // and leave 0.05. `removed` is tested each round so that a callback can stop its own timer
        // midway.
        while (!t.removed && t.elapsed + kTimeEpsilon >= t.interval) {
            t.elapsed -= t.interval;
            ++t.fired;
            t.callback(static_cast<float>(t.interval));
            if (total != kRepeatForever && t.fired >= total) break;
        }
    }
    if (total != kRepeatForever && t.fired >= total) t.removed = true;
}

void Scheduler::update(float dt) {
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping the queue out lets the functions run without the lock, so they may queue more
        // work without deadlock; that work waits for the next update.
        queued.swap(queue_);
    }
    for (auto& fn : queued)
        fn();

    // Scaled after the queued functions, so a time scale set by one of them already applies to
    // this frame.
    dt *= timeScale_;
    updating_ = true;
    // Updates scheduled during the loop wait in pendingUpdates_, so indices stay valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        const UpdateEntry& e = updates_[i];
        // `removed` is tested first: the target of a removed entry is not touched.
        if (!e.removed && !e.record->paused) e.target->update(dt);
    }
    // Timers added while firing are appended and wait for the next frame.
    size_t count = timers_.size();
    auto it = timers_.begin();
    // The count was taken after the updates, so a timer scheduled from a node's update() can
    // already run in this frame.
    for (size_t i = 0; i < count && it != timers_.end(); ++i, ++it) {
        if (it->removed || it->record->paused) continue;
        runTimer(*it, dt);
        // A timer that used up its repeats marks itself without asking for a purge.
        if (it->removed) needsPurge_ = true;
    }
    updating_ = false;
    for (const UpdateEntry& e : pendingUpdates_) {
        if (!e.removed) {
            insertUpdate(e);
        } else if (targets_.count(e.target)) {
            // An update scheduled and withdrawn within the same frame never reaches updates_, but
            // its use was counted.
            dropUse(e.target, e.record);
        }
    }
    pendingUpdates_.clear();
    purge();
}

// Erases what was marked while updating_ was set and counts off each use. It must run outside the
// loops of update(), whose positions an erase would upset.
void Scheduler::purge() {
    if (!needsPurge_) return;
    needsPurge_ = false;
    for (auto it = updates_.begin(); it != updates_.end();) {
        if (it->removed) {
            Node* target = it->target;
            TargetRecord* rec = it->record;
            it = updates_.erase(it);
            if (targets_.count(target)) dropUse(target, rec);
        } else {
            ++it;
        }
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->removed) {
            Node* target = it->target;
            TargetRecord* rec = it->record;
            it = timers_.erase(it);
            if (targets_.count(target)) dropUse(target, rec);
        } else {
            ++it;
        }
    }
}

}  // namespace pw
