#pragma once
// Helpers the level popups share: the visible height of the screen fit, the layout root
// placed at the fit's margins, completed-touch handlers, label texts and the click sound.

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace pw {
class Node;
}

namespace popupkit {

/// The height the popups lay themselves out in: 800 with a vertical fit offset, the window
/// height without a horizontal one, else the design height plus both vertical margins.
float visibleHeight();
/// The window size in design units.
pw::Size windowSize();
/// Loads `file` into a plain layer inside a container node at the fit's margins, added to
/// `popup`; returns the layout root, or null when the file cannot be read.
pw::Node* addLayout(pw::Node* popup, const std::string& file);
/// Calls `handler` when a touch of the widget completes; the widget takes touches.
void onClick(pw::Node* widget, std::function<void()> handler);
/// The label of `key` from the configuration's label table ("" when missing).
std::string label(const std::string& key);
/// "res/music/click.wav" through the sound gate.
void click();
/// Whether `node` itself runs an action (a delayed removal, a delayed message).
bool isBusy(pw::Node* node);

}  // namespace popupkit

namespace pw {
class EventListener;
}
namespace popupkit {
/// A listener on `popup` that takes every touch its widgets leave, so that nothing beneath
/// the popup is touched through it.
pw::EventListener* swallowTouches(pw::Node* popup);
}  // namespace popupkit
