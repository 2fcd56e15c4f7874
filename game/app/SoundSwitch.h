#pragma once
// The music and effects switch buttons: the one rule the start screen and the pause popup
// share when the player taps either of them.

namespace pw::ui {
class Widget;
}

enum class SoundSwitch { Music, Effects };

/// The completed touch of a music or effects button: the click (when effects are on), the
/// button's bright state flipped, the switch set from it (bright is on) and stored under
/// "bgSound" or "effectSound" when it changed, then the music stopped or the selected music
/// restarted, or every playing effect stopped.
void flipSoundSwitch(pw::ui::Widget* button, SoundSwitch which);

/// Shows the stored switch on its button: bright while that sound is on.
void showSoundSwitch(pw::ui::Widget* button, SoundSwitch which);
