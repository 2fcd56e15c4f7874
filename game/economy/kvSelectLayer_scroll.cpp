// The level map's page under the finger: dragging and gliding with the clouds in parallax,
// and choosing a level by tapping its button or the marker.
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/data/GameConfig.h"
#include "game/economy/kvSelectLayer.h"

using pw::ui::TouchEventType;
using pw::ui::Widget;

namespace {

/// A release further than this from where the finger landed was a drag, not a tap.
constexpr float kTapSlop = 16.f;

// Only the two end points count, measured in a straight line: a finger that wanders far and comes
// back within 16 units still taps.
bool wasTap(const Widget* sender) {
    return sender->getTouchEndPosition().distance(sender->getTouchBeganPosition()) <= kTapSlop;
}

}  // namespace

// Hands the finger to the scroller and nothing more; the page itself moves in stepScroll, which
// asks the scroller for the new place.
void kvSelectLayer::dragTouch(Widget* sender, TouchEventType type) {
    switch (type) {
        case TouchEventType::BEGAN:
            scroller.touchBegan(page->getPosition(), sender->getTouchBeganPosition());
            break;
        case TouchEventType::MOVED:
            scroller.touchMoved(sender->getTouchMovePosition());
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            scroller.touchEnded();
            break;
    }
}

void kvSelectLayer::stepScroll(float dt) {
    if (!page) return;
    pw::Vec2 before = page->getPosition();
    pw::Vec2 after = scroller.step(before, dt);
    if (after == before) return;
    page->setPosition(after);
    // The clouds follow the step the page really made, not the finger: when the page moves 10,
    // they move 8.
    if (cloudLayer) cloudLayer->setPosition(cloudLayer->getPosition() + (after - before) * 0.8f);
}

void kvSelectLayer::pageViewClick(pw::Ref* sender, TouchEventType type) {
    dragTouch(static_cast<Widget*>(sender), type);
}

void kvSelectLayer::chooseCallback(pw::Ref* sender, TouchEventType type) {
    auto* button = static_cast<Widget*>(sender);
    // The button's tag is its level number. The release goes on to dragTouch even after a tap, so
    // the scroller also learns that the finger is gone.
    if (type == TouchEventType::ENDED && wasTap(button)) chooseLevel(button->getTag());
    dragTouch(button, type);
}

void kvSelectLayer::arcViewCallBack(pw::Ref* sender, TouchEventType type) {
    auto* marker = static_cast<Widget*>(sender);
    if (type != TouchEventType::ENDED || !wasTap(marker)) {
        dragTouch(marker, type);
        return;
    }
    dragTouch(marker, type);
    GameConfig::getInst()->setChooseClickInfo(chosenLevel);
    chooseLevel(chosenLevel);
}

void kvSelectLayer::chooseLevel(int level) {
    GameConfig* config = GameConfig::getInst();
    // A level beyond maxLevel, or a tap while the marker is on its way, is dropped before the
    // click sound.
    if (level > config->maxLevel || markerMoving) return;
    qzGameSound::playEffect("res/music/click.wav");
    kvMainControl* control = kvMainControl::getInst();
    // Both must fail to stop the player: with OneTiliNum at 2, a count of 9 and no reward time
    // opens the buy popup, while 10 goes on to the game.
    if (control->getCurTiliRewardTime() < 1 &&
        control->getCurTiliNum() < 5 * config->OneTiliNum) {
        control->addBuyTiliUI(nullptr, 0);
        return;
    }
    config->setChooseClickInfo(level);
    control->computeScreenFit();
    control->toGameScene();
}
