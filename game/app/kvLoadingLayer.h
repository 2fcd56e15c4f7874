#pragma once
// The loading screen: loads one sprite sheet of the configured list every fifth frame, then
// switches to the start screen.

#include "engine/scene/Layer.h"

namespace pw {
class Sprite;
}

class kvLoadingLayer : public pw::Layer {
public:
    static kvLoadingLayer* create();
    void onEnter() override;
    void update(float dt) override;

    /// Centres a full-window picture and stretches it along one axis so that its aspect
    /// ratio is the frame's.
    static void stretchToFrame(pw::Sprite* picture);

    int getStepIndex() const { return stepIndex_; }

private:
    int stepIndex_ = 0;
    int frameCounter_ = 0;
};
