// The bitmap font reader on numbers a damaged .fnt file may hold: ids, pages and kerning pairs
// out of range or not numbers at all are dropped, never converted; sizes stay finite.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/BMFont.h"
#include "tests/support/Harness.h"

using namespace pw;

TEST(BMFontNumbers, ValuesOutOfRangeAreDroppedNotConverted) {
    pwtest::Harness h;
    const std::string fnt =
        "common lineHeight=20 base=16\n"
        "page id=-1 file=\"a.png\"\n"
        "page id=1e10 file=\"a.png\"\n"
        "page id=nan file=\"a.png\"\n"
        "char id=65 x=1 y=2 width=3 height=4 xadvance=5 page=0\n"
        "char id=-1 x=1 width=3 height=4\n"
        "char id=1e10 x=1 width=3 height=4\n"
        "char id=inf x=1 width=3 height=4\n"
        "char id=nan x=1 width=3 height=4\n"
        "char id=66.5 x=1 width=3 height=4\n"
        "char id=67 page=-1\n"
        "char id=68 page=1e10\n"
        "char id=69 page=nan\n"
        "char id=70 x=1e30 y=-1e30 width=inf height=nan xadvance=1e300\n"
        "kerning first=65 second=70 amount=-2\n"
        "kerning first=-1 second=65 amount=1\n"
        "kerning first=65 second=1e10 amount=1\n"
        "kerning first=nan second=65 amount=1\n"
        "kerning first=70 second=65 amount=inf\n";
    auto font = BMFont::parse(fnt, "");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 20);

    const BMGlyph* a = font->glyph(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.origin.x, 1);
    EXPECT_EQ(a->xAdvance, 5);
    for (uint32_t dropped : {0u, 66u, 67u, 68u, 69u, 0xFFFFFFFFu, 1410065408u}) {
        EXPECT_EQ(font->glyph(dropped), nullptr) << dropped;
    }
    const BMGlyph* far = font->glyph(70);
    ASSERT_NE(far, nullptr);
    for (float v : {far->rect.origin.x, far->rect.origin.y, far->rect.size.width,
                    far->rect.size.height, far->xAdvance}) {
        EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_LE(std::fabs(v), 1e7f);
    }
    EXPECT_EQ(font->kerning(65, 70), -2);
    EXPECT_EQ(font->kerning(70, 65), 0);
    EXPECT_EQ(font->kerning(0xFFFFFFFFu, 65), 0);
    EXPECT_EQ(font->page(0), nullptr);

    // A line height that is not a finite positive number leaves no font.
    for (const char* height : {"nan", "inf", "-1", "0"}) {
        EXPECT_EQ(BMFont::parse(std::string("common lineHeight=") + height + "\n", ""), nullptr)
            << height;
    }
}
