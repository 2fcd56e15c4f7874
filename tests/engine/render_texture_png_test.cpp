// Pictures from PNG files: the header is checked when the file is read, the pixels are
// decoded when they are first needed, and damaged data never crashes or shows garbage.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

std::vector<unsigned char> pngOf3x2() {
    Texture2D* t = Texture2D::create(3, 2, Color4B(10, 20, 30, 255));
    t->setPixel(2, 1, Color4B(200, 100, 50, 128));
    return t->encodePNG();
}

}  // namespace

TEST(PngPicture, SizeIsKnownAtOnceAndPixelsMatchTheFile) {
    pwtest::Harness h;
    Texture2D* t = Texture2D::createWithPNG(pngOf3x2());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getWidth(), 3);
    EXPECT_EQ(t->getHeight(), 2);
    EXPECT_EQ(t->getPixel(0, 0), Color4B(10, 20, 30, 255));
    EXPECT_EQ(t->getPixel(2, 1), Color4B(200, 100, 50, 128));
    EXPECT_EQ(t->getPixels().size(), 3u * 2 * 4);
    // A copy encoded again holds the same pixels.
    Texture2D* again = Texture2D::createWithPNG(t->encodePNG());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixels(), t->getPixels());
}

TEST(PngPicture, AnUnreadableHeaderIsRefused) {
    pwtest::Harness h;
    std::vector<unsigned char> png = pngOf3x2();
    std::vector<std::vector<unsigned char>> cases = {
        {},
        {png.begin(), png.begin() + 12},  // cut inside the header
        std::vector<unsigned char>(png.size(), 0x55),
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Texture2D::createWithPNG(cases[i]), nullptr) << "case " << i;
}

TEST(PngPicture, DamagedDataReadsTransparentWithALogLine) {
    pwtest::Harness h;
    std::vector<unsigned char> png = pngOf3x2();
    png.resize(png.size() - 20);  // the picture data and its end are cut off
    Texture2D* t = Texture2D::createWithPNG(png);
    ASSERT_NE(t, nullptr);
    t->setName("cut.png");
    EXPECT_EQ(t->getPixel(0, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(t->getPixels(), std::vector<uint8_t>(3u * 2 * 4, 0));
    EXPECT_TRUE(h.logged("cut.png"));
}
