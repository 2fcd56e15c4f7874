#pragma once
// Routes touches and keys to listeners. Node-bound listeners are asked in drawing order, the
// top-most first; listeners with a fixed priority come before them when negative and after
// them when positive. Nodes are only keys here: the scene graph says, through SceneGraphOrder,
// whether a node runs and where it is drawn (the Director provides it), so input/ stays below
// scene/.

#include <map>
#include <vector>

#include "engine/input/EventListener.h"

namespace pw {

class Node;

/// What the dispatcher asks of the scene graph about the nodes its listeners are bound to.
class SceneGraphOrder {
public:
    virtual ~SceneGraphOrder() = default;
    /// Called before each delivery: numbers the nodes of the running scene in drawing order.
    virtual void refresh() = 0;
    virtual bool isRunning(const Node* node) const = 0;
    /// The node's place in the last numbering; higher is drawn later (on top).
    virtual int drawOrder(const Node* node) const = 0;
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The scene graph node-bound listeners are ordered by (not owned); without one they hear
    /// nothing.
    void setSceneGraphOrder(SceneGraphOrder* order) { sceneGraph_ = order; }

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

    SceneGraphOrder* sceneGraph_ = nullptr;
    std::vector<EventListener*> listeners_;
    std::map<int, Touch*> touches_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace pw
