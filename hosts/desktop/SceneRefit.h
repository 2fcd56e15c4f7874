#pragma once
// A window that changes size changes the frame under the game: the screen fit is computed
// again for the new frame, and what the running scene placed by the old fit moves to the new
// one (its full-screen layers to the new margins, its background picture re-stretched).

// The play screen lays its field out for the fit it started with, and its touches are read
// by that fit: while it runs, the view shows the same design area whole, as large as the new
// frame holds it (with bars where the shapes differ), and the refit waits until another
// scene runs.

/// The window's drawable area is now `width` x `height` pixels. False when the refit has to
/// wait (the play screen runs); call it again once the scene has changed.
bool refitToFrame(float width, float height);
