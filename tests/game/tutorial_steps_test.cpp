// The tutorial steps beyond the first two: the dark window and its memory, the prop step's
// two touches, step 12 leading to the swipe step on the first level, the energy bomb step of
// the level with id 2, and the panel styles.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/app/PlayScreenKit.h"
#include "game/board/Bubble.h"
#include "game/board/Tutorial.h"
#include "game/data/GameConfig.h"
#include "tests/game/play_fixture.h"

using playtest::Fixture;
using playtest::Level;

namespace {

// Forty-six rows of two colours: every cell the steps name exists and play goes on.
Level tallLevel() {
    Level l;
    l.grid = playtest::rowsOf(46, 1);
    for (size_t i = 0; i < l.grid.size(); i += 3)
        l.grid[i] = 2;
    return l;
}

Tutorial* overlay() {
    pw::Scene* s = pw::Director::getInstance()->getRunningScene();
    return s ? dynamic_cast<Tutorial*>(s->getChildByTag(123)) : nullptr;
}

// Makes step `id` the one due on the first level (ahead of every other step there).
void dueOnFirstLevel(int id) {
    std::vector<TutorialData>& steps = GameConfig::getInst()->tutorials;
    auto it = std::find_if(steps.begin(), steps.end(),
                           [id](const TutorialData& t) { return t.id == id; });
    ASSERT_NE(it, steps.end()) << "step " << id;
    it->trigger = 0;
    it->done = false;
    std::rotate(steps.begin(), it, it + 1);
}

// Runs frames until the overlay of step `id` shows its panel in full (its highlight is made
// when the panel shows).
bool waitForStep(pwtest::Harness& h, int id) {
    return h.stepUntil(
        [id] {
            Tutorial* t = overlay();
            return t && t->getId() == id && !t->isClosing() && t->getPanel()->isVisible() &&
                   t->getPanel()->getOpacity() == 255;
        },
        3000);
}

void tapAt(pwtest::Harness& h, const pw::Vec2& p) {
    h.touch(pw::TouchPhase::Began, p);
    h.touch(pw::TouchPhase::Ended, p);
}

// A label's text read as one line.
std::string oneLine(pw::Node* label) {
    std::string text = playscreen::getText(label);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

int typeAt(GameLayer* layer, int key) {
    const bubble* b = layer->getBubble(key);
    return b ? b->type : 0;
}

size_t clicks(const pwtest::Harness& h) {
    const std::vector<std::string> played = h.audio().effectsPlayed();
    return size_t(std::count(played.begin(), played.end(), "res/music/click.wav"));
}

int typeOf(const bubble* b) {
    return b ? b->type : 0;
}

// A level open on its tutorial step `id` (made due on the first level).
struct StepScreen {
    Fixture fixture{{tallLevel(), tallLevel(), tallLevel()}};
    pwtest::Harness h{fixture.options()};
    GameLayer* layer = nullptr;

    explicit StepScreen(int id, int level = 1) {
        layer = fixture.open(h, level, true);
        if (!layer) return;
        if (id >= 0) dueOnFirstLevel(id);
    }
};

}  // namespace

TEST(Tutorial, TheSwapStepCutsItsWindowAroundTheSeatAndIsNotRemembered) {
    StepScreen s(1);
    GameLayer* layer = s.layer;
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(waitForStep(s.h, 1));
    Tutorial* t = overlay();
    // The seat bubble took the colour of cell 85; the window is 120 wide around the seat.
    EXPECT_EQ(typeOf(layer->getNextBubble()), typeAt(layer, 85));
    const pw::Vec2 seat = layer->getTutorialPoint(1);
    EXPECT_EQ(t->getTutorialPoint(), seat);
    const pw::Rect area = t->getTouchArea();
    EXPECT_FLOAT_EQ(area.origin.x, seat.x - 60);
    EXPECT_FLOAT_EQ(area.origin.y, seat.y - 60);
    EXPECT_FLOAT_EQ(area.size.width, 120);
    EXPECT_NE(t->getFinger(), nullptr);

    // The dark overlay is a window-sized picture, open at the seat and dark elsewhere.
    auto* dark = dynamic_cast<pw::RenderTexture*>(t->getDarkOverlay());
    ASSERT_NE(dark, nullptr);
    const pw::Texture2D* picture = dark->getTexture();
    const int height = picture->getHeight();
    EXPECT_EQ(picture->getPixel(5, 5).a, 166);
    EXPECT_LT(picture->getPixel(int(seat.x), height - int(seat.y)).a, 100);
    // The overlay layer itself is clear; what it holds is drawn in full.
    EXPECT_EQ(t->getOpacity(), 0);
    for (pw::Node* shown : {t->getDarkOverlay(), t->getFinger(), t->getPanel()})
        EXPECT_EQ(shown->getDisplayedOpacity(), 255);

    // A swallowed touch makes no click; the accepted one does.
    const size_t before = clicks(s.h);
    tapAt(s.h, {240, 600});
    EXPECT_EQ(clicks(s.h), before);
    tapAt(s.h, seat);
    EXPECT_EQ(clicks(s.h), before + 1);
    s.h.step(12);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(layer->getShotsFired(), 0);
    // The swap step is not remembered: it stays due for the next time.
    EXPECT_FALSE(s.h.storedBool("tutorial_1"));
    EXPECT_EQ(GameConfig::getInst()->checkTutorial(0), 1);
}

TEST(Tutorial, APropStepIgnoresATouchBegunOutsideThenArmsThePropAndShoots) {
    StepScreen s(4);
    GameLayer* layer = s.layer;
    ASSERT_NE(layer, nullptr);
    GameConfig::getInst()->addPropNumber(0, 1);  // one aiming sight (the prop of index 0)
    ASSERT_TRUE(waitForStep(s.h, 4));
    Tutorial* t = overlay();
    const pw::Vec2 prop = layer->getTutorialPoint(4);
    EXPECT_EQ(t->getTutorialPoint(), prop);
    EXPECT_NE(prop, pw::Vec2());

    // Begun outside, ended on the prop: ignored altogether.
    s.h.touch(pw::TouchPhase::Began, {240, 600});
    s.h.touch(pw::TouchPhase::Ended, prop);
    EXPECT_EQ(t->getCurrentStep(), 0);
    EXPECT_EQ(layer->getSightActive(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_TUTORIAL);

    // On the prop: the sight is on at once, the launcher takes cell 273's colour and cell 300
    // is the next window.
    s.h.touch(pw::TouchPhase::Began, prop);
    EXPECT_EQ(layer->getSightActive(), 1);
    EXPECT_EQ(typeOf(layer->getShootBubble()), typeAt(layer, 273));
    EXPECT_EQ(t->getCurrentStep(), 1);
    const pw::Vec2 cell = layer->getTutoBBGridPos(300);
    EXPECT_EQ(t->getTutorialPoint(), cell);
    s.h.touch(pw::TouchPhase::Ended, prop);  // outside the new window: nothing
    EXPECT_EQ(t->getCurrentStep(), 1);
    EXPECT_EQ(layer->getShotsFired(), 0);

    // The touch on cell 300 is the shot; the two-touch step is then over.
    ASSERT_GE(cell.y, 250.f) << "cell 300 must lie above the bottom panel";
    tapAt(s.h, cell);
    EXPECT_EQ(layer->getShotsFired(), 1);
    EXPECT_TRUE(t->isClosing());
    s.h.step(12);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(s.h.storedBool("tutorial_4"));
}

TEST(Tutorial, ABubblePropStepArmsItsPropOnTheFirstTapAndShootsWithTheSecond) {
    struct Case {
        int id;
        int propIndex;
        int cell;
    };
    const Case cases[] = {{6, 2, 294}, {7, 3, 414}, {8, 4, 445}};
    for (const Case& c : cases) {
        StepScreen s(c.id);
        GameLayer* layer = s.layer;
        ASSERT_NE(layer, nullptr);
        GameConfig* config = GameConfig::getInst();
        config->addPropNumber(c.propIndex, 1);
        ASSERT_TRUE(waitForStep(s.h, c.id)) << c.id;
        Tutorial* t = overlay();
        const pw::Vec2 prop = layer->getTutorialPoint(c.id);
        EXPECT_EQ(t->getTutorialPoint(), prop) << c.id;

        // A touch that begins on the prop counts only when it ends there.
        s.h.touch(pw::TouchPhase::Began, prop);
        EXPECT_EQ(layer->getSelectedProp(), -1) << c.id;
        s.h.touch(pw::TouchPhase::Ended, prop);
        EXPECT_EQ(layer->getSelectedProp(), c.propIndex) << c.id;
        EXPECT_EQ(typeOf(layer->getShootBubble()), config->getPropByIndex(c.propIndex)->id) << c.id;
        const pw::Vec2 cell = layer->getTutoBBGridPos(c.cell);
        EXPECT_EQ(t->getTutorialPoint(), cell) << c.id;

        ASSERT_GE(cell.y, 250.f) << c.id;
        tapAt(s.h, cell);
        EXPECT_EQ(layer->getShotsFired(), 1) << c.id;
        s.h.step(12);
        EXPECT_EQ(overlay(), nullptr) << c.id;
        EXPECT_TRUE(s.h.storedBool(("tutorial_" + std::to_string(c.id)).c_str())) << c.id;
    }
}

TEST(Tutorial, OnTheFirstLevelStepTwelveLeadsToTheSwipeStepWhichFiresTheDrag) {
    StepScreen s(0);
    GameLayer* layer = s.layer;
    ASSERT_NE(layer, nullptr);
    dueOnFirstLevel(12);
    ASSERT_TRUE(waitForStep(s.h, 12));
    // Step 12 darkens the whole screen and takes a touch anywhere.
    auto* dark = dynamic_cast<pw::RenderTexture*>(overlay()->getDarkOverlay());
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->getTexture()->getPixel(240, 400).a, 166);
    tapAt(s.h, {100, 700});
    EXPECT_EQ(layer->getTutorialIndex(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_TUTORIAL_START);

    // Step 0: the launcher bubble takes cell 77's colour; a drag aims and its end fires.
    ASSERT_TRUE(waitForStep(s.h, 0));
    Tutorial* t = overlay();
    // The step-12 overlay closing on its own time leaves the new step in charge.
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_TUTORIAL);
    EXPECT_EQ(typeOf(layer->getShootBubble()), typeAt(layer, 77));
    s.h.touch(pw::TouchPhase::Began, {200, 600});
    s.h.touch(pw::TouchPhase::Moved, {210, 620});
    s.h.touch(pw::TouchPhase::Moved, {230, 650});
    EXPECT_EQ(t->getCurrentStep(), 0);  // moves are handed on but not counted
    EXPECT_TRUE(layer->isTouching());
    s.h.touch(pw::TouchPhase::Ended, {230, 650});
    EXPECT_EQ(layer->getShotsFired(), 1);
    s.h.step(12);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_PLAY);
}

