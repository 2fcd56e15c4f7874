// Menus by keys: the focus starts on the largest button of the top-most popup, walks its
// buttons in reading order and shows a frame on the one it is on, Enter presses it through
// its own completed-touch handler, and without a popup (or with one that has no button) the
// keys go on to the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/kvPopupLayer.h"
#include "game/screens/PopupFocus.h"
#include "tests/support/Harness.h"

using pw::KeyCode;

namespace {

class TestPopup : public kvPopupLayer {
public:
    static TestPopup* create() {
        auto* p = pw::createAutoreleased<TestPopup>();
        p->init();
        return p;
    }
};

class PopupFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::Director* director = pw::Director::getInstance();
        director->setFrameSize(480, 800);
        director->setDesignResolutionSize(480, 800, pw::ResolutionPolicy::NO_BORDER);
        scene_ = pw::Scene::create();
        director->runWithScene(scene_);
        screen_ = pw::Layer::create();
        scene_->addChild(screen_);
        auto* keys = pw::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, pw::Event*) { screenHeard_.push_back(int(k)); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen_);
        PopupFocus::install();
    }

    // A popup under `tag` with buttons at the given centres, each named as given.
    TestPopup* popup(int tag, int z, std::vector<std::pair<std::string, pw::Vec2>> buttons,
                     const std::string& big = "") {
        TestPopup* p = TestPopup::create();
        scene_->addChild(p, z, tag);
        for (const auto& [name, at] : buttons) {
            pw::ui::Widget* b = pw::ui::Widget::create();
            b->setName(name);
            b->setContentSize(name == big ? pw::Size(200, 60) : pw::Size(100, 50));
            b->setAnchorPoint(pw::Vec2(0.5f, 0.5f));
            b->setPosition(at);
            b->setTouchEnabled(true);
            b->addTouchEventListener([this, name](pw::Ref*, pw::ui::TouchEventType t) {
                if (t == pw::ui::TouchEventType::ENDED) pressed_.push_back(name);
            });
            p->addChild(b);
        }
        return p;
    }

    bool key(KeyCode k) { return pw::Director::getInstance()->handleKey(k, true); }
    std::string focus() {
        pw::ui::Widget* w = PopupFocus::focused();
        return w ? w->getName() : "";
    }

    pwtest::Harness harness_;
    pw::Scene* scene_ = nullptr;
    pw::Layer* screen_ = nullptr;
    std::vector<int> screenHeard_;
    std::vector<std::string> pressed_;
};

}  // namespace

TEST_F(PopupFocusTest, KeysWalkTheButtonsInReadingOrderAndEnterPressesTheFocusedOne) {
    // Two on the top row (given right one first), a larger one below: the main action.
    popup(PopupTag::kPause, 10,
          {{"right", {340, 500}}, {"left", {140, 505}}, {"below", {240, 300}}}, "below");
    EXPECT_EQ(focus(), "");
    EXPECT_TRUE(key(KeyCode::KEY_ENTER));  // the first key shows the focus, presses nothing
    EXPECT_EQ(focus(), "below");
    EXPECT_TRUE(key(KeyCode::KEY_TAB));
    EXPECT_EQ(focus(), "left");
    EXPECT_TRUE(pressed_.empty());
    ASSERT_NE(PopupFocus::focused()->getChildByName(PopupFocus::kFrameName), nullptr);

    const struct {
        KeyCode key;
        const char* then;
    } walk[] = {{KeyCode::KEY_TAB, "right"},        {KeyCode::KEY_DOWN_ARROW, "below"},
                {KeyCode::KEY_RIGHT_ARROW, "left"}, {KeyCode::KEY_LEFT_ARROW, "below"},
                {KeyCode::KEY_UP_ARROW, "right"},   {KeyCode::KEY_TAB, "below"}};
    for (const auto& step : walk) {
        EXPECT_TRUE(key(step.key));
        EXPECT_EQ(focus(), step.then);
    }
    // One frame only, on the focused button.
    int frames = 0;
    for (pw::ui::Widget* b : PopupFocus::buttonsOf(PopupFocus::topPopup()))
        frames += b->getChildByName(PopupFocus::kFrameName) != nullptr;
    EXPECT_EQ(frames, 1);

    EXPECT_TRUE(key(KeyCode::KEY_ENTER));
    EXPECT_TRUE(key(KeyCode::KEY_SPACE));
    EXPECT_EQ(pressed_, (std::vector<std::string>{"below", "below"}));
    EXPECT_TRUE(screenHeard_.empty()) << "the screen under the popup heard the keys";
    // Other keys go on.
    EXPECT_FALSE(key(KeyCode::KEY_P));
    EXPECT_EQ(screenHeard_, std::vector<int>{int(KeyCode::KEY_P)});
}

TEST_F(PopupFocusTest, TheFocusIsOnTheTopMostPopupAndSkipsButtonsThatCannotBePressed) {
    popup(PopupTag::kPause, 10, {{"under", {240, 400}}});
    TestPopup* top = popup(PopupTag::kShop, 20, {{"shop", {240, 600}}, {"off", {240, 300}}});
    auto* off = dynamic_cast<pw::ui::Widget*>(top->getChildByName("off"));
    off->setEnabled(false);
    key(KeyCode::KEY_TAB);
    EXPECT_EQ(focus(), "shop");
    key(KeyCode::KEY_TAB);
    EXPECT_EQ(focus(), "shop");
    off->setEnabled(true);
    key(KeyCode::KEY_TAB);
    EXPECT_EQ(focus(), "off");

    // The shop closes: the focus starts again on the popup under it.
    top->removeFromParent();
    EXPECT_EQ(focus(), "");
    key(KeyCode::KEY_TAB);
    EXPECT_EQ(focus(), "under");
    key(KeyCode::KEY_ENTER);
    EXPECT_EQ(pressed_, std::vector<std::string>{"under"});
}

TEST_F(PopupFocusTest, WithoutAPopupOrItsButtonsTheKeysGoOnToTheScreen) {
    EXPECT_FALSE(key(KeyCode::KEY_LEFT_ARROW));
    // A layer under a screen's tag is no popup; a popup with nothing to press lets keys by.
    popup(PopupTag::kStartLayer, 5, {{"start", {240, 400}}});
    popup(PopupTag::kTutorial, 15, {});
    EXPECT_FALSE(key(KeyCode::KEY_ENTER));
    EXPECT_FALSE(key(KeyCode::KEY_TAB));
    EXPECT_EQ(screenHeard_, (std::vector<int>{int(KeyCode::KEY_LEFT_ARROW), int(KeyCode::KEY_ENTER),
                                              int(KeyCode::KEY_TAB)}));
    EXPECT_TRUE(pressed_.empty());
}
