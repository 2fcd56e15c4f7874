// A screenshot of a laid-out level: every colour bubble of the board shows its own picture
// at its cell's centre, at the design's shape and on frames cropped by the screen fit, and
// bubbles of different colours look different.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleKinds.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "hosts/headless/GameBoot.h"

namespace {

using pw::Color4B;

// The distance is the largest difference in a single channel, with alpha left out: (200,10,10)
// against (190,40,10) gives 30, not 40. The limits 24, 8 and 40 in the test are in this measure.
int far(const Color4B& a, const Color4B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string text(const Color4B& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The colour at the middle of a sprite's own picture.
Color4B pictureCentre(const pw::Sprite& sprite) {
    // The rect places the picture inside its texture, so a rect from x 100 with width 40 is read
    // at column 120.
    const pw::Rect& r = sprite.getTextureRect();
    return sprite.getTexture()->getPixel(static_cast<int>(r.getMidX()),
                                         static_cast<int>(r.getMidY()));
}

}  // namespace

TEST(RenderLevel, EachBubbleShowsItsColourAtItsCellCentre) {
    struct Case {
        int level;
        float width, height;
    };
    // The width to height ratios are 0.6, 0.6, 0.9 and 0.48, so beside the design's shape there is
    // a wider frame and a taller one.
    const Case cases[] = {{1, 480, 800}, {2, 480, 800}, {1, 720, 800}, {3, 480, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " on " + std::to_string(int(c.width)) +
                     "x" + std::to_string(int(c.height)));
        pipwick::HeadlessGame::Options options;
        options.searchPaths = pipwick::resourceSearchPaths("");
        options.frameWidth = c.width;
        options.frameHeight = c.height;
        pipwick::HeadlessGame game(options);
        ASSERT_TRUE(game.booted()) << game.error();
        ASSERT_TRUE(pipwick::finishLoading(6000));
        std::string error;
        // The cells are looked at without the tutorial's overlay.
        for (TutorialData& t : GameConfig::getInst()->tutorials)
            t.done = true;
        ASSERT_TRUE(pipwick::enterLevel(c.level, error)) << error;
        game.step(1);
        auto* board = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
        ASSERT_NE(board, nullptr);
        // The wait ends at play or after 3000 steps; the assertion after it tells the two apart.
        for (int i = 0; i < 3000 && board->getGameState() != GameLayer::STATE_PLAY; ++i)
            game.step(1);
        ASSERT_EQ(board->getGameState(), GameLayer::STATE_PLAY);
        game.step(60);  // the announcement has gone

        pw::Director* director = pw::Director::getInstance();
        auto renderer = std::make_unique<pw::SoftwareRenderer>();
        // The raw pointer has to be taken before the move, which leaves `renderer` empty.
        pw::SoftwareRenderer* picture = renderer.get();
        director->setRenderer(std::move(renderer));
        director->drawScene();
        const pw::Texture2D* frame = picture->getFrame();
        ASSERT_NE(frame, nullptr);
        pw::FrameInfo info = director->getFrameInfo();

        int checked = 0;
        std::map<int, Color4B> colourOf;  // the picture each colour type showed
        for (int key = 0; key < board->getCellCount(); ++key) {
            bubble* b = board->getBubble(key);
            if (!b || b->type < BubbleType::FIRST_COLOR || b->type > BubbleType::LAST_COLOR)
                continue;
            pw::Sprite* sprite = b->getSprite();
            if (!sprite || !sprite->getTexture() || !sprite->isVisible()) continue;
            // The top board hangs over the field's top strip.
            const pw::Node* top = board->getChildByName("floor");
            // The two heights share a coordinate space only when the sprite, like the floor node,
            // is a direct child of the board. With the floor at y 700 and 60 high, sprites at y
            // 640 or above are skipped.
            if (top && sprite->getParent() == board &&
                sprite->getPosition().y >= top->getPosition().y - top->getContentSize().height)
                continue;
            pw::Vec2 world = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
            // World y grows upwards while pixel rows count down from the top, so y is subtracted
            // from the frame's height. With origin 0 and scale 1 on an 800 high frame, world (100,
            // 300) becomes pixel (100, 500).
            int px = static_cast<int>(info.designOriginInPixels.x + world.x * info.scaleX);
            int py =
                static_cast<int>(c.height - info.designOriginInPixels.y - world.y * info.scaleY);
            // Cropping can put a bubble's centre outside the frame, where there is no pixel to
            // compare.
            if (px < 2 || py < 2 || px >= c.width - 2 || py >= c.height - 2) continue;
            Color4B want = pictureCentre(*sprite);
            Color4B got = frame->getPixel(px, py);
            EXPECT_LE(far(got, want), 24)
                << "cell " << key << " (type " << b->type << ") at " << px << "," << py << ": "
                << text(got) << ", its picture " << text(want);
            // emplace keeps an entry that is already there, so later bubbles of a type are
            // compared with the first one's picture.
            auto seen = colourOf.emplace(b->type, want);
            EXPECT_LE(far(seen.first->second, want), 8) << "type " << b->type << " changes";
            ++checked;
        }
        // Bubbles are skipped for several reasons above; without this minimum, a board where none
        // was checked would pass.
        EXPECT_GE(checked, 10) << "a level shows a field of bubbles";
        EXPECT_GE(colourOf.size(), 2u);
        for (auto a = colourOf.begin(); a != colourOf.end(); ++a) {
            for (auto b = std::next(a); b != colourOf.end(); ++b) {
                EXPECT_GE(far(a->second, b->second), 40)
                    << "types " << a->first << " and " << b->first << " look alike";
            }
        }
        // The pool is emptied while `game` still exists, since it is destroyed at the end of this
        // pass.
        pw::AutoreleasePool::getInstance().drain();
    }
}