namespace {

void energyBombStep(StepScreen& s, GameLayer* layer) {
    // Step 3 is due on this level first: a touch anywhere ends it.
    ASSERT_TRUE(waitForStep(s.h, 3));
    tapAt(s.h, {240, 600});
    ASSERT_TRUE(playtest::playUntilPlaying(s.h, layer, 120));

    tapAt(s.h, {240, 600});
    EXPECT_EQ(layer->getShotsFired(), 1);
    ASSERT_TRUE(waitForStep(s.h, 9));
    Tutorial* t = overlay();
    EXPECT_EQ(typeOf(layer->getShootBubble()), BubbleType::ENERGY_BOMB);

    // The first touch moves the window to cell 154 and shows the second text; the second is
    // the shot.
    tapAt(s.h, {240, 600});
    EXPECT_EQ(t->getCurrentStep(), 1);
    const pw::Vec2 cell = layer->getTutoBBGridPos(154);
    EXPECT_EQ(t->getTutorialPoint(), cell);
    s.h.stepSeconds(1.1f);
    EXPECT_TRUE(t->getPanel()->isVisible());
    EXPECT_EQ(oneLine(playscreen::findNode(t->getPanel(), "tutorialType1")),
              GameConfig::getInst()->getTutorialDataById(9)->texts.at(1));
    EXPECT_TRUE(playscreen::findNode(t->getPanel(), "tutorialType1")->isVisible());
    EXPECT_FALSE(playscreen::findNode(t->getPanel(), "tutorialType2")->isVisible());
    tapAt(s.h, cell);
    EXPECT_EQ(layer->getShotsFired(), 2);
    s.h.step(12);
    EXPECT_EQ(overlay(), nullptr);
    // Neither step is remembered: both show again when this level is played again.
    EXPECT_FALSE(GameConfig::getInst()->getTutorialStatus(3));
    EXPECT_FALSE(GameConfig::getInst()->getTutorialStatus(9));
    EXPECT_FALSE(s.h.storedBool("tutorial_9"));
}

}  // namespace

