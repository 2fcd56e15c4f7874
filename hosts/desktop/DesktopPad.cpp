// Game pads as the game's keys: opening and closing controllers, the stick's repeating aim and
// the buttons' keys.
#include "hosts/desktop/DesktopPad.h"

#include <algorithm>
#include <cmath>

namespace {

// Buttons outside this list become KEY_NONE, which button() drops before the sink sees it.
pw::KeyCode buttonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return pw::KeyCode::KEY_ENTER;
        case SDL_CONTROLLER_BUTTON_X:
            return pw::KeyCode::KEY_TAB;
        case SDL_CONTROLLER_BUTTON_START:
            return pw::KeyCode::KEY_P;
        case SDL_CONTROLLER_BUTTON_B:
            return pw::KeyCode::KEY_BACK;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return pw::KeyCode::KEY_LEFT_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return pw::KeyCode::KEY_RIGHT_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return pw::KeyCode::KEY_UP_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return pw::KeyCode::KEY_DOWN_ARROW;
        default:
            return pw::KeyCode::KEY_NONE;
    }
}

// Just the four directions repeat; Enter, Tab, P and back go out as one down and one up, however
// long the button stays pressed.
bool repeats(pw::KeyCode key) {
    return key == pw::KeyCode::KEY_LEFT_ARROW || key == pw::KeyCode::KEY_RIGHT_ARROW ||
           key == pw::KeyCode::KEY_UP_ARROW || key == pw::KeyCode::KEY_DOWN_ARROW;
}

}  // namespace

DesktopPad::~DesktopPad() {
    for (auto& pad : pads_)
        SDL_GameControllerClose(pad.second);
}

// A stick turn is a complete tap, so the stick leaves no key down that would need an up later.
void DesktopPad::press(pw::KeyCode key) {
    sink_(key, true);
    sink_(key, false);
}

// There is one slot for the held direction, shared by all pads, and the latest press takes it.
// With left held and then right pressed, right repeats; letting go of left still sends its up but
// leaves right repeating.
void DesktopPad::button(Uint8 which, bool down) {
    pw::KeyCode key = buttonKey(which);
    if (key == pw::KeyCode::KEY_NONE) return;
    sink_(key, down);
    if (!repeats(key)) return;
    if (down) {
        held_ = key;
        heldFor_ = 0;
        heldTurns_ = 0;
    } else if (held_ == key) {
        held_ = pw::KeyCode::KEY_NONE;
    }
}

bool DesktopPad::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (!SDL_IsGameController(e.cdevice.which)) return true;
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) return true;
            // The added event carries a device index, while the removed event carries an instance
            // id, so the map is keyed by the id to let removal find the pad.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) {
                SDL_GameControllerClose(pad);  // told twice: it is open already
            } else {
                pads_[id] = pad;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            release();  // what the pad held is let go with it
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The axis runs from -32768 to 32767, so full left would come out slightly below
                // -1 without the clamp.
                double x = std::max(-1.0, e.caxis.value / 32767.0);
                // Travel past the dead zone is stretched back to 0..1, so the stick starts gently
                // at its edge: x = 0.625 gives (0.625 - 0.25) / 0.75 = 0.5.
                double beyond = (std::fabs(x) - kDeadZone) / (1 - kDeadZone);
                double was = stick_;
                stick_ = beyond <= 0 ? 0 : std::copysign(beyond, x);
                // A fresh push turns at once; the turns then follow at the stick's rate.
                if (stick_ != 0 && (was == 0 || (was < 0) != (stick_ < 0))) stickTurns_ = 1;
                if (stick_ == 0) stickTurns_ = 0;
            }
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

void DesktopPad::update(double dt) {
    if (dt < 0) dt = 0;
    if (stick_ != 0) {
        // Half deflection gives 6 + 34 * 0.5 = 23 turns a second. A step of 0.1 s then owes 2.3
        // turns: two are pressed and 0.3 stays for the next update.
        double rate = kLeastStickRate + (kFullStickRate - kLeastStickRate) * std::fabs(stick_);
        stickTurns_ += rate * dt;
        pw::KeyCode key = stick_ < 0 ? pw::KeyCode::KEY_LEFT_ARROW : pw::KeyCode::KEY_RIGHT_ARROW;
        for (; stickTurns_ >= 1; stickTurns_ -= 1)
            press(key);
    }
    if (held_ != pw::KeyCode::KEY_NONE) {
        heldFor_ += dt;
        if (heldFor_ >= kPadRepeatDelay) {
            // In the step that crosses the delay, just the time beyond it counts. From 0.34 s
            // held, a step of 0.1 s reaches 0.44 s, so 0.09 s * 20 = 1.8 turns: one is sent and
            // 0.8 is kept.
            heldTurns_ += kPadRepeatRate * std::min(dt, heldFor_ - kPadRepeatDelay);
            for (; heldTurns_ >= 1; heldTurns_ -= 1)
                sink_(held_, true);
        }
    }
}

// The stick counts as centred until its next axis event, so a stick still pushed over does not
// turn by itself after this.
void DesktopPad::release() {
    if (held_ != pw::KeyCode::KEY_NONE) sink_(held_, false);
    held_ = pw::KeyCode::KEY_NONE;
    stick_ = 0;
    stickTurns_ = 0;
}
