// Touch and key delivery: listeners sorted by priority and drawing order, touches claimed and
// swallowed one by one, keys stopped by the first listener that handles them.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

namespace pw {

EventDispatcher::~EventDispatcher() {
    for (auto& kv : touches_)
        kv.second->release();
    for (EventListener* l : listeners_)
        l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is left as it is. The list takes its own reference,
    // released in purge, and a fixed priority of 0 marks the listener as bound to a node.
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because it stands for node-bound listeners, and isLive would then
    // demand a node.
    if (!listener || priority == 0 || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_ || listener->removed_) return;
    // The flag takes effect at once, since isLive rejects the listener even in a delivery under
    // way; leaving the list may wait for purge.
    listener->removed_ = true;
    listener->node_ = nullptr;
    purge();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (EventListener* l : listeners_) {
        if (l->node_ == node && !l->removed_) {
            l->removed_ = true;
            l->node_ = nullptr;
            any = true;
        }
    }
    if (any) purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_) {
        l->removed_ = true;
        l->node_ = nullptr;
    }
    purge();
}

void EventDispatcher::purge() {
    if (dispatching_ > 0) return;  // finished after the delivery in progress
    // Keeps the survivors in registration order, on which ties in orderedListeners depend.
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const EventListener* l) { return !l->removed_; });
    // registered_ is cleared first, because release may delete the listener.
    for (auto it = keep; it != listeners_.end(); ++it) {
        (*it)->registered_ = false;
        (*it)->release();
    }
    listeners_.erase(keep, listeners_.end());
}

bool EventDispatcher::isLive(const EventListener* l) const {
    if (l->removed_ || !l->enabled_) return false;
    if (l->fixedPriority_ != 0) return true;
    return l->node_ && sceneGraph_ && sceneGraph_->isRunning(l->node_);
}

// Returns a snapshot of the live listeners in delivery order, each retained so that a handler may
// remove one without leaving a dangling pointer. The caller must release every entry.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    if (sceneGraph_) sceneGraph_->refresh();
    std::vector<EventListener*> out;
    for (EventListener* l : listeners_) {
        if (l->type_ == type && isLive(l)) out.push_back(l);
    }
    // Negative fixed priorities first, then node-bound ones from the top-most drawn node
    // down, then positive fixed priorities; ties keep the order of registration.
    auto band = [](const EventListener* l) {
        return l->fixedPriority_ < 0 ? 0 : l->fixedPriority_ == 0 ? 1 : 2;
    };
    // Fixed priorities -5 and 2 with nodes drawn 3rd and 7th come out as -5, 7th, 3rd, 2.
    std::stable_sort(out.begin(), out.end(), [&](const EventListener* a, const EventListener* b) {
        int ba = band(a), bb = band(b);
        if (ba != bb) return ba < bb;
        if (ba != 1) return a->fixedPriority_ < b->fixedPriority_;
        // sceneGraph_ is set here, as isLive admits no node-bound listener without it.
        return sceneGraph_->drawOrder(a->node_) > sceneGraph_->drawOrder(b->node_);
    });
    for (EventListener* l : out)
        l->retain();
    return out;
}

// Offers a touch to the one-by-one listeners, then, unless it is swallowed, to the all-at-once
// ones. Among the former, only a listener that claimed the touch by returning true from
// onTouchBegan hears of its later phases.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    Touch* touch = nullptr;
    auto found = touches_.find(id);
    if (phase == TouchPhase::Began) {
        // A second begin for an id still down cancels the old touch first, which also frees its
        // map entry.
        if (found != touches_.end()) dispatchTouch(TouchPhase::Cancelled, id, location);
        touch = new Touch(id, location);
        touches_[id] = touch;
    } else {
        if (found == touches_.end()) return;  // a move or end of a touch that never began
        touch = found->second;
        touch->moveTo(location);
    }
    // The map owns the initial reference; this one keeps the touch alive if a handler dispatches
    // its end from within.
    touch->retain();
    // A count rather than a flag, as handlers may dispatch again; purge waits until the outermost
    // delivery is done.
    ++dispatching_;

    bool swallowed = false;
    std::vector<EventListener*> oneByOne = orderedListeners(EventListener::Type::TouchOneByOne);
    for (EventListener* base : oneByOne) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        // Checked again because an earlier handler may have removed or disabled this listener
        // since the snapshot.
        if (!isLive(l)) continue;
        Event ev;
        if (phase == TouchPhase::Began) {
            if (l->onTouchBegan && l->onTouchBegan(touch, &ev)) {
                l->claimed_.push_back(id);
                if (l->swallow_) {
                    swallowed = true;
                    break;
                }
            }
            continue;
        }
        auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        if (claim == l->claimed_.end()) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(touch, &ev);
        } else {
            // The claim goes before the handler runs, since the handler may re-enter and change
            // claimed_, leaving the iterator stale.
            l->claimed_.erase(claim);
            auto& handler = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
            if (handler) handler(touch, &ev);
        }
        // Other claimants still get this phase; only the all-at-once pass is cut off.
        if (l->swallow_) swallowed = true;
    }
    for (EventListener* l : oneByOne)
        l->release();

    if (!swallowed) {
        std::vector<EventListener*> allAtOnce =
            orderedListeners(EventListener::Type::TouchAllAtOnce);
        std::vector<Touch*> batch{touch};
        for (EventListener* base : allAtOnce) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!isLive(l)) continue;
            Event ev;
            switch (phase) {
                case TouchPhase::Began:
                    if (l->onTouchesBegan) l->onTouchesBegan(batch, &ev);
                    break;
                case TouchPhase::Moved:
                    if (l->onTouchesMoved) l->onTouchesMoved(batch, &ev);
                    break;
                case TouchPhase::Ended:
                    if (l->onTouchesEnded) l->onTouchesEnded(batch, &ev);
                    break;
                case TouchPhase::Cancelled:
                    if (l->onTouchesCancelled) l->onTouchesCancelled(batch, &ev);
                    break;
            }
            if (ev.isStopped()) break;
        }
        for (EventListener* l : allAtOnce)
            l->release();
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        auto it = touches_.find(id);
        // A handler may have begun a new touch under the same id; the comparison leaves that entry
        // alone.
        if (it != touches_.end() && it->second == touch) {
            touches_.erase(it);
            touch->release();
        }
    }
    touch->release();
    --dispatching_;
    purge();
}

void EventDispatcher::cancelAllTouches() {
    // Works from a copy because a cancel erases from touches_; ids already gone by their turn are
    // ignored.
    std::vector<std::pair<int, Vec2>> live;
    for (auto& kv : touches_)
        live.emplace_back(kv.first, kv.second->getLocation());
    for (auto& t : live)
        dispatchTouch(TouchPhase::Cancelled, t.first, t.second);
}

bool EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    ++dispatching_;
    bool stopped = false;
    std::vector<EventListener*> keyboard = orderedListeners(EventListener::Type::Keyboard);
    for (EventListener* base : keyboard) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!isLive(l)) continue;
        Event ev;
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &ev);
        // Having a handler is not enough to keep the key from the rest: it must stop the event,
        // which also makes this call return true.
        if (ev.isStopped()) {
            stopped = true;
            break;
        }
    }
    for (EventListener* l : keyboard)
        l->release();
    --dispatching_;
    purge();
    return stopped;
}

}  // namespace pw
