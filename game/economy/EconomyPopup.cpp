// The shared pieces of the economy popups.

#include "game/economy/EconomyPopup.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/app/kvLevelMapView.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/data/GameConfig.h"

using namespace pw;

namespace economy {

// Searches depth first, testing the root itself before its children, and the first exact match
// wins: "day" does not match "day_0". A null root gives null, so calls can be nested without a
// check between them.
Node* find(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = find(child, name)) return found;
    return nullptr;
}

void onTap(Node* node, std::function<void(Ref*)> fn) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) return;
    // Of the touch events, ENDED alone reaches `fn`; a press, move or cancel does nothing.
    widget->addTouchEventListener([fn = std::move(fn)](Ref* sender, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED) fn(sender);
    });
}

std::string label(const std::string& key) {
    const GameConfig* config = GameConfig::getInst();
    return config ? config->getLabel(key) : std::string();
}

void playSound(const char* path) {
    qzGameSound::playEffect(path);
}

void playClick() {
    playSound("res/music/click.wav");
}

float popupHeight() {
    const kvMainControl* main = kvMainControl::getInst();
    const GameConfig* config = GameConfig::getInst();
    float design = config && config->defaultHeight > 0 ? config->defaultHeight : 800;
    float margin = main && main->getAutoFit() ? main->getAutoFit()->marginY : 0;
    // The margin counts at top and bottom: a design height of 800 with a margin of 40 gives 880.
    return design + 2 * margin;
}

Node* copyWidget(Node* node) {
    auto* widget = dynamic_cast<ui::Widget*>(node);
    return widget ? widget->clone() : nullptr;
}

void fitWidth(Node* node, float maxWidth) {
    if (!node) return;
    const float width = node->getContentSize().width * node->getScaleX();
    // A text 350 wide at scale 1 with a limit of 280 gets scale 0.8. The result is set on both
    // axes from the x scale, so a different y scale is lost.
    if (width > maxWidth && width > 0) node->setScale(node->getScaleX() * maxWidth / width);
}

void riseAndVanish(Node* node, float seconds) {
    if (!node) return;
    // Lets the fade reach children too, such as the amount hung on a reward icon.
    node->setCascadeOpacityEnabled(true);
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(seconds, Vec2(0, 80)), FadeOut::create(seconds)),
        RemoveSelf::create()));
}

void pulseForever(Node* node) {
    if (!node) return;
    // The scales are absolute, so a node with another scale of its own ends up at 1 after the
    // first beat.
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(2), ScaleTo::create(0.1f, 1.2f),
                                               EaseElasticOut::create(ScaleTo::create(0.5f, 1)))));
}

void wobbleForever(Node* node) {
    if (!node) return;
    // A look only: the effects' generator, so the game's own draws stay as they were.
    auto step = [] { return 1 + pw::EffectRandom::getInstance().zeroTo1(); };
    // step() is drawn twice, while the action is built. The two durations then repeat unchanged,
    // but differ from node to node.
    node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(step(), 1.05f, 0.95f),
                                                           ScaleTo::create(step(), 0.95f, 1.05f))));
}

void spinForever(Node* node, float degreesPerSecond) {
    if (node) node->runAction(RepeatForever::create(RotateBy::create(1, degreesPerSecond)));
}

void slideBoardIn(Node* board, float delay) {
    if (!board) return;
    Vec2 target = board->getPosition();
    // With popupHeight at 880, a board laid out at y = 400 lands at 440; one 600 high starts 720
    // above that, at 1160. The target comes from the current position, so a second call would
    // scale it again.
    target.y *= popupHeight() / 800;
    board->setPosition(target + Vec2(0, 1.2f * board->getContentSize().height));
    FiniteTimeAction* move = EaseBackOut::create(MoveTo::create(0.3f, target));
    board->runAction(delay > 0 ? Sequence::create(DelayTime::create(delay), move) : move);
}

bool flyToLevelMap(Node* icon, MapIcon target) {
    kvLevelMapView* map = kvMainControl::getLevelMap();
    auto* mapNode = dynamic_cast<Node*>(map);
    if (!icon || !icon->getParent() || !mapNode) return false;
    Node* group = find(find(mapNode, "top"), target == MapIcon::Gold ? "addgold" : "addtili");
    Node* goal = find(group, target == MapIcon::Gold ? "goldpic" : "tiliimg");
    if (!goal) return false;
    // Takes the goal's anchor point through world space into the icon's parent, as the two hang in
    // different trees. It is computed once, at take-off.
    Vec2 to = icon->getParent()->convertToNodeSpace(goal->convertToWorldSpaceAR(Vec2()));
    icon->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.6f, to, 60, 1), ScaleTo::create(0.6f, 0.5f)),
        CallFunc::create([target] {
            // The map may have gone while the icon flew.
            if (kvLevelMapView* m = kvMainControl::getLevelMap()) {
                if (target == MapIcon::Gold)
                    m->addGoldEffect();
                else
                    m->addTiliEffect();
            }
        }),
        RemoveSelf::create()));
    return true;
}

}  // namespace economy

EconomyPopup::~EconomyPopup() {
    if (keyListener_) keyListener_->release();
}

// Also false when the layout has no node called `boardName`, so after success board_ is set.
bool EconomyPopup::initWithLayout(const std::string& file, const std::string& boardName) {
    if (!kvPopupLayer::init()) return false;
    Node* layout = ui::LayoutReader::widgetFromJsonFile(file);
    if (!layout) return false;
    root_ = layout;
    const kvMainControl* main = kvMainControl::getInst();
    if (main && main->getAutoFit())
        root_->setPosition(main->getAutoFit()->marginX, main->getAutoFit()->marginY);
    addChild(root_, 1);
    board_ = economy::find(root_, boardName);
    return board_ != nullptr;
}

bool EconomyPopup::onKeyReleased(KeyCode key) {
    if (key != KeyCode::KEY_BACK) return false;
    close();
    return true;
}

void EconomyPopup::onEnter() {
    kvPopupLayer::onEnter();
    // Made once and retained, so the same listener serves again if the popup leaves the scene and
    // returns. The destructor gives that reference back.
    if (!keyListener_) {
        keyListener_ = EventListenerKeyboard::create();
        keyListener_->retain();
        keyListener_->onKeyReleased = [this](KeyCode key, Event* e) {
            if (onKeyReleased(key)) e->stopPropagation();
        };
    }
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener_, this);
}

void EconomyPopup::onExit() {
    // Unregisters the listener, whose callback holds `this`, whenever the popup leaves the scene.
    if (keyListener_)
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_);
    kvPopupLayer::onExit();
}
