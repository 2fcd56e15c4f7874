#pragma once
// What the window's events mean to the game: the left mouse button is one finger (began,
// moved, ended; dragged out of the window or the window losing the pointer cancels it),
// Escape, Backspace and the system back key are the back key, the arrows, Tab, Enter, Space
// and P are the game's keys (a held arrow repeats, Shift turns five times as far), game pads
// press the same keys, minimising or hiding the window sends the game to the background and
// showing it brings it back.

#include <SDL.h>

#include "engine/input/Touch.h"
#include "hosts/desktop/DesktopPad.h"

class DesktopEvents {
public:
    enum class Outcome { NONE, QUIT, RESIZED, SCREENSHOT, FULLSCREEN };

    DesktopEvents();

    /// The window's size in window units and its drawable size in pixels (they differ on
    /// high-density displays); mouse positions come in the first and the game takes the second.
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    /// Hands one event to the game; what the host has to do about it.
    Outcome handle(const SDL_Event& event);

    /// Time goes on by `dt` seconds: what is held on a game pad repeats.
    void update(double dt) { pad_.update(dt); }
    size_t padCount() const { return pad_.padCount(); }

    /// How many turns an arrow makes with Shift held.
    static constexpr int kShiftTurns = 5;

    bool inBackground() const { return background_; }
    bool fingerDown() const { return pressed_; }
    /// Ends a touch in progress as cancelled.
    void cancelTouch();

private:
    Outcome handleWindow(const SDL_WindowEvent& event);
    void touch(pw::TouchPhase phase, int x, int y);
    Outcome key(const SDL_KeyboardEvent& event, bool down);
    void sendKey(pw::KeyCode key, bool down);
    void toBackground();
    void toForeground();

    int width_ = 1, height_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
    bool pressed_ = false;
    bool background_ = false;
    DesktopPad pad_;
};
