// Refitting the running scene when the window changes size.
#include "hosts/desktop/SceneRefit.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvGameLayer.h"
#include "game/app/kvLoadingLayer.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"

namespace {

// Whether the running scene holds the play screen (compared by address only: the main
// control's pointer may outlive a scene that is gone).
bool playScreenRuns(const kvMainControl& control, const pw::Scene& scene) {
    const pw::Node* board = control.getGameLayer();
    if (!board) return false;
    for (const pw::Node* child : scene.getChildren()) {
        if (child == board) return true;
    }
    return false;
}

}  // namespace

void refitToFrame(float width, float height) {
    pw::Director* director = pw::Director::getInstance();
    director->setFrameSize(width, height);
    kvMainControl* control = kvMainControl::getInst();
    pw::Scene* scene = director->getRunningScene();
    if (!control || !scene) return;
    AutoFit* fit = control->getAutoFit();
    pw::Vec2 oldMargin(fit->marginX, fit->marginY);
    if (scene->getChildByTag(PopupTag::kLevelMap)) {
        // The level map keeps the design width and takes the frame's shape.
        float dw = control->getConfig() ? control->getConfig()->defaultWidth : 480.f;
        pw::Size frame = director->getFrameSize();
        director->setDesignResolutionSize(dw, frame.height * dw / frame.width,
                                          pw::ResolutionPolicy::NO_BORDER);
    } else {
        control->computeScreenFit();
    }
    pw::Vec2 newMargin(fit->marginX, fit->marginY);

    auto restretch = [](pw::Sprite* picture) {
        picture->setScale(1);
        kvLoadingLayer::stretchToFrame(picture);
    };
    for (pw::Node* child : scene->getChildren()) {
        if (auto* picture = dynamic_cast<pw::Sprite*>(child)) {
            restretch(picture);
        } else if (dynamic_cast<kvLoadingLayer*>(child)) {
            // The loading screen's picture sits in its layer.
            for (pw::Node* inside : child->getChildren()) {
                if (auto* inner = dynamic_cast<pw::Sprite*>(inside)) restretch(inner);
            }
        } else if (child->getPosition() == oldMargin) {
            child->setPosition(newMargin);
        }
    }
    // The play screen places itself by the level start's rules for the new shape.
    if (playScreenRuns(*control, *scene)) {
        if (auto* board = dynamic_cast<GameLayer*>(control->getGameLayer())) {
            board->refitToScreen();
        }
    }
}
