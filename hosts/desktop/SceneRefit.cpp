#include "hosts/desktop/SceneRefit.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvLoadingLayer.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvPopupLayer.h"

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

    for (pw::Node* child : scene->getChildren()) {
        if (auto* picture = dynamic_cast<pw::Sprite*>(child)) {
            picture->setScale(1);
            kvLoadingLayer::stretchToFrame(picture);
        } else if (child->getPosition() == oldMargin) {
            child->setPosition(newMargin);
        }
    }
}
