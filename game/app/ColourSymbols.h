#pragma once
// The colour-blind look: symbols on the seven bubble colours. The player's choice lives in
// the store ("colourSymbols"); a command line can turn the symbols on for one run without
// storing anything. Switching loads the symbol sheet over the plain pictures, or the plain
// sheets back, and every sprite on screen shows the new pictures from the next frame.

namespace pw::ui {
class Widget;
}

namespace ColourSymbols {

/// The sheet whose frames, named as the plain colour pictures, carry the symbols.
constexpr const char* kSheet = "res/sheets/symbols.json";

/// Whether the symbols show: this run's override if one was given, else the stored choice.
bool isOn();
/// The player's choice: stored, and shown at once. Ends this run's override.
void setOn(bool on);
/// Symbols on (or off) for this run only; the stored choice stays as it is.
void overrideForThisRun(bool on);
/// Drops this run's override (a new run starts).
void clearOverride();
/// Puts the pictures in line with isOn(): called once the sheets are loaded, and on a switch.
void apply();

/// The "colour symbols" switch button of the start screen and the pause popup: bright while
/// the symbols show.
void showSwitch(pw::ui::Widget* button);
/// Its completed touch: the click, the button's bright state flipped and the choice stored
/// and shown from it.
void flipSwitch(pw::ui::Widget* button);

}  // namespace ColourSymbols
