#pragma once
// The screen-fit record: how the design area is stretched over the device's frame, and
// where full-screen layers are placed (at marginX, marginY), in design units.

struct AutoFit {
    float offsetX = 0;
    float offsetY = 0;
    float scale = 1;
    float marginX = 0;
    float marginY = 0;

    /// The fit of a frame of (fw, fh) pixels over a design size of (dw, dh).
    static AutoFit compute(float fw, float fh, float dw, float dh);

    /// The height of the design area the player sees: 800 with a vertical offset, the window
    /// height without a horizontal one, else the design height and both vertical margins.
    float visibleHeight(float windowHeight, float designHeight) const {
        if (offsetY >= 0.00001f) return 800;
        if (offsetX < 0.00001f) return windowHeight;
        return designHeight + 2 * marginY;
    }
};
