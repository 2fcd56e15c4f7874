#pragma once
// The game's colours and type styles, shared by every painter so that the pictures belong
// together.

#include "tools/artgen/Image.h"
#include "tools/artgen/Text.h"

namespace artgen::palette {

// Bubble colours 1 to 7 (the first five are the game's tint colours).
constexpr Color kBlue = rgb(20, 123, 239);
constexpr Color kRed = rgb(224, 35, 28);
constexpr Color kYellow = rgb(248, 199, 42);
constexpr Color kPurple = rgb(179, 8, 233);
constexpr Color kGreen = rgb(42, 179, 46);
constexpr Color kPink = rgb(244, 96, 176);
constexpr Color kOrange = rgb(255, 138, 28);
constexpr Color kSilver = rgb(196, 204, 214);

// Interface.
constexpr Color kInk = rgb(92, 46, 18);       // outlines and dark text
constexpr Color kCream = rgb(255, 246, 222);  // panel faces
constexpr Color kCreamShade = rgb(246, 222, 178);
constexpr Color kWood = rgb(196, 112, 50);  // panel rims
constexpr Color kWoodDark = rgb(132, 66, 26);
constexpr Color kGold = rgb(255, 204, 52);
constexpr Color kGoldDark = rgb(214, 134, 18);
constexpr Color kSkyTop = rgb(92, 182, 255);
constexpr Color kSkyBottom = rgb(200, 238, 255);
constexpr Color kNight = rgb(30, 36, 84);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kShadow = Color(0.1f, 0.05f, 0.0f, 0.35f);

// Button faces: top and bottom of the gradient.
struct ButtonColours {
    Color top, bottom, rim;
};
constexpr ButtonColours kButtonGreen{rgb(132, 222, 84), rgb(52, 160, 44), rgb(30, 104, 30)};
constexpr ButtonColours kButtonOrange{rgb(255, 196, 72), rgb(240, 122, 22), rgb(168, 72, 10)};
constexpr ButtonColours kButtonBlue{rgb(108, 190, 255), rgb(36, 110, 222), rgb(22, 64, 150)};
constexpr ButtonColours kButtonRed{rgb(255, 120, 110), rgb(214, 44, 40), rgb(140, 22, 22)};
constexpr ButtonColours kButtonPurple{rgb(206, 140, 255), rgb(140, 60, 220), rgb(86, 30, 150)};
constexpr ButtonColours kButtonGrey{rgb(210, 210, 210), rgb(140, 140, 140), rgb(96, 96, 96)};

/// White, bold, with a dark outline: titles and button words.
TextStyle titleStyle(float size, const Color& outline = kInk);
/// Gold gradient, bold, outlined: big praise words and banners.
TextStyle goldStyle(float size);
/// Dark text on cream panels.
TextStyle bodyStyle(float size);

}  // namespace artgen::palette
