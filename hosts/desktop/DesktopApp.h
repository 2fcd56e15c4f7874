#pragma once
// The desktop game: a resizable window titled "Pipwick", the frame loop at 60 Hz (vsync
// where the display has it), the mouse as a finger, Escape and Backspace as the back key,
// the arrows, Tab, Enter, Space and P and game pads as the game's keys, F11 for fullscreen,
// minimising as going to the background, sound through SDL_mixer and the desktop stand-in
// for the host application.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"

struct SDL_Window;

struct DesktopOptions {
    int width = 480, height = 800;         // the window at start, in window units
    std::vector<std::string> searchPaths;  // folders holding res/
    std::string overlay;                   // --res: its files win over the pack's
    int level = 0;                         // > 0: straight into this level (1 the first)
    int frames = 0;                        // > 0: quit after this many frames, fixed steps
                                           // (with a level: once it is open)
    std::string screenshot;                // with frames: the last frame as a PNG file
    bool fullscreen = false;               // start on the whole desktop (F11 switches back)
    bool colourSymbols = false;            // symbols on the bubble colours for this run
    pw::LanguageType language = pw::LanguageType::ENGLISH;  // the device language
    /// Runs before each frame's events are taken, with the number of frames run so far:
    /// tests drive the window with it (push events, resize it).
    std::function<void(SDL_Window*, int)> beforeFrame;
};

/// The exit code when there is no display to open a window on.
constexpr int kNoWindow = 3;

/// Runs the game until the window closes; the process exit code: 0 after a clean quit,
/// kNoWindow without a display, 1 when the game cannot run.
int runDesktop(const DesktopOptions& options);
