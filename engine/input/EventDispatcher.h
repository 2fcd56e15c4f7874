#pragma once
// Routes touches and keys to listeners. Node-bound listeners are asked in drawing order, the
// top-most first; listeners with a fixed priority come before them when negative and after
// them when positive.

#include <map>
#include <vector>

#include "engine/input/EventListener.h"

namespace pw {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds `listener` (retained) to `node`: it hears events while the node runs.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// A listener bound to no node; priority must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    /// A touch phase for touch `id` at `location` (design units, y up).
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    /// Ends every touch in progress as cancelled (the window lost the pointer).
    void cancelAllTouches();
    /// A key press or release; returns true when a listener stopped its delivery.
    bool dispatchKey(KeyCode key, bool pressed);

private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    bool isLive(const EventListener* l) const;
    void purge();

    std::vector<EventListener*> listeners_;
    std::map<int, Touch*> touches_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace pw
