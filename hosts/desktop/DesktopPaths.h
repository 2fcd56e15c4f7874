#pragma once
// Where the desktop game keeps the player's saved state.

#include <string>

/// "$XDG_DATA_HOME/pipwick/" (when that is an absolute path), else
/// "$HOME/.local/share/pipwick/", made with its parents when missing. Empty, with `error`
/// set, when neither is known or the folder cannot be made.
std::string desktopWritableDir(std::string& error);
