// What happens to a flying shot that touches something: it passes through, is swallowed or
// stops. These run inside the physics step (from the contact listener), so they only move
// shots between the play screen's lists and change their motion state; bodies are replaced
// later in the frame, when stopped shots are seated in the grid.

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"

namespace {

const char* const kWaterHitSound = "res/music/waterhit.mp3";

// Moves `shot` from `from` to `to`, keeping its one reference; false when it was not in `from`.
bool moveBetween(std::vector<bubble*>& from, std::vector<bubble*>& to, bubble* shot) {
    auto it = std::find(from.begin(), from.end(), shot);
    if (it == from.end()) return false;
    from.erase(it);
    to.push_back(shot);
    return true;
}

}  // namespace

bool GameLayer::throughBubble(bubble* fieldBubble, bubble* shot) {
    if (!fieldBubble || !shot) return false;
    if (!checkState(fieldBubble->type, shot->type, FILTER_PASSABLE)) return false;
    if (isValidKey(fieldBubble->mapKey)) eraseList.push_back(fieldBubble->mapKey);
    qzGameSound::playEffect(kWaterHitSound);
    return true;
}

void GameLayer::addMoveEndBubble(bubble* shot, bubble* hit, bool atTop) {
    if (!shot || !hit) return;
    if (std::find(movingList.begin(), movingList.end(), shot) == movingList.end()) return;

    auto stop = [&](std::vector<bubble*>& list) {
        shot->moveState = MOVE_STATIC;
        moveBetween(movingList, list, shot);
        shot->removeFlyEffect();
    };

    if (!atTop && hit->type == BubbleType::SWALLOWER) {
        stop(swallowedList);
        qzGameSound::playEffect(kWaterHitSound);
        return;
    }
    if (!atTop && hit->type == BubbleType::STOPPER) {
        stop(landedList);
        if (isValidKey(hit->mapKey)) eraseList.push_back(hit->mapKey);
        qzGameSound::playEffect(kWaterHitSound);
        return;
    }
    // At the top line the shot is its own hit, so a fireball flies on out of the field there.
    if (checkState(hit->type, shot->type, FILTER_PASSABLE)) return;
    if (!atTop && hit->type == BubbleType::WHEEL_HUB && shot->type == BubbleType::FIREBALL) {
        stop(swallowedList);
        addHitFlash(shot->sprite);
        qzGameSound::playEffect(kWaterHitSound);
        return;
    }

    stop(landedList);
    if (shot->sprite) shot->sprite->setLocalZOrder(-5);
    shot->targetKey = atTop ? -1 : hit->mapKey;
    addHitFlash(shot->sprite);
    qzGameSound::playEffect(!atTop && hit->type == BubbleType::STONE ? "res/music/stonehit.mp3"
                                                                     : "res/music/ballhit.mp3");
}
