#pragma once
// Icons drawn into a square of a given side: coins, hearts, stars, gifts, chests, bottles and
// the symbols of the round buttons.

#include <string>

#include "tools/artgen/Image.h"
#include "tools/artgen/Paint.h"

namespace artgen {

Image coinIcon(int side);
Image gemIcon(int side);
Image heartIcon(int side, bool unlimited = false);
Image starIcon(int side, bool lit);
Image lockIcon(int side);
Image tickIcon(int side);
Image giftIcon(int side, const Color& box, const Color& ribbon);
/// A treasure chest heaped with gold (open) or shut.
Image chestIcon(int w, int h, bool open);
/// A stamina bottle; `size` 1 to 3 grows the bottle and its label.
Image bottleIcon(int side, int size);
/// A pile of coins; `pile` 1 to 6 from a few coins to a sack.
Image goldPileIcon(int side, int pile);
Image clockIcon(int side);
/// A pointing hand, fingertip towards the upper left.
Image fingerIcon(int w, int h);
/// A soft oval shadow.
Image shadowOval(int w, int h);

/// Symbols of round buttons, white with an outline, centred on c.
enum class Glyph {
    Close,
    Back,
    Play,
    Pause,
    MusicOn,
    MusicOff,
    SoundOn,
    SoundOff,
    Retry,
    Home,
    Next,
    Menu,
    Plus,
    Minus,
    Video,
    Shop,
    Gift,
    Wheel,
    Trophy,
    Settings,
    Share,
    Info,
    Like,     // a heart: rate the game
    Social,   // two figures: the game's social page
    Players,  // a game pad: the game-services sign-in
    SymbolsOn,   // a triangle, a dot and a square: the colour-blind symbols
    SymbolsOff,  // the same, struck through
};
void drawGlyph(Image& img, Glyph g, Vec c, float size);

}  // namespace artgen
