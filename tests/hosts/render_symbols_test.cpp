// The colour-blind look in a rendered field: with the symbols on, each of the seven colours
// shows a symbol of its own outline at the bubble's centre, and switching the look off and on
// while the level runs changes the bubbles already on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"
#include "game/app/ColourSymbols.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleKinds.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "hosts/headless/GameBoot.h"
#include "tests/support/TempDir.h"

namespace {

// Which of a 7 x 7 grid of points over a bubble's middle are drawn white: the symbol's face.
using Mask = std::vector<bool>;

// The length comes from `a`, so `b` must be at least as long; masks from look() have 49 entries.
int differing(const Mask& a, const Mask& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

int count(const Mask& m) {
    int n = 0;
    for (bool on : m)
        n += on;
    return n;
}

// Runs level 1 with the symbols on and gives seven visible bubbles the pictures of colours 1 to 7.
// The tests then compare what look() reads from the rendered screen, so they depend on those
// sprites staying where SetUp found them.
class ColourSymbolsField : public ::testing::Test {
protected:
    void SetUp() override {
        pipwick::HeadlessGame::Options options;
        options.searchPaths = pipwick::resourceSearchPaths("");
        options.colourSymbols = true;
        game_ = std::make_unique<pipwick::HeadlessGame>(options);
        ASSERT_TRUE(game_->booted()) << game_->error();
        ASSERT_TRUE(pipwick::finishLoading(6000));
        for (TutorialData& t : GameConfig::getInst()->tutorials)
            t.done = true;
        std::string error;
        ASSERT_TRUE(pipwick::enterLevel(1, error)) << error;
        game_->step(1);
        board_ = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
        ASSERT_NE(board_, nullptr);
        for (int i = 0; i < 3000 && board_->getGameState() != GameLayer::STATE_PLAY; ++i)
            game_->step(1);
        ASSERT_EQ(board_->getGameState(), GameLayer::STATE_PLAY);
        game_->step(60);
        // Seven field bubbles in plain sight, one of each colour (whatever the level has).
        for (int key = 0; key < board_->getCellCount() && shown_.size() < 7; ++key) {
            bubble* b = board_->getBubble(key);
            if (!b || !isColorType(b->type) || !b->getSprite() || !b->getSprite()->isVisible())
                continue;
            pw::Vec2 p = b->getSprite()->getPosition();
            if (p.y < 350 || p.y > 650 || p.x < 40 || p.x > 440) continue;
            // The colour follows from how many bubbles were found before: the first gets 1, the
            // seventh 7. Only the sprite's picture is replaced; the bubble keeps its type.
            int colour = static_cast<int>(shown_.size()) + 1;
            b->getSprite()->setSpriteFrame("bubble_" + std::to_string(colour) + ".png");
            shown_.push_back(b->getSprite());
        }
        // The loop also ends when the cells run out, so a level with too few bubbles inside the
        // window stops here.
        ASSERT_EQ(shown_.size(), 7u);
    }
    // This runs before the fixture's members are destroyed, so the pool is emptied while the game
    // still exists.
    void TearDown() override { pw::AutoreleasePool::getInstance().drain(); }

    // The masks of the seven bubbles as the screen shows them now.
    std::vector<Mask> look() {
        // Each call draws the scene with a new renderer, so a mask never comes from an earlier
        // picture.
        pw::Director* director = pw::Director::getInstance();
        auto renderer = std::make_unique<pw::SoftwareRenderer>();
        pw::SoftwareRenderer* picture = renderer.get();
        director->setRenderer(std::move(renderer));
        director->drawScene();
        const pw::Texture2D* frame = picture->getFrame();
        pw::FrameInfo info = director->getFrameInfo();
        std::vector<Mask> masks;
        for (pw::Sprite* s : shown_) {
            pw::Vec2 world = s->getParent()->convertToWorldSpace(s->getPosition());
            // Half the bubble's width in frame pixels, so the grid grows with the bubble: a 48
            // wide sprite at scale 1 on a frame at scale 1 gives 24. The same value spaces the
            // rows.
            float half = s->getContentSize().width * s->getScaleX() * info.scaleX / 2;
            float cx = info.designOriginInPixels.x + world.x * info.scaleX;
            // 800 is taken as the frame's height, so it must match the size the game is booted
            // with. Rows count down from the top, hence the subtraction.
            float cy = 800 - info.designOriginInPixels.y - world.y * info.scaleY;
            Mask m;
            for (int j = -3; j <= 3; ++j) {
                for (int i = -3; i <= 3; ++i) {
                    // The outermost points lie 3 * 0.17 = 0.51 of the half width from the centre,
                    // about 12 pixels when `half` is 24. Rows are stored top to bottom, so the
                    // centre point is entry 24 of 0 to 48.
                    pw::Color4B c = frame->getPixel(static_cast<int>(cx + i * half * 0.17f),
                                                    static_cast<int>(cy + j * half * 0.17f));
                    // Requiring all three channels to be high rejects a strong single colour,
                    // while 215 still admits slightly shaded white.
                    m.push_back(c.r >= 215 && c.g >= 215 && c.b >= 215);
                }
            }
            masks.push_back(m);
        }
        // `picture` and `frame` must not be used after the renderer is replaced; the masks are
        // copies and outlive it.
        director->setRenderer(nullptr);
        return masks;
    }

    std::unique_ptr<pipwick::HeadlessGame> game_;
    GameLayer* board_ = nullptr;
    // Plain pointers to sprites that belong to the running level. Nothing here keeps them alive,
    // and the tests fire no shot that could remove them.
    std::vector<pw::Sprite*> shown_;
};

}  // namespace

TEST_F(ColourSymbolsField, EachColourShowsASymbolOfItsOwnOutline) {
    std::vector<Mask> masks = look();
    for (size_t a = 0; a < masks.size(); ++a) {
        // Without this minimum, a blank mask could still pass the comparison below by differing
        // from the others.
        EXPECT_GE(count(masks[a]), 4) << "colour " << a + 1 << " shows no symbol";
        for (size_t b = a + 1; b < masks.size(); ++b) {
            EXPECT_GE(differing(masks[a], masks[b]), 5)
                << "colours " << a + 1 << " and " << b + 1 << " carry the same symbol";
        }
    }
}

TEST_F(ColourSymbolsField, SwitchingWhileTheLevelRunsChangesTheBubblesOnScreen) {
    std::vector<Mask> on = look();
    // The override changes the choice and apply() brings the pictures in line with it, so both
    // come before the next look(). The sprites are not given new frames here.
    ColourSymbols::overrideForThisRun(false);
    ColourSymbols::apply();
    std::vector<Mask> off = look();
    for (size_t i = 0; i < off.size(); ++i) {
        SCOPED_TRACE("colour " + std::to_string(i + 1));
        EXPECT_GE(differing(off[i], on[i]), 4) << "the plain bubble still shows a symbol";
    }
    ColourSymbols::overrideForThisRun(true);
    ColourSymbols::apply();
    // Nothing steps the game between the looks, so the masks must match point for point.
    EXPECT_EQ(look(), on);
}

namespace {

// The start screen's "colour symbols" switch, and whether the first colour's picture carries
// its symbol (white at the middle, where the plain bubble has its colour).
struct StartScreen {
    pw::ui::Widget* button = nullptr;
    bool symbolShown = false;
};

// Needs a booted game and leaves it on the start screen. If loading does not finish, the result
// keeps its defaults, a null button and no symbol. The button belongs to the scene and must not be
// used after the game is gone.
StartScreen openStartScreen() {
    StartScreen seen;
    if (!pipwick::finishLoading(6000)) return seen;
    pw::Director::getInstance()->mainLoop(1.0f / 60);
    seen.button = dynamic_cast<pw::ui::Widget*>(
        playscreen::findNode(pw::Director::getInstance()->getRunningScene(), "symbolsBtn"));
    pw::SpriteFrame* frame =
        pw::SpriteFrameCache::getInstance()->getSpriteFrameByName("bubble_1.png");
    if (frame && frame->getTexture()) {
        const pw::Rect& r = frame->getRect();
        pw::Color4B c = frame->getTexture()->getPixel(static_cast<int>(r.getMidX()),
                                                      static_cast<int>(r.getMidY()));
        // The same white limit as in look(), but read from the cached picture itself, with no
        // rendering.
        seen.symbolShown = c.r >= 215 && c.g >= 215 && c.b >= 215;
    }
    return seen;
}

}  // namespace

// The start screen's switch turns the symbols on and off, and the choice survives a restart;
// the command line's one-run choice stores nothing.
TEST(ColourSymbolsSwitch, TheChoiceIsStoredAndSurvivesARestart) {
    // Declared outside the loop because the directory has to carry the stored choice from one game
    // to the next.
    pwtest::TempDir state;
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    options.stateDir = state.path();
    // The order matters: a new directory starts with the symbols off, and the first pass leaves
    // them on for the second. That is why both passes expect !on before the press.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        {
            pipwick::HeadlessGame game(options);
            ASSERT_TRUE(game.booted()) << game.error();
            StartScreen start = openStartScreen();
            ASSERT_NE(start.button, nullptr);
            EXPECT_EQ(start.button->isBright(), !on);
            EXPECT_EQ(start.symbolShown, !on);
            ASSERT_TRUE(start.button->press());
            EXPECT_EQ(start.button->isBright(), on);
            EXPECT_EQ(ColourSymbols::isOn(), on);
            // The default is the opposite of the expected value, so a key that was never stored
            // fails the check.
            EXPECT_EQ(pw::UserDefault::getInstance()->getBoolForKey("colourSymbols", !on), on);
        }
        pipwick::HeadlessGame again(options);
        ASSERT_TRUE(again.booted()) << again.error();
        StartScreen start = openStartScreen();
        ASSERT_NE(start.button, nullptr);
        EXPECT_EQ(start.button->isBright(), on);
        EXPECT_EQ(start.symbolShown, on);
    }

    // The loop's last pass stored "off", so symbols seen in this game come from the option and not
    // from the stored choice.
    options.colourSymbols = true;
    {
        pipwick::HeadlessGame game(options);
        ASSERT_TRUE(game.booted()) << game.error();
        StartScreen start = openStartScreen();
        EXPECT_TRUE(start.symbolShown);
        EXPECT_TRUE(start.button && start.button->isBright());
    }
    options.colourSymbols = false;
    pipwick::HeadlessGame after(options);
    ASSERT_TRUE(after.booted()) << after.error();
    EXPECT_FALSE(openStartScreen().symbolShown) << "one run's choice was stored";
}

