#pragma once
// A window that changes size changes the frame under the game: the screen fit is computed
// again for the new frame, and what the running scene placed by the old fit moves to the new
// one (its full-screen layers to the new margins, its background picture re-stretched). The
// play screen, also during a level, places its layer, its field's top and area, its walls and
// its top board by the level start's rules for the new shape, and reads touches by the new
// fit.

/// The window's drawable area is now `width` x `height` pixels.
void refitToFrame(float width, float height);
