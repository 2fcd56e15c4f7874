// Widgets at work: which widget takes a touch, completed touches, clones that stand on their
// own, list and page view ordering, scrolling and the loading bar's fill.

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/Harness.h"

using namespace pw;
using namespace pw::ui;

namespace {

// Puts widgets into a running scene and drives them with touches and time. A touch goes from the
// harness through the dispatcher to the widget under it, whose callback appends to a vector the
// test compares. Scrolling is read from the inner container's position: y points up, so a 200 high
// list in a 100 high view shows its first item at y = -100 and its last at y = 0. Each test starts
// from a fresh scene with btn.png (40 x 20) and bar.png (100 x 10) registered, and many expected
// points follow from those sizes.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::picture("btn.png", 40, 20);
        uitest::picture("bar.png", 100, 10);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        h.step();
    }
    /// A one-by-one listener under everything that claims every touch it hears.
    void listenBeneath() {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++beneath;
            return true;
        };
        // The listener takes its priority from this node, and z-order -100 puts it below the
        // widgets, so it hears a touch only if no widget above swallowed it.
        Node* floor = Node::create();
        scene->addChild(floor, -100);
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            l, floor);
    }
    // The callback keeps the events pointer, so the vector must live for as long as the button can
    // be touched.
    Button* button(Node* parent, const Vec2& at, std::vector<TouchEventType>* events) {
        Button* b = Button::create("btn.png");
        b->setPosition(at);
        b->addTouchEventListener([events](Ref*, TouchEventType t) { events->push_back(t); });
        parent->addChild(b);
        return b;
    }
    pwtest::Harness h;
    Scene* scene = nullptr;
    int beneath = 0;
};

using E = TouchEventType;

}  // namespace

TEST_F(Widgets, OnlyAVisibleEnabledTouchableWidgetTakesAndSwallowsTheTouch) {
    // The button covers 80..120 by 90..110, so (125, 100) misses it. Turned by 90 degrees it
    // covers 90..110 by 80..120, which brings (100, 118) inside.
    struct Case {
        const char* what;
        void (*setup)(Button*, Layout*);
        Vec2 tap;
        bool taken;
    } cases[] = {
        {"plain", [](Button*, Layout*) {}, Vec2(100, 100), true},
        {"invisible", [](Button* b, Layout*) { b->setVisible(false); }, Vec2(100, 100), false},
        {"parent invisible", [](Button*, Layout* p) { p->setVisible(false); }, Vec2(100, 100),
         false},
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }, Vec2(100, 100), false},
        {"touch disabled", [](Button* b, Layout*) { b->setTouchEnabled(false); }, Vec2(100, 100),
         false},
        {"dim but enabled", [](Button* b, Layout*) { b->setBright(false); }, Vec2(100, 100), true},
        {"beside it", [](Button*, Layout*) {}, Vec2(125, 100), false},
        {"rotated onto the point", [](Button* b, Layout*) { b->setRotation(90); }, Vec2(100, 118),
         true},
        {"outside a clipping panel",
         [](Button*, Layout* p) {
             // The panel now ends at x = 100; the tap at 105 is still on the button but on a part
             // that is clipped away.
             p->setClippingEnabled(true);
             p->setContentSize(Size(100, 200));
         },
         Vec2(105, 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's button and floor node, so at most one listener beneath is there
        // to count the tap.
        scene->removeAllChildren();
        beneath = 0;
        listenBeneath();
        Layout* panel = Layout::create();
        scene->addChild(panel);
        std::vector<E> events;
        Button* b = button(panel, Vec2(100, 100), &events);
        c.setup(b, panel);
        h.tap(c.tap);
        std::vector<E> expected;
        if (c.taken) expected = {E::BEGAN, E::ENDED};
        EXPECT_EQ(events, expected);
        // A taken touch must stop at the widget, and one that is not taken must be heard below
        // exactly once.
        EXPECT_EQ(beneath, c.taken ? 0 : 1);
    }
}