// The pause popup's switch works during a level, both ways, and stores the choice.
TEST(ColourSymbolsSwitch, ThePausePopupSwitchesTheSymbolsDuringALevel) {
    pwtest::TempDir state;
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    options.stateDir = state.path();
    pipwick::HeadlessGame game(options);
    ASSERT_TRUE(game.booted()) << game.error();
    // Confirms the starting point the first pass below relies on: symbols off, so the first press
    // switches them on.
    ASSERT_FALSE(openStartScreen().symbolShown);
    for (TutorialData& t : GameConfig::getInst()->tutorials)
        t.done = true;
    std::string error;
    ASSERT_TRUE(pipwick::enterLevel(1, error)) << error;
    game.step(1);
    auto* board = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 3000 && !board->acceptsShot(); ++i)
        game.step(1);
    ASSERT_TRUE(board->onBackKey());
    // The popup gets some frames to appear before its button is searched for in the running scene.
    game.step(30);
    auto* button = dynamic_cast<pw::ui::Widget*>(
        playscreen::findNode(pw::Director::getInstance()->getRunningScene(), "symbolsBtn"));
    ASSERT_NE(button, nullptr);
    pw::SpriteFrame* frame =
        pw::SpriteFrameCache::getInstance()->getSpriteFrameByName("bubble_1.png");
    ASSERT_NE(frame, nullptr);
    for (bool on : {true, false}) {
        // Read again in each pass, before the press. The same frame object is kept throughout, so
        // a new revision means its picture was changed in place.
        unsigned revision = frame->getRevision();
        EXPECT_EQ(button->isBright(), !on);
        ASSERT_TRUE(button->press());
        EXPECT_EQ(button->isBright(), on);
        EXPECT_EQ(pw::UserDefault::getInstance()->getBoolForKey("colourSymbols", !on), on);
        EXPECT_NE(frame->getRevision(), revision) << "the pictures did not change";
    }
}
