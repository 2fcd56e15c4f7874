// Separation: bubbles that no longer hang from the top row or from an anchor drop off the
// field, the lowest first and staggered; anchors left without neighbours pop by themselves.

#include <vector>

#include "engine/scene/Sprite.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/data/LevelData.h"

namespace {

constexpr int kFieldZOrder = -5;
constexpr float kFallSpeed = 450;

}  // namespace

// Support is worked out from its sources: anchors and occupied top-row cells start the list, the
// neighbour search extends it, and occupied cells it does not reach are loose. Keys waiting in
// eraseList are not taken as sources, so an anchor about to pop holds nothing up.
void GameLayer::getSeparateBubble(std::vector<int>& list) {
    int cells = getCellCount();
    if (cells <= 0) return;
    std::vector<char> erasing(cells, 0);
    for (int key : eraseList) {
        if (isValidKey(key)) erasing[key] = 1;
    }

    std::vector<int> held;
    for (int key : anchorKeys) {
        if (isValidKey(key) && !erasing[key]) held.push_back(key);
    }
    for (int key = 0; key < mapCols && key < cells; ++key) {
        if (bubbleMap[key]->type > 0 && !erasing[key]) held.push_back(key);
    }
    getSixRoundBubble(held, 0, FILTER_OCCUPIED);

    std::vector<char> isHeld(cells, 0);
    for (int key : held) {
        if (isValidKey(key)) isHeld[key] = 1;
    }
    // Keys grow row by row downwards, so counting back lists the lowest bubbles first, the order
    // in which SeparateBubble staggers them. Without anchors the top row, keys below mapCols, is
    // left out.
    int lowest = anchorKeys.empty() ? mapCols : 0;
    for (int key = cells - 1; key >= lowest; --key) {
        if (bubbleMap[key]->type > 0 && !isHeld[key]) list.push_back(key);
    }
}

void GameLayer::SeparateBubble(float) {
    std::vector<int> keys;
    keys.swap(separateList);
    size_t n = keys.size();
    noteRoundDrops(static_cast<int>(n));
    // Bigger groups start closer together: up to 3 bubbles go 0.1 s apart, while 8 go 0.05 s
    // apart, the last at 0.35 s. An empty list takes the first branch, so n is never a zero
    // divisor.
    float stagger = n <= 3 ? 0.1f : 0.4f / static_cast<float>(n);
    int targetType = levelData ? levelData->targetType1 : 0;
    GameData* totals = GameData::getInstance();
    float t = 0;
    for (int key : keys) {
        bubble* b = getBubble(key);
        if (!b || b->type <= 0) continue;
        collectBubble(t, key);
        bubble* placeholder = bubble::create(0, kFieldZOrder, key, b->homePosition, MOVE_STATIC);
        placeholder->setFilterTypeByState();

        int type = b->type;
        int points = totals->getEraseScore();
        if (targetType > 0 && type == targetType) {
            pw::Vec2 at = b->drawPosition;
            b->playEraseAnim(t, 0);
            addScore(points, at - pw::Vec2(0, 80), t + 0.5f, type);
        } else {
            pw::Vec2 from = b->sprite ? b->sprite->getPosition() : b->drawPosition;
            pw::Vec2 landing = b->playSeparateAction(t, kFallSpeed);
            // The score appears as the bubble lands: a fall of 900 units at 450 per second adds 2
            // s to its start time t.
            addScore(points, landing, t + from.distance(landing) / kFallSpeed, type);
        }
        // Cleared before the release, or wheelCentre could point at a freed bubble.
        if (b == wheelCentre) wheelCentre = nullptr;
        b->release();  // its view lives on for the fall
        bubbleMap[key] = placeholder;
        t += stagger;
    }
    separateList.clear();
}

void GameLayer::updateAnchorBB(float) {
    // The index moves on only when an anchor is kept, because erasing a key shifts the next one
    // into the same slot.
    for (size_t i = 0; i < anchorKeys.size();) {
        int key = anchorKeys[i];
        const bubble* b = getBubble(key);
        if (!b || !checkState(b->type, 0, FILTER_ANCHOR)) {
            anchorKeys.erase(anchorKeys.begin() + static_cast<long>(i));
            continue;
        }
        std::vector<int> around;
        if (getSixRoundBubble(key, around, 0, FILTER_OCCUPIED)) {
            ++i;
            continue;
        }
        // Compared before the pop, since b may no longer be valid after doEraseBubble.
        bool wasCentre = b == wheelCentre;
        eraseList.push_back(key);
        doEraseBubble(0.2f, 0, true);
        if (wasCentre) wheelCentre = nullptr;
        anchorKeys.erase(anchorKeys.begin() + static_cast<long>(i));
    }
}
