// The play screen's widgets and animations: its layout file, the buttons' handlers, the texts,
// the animation files, and the glow the launcher creature wears while it gathers energy.

#include "engine/armature/Armature.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/board/GameLayer.h"

namespace {

// Looked up by removeLauncherCreature under two parents, so a creature has to carry this tag to be
// found there.
constexpr int kCreatureTag = 6000;

}  // namespace

void GameLayer::loadAnimationFile(const std::string& file) {
    pw::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
}

pw::Node* GameLayer::loadPlayLayout() {
    if (pw::Node* layout = pw::ui::LayoutReader::widgetFromJsonFile("gameLayer.ExportJson"))
        return layout;
    // Without a layout folder set, the file is found under its folder's own name.
    return pw::ui::LayoutReader::widgetFromJsonFile("res/ui/gameLayer.ExportJson");
}

// The listener keeps its own copy of handler and calls it for ENDED alone; the other touch events
// are dropped. Null, or a node that is not a Widget, fails the cast and is left without a
// listener.
void GameLayer::onWidgetClick(pw::Node* widget, std::function<void()> handler) {
    auto* w = dynamic_cast<pw::ui::Widget*>(widget);
    if (!w) return;
    w->setTouchEnabled(true);
    w->addTouchEventListener([handler](pw::Ref*, pw::ui::TouchEventType type) {
        if (type == pw::ui::TouchEventType::ENDED) handler();
    });
}

void GameLayer::setWidgetText(pw::Node* widget, const std::string& text) {
    if (auto* label = dynamic_cast<pw::ui::TextBase*>(widget)) label->setString(text);
}

// May be called again on the same creature: once the bone displays an Armature, the glow is taken
// to be in place and the call returns. A creature without the bone is left unchanged.
void GameLayer::attachUpseeGlow(pw::Node* creature) {
    auto* armature = dynamic_cast<pw::Armature*>(creature);
    pw::Bone* bone = armature ? armature->getBone("xunengtexiao") : nullptr;
    if (!bone || dynamic_cast<pw::Armature*>(bone->getDisplayRenderNode())) return;
    pw::Armature* glow = pw::Armature::create("tx_mz_xn");
    if (!glow) return;
    glow->getAnimation()->play("Animation2");
    bone->addDisplay(glow, 0);
    bone->changeDisplayWithIndex(0, true);
}

void GameLayer::listenToMovements(pw::Node* animation) {
    auto* armature = dynamic_cast<pw::Armature*>(animation);
    if (!armature) return;
    // Just COMPLETE is passed on to playArmatureAnimEnd, with the movement's name. The callback
    // captures this, so the layer has to outlive the animation's events.
    armature->getAnimation()->setMovementEventCallFunc(
        [this](pw::Armature* a, pw::MovementEventType type, const std::string& movement) {
            if (type == pw::MovementEventType::COMPLETE) playArmatureAnimEnd(a, movement, false);
        });
}

void GameLayer::removeLauncherCreature() {
    // The creature may hang under either node. The cast gives both entries one type, without which
    // the braced list could not be deduced.
    for (pw::Node* parent : {static_cast<pw::Node*>(this), bottomPanel}) {
        if (!parent) continue;
        if (auto* creature = dynamic_cast<pw::Armature*>(parent->getChildByTag(kCreatureTag))) {
            creature->removeFromParent();
        }
    }
}