TEST_F(Widgets, OnlyAReleaseInsideCompletesTheTouch) {
    std::vector<E> events;
    Button* b = button(scene, Vec2(100, 100), &events);
    b->loadTexturePressed("btn.png");
    h.touch(TouchPhase::Began, Vec2(100, 100));
    EXPECT_TRUE(b->isHighlighted());
    h.touch(TouchPhase::Moved, Vec2(300, 300));
    EXPECT_FALSE(b->isHighlighted());
    h.touch(TouchPhase::Ended, Vec2(300, 300));
    EXPECT_EQ(events, (std::vector<E>{E::BEGAN, E::MOVED, E::CANCELED}));
    // A callback that removes its own button (popups close themselves) is safe.
    events.clear();
    // Replaces the first listener; were both kept, each event would be recorded twice.
    b->addTouchEventListener([&](Ref* sender, E t) {
        events.push_back(t);
        if (t == E::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    h.tap(Vec2(100, 100));
    EXPECT_EQ(events, (std::vector<E>{E::BEGAN, E::ENDED}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    h.step();
}

TEST_F(Widgets, ALayoutLoadedIntoTheSceneIsTappedByName) {
    Widget* root = LayoutReader::widgetFromJsonString(
        R"({"root": {"type": "Panel", "size": [480, 800], "children": [
             {"type": "ImageView", "name": "board", "position": [240, 400], "image": "bar.png",
              "children": [{"type": "Button", "name": "okBtn", "position": [50, 5],
                            "normal": "btn.png"}]}]}})",
        "popup.ExportJson");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    int clicks = 0;
    Helper::seekWidgetByName(root, "okBtn")->addTouchEventListener([&](Ref*, E t) {
        if (t == E::ENDED) ++clicks;
    });
    // The board spans 190..290 by 395..405, so okBtn's centre at (50, 5) within it is (240, 400)
    // in the scene. The tap by name has to work that out through the tree.
    EXPECT_TRUE(h.tap("okBtn"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, AClonedTreeStandsOnItsOwn) {
    Layout* row = Layout::create();
    row->setName("item_0");
    row->setContentSize(Size(200, 60));
    row->setBackGroundColor(Color3B(1, 2, 3));
    int clicks = 0;
    Button* buy = Button::create("btn.png");
    buy->setName("buyBtn");
    buy->setTag(4);
    buy->setTitleText("x");
    buy->addTouchEventListener([&](Ref*, E t) { clicks += t == E::ENDED; });
    row->addChild(buy);
    row->addChild(Node::create());  // not a widget: not copied

    auto* copy = dynamic_cast<Layout*>(row->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "item_0");
    EXPECT_EQ(copy->getContentSize(), Size(200, 60));
    EXPECT_EQ(copy->getBackGroundColor(), Color3B(1, 2, 3));
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    auto* buyCopy = dynamic_cast<Button*>(Helper::seekWidgetByName(copy, "buyBtn"));
    ASSERT_NE(buyCopy, nullptr);
    EXPECT_NE(buyCopy, buy);
    EXPECT_EQ(buyCopy->getTag(), 4);
    EXPECT_EQ(buyCopy->getTitleText(), "x");
    EXPECT_FALSE(buyCopy->getNormalPicture().empty());

    buyCopy->setTitleText("changed");
    buyCopy->setPosition(300, 300);
    // A panel of 1 x 1 that does not clip leaves its children's touches alone, so the button at
    // (300, 300) can still be tapped below.
    copy->setContentSize(Size(1, 1));
    EXPECT_EQ(buy->getTitleText(), "x");
    EXPECT_EQ(buy->getPosition(), Vec2());
    EXPECT_EQ(row->getContentSize(), Size(200, 60));

    // Both take touches, each where it is; the callback came along.
    scene->addChild(row);
    scene->addChild(copy);
    buy->setPosition(100, 100);
    h.tap(Vec2(300, 300));
    h.tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 2);
    row->removeFromParent();
    h.step();
    h.tap(Vec2(300, 300));
    EXPECT_EQ(clicks, 3);
}

TEST_F(Widgets, ListItemsAreLaidOutInOrder) {
    auto item = [](const char* name, float w, float hgt) {
        Layout* l = Layout::create();
        l->setName(name);
        l->setContentSize(Size(w, hgt));
        return l;
    };
    ListView* list = ListView::create();
    list->setContentSize(Size(100, 100));
    list->setItemsMargin(10);
    list->pushBackCustomItem(item("a", 100, 50));
    list->pushBackCustomItem(item("b", 100, 30));
    list->pushBackCustomItem(item("c", 60, 40));
    list->insertCustomItem(item("first", 100, 20), 0);
    std::vector<std::string> names;
    for (Widget* w : list->getItems())
        names.push_back(w->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b", "c"}));
    // 20 + 50 + 30 + 40 and three margins: 170 high, the first item at the top of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 170));
    // The view is 100 high, so showing the top of 170 needs 100 - 170 = -70.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -70));
    // Positions are lower left corners counted from the bottom: 170 - 20 = 150, then 150 - 10 - 50
    // = 90 for the item "a", and so on down to 0 for the last.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 150));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 90));
    EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(20, 0));  // centred across

    // Putting the item's top at 140 level with the view's top at 100 needs y = -40.
    list->jumpToItem(1);  // "a" (90..140 in the list) at the top edge
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -40));
    // Item 3 has its top at 40, so the top edge would need y = 60, which is past the end and held
    // at 0.
    list->jumpToItem(3);  // as far as the list goes
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    list->jumpToPercentVertical(100);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));

    list->removeItem(1);
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(1)->getName(), "b");
    list->getItem(0)->removeFromParent();  // taken out behind the list's back
    // The removal above bypassed removeItem; the layout pass brings the list's items back in line
    // with its children.
    list->doLayout();
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0)->getName(), "b");

    // Rows taken out of a layout go into the list in the order pushed, whatever their z-order.
    Layout* source = Layout::create();
    Widget* late = item("late", 100, 10);
    Widget* early = item("early", 100, 10);
    source->addChild(late, 1);
    source->addChild(early, 9);
    // Pushing an item that has a parent moves it, which is why source is empty below.
    list->pushBackCustomItem(late);
    list->pushBackCustomItem(early);
    EXPECT_EQ(source->getChildrenCount(), 0u);
    EXPECT_EQ(list->getItem(2), late);
    EXPECT_EQ(list->getItem(3), early);
    EXPECT_GT(late->getPositionY(), early->getPositionY());
    // Takes both rows out again, leaving b and c for the clone at the end.
    list->removeItem(3);
    list->removeLastItem();

    ListView* row = ListView::create();
    row->setDirection(ScrollView::Direction::HORIZONTAL);
    row->setContentSize(Size(50, 20));
    row->pushBackCustomItem(item("l", 30, 20));
    row->pushBackCustomItem(item("r", 30, 20));
    EXPECT_EQ(row->getItem(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(row->getItem(1)->getPosition(), Vec2(30, 0));
    // Two items of 30 make 60 against a view of 50, so the right end is at -10; a time of 0 gets
    // there at once.
    row->scrollToRight(0);
    EXPECT_EQ(row->getInnerContainerPosition(), Vec2(-10, 0));

    // A cloned list holds copies of the items in the same order.
    auto* copy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getItems().size(), 2u);
    EXPECT_EQ(copy->getItem(1)->getName(), "c");
    EXPECT_NE(copy->getItem(1), list->getItem(1));
}

