#pragma once
// Game pads through SDL's game controller interface, as the game's keys: the left stick or the
// D-pad aims (a held direction turns again and again at a steady rate), A fires, X swaps,
// Start pauses and B is the back key. Pads plugged in or pulled out while the game runs are
// taken up or let go.

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/input/Touch.h"

class DesktopPad {
public:
    /// Where the pad's keys go: the key and whether it went down (true) or up.
    using KeySink = std::function<void(pw::KeyCode, bool)>;

    explicit DesktopPad(KeySink sink) : sink_(std::move(sink)) {}
    ~DesktopPad();
    DesktopPad(const DesktopPad&) = delete;
    DesktopPad& operator=(const DesktopPad&) = delete;

    /// Takes the pad events (devices, buttons, axes); false for any other event.
    bool handle(const SDL_Event& event);
    /// Time goes on by `dt` seconds: a direction held on the stick or the D-pad turns again.
    void update(double dt);
    /// Lets go of whatever is held (the window went to the background).
    void release();
    /// How many pads are open.
    size_t padCount() const { return pads_.size(); }

    /// Turns a second at full deflection of the stick, and at the least deflection it takes.
    static constexpr double kFullStickRate = 40;
    static constexpr double kLeastStickRate = 6;
    /// The stick's dead zone, of its full travel.
    static constexpr double kDeadZone = 0.25;
    /// A D-pad direction held this long starts repeating, at this many turns a second.
    static constexpr double kPadRepeatDelay = 0.35;
    static constexpr double kPadRepeatRate = 20;

private:
    void press(pw::KeyCode key);
    void button(Uint8 button, bool down);

    KeySink sink_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    double stick_ = 0;       // the left stick across, -1 (left) to 1 (right), dead zone applied
    double stickTurns_ = 0;  // the turns the stick has owed so far, a fraction towards the next
    pw::KeyCode held_ = pw::KeyCode::KEY_NONE;  // the D-pad direction held, to repeat
    double heldFor_ = 0;
    double heldTurns_ = 0;
};
