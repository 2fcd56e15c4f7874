#pragma once
// One finger (or the mouse) on the screen, in design units (y up).

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace pw {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : id_(id), start_(location), previous_(location), location_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Keys the runtime delivers. The back key is the phone's back button (Escape on a desktop).
enum class KeyCode {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_MENU = 15,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_ENTER = 35,
    KEY_TAB = 37,
    KEY_SPACE = 59,
    KEY_P = 140,
};

/// A key or touch event on its way through the listeners; stopPropagation() ends the delivery.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace pw
