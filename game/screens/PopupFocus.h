#pragma once
// Menus by keys: while a popup is open, Tab and the arrow keys move a visible focus between
// the buttons of the top-most popup (in reading order, starting on its largest button, the
// main action) and Enter or Space presses the focused one, through the button's own completed-touch handler. It works for every popup under a
// popup tag on the running scene or one of its screens (the play screen's offer to play on
// too); without one, the keys go on to the screen (in play they aim).

#include <vector>

#include "engine/input/Touch.h"

namespace pw {
class Node;
namespace ui {
class Widget;
}
}  // namespace pw

namespace PopupFocus {

/// The name of the focus frame, a child of the focused button.
constexpr const char* kFrameName = "keyFocus";

/// Starts listening to the keys, ahead of every screen; once a launch.
void install();
/// Takes a key as the focus does: true when it was a key of the open popup's focus.
bool handleKey(pw::KeyCode key);
/// The top-most popup open on the running scene, or nullptr.
pw::Node* topPopup();
/// The buttons of a popup that a key may press now, in reading order (top row first, left
/// to right).
std::vector<pw::ui::Widget*> buttonsOf(pw::Node* popup);
/// The button the focus is on, or nullptr (no popup, or no key has moved it yet).
pw::ui::Widget* focused();

}  // namespace PopupFocus