TEST(Tutorial, OnTheLevelWithIdTwoTheFirstShotOpensTheEnergyBombStep) {
    // The second text is a plain line whichever panel the step opens with.
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        StepScreen s(-1, 3);
        GameLayer* layer = s.layer;
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getLevelData()->id, 2);
        for (TutorialData& step : GameConfig::getInst()->tutorials)
            if (step.id == 9) step.style = style;
        energyBombStep(s, layer);
    }
}

TEST(Tutorial, ThePanelShowsTheStyleOfTheStep) {
    struct Case {
        int id;
        const char* shown;
        const char* hidden;
        const char* label;
    };
    const Case cases[] = {
        {2, "tutorialType1", "tutorialType2", "tutorialType1"},
        {13, "tutorialType2", "tutorialType1", "tutoText"},
    };
    for (const Case& c : cases) {
        StepScreen s(c.id);
        ASSERT_NE(s.layer, nullptr);
        ASSERT_TRUE(waitForStep(s.h, c.id)) << c.id;
        pw::Node* panel = overlay()->getPanel();
        const TutorialData* record = GameConfig::getInst()->getTutorialDataById(c.id);
        EXPECT_TRUE(playscreen::findNode(panel, c.shown)->isVisible()) << c.id;
        EXPECT_FALSE(playscreen::findNode(panel, c.hidden)->isVisible()) << c.id;
        // The text is the step's, broken into lines that stay inside the panel.
        pw::Node* label = playscreen::findNode(panel, c.label);
        EXPECT_EQ(oneLine(label), record->texts.at(0)) << c.id;
        EXPECT_NE(playscreen::getText(label).find('\n'), std::string::npos) << c.id;
        EXPECT_LE(label->getContentSize().width * label->getScaleX(),
                  label->getParent()->getContentSize().width - 40)
            << c.id;
    }
}
