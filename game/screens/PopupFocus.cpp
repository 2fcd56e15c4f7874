// Menus by keys: finding the top-most popup's buttons, moving the focus among them in reading
// order, and pressing the focused one.
#include "game/screens/PopupFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/app/kvPopupLayer.h"

namespace PopupFocus {
namespace {

// The popups' tags; the start screen and the level map are the screens under them.
constexpr int kPopupTags[] = {PopupTag::kPause,      PopupTag::kFinish,  PopupTag::kStartGame,
                              PopupTag::kShop,       PopupTag::kBuyProp, PopupTag::kDailyReward,
                              PopupTag::kTutorial,   PopupTag::kBuyTili, PopupTag::kGift,
                              PopupTag::kLuckyWheel, PopupTag::kRevive};
// Popups open on the scene or on one of its screens, never deeper.
constexpr int kSearchDepth = 2;
// Buttons whose centres are this close in height sit on one row.
constexpr float kRowTolerance = 12;
constexpr float kFrameGap = 5, kFrameThickness = 4;
const pw::Color4B kFrameColour(255, 226, 60, 255);

pw::EventListenerKeyboard* listener = nullptr;
// The popup and the button the focus was last on. Compared by address with live nodes only,
// never followed: either may be gone.
const pw::Node* focusPopup = nullptr;
const pw::Node* focusButton = nullptr;

bool isPopupTag(int tag) {
    return std::find(std::begin(kPopupTags), std::end(kPopupTags), tag) != std::end(kPopupTags);
}

void findPopups(pw::Node* node, int depth, std::vector<pw::Node*>& out) {
    for (pw::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (isPopupTag(child->getTag())) out.push_back(child);
        if (depth > 1) findPopups(child, depth - 1, out);
    }
}

void findButtons(pw::Node* node, std::vector<pw::ui::Widget*>& out) {
    for (pw::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        auto* w = dynamic_cast<pw::ui::Widget*>(child);
        if (w && w->hasTouchCallback() && !dynamic_cast<pw::ui::ScrollView*>(w)) {
            const pw::Size& size = w->getContentSize();
            pw::Vec2 centre = w->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2));
            if (w->acceptsTouchAt(centre)) out.push_back(w);
        }
        findButtons(child, out);
    }
}

pw::Vec2 centreOf(const pw::ui::Widget* w) {
    const pw::Size& size = w->getContentSize();
    return w->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2));
}

// A frame around the button, as its child so that it follows the button's every move.
void showFrame(pw::ui::Widget* button) {
    const pw::Size& size = button->getContentSize();
    float scale = std::max(0.05f, std::fabs(button->getScaleX()));
    float gap = kFrameGap / scale, t = kFrameThickness / scale;
    pw::Node* frame = pw::Node::create();
    frame->setName(kFrameName);
    float w = size.width + 2 * gap, h = size.height + 2 * gap;
    const pw::Rect bars[] = {{-gap, -gap, w, t},
                             {-gap, size.height + gap - t, w, t},
                             {-gap, -gap, t, h},
                             {size.width + gap - t, -gap, t, h}};
    for (const pw::Rect& r : bars) {
        pw::LayerColor* bar = pw::LayerColor::create(kFrameColour, r.size.width, r.size.height);
        bar->setPosition(r.origin);
        frame->addChild(bar);
    }
    button->addChild(frame, 10000);
}

// The popup's main action: the largest button on screen (the first in reading order of
// equals), where the focus starts.
pw::ui::Widget* largest(const std::vector<pw::ui::Widget*>& buttons) {
    pw::ui::Widget* best = nullptr;
    float bestArea = -1;
    for (pw::ui::Widget* b : buttons) {
        const pw::Size& size = b->getContentSize();
        pw::Vec2 a = b->convertToWorldSpace(pw::Vec2());
        pw::Vec2 c = b->convertToWorldSpace(pw::Vec2(size.width, size.height));
        float area = std::fabs((c.x - a.x) * (c.y - a.y));
        if (area > bestArea + 0.5f) {
            best = b;
            bestArea = area;
        }
    }
    return best;
}

void moveFocus(const std::vector<pw::ui::Widget*>& buttons, pw::ui::Widget* to) {
    for (pw::ui::Widget* b : buttons) {
        if (b != to) b->removeChildByName(kFrameName);
    }
    if (to && !to->getChildByName(kFrameName)) showFrame(to);
    focusButton = to;
}

}  // namespace

pw::Node* topPopup() {
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    std::vector<pw::Node*> popups;
    findPopups(scene, kSearchDepth, popups);
    if (popups.empty()) return nullptr;
    pw::Node::assignDrawOrder(scene);
    return *std::max_element(popups.begin(), popups.end(), [](pw::Node* a, pw::Node* b) {
        return a->getDrawOrder() < b->getDrawOrder();
    });
}

std::vector<pw::ui::Widget*> buttonsOf(pw::Node* popup) {
    std::vector<pw::ui::Widget*> buttons;
    if (!popup) return buttons;
    findButtons(popup, buttons);
    std::stable_sort(buttons.begin(), buttons.end(), [](pw::ui::Widget* a, pw::ui::Widget* b) {
        pw::Vec2 pa = centreOf(a), pb = centreOf(b);
        if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return buttons;
}

pw::ui::Widget* focused() {
    pw::Node* popup = topPopup();
    if (!popup || popup != focusPopup) return nullptr;
    for (pw::ui::Widget* b : buttonsOf(popup)) {
        if (b == focusButton) return b;
    }
    return nullptr;
}

bool handleKey(pw::KeyCode key) {
    int step = 0;
    bool press = false;
    switch (key) {
        case pw::KeyCode::KEY_TAB:
        case pw::KeyCode::KEY_RIGHT_ARROW:
        case pw::KeyCode::KEY_DOWN_ARROW:
            step = 1;
            break;
        case pw::KeyCode::KEY_LEFT_ARROW:
        case pw::KeyCode::KEY_UP_ARROW:
            step = -1;
            break;
        case pw::KeyCode::KEY_ENTER:
        case pw::KeyCode::KEY_SPACE:
            press = true;
            break;
        default:
            return false;
    }
    pw::Node* popup = topPopup();
    if (!popup) return false;
    std::vector<pw::ui::Widget*> buttons = buttonsOf(popup);
    // A popup without buttons (a tutorial step) leaves the keys to whoever listens next.
    if (buttons.empty()) return false;
    pw::ui::Widget* now = focused();
    if (!now || !now->getChildByName(kFrameName)) {
        // The first key shows the focus on the popup's main action; Enter presses nothing
        // unseen.
        focusPopup = popup;
        moveFocus(buttons, now ? now : largest(buttons));
        return true;
    }
    if (press) {
        now->press();
        return true;
    }
    auto at = std::find(buttons.begin(), buttons.end(), now) - buttons.begin();
    int count = static_cast<int>(buttons.size());
    moveFocus(buttons, buttons[static_cast<size_t>(((at + step) % count + count) % count)]);
    return true;
}

void install() {
    pw::EventDispatcher* dispatcher = pw::Director::getInstance()->getEventDispatcher();
    if (listener) {
        dispatcher->removeEventListener(listener);
        listener->release();
    }
    focusPopup = focusButton = nullptr;
    listener = pw::EventListenerKeyboard::create();
    listener->retain();
    listener->onKeyPressed = [](pw::KeyCode key, pw::Event* event) {
        if (handleKey(key) && event) event->stopPropagation();
    };
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
}

}  // namespace PopupFocus