TEST_F(Widgets, ADragInAListScrollsItAndCancelsTheButtonUnderTheFinger) {
    ListView* list = ListView::create();
    list->setContentSize(Size(100, 100));
    list->setPosition(0, 0);
    scene->addChild(list);
    std::vector<E> events;
    for (int i = 0; i < 4; ++i) {
        Layout* row = Layout::create();
        row->setContentSize(Size(100, 50));
        Button* b = Button::create("btn.png");
        b->setPosition(50, 25);
        if (i == 0) b->addTouchEventListener([&](Ref*, E t) { events.push_back(t); });
        row->addChild(b);
        list->pushBackCustomItem(row);
    }
    Vec2 start = list->getInnerContainerPosition();
    // Four rows of 50 make 200 in a view of 100, so the list starts at -100, with the first row at
    // 50..100 on screen.
    EXPECT_EQ(start, Vec2(0, -100));
    h.touch(TouchPhase::Began, Vec2(50, 75));  // the first row's button
    h.touch(TouchPhase::Moved, Vec2(50, 95));
    h.touch(TouchPhase::Moved, Vec2(50, 115));
    h.touch(TouchPhase::Ended, Vec2(50, 115));
    // The list takes the touch over once it becomes a drag: the button sees a cancel and no MOVED.
    EXPECT_EQ(events, (std::vector<E>{E::BEGAN, E::CANCELED}));
    // The finger went from 75 to 115, so the list moved by the full 40, from -100 to -60.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -60));
    h.stepSeconds(0.6f);  // the flick glides on, to the end at most
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    // A finger that rests before letting go leaves the list where it is.
    h.touch(TouchPhase::Began, Vec2(50, 60));
    h.touch(TouchPhase::Moved, Vec2(50, 40));
    h.touch(TouchPhase::Moved, Vec2(50, 20));
    // Ten frames without movement let the finger's speed run out, so the release starts no glide.
    h.step(10);
    h.touch(TouchPhase::Ended, Vec2(50, 20));
    h.stepSeconds(0.6f);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -40));
    // Dragging far past the end stops at the end.
    h.touch(TouchPhase::Began, Vec2(50, 10));
    h.touch(TouchPhase::Moved, Vec2(50, 900));
    h.touch(TouchPhase::Ended, Vec2(50, 900));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    // A bouncing list gives a little past its end and springs back.
    list->setBounceEnabled(true);
    h.touch(TouchPhase::Began, Vec2(50, 10));
    // The list is at its end already, so all 80 of this pull goes past it, of which 20 at most is
    // shown.
    for (float y = 20; y <= 90; y += 10)
        h.touch(TouchPhase::Moved, Vec2(50, y));
    float pulled = list->getInnerContainerPosition().y;
    EXPECT_GT(pulled, 0);
    EXPECT_LE(pulled, 20);  // a fifth of the view at most
    h.touch(TouchPhase::Ended, Vec2(50, 90));
    h.stepSeconds(0.25f);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    list->setBounceEnabled(false);
    // A timed scroll arrives on time.
    list->scrollToTop(1.0f);
    h.stepSeconds(0.5f);
    Vec2 half = list->getInnerContainerPosition();
    EXPECT_LT(half.y, 0);
    EXPECT_GT(half.y, -100);
    // 0.5 + 0.55 runs just over the 1 s asked for, so that rounding in the frame steps cannot
    // leave it short.
    h.stepSeconds(0.55f);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -100));
}

