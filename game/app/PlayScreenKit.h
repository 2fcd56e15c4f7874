#pragma once
// Small helpers shared by the play screen's files and the popups: finding and filling the
// widgets of the screens' layouts, the skeletal animations they show, and the language of
// pictures. Every helper accepts a null node and then does nothing.

#include <string>

#include "engine/armature/Armature.h"
#include "engine/base/Types.h"

namespace playscreen {

/// The first node named `name` below `root` (depth first in drawing order, `root`
/// included), or null.
pw::Node* findNode(pw::Node* root, const std::string& name);
/// Sets the text of a label or text widget.
void setText(pw::Node* node, const std::string& text);
std::string getText(pw::Node* node);
/// Sets the font of a bitmap-font text widget.
void setFont(pw::Node* node, const std::string& fntFile);
/// Sets the fill of a loading bar (0..100).
void setPercent(pw::Node* node, float percent);
float getPercent(pw::Node* node);
/// Shows a sprite frame on an image widget, a button or a sprite.
void loadFrame(pw::Node* node, const std::string& frame);
/// Makes every widget of a tree take touches or not.
void setTouchable(pw::Node* root, bool touchable);
/// A copy of a widget tree, or null when `node` is no widget.
pw::Node* cloneWidget(pw::Node* node);
/// A layout file's widget tree, or null when it cannot be read.
pw::Node* loadLayout(const std::string& file);

/// "_FR" when the game is in French, else "_EN".
std::string languageSuffix();
/// `pattern` with integers in place of its "%d"s.
std::string format(const char* pattern, int value);
std::string format(const char* pattern, int a, int b);
/// A node's anchor point in world coordinates.
pw::Vec2 worldPosition(pw::Node* node);

/// Skeletal animation `name` with its data file loaded; null when it is not available.
pw::Armature* createAnimation(const std::string& dataFile, const std::string& name);
/// Plays a movement by name (empty: the first movement); `loop` < 0 keeps its own setting.
void playMovement(pw::Node* animation, const std::string& movement, int loop = -1);
/// Plays a movement once; the animation leaves its parent when it completes.
void playOnceAndRemove(pw::Node* animation, const std::string& movement);
/// Shows `display` on bone `bone` of an animation, the bone turned by `boneRotation`.
void attachToBone(pw::Node* animation, const std::string& bone, pw::Node* display,
                  float boneRotation);

/// A particle effect from `file` on `parent`; with `autoRemove` it leaves once it is over.
pw::Node* addParticle(pw::Node* parent, const std::string& file, const pw::Vec2& position,
                      int zOrder, bool autoRemove = true);

/// The tutorial's dark overlay: a window-sized picture, black at 65 %, centred in the window,
/// with a window cut out around `centre` (node space of the overlay's parent): a square of
/// side 2r, or the round shape of "res/blackcircle.png" 2r across.
pw::Node* makeDarkOverlay(const pw::Vec2& centre, float radius, bool round);

}  // namespace playscreen
