#pragma once
// Firing a shot in a benchmark as a finger does: a touch and its release at the point the
// launcher aims at for that angle (the same point scripted shots use).

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "game/board/GameLayer.h"
#include "game/board/ShotRules.h"

namespace benchshot {

inline void fire(GameLayer* layer, float degrees) {
    pw::Vec2 aim = ShotRules::aimPointAt(layer->getGunPosition(), degrees);
    pw::Director* director = pw::Director::getInstance();
    director->handleTouch(pw::TouchPhase::Began, 0, aim);
    director->handleTouch(pw::TouchPhase::Ended, 0, aim);
}

}  // namespace benchshot
