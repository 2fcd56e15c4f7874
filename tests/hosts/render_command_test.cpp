// pipwick render: screenshots of screens and levels, and clear answers to bad requests.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "hosts/headless/Commands.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

// A path with no file must come back as an empty string here, which the refusal test below relies
// on to see that nothing was written.
std::vector<unsigned char> bytesOf(const std::string& path) {
    std::string s = pwtest::readFile(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

// A picture written by the command, decoded; nullptr when there is none.
pw::Texture2D* picture(const std::string& path) {
    return pw::Texture2D::createWithPNG(bytesOf(path));
}

// Decoded pictures are autoreleased; no frame loop runs here, so the pool is drained when
// the test ends.
class RenderCommandTest : public ::testing::Test {
protected:
    // The pool is shared by the whole process. Draining it after the test body keeps decoded
    // pictures valid for the body's checks and stops them from piling up across tests.
    void TearDown() override { pw::AutoreleasePool::getInstance().drain(); }
};

}  // namespace

TEST_F(RenderCommandTest, RefusesMalformedRequests) {
    pwtest::TempDir dir;
    const std::string out = dir.file("shot.png");
    // The empty case ends up as render with only --out, so it names neither a screen nor a level;
    // the second case names both. The lone "--screen" is followed directly by the appended --out.
    const Args cases[] = {
        {},
        {"--screen", "start", "--level", "1"},
        {"--screen", "nowhere"},
        {"--level", "0"},
        {"--level", "two"},
        {"--screen", "start", "--frames", "-1"},
        {"--screen", "start", "--frames", "1000000000"},
        {"--screen", "start", "--size", "480"},
        {"--screen", "start", "--size", "0x800"},
        {"--screen", "start", "--size", "480x99999"},
        {"--screen", "start", "--size", "-480x800"},
        {"--screen", "start", "--seed", "-5"},
        {"--screen", "start", "--zoom", "2"},
        {"--screen", "start", "extra"},
        {"--screen"},
    };
    for (const Args& c : cases) {
        Args args{"render"};
        args.insert(args.end(), c.begin(), c.end());
        args.insert(args.end(), {"--out", out});
        std::string line;
        for (const std::string& a : c)
            line += a + " ";
        EXPECT_EQ(pipwick::runPipwick(args), 2) << line;
        // All cases share one output path, so a refused request that still wrote a picture would
        // show here and in the cases after it.
        EXPECT_TRUE(pwtest::readFile(out).empty()) << line;
    }
}

// Exit code 1 marks a request that is well formed but cannot be met, as opposed to 2 for a
// malformed one. Each case carries its own --out because in the second the missing folder is the
// very thing tested.
TEST_F(RenderCommandTest, SaysWhenItCannotShowWhatWasAsked) {
    pwtest::TempDir dir;
    const Args cases[] = {
        {"--level", "100000", "--out", dir.file("far.png")},
        {"--screen", "start", "--out", dir.file("no/such/folder/start.png")},
    };
    for (const Args& c : cases) {
        Args args{"render"};
        args.insert(args.end(), c.begin(), c.end());
        EXPECT_EQ(pipwick::runPipwick(args), 1) << c[0] << " " << c[1];
    }
}

// Each request gives a picture of the asked size that shows something (many colours, not one
// flat fill), and the same request gives the same picture.
TEST_F(RenderCommandTest, WritesTheSameScreenshotForTheSameRequest) {
    pwtest::TempDir dir;
    // The level case gives no --size, so its 480 by 800 is the size the command uses by default.
    const struct {
        Args args;
        int width, height;
    } cases[] = {
        {{"--screen", "start", "--size", "240x400", "--frames", "3", "--seed", "7"}, 240, 400},
        {{"--level", "1", "--frames", "200"}, 480, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // Both runs happen in this one process, so state left behind by the first run that changes
        // the drawing would make the second file differ.
        for (const char* name : {"a.png", "b.png"}) {
            Args args{"render"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            args.insert(args.end(), {"--out", dir.file(name)});
            ASSERT_EQ(pipwick::runPipwick(args), 0);
        }
        pw::Texture2D* shot = picture(dir.file("a.png"));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getWidth(), c.width);
        EXPECT_EQ(shot->getHeight(), c.height);
        // The files are compared byte for byte, so the PNG encoding has to repeat exactly as well
        // as the pixels.
        EXPECT_EQ(pwtest::readFile(dir.file("a.png")), pwtest::readFile(dir.file("b.png")));
        std::set<uint32_t> colours;
        // Every fourth pixel in both directions is enough: a 240 by 400 picture gives 60 times
        // 100, or 6000 samples.
        for (int y = 0; y < shot->getHeight(); y += 4) {
            for (int x = 0; x < shot->getWidth(); x += 4) {
                pw::Color4B p = shot->getPixel(x, y);
                // The colour is packed into one number without its alpha, so red 1, green 2, blue
                // 3 becomes 0x010203, and pixels differing only in alpha count once.
                colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            }
        }
        EXPECT_GE(colours.size(), 50u) << "the picture is next to blank";
    }
}

TEST_F(RenderCommandTest, ShowsEveryEconomyPopup) {
    pwtest::TempDir dir;
    for (const char* screen : {"daily", "wheel", "shop", "gift", "buyprop"}) {
        SCOPED_TRACE(screen);
        const std::string out = dir.file(std::string(screen) + ".png");
        ASSERT_EQ(
            pipwick::runPipwick({"render", "--screen", screen, "--frames", "30", "--out", out}), 0);
        // Exit code 0 alone does not prove a usable file, so the output must also decode as a PNG.
        EXPECT_NE(picture(out), nullptr);
    }
}
