// Loading a sprite sheet again over the frames the cache has: the frames keep their identity
// and take the new pictures, and sprites already showing them draw the new pictures.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// A sheet of one 8 x 8 frame "ball.png" at (x, 0) in a 16 x 8 picture of one colour,
// registered under the name the sheet gives.
std::string sheet(pwtest::Harness& h, const std::string& name, int x, const Color4B& colour) {
    std::string path = h.dir().write(
        name + ".json", "{\"frames\": {\"ball.png\": {\"frame\": {\"x\": " + std::to_string(x) +
                            ", \"y\": 0, \"w\": 8, \"h\": 8}}}, \"meta\": {\"image\": \"" + name +
                            ".png\"}}");
    std::string folder = path.substr(0, path.rfind('/') + 1);
    TextureCache::getInstance()->addTexture(folder + name + ".png",
                                            Texture2D::create(16, 8, colour));
    return path;
}

// The picture a sprite would draw now: its texture's colour and the rect's left edge.
struct Drawn {
    const Texture2D* texture = nullptr;
    float x = -1;
};
class QuadProbe : public NullRenderer {
public:
    void drawQuad(const QuadCommand& q) override {
        last.texture = q.texture;
        last.x = q.texRect.origin.x;
    }
    Drawn last;
};

Drawn draw(Sprite* sprite) {
    QuadProbe probe;
    sprite->visit(&probe, AffineTransform::identity(), 255);
    return probe.last;
}

}  // namespace

TEST(SpriteFrameReload, ASheetLoadedOverAnotherSwitchesTheFramesBothWays) {
    pwtest::Harness h;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::string plain = sheet(h, "plain", 0, Color4B(255, 0, 0, 255));
    std::string marked = sheet(h, "marked", 8, Color4B(0, 0, 255, 255));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plain));
    SpriteFrame* frame = cache->getSpriteFrameByName("ball.png");
    ASSERT_NE(frame, nullptr);
    Texture2D* plainPicture = frame->getTexture();
    Sprite* onScreen = Sprite::createWithSpriteFrameName("ball.png");
    ASSERT_EQ(draw(onScreen).texture, plainPicture);

    // Loading one sheet over the other changes the frame in place, and the sprite draws the
    // new picture.
    ASSERT_TRUE(cache->reloadSpriteFramesWithFile(marked));
    EXPECT_EQ(cache->getSpriteFrameByName("ball.png"), frame);
    Texture2D* markedPicture = frame->getTexture();
    EXPECT_NE(markedPicture, plainPicture);
    Drawn now = draw(onScreen);
    EXPECT_EQ(now.texture, markedPicture);
    EXPECT_EQ(now.x, 8);
    EXPECT_EQ(onScreen->getContentSize(), Size(8, 8));

    // A sprite made afterwards shows the new picture too. Adding the plain sheet, loaded
    // once already, does nothing; loading it again brings the plain picture back.
    EXPECT_EQ(draw(Sprite::createWithSpriteFrameName("ball.png")).texture, markedPicture);
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plain));
    EXPECT_EQ(draw(onScreen).texture, markedPicture);
    ASSERT_TRUE(cache->reloadSpriteFramesWithFile(plain));
    now = draw(onScreen);
    EXPECT_EQ(now.texture, plainPicture);
    EXPECT_EQ(now.x, 0);

    // A sheet that cannot be read changes nothing.
    EXPECT_FALSE(cache->reloadSpriteFramesWithFile(h.dir().write("bad.json", "{")));
    EXPECT_EQ(draw(onScreen).texture, plainPicture);
}
