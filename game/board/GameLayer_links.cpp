// The calls that shots, matching and falling make into scoring, goals, props and the tutorial,
// with the least each of them does until that concern provides its own: points go straight
// to the level totals and the goal counts its targets; there are no props, creatures or
// tutorial steps yet.

#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"

void GameLayer::addScore(int points, const pw::Vec2&, float, int) {
    GameData::getInstance()->addScore(points);
}

bool GameLayer::showCombo(const pw::Vec2&, int) {
    return false;
}

void GameLayer::collectBubble(float, int key) {
    if (const bubble* b = getBubble(key)) GameData::getInstance()->addTargetNumber(b->type, 1);
}

bool GameLayer::ChangCatMapKey(int, int) {
    return false;
}

void GameLayer::show10BubbleLeft(int) {}

void GameLayer::propUseCheck(const pw::Vec2&, int) {}

void GameLayer::collectEnergy(float, const pw::Vec2&) {}

void GameLayer::collectEnergyTX() {}

bool GameLayer::checkShootTutorial(int, int) {
    return false;
}
