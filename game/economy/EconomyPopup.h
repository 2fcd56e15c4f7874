#pragma once
// What the economy popups (daily reward, lucky wheel, shop, gift pack, prop purchase) share:
// their layout placed with the screen margins, the back key, the click sound, the popup height
// they place their boards against, and the small reward motions (rise and fade, the flight to
// the level map's gold or stamina icon).

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "game/app/kvPopupLayer.h"

namespace pw {
class EventListenerKeyboard;
class Node;
class Ref;
}  // namespace pw

namespace economy {

/// The first node named `name` below `root` as a T, or null.
pw::Node* find(pw::Node* root, const std::string& name);
template <typename T>
T* findAs(pw::Node* root, const std::string& name) {
    return dynamic_cast<T*>(find(root, name));
}
/// Calls `fn` when a touch on the widget `node` completes (nothing when it is no widget).
void onTap(pw::Node* node, std::function<void(pw::Ref*)> fn);
/// The label text of `key` in the game configuration; empty when there is none.
std::string label(const std::string& key);
/// Plays a sound effect through the effects switch.
void playSound(const char* path);
void playClick();
/// The height popups place their boards against: the design height plus both margins.
float popupHeight();
/// A copy of a widget (its widget children too); null for a node that is no widget.
pw::Node* copyWidget(pw::Node* node);
/// Shrinks `node` (a text or picture) so that it is at most `maxWidth` wide in its parent;
/// a node that fits keeps its scale.
void fitWidth(pw::Node* node, float maxWidth);
/// Moves `node` up 80 in `seconds` while it fades out, then removes it.
void riseAndVanish(pw::Node* node, float seconds);
/// Forever: wait 2 s, grow to 1.2 in 0.1 s, settle back to 1 in 0.5 s (elastic).
void pulseForever(pw::Node* node);
/// Forever: stretch to 1.05 x 0.95 and back to 0.95 x 1.05, each step 1 to 2 s long.
void wobbleForever(pw::Node* node);
/// Turns `node` forever at `degreesPerSecond`.
void spinForever(pw::Node* node, float degreesPerSecond);
/// A popup board's entrance: from 1.2 of its heights above its place (laid out for an 800-high
/// screen, raised to popupHeight) down to it in 0.3 s, eased back out, after `delay` seconds.
void slideBoardIn(pw::Node* board, float delay = 0);

enum class MapIcon { Gold, Stamina };
/// Sends `icon` (a child of any node) in one jump of 60 to the level map's gold or stamina
/// icon in 0.6 s while it shrinks to 0.5; there the map plays its reward effect and the icon
/// goes. False, with the icon left where it is, when no level map is shown.
bool flyToLevelMap(pw::Node* icon, MapIcon target);

}  // namespace economy

/// The base of the economy popups: the layout and board, and the back key.
class EconomyPopup : public kvPopupLayer {
public:
    ~EconomyPopup() override;
    pw::Node* getRoot() const { return root_; }
    pw::Node* getBoard() const { return board_; }
    /// Closing from outside (the main control's remove operations) closes as the popup's own
    /// close does.
    void dismiss() override { close(); }

protected:
    /// The colour layer, then the layout `file` placed with the screen margins, and its
    /// "board". False when the layout cannot be read.
    bool initWithLayout(const std::string& file, const std::string& boardName = "board");
    /// A released key reached this popup (the top-most listener first); true marks it handled,
    /// which ends its delivery. By default the back key closes the popup.
    virtual bool onKeyReleased(pw::KeyCode key);
    /// What the back key and the close button do.
    virtual void close() {}
    void onEnter() override;
    void onExit() override;

    pw::Node* root_ = nullptr;
    pw::Node* board_ = nullptr;

private:
    pw::EventListenerKeyboard* keyListener_ = nullptr;
};
