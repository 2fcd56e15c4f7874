#pragma once
// What a pack grant asks of the stamina popup while it is open: show the new bottle counts.
// The stamina popup (tag 124 in its scene) implements it.

class kvBottleCountView {
public:
    virtual ~kvBottleCountView() = default;
    /// Shows the bottle rows with the counts as they are now.
    virtual void refreshTili() = 0;
};
