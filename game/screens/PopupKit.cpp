// Helpers the level popups share (layout placement, touch handlers, labels, the click).

#include "game/screens/PopupKit.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/GameLayer_goal.h"
#include "game/data/GameConfig.h"

namespace popupkit {

// Checks the vertical offset first, so a fit with both offsets set still gives 800; without a fit
// the window height is used. With only a horizontal offset, a design height of 800 and a marginY
// of 20 give 840.
float visibleHeight() {
    kvMainControl* mc = kvMainControl::getInst();
    const AutoFit* fit = mc ? mc->getAutoFit() : nullptr;
    const GameConfig* config = GameConfig::getInst();
    if (fit && fit->offsetY >= 0.00001f) return 800;
    if (!fit || fit->offsetX < 0.00001f) return windowSize().height;
    return (config ? config->defaultHeight : 800.f) + 2 * fit->marginY;
}

pw::Size windowSize() {
    return pw::Director::getInstance()->getWinSize();
}

// The container joins the popup before the file is read, so a failed load leaves an empty
// container and layer behind and returns null. Callers must check the result.
pw::Node* addLayout(pw::Node* popup, const std::string& file) {
    kvMainControl* mc = kvMainControl::getInst();
    const AutoFit* fit = mc ? mc->getAutoFit() : nullptr;
    pw::Node* container = pw::Node::create();
    container->setPosition(fit ? pw::Vec2(fit->marginX, fit->marginY) : pw::Vec2());
    popup->addChild(container);
    pw::Layer* layer = pw::Layer::create();
    container->addChild(layer);
    pw::Node* root = playscreen::loadLayout(file);
    if (root) layer->addChild(root);
    return root;
}

// A null node or one that is no widget is ignored, so callers may pass a lookup's result
// unchecked. The listener keeps its own copy of the handler, so whatever the handler captures must
// outlive the widget's touches.
void onClick(pw::Node* widget, std::function<void()> handler) {
    auto* w = dynamic_cast<pw::ui::Widget*>(widget);
    if (!w) return;
    w->setTouchEnabled(true);
    w->addTouchEventListener([handler](pw::Ref*, pw::ui::TouchEventType type) {
        if (type == pw::ui::TouchEventType::ENDED) handler();
    });
}

std::string label(const std::string& key) {
    const GameConfig* config = GameConfig::getInst();
    return config ? config->getLabel(key) : std::string();
}

void click() {
    qzGameSound::playEffect("res/music/click.wav");
}

// Actions on the node's children do not count, so a popup whose buttons are still moving is not
// busy by this test.
bool isBusy(pw::Node* node) {
    return node && node->getNumberOfRunningActions() > 0;
}

}  // namespace popupkit

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace popupkit {

pw::EventListener* swallowTouches(pw::Node* popup) {
    auto* listener = pw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](pw::Touch*, pw::Event*) { return true; };
    pw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, popup);
    return listener;
}

}  // namespace popupkit
