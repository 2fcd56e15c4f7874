// The game's bitmap fonts: which glyphs, sizes and colours each one gets.
#include "tools/artgen/Fonts.h"

#include "tools/artgen/Palette.h"

namespace artgen {
namespace {

using namespace palette;

// Digits and the marks that go with numbers: signs, times, clocks, counts, percentages.
const std::string kNumberChars = "0123456789+-x\xC3\x97:/.,% ";

TextStyle numbers(float size, const Color& top, const Color& bottom, const Color& outline) {
    TextStyle s = titleStyle(size, outline);
    s.top = top;
    s.bottom = bottom;
    return s;
}

}  // namespace

std::vector<BitmapFontSpec> bitmapFonts() {
    const std::string ui = "res/ui/";
    return {
        // Points rising from popped bubbles.
        {"res/font/number.fnt", numbers(26, kWhite, rgb(255, 236, 160), rgb(150, 60, 10)),
         kNumberChars},
        // The combo count beside the combo badge.
        {"res/font/combnum.fnt",
         numbers(44, rgb(255, 250, 170), rgb(255, 160, 20), rgb(140, 40, 10)), kNumberChars},
        // A price the player cannot pay, and countdown clocks.
        {"res/font/clock_cnt2.fnt",
         numbers(24, rgb(255, 150, 140), rgb(230, 40, 40), rgb(90, 10, 10)), kNumberChars},
        // Counts on prop buttons.
        {ui + "font/game_time.fnt", numbers(20, kWhite, rgb(230, 240, 255), rgb(30, 50, 110)),
         kNumberChars},
        // Gold won, beside the chest.
        {ui + "fnt/rewardcoin-export.fnt",
         numbers(40, rgb(255, 252, 190), rgb(255, 180, 30), rgb(120, 50, 0)), kNumberChars},
        // Prices and stamina.
        {ui + "font/shuzitili.fnt", numbers(24, kWhite, rgb(255, 244, 214), kInk), kNumberChars},
        // Gold and prop amounts.
        {ui + "font/shuzi_jinbi_fnt.fnt",
         numbers(24, rgb(255, 250, 190), rgb(255, 200, 50), rgb(130, 60, 10)), kNumberChars},
        // Letters for layouts: white titles, dark text on panels, gold headings.
        {ui + "font/white.fnt", titleStyle(26), latinCharacters()},
        {ui + "font/brown.fnt", bodyStyle(22), latinCharacters()},
        {ui + "font/gold.fnt", goldStyle(34), latinCharacters()},
    };
}

}  // namespace artgen
