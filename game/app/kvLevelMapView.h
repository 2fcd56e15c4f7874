#pragma once
// What the rest of the game may ask of the level map while it is shown: popups over the map
// refresh its gold and stamina displays and play their reward effects on its icons, and tools
// find a level's button. The map layer (tag 115 in its scene) implements it.

namespace pw::ui {
class Widget;
}

class kvLevelMapView {
public:
    virtual ~kvLevelMapView() = default;

    /// Shows the current gold in the top bar.
    virtual void updateGold() = 0;
    /// Shows the current stamina (lives, countdown, "FULL" or the unlimited timer).
    virtual void refreshTiliNum() = 0;
    /// Refreshes the gold label and plays the gold reward sparkle on its icon.
    virtual void addGoldEffect() = 0;
    /// Refreshes the stamina label and plays the stamina reward sparkle on its icon.
    virtual void addTiliEffect() = 0;
    /// The button of the level with index `levelIndex` (0-based), or nullptr.
    virtual pw::ui::Widget* getLevelButton(int levelIndex) = 0;
};
