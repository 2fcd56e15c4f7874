// Field scrolling: the field keeps its lowest bubbles a little above the dead line. During
// play it creeps down toward the line and backs off when the bubbles come too close; at the
// start of a level it scrolls up into place. Bubbles far above the screen carry no body.

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"

namespace {

// The line the lowest bubbles keep their distance from.
constexpr float kDeadLineY = 310.f;
// How far above the dead line the field stands when its entry ends.
constexpr float kEntryClearance = 300.f;
// Field speeds, physics metres per second.
constexpr float kScrollSpeed = 6.5f;
constexpr float kFastScrollSpeed = 8.f;
constexpr float kEntrySpeed = 10.f;

float bubbleRadius() {
    const GameConfig* config = GameConfig::getInst();
    return config ? config->getBubbleRadius() : 0.f;
}

// The home y of the lowest occupied cell, or nothing for an empty board. Rows stand one below
// the other, so the lowest occupied cell is in the last row that holds one: only that row and
// the one above it are looked at, from the last cell backwards.
bool lowestOccupiedY(const std::vector<bubble*>& map, int cols, float& y) {
    if (cols <= 0) return false;
    int last = static_cast<int>(map.size()) - 1;
    while (last >= 0 && (!map[size_t(last)] || map[size_t(last)]->type <= BubbleType::EMPTY))
        --last;
    if (last < 0) return false;
    int from = std::max(0, (last / cols - 1) * cols);
    bool found = false;
    for (int key = from; key <= last; ++key) {
        const bubble* b = map[size_t(key)];
        if (!b || b->type <= BubbleType::EMPTY) continue;
        if (!found || b->homePosition.y < y) y = b->homePosition.y;
        found = true;
    }
    return found;
}

void moveBodyBy(b2Body* body, float dyMeters) {
    if (!body) return;
    b2Vec2 p = body->GetPosition();
    body->SetTransform(b2Vec2(p.x, p.y + dyMeters), body->GetAngle());
}

}  // namespace

int GameLayer::checkDeadLine() {
    if (playTime > playTimeLimit) return -1;
    if (gameState < STATE_TUTORIAL_START || gameState > 11) return 3;
    if (playMode == 1 && shotsLeft > 0) return 3;
    if (shotsLeft < 1) return 0;

    float lowest = 0;
    float d = lowestOccupiedY(bubbleMap, mapCols, lowest) ? lowest - kDeadLineY : 8000.f;
    float r = bubbleRadius();
    if (d < 4.5f * r) return 1;
    if (topLineNode && topLineNode->getPositionY() < mapRect.getMaxY() - 79) return 4;
    if (d < 5 * r) return 2;
    return 5;
}

void GameLayer::moveDownBubbleMap(float dt, int command) {
    if (finished) return;
    if (fieldScrollTimer < 0) {
        fieldScrollTimer += dt;
        return;
    }
    fieldScrollTimer = 0.1f;

    bool hasStep = true;
    float s = 0;
    switch (command) {
        case 5:
            s = kScrollSpeed * dt;
            fieldScrollSpeed = kScrollSpeed;
            break;
        case 0:
        case 1:
        case -1:
            s = -kScrollSpeed * dt;
            fieldScrollSpeed = -kScrollSpeed;
            break;
        case 100:
            s = kFastScrollSpeed * dt;
            fieldScrollSpeed = kFastScrollSpeed;
            break;
        case 200:
            s = -kFastScrollSpeed * dt;
            fieldScrollSpeed = -kFastScrollSpeed;
            break;
        case 4: {
            float gap = topLineNode ? topLineNode->getPositionY() - mapRect.getMaxY() + 80 : 0.f;
            fieldScrollSpeed = 0.05f;
            if (static_cast<int>(gap) == 0) {
                hasStep = false;
            } else {
                s = gap * 0.05f;
            }
            break;
        }
        default:
            fieldScrollSpeed = 0;
            hasStep = false;
            break;
    }

    if (playMode == 1) {
        // The wheel turns the field; cells that leave the field's rectangle pop.
        for (bubble* b : bubbleMap) {
            if (!b) continue;
            if (b->type <= BubbleType::EMPTY) {
                b->drawPosition = getBBGridPos(b->mapKey);
            } else if (!mapRect.containsPoint(b->drawPosition)) {
                eraseList.push_back(b->mapKey);
            }
        }
        if (!eraseList.empty()) doEraseBubble(0, 0, true);
        return;
    }
    if (!hasStep) return;

    moveBodyBy(groundBody, -s);
    float dy = -s / PIXEL_METER_RADIO;
    if (topLineNode) topLineNode->setPositionY(topLineNode->getPositionY() + dy);
    for (bubble* b : bubbleMap) {
        if (!b) continue;
        b->homePosition.y += dy;
        b->drawPosition = b->homePosition;
        if (b->type <= BubbleType::EMPTY) continue;
        if (mapRect.containsPoint(b->homePosition)) {
            if (!b->physicsBody && !b->physicsFixture) {
                b->addB2Body(false, false);
                b->addB2Joint(anchorBody, false);
            }
            b->setB2BodyAwakeActive(true, true);
        } else if (b->physicsBody || b->springJoint) {
            b->removeB2Joint();
            b->removeB2Body();
        }
    }
}

bool GameLayer::moveUpBubbleMap(float dt) {
    if (playMode == 1) return true;

    float lowest = 0;
    bool any = lowestOccupiedY(bubbleMap, mapCols, lowest);
    // The entry ends once the lowest bubble stands clear of the dead line, whatever the
    // number of rows: a short level simply gets there sooner (or is there from the start).
    if (!any || lowest - kDeadLineY > kEntryClearance) {
        float topY = boardTopY + bubbleDiameter / 2;
        for (bubble* b : bubbleMap) {
            if (!b || b->type <= BubbleType::EMPTY) continue;
            if (b->sprite) b->sprite->setLocalZOrder(-5);
            if (b->homePosition.y < topY && !b->physicsBody && !b->physicsFixture) {
                b->addB2Body(false, false);
                b->addB2Joint(anchorBody, false);
            }
        }
        fieldScrollSpeed = 0;
        return true;
    }

    float step = kEntrySpeed * dt;
    moveBodyBy(groundBody, step);
    float dy = step / PIXEL_METER_RADIO;
    if (topLineNode) topLineNode->setPositionY(topLineNode->getPositionY() + dy);
    fieldScrollSpeed = kEntrySpeed;
    // Views follow only within reach of the field: a tall level's other rows are out of sight,
    // and every view is put in place when the entry ends.
    const float lowestInReach = mapRect.getMinY() - kOutOfReach;
    const float highestInReach = mapRect.getMaxY() + kOutOfReach;
    for (bubble* b : bubbleMap) {
        if (!b) continue;
        b->homePosition.y += dy;
        b->drawPosition = b->homePosition;
        if (b->type <= BubbleType::EMPTY) continue;
        if (b->physicsBody) {
            b->physicsBody->SetTransform(toMeters(b->homePosition), b->physicsBody->GetAngle());
        }
        if (b->homePosition.y < lowestInReach || b->homePosition.y > highestInReach) continue;
        if (b->sprite && b->sprite->getLocalZOrder() != 20) b->sprite->setLocalZOrder(20);
        b->update(dt);
    }
    return false;
}

void GameLayer::skipBoardEntry() {
    if (gameState != STATE_BOARD_IN) return;
    // Runs the entry to its end at once, in steps that keep it exact.
    for (int i = 0; i < 100000 && !moveUpBubbleMap(1.f / 60); ++i) {
    }
}