TEST_F(Widgets, PagesTurnByDragAndReportTheTurn) {
    PageView* pages = PageView::create();
    pages->setContentSize(Size(100, 50));
    scene->addChild(pages);
    for (const char* n : {"p0", "p1", "p2"}) {
        Layout* p = Layout::create();
        p->setName(n);
        pages->addPage(p);
    }
    std::vector<ssize_t> turns;
    // The handler reads the index back from the page view, so the view must set it before it
    // reports.
    pages->addEventListener(
        [&](Ref*, PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(200, 0));
    // A short slow drag settles back; a long one turns to the next page.
    h.touch(TouchPhase::Began, Vec2(50, 25));
    // Twenty in steps of 2 is a fifth of a page at low speed, so neither distance nor speed turns
    // it.
    for (float x = 48; x >= 30; x -= 2)
        h.touch(TouchPhase::Moved, Vec2(x, 25));
    h.touch(TouchPhase::Ended, Vec2(30, 25));
    h.stepSeconds(0.4f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    h.touch(TouchPhase::Began, Vec2(90, 25));
    for (float x = 88; x >= 20; x -= 2)
        h.touch(TouchPhase::Moved, Vec2(x, 25));
    h.touch(TouchPhase::Ended, Vec2(20, 25));
    h.stepSeconds(0.4f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-100, 0));
    pages->setCurrentPageIndex(7);  // clamped
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // The drag that settled back reported nothing, and the clamped jump to 7 reported page 2 once.
    EXPECT_EQ(turns, (std::vector<ssize_t>{1, 2}));
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getPages().size(), 2u);
}

TEST_F(Widgets, ALoadingBarShowsItsShareFromTheChosenEdge) {
    // The picture is 100 wide, so a percentage is also a width: 25 from the right starts at 75,
    // 250 is held at 100 and -3 at 0.
    struct Case {
        float percent;
        LoadingBar::Direction dir;
        Rect expected;  // world box; the bar is 100 x 10 centred on (50, 5)
    } cases[] = {
        {0, LoadingBar::Direction::LEFT, Rect()},
        {25, LoadingBar::Direction::LEFT, Rect(0, 0, 25, 10)},
        {25, LoadingBar::Direction::RIGHT, Rect(75, 0, 25, 10)},
        {250, LoadingBar::Direction::LEFT, Rect(0, 0, 100, 10)},
        {-3, LoadingBar::Direction::RIGHT, Rect()},
    };
    for (const Case& c : cases) {
        LoadingBar* bar = LoadingBar::create("bar.png");
        bar->setPosition(50, 5);
        bar->setDirection(c.dir);
        bar->setPercent(c.percent);
        uitest::RecordingRenderer r;
        bar->visit(&r, AffineTransform::identity(), 255);
        // An empty expected box means that no quad at all is drawn, not one of zero width.
        if (c.expected.size.width == 0) {
            EXPECT_TRUE(r.quads.empty()) << c.percent;
        } else {
            ASSERT_EQ(r.quads.size(), 1u) << c.percent;
            EXPECT_EQ(r.worldBox(0), c.expected) << c.percent;
            // The part read from the picture shrinks with the quad; otherwise the whole picture
            // would be squeezed into the share.
            EXPECT_FLOAT_EQ(r.quads[0].texRect.size.width, c.expected.size.width);
        }
    }
}
