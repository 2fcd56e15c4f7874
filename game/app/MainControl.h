#pragma once
// Builds the three scenes (start screen, level map, play screen) around the layers that the
// factories make.

#include "game/app/kvMainControl.h"

namespace pw {
class Layer;
}

class MainControl : public kvMainControl {
public:
    pw::Scene* createStartScene() override;
    pw::Scene* createGameScene() override;
    pw::Scene* creatGameEditorScene() override;
    pw::Scene* createChooseScene() override;

    virtual kvGameLayer* createGameLayer();
    virtual kvGameLayer* createGameEditorLayer();
    virtual pw::Layer* createStartLayer();
    virtual pw::Layer* createSelectLayer();
    /// Whether the daily reward is due when the level map opens.
    virtual bool isDailyRewardDue() { return getDayReward() != 0; }

    pw::Scene* getLastScene() const { return lastScene_; }

protected:
    /// Adds a full-window background picture, when present, stretched to the frame.
    static void addBackground(pw::Scene* scene, const char* file);

    pw::Scene* lastScene_ = nullptr;
};
