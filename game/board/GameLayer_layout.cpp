// Laying a level out on the board, clearing it, and the rule that keeps one empty row under
// the lowest bubbles. The map always holds one bubble per cell (mapRows x mapCols).

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "game/board/BoardEffects.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelLayout.h"
#include "game/screens/kvPopupLayer.h"

namespace {

constexpr int kFieldZOrder = -5;
constexpr int kWheelGapRows = 4;  // a wheel level's rows start this far down
constexpr int kLevelClasses = 5;  // colour classes 1 to 5 of the level files

// Five different colours from 1 to 6, drawn from the game's generator.
void drawColors(int (&colors)[kLevelClasses]) {
    for (int k = 0; k < kLevelClasses; ++k) {
        int c;
        do {
            c = std::rand() % BubbleType::LAST_LEVEL_COLOR + 1;
        } while (std::find(colors, colors + k, c) != colors + k);
        colors[k] = c;
    }
}

// The type of a level cell: classes through the colour permutation, row painters of a class
// in that class's colour, anything else as it is.
int cellType(int value, const int* colors) {
    if (value >= 1 && value <= kLevelClasses) return colors[value - 1];
    // Compared before subtracting: a level file may hold any integer.
    if (value > BubbleType::ROW_PAINTER_BASE &&
        value <= BubbleType::ROW_PAINTER_BASE + kLevelClasses) {
        return colors[value - BubbleType::ROW_PAINTER_BASE - 1] + BubbleType::ROW_PAINTER_BASE;
    }
    return value;
}

void destroyBubbles(std::vector<bubble*>& list) {
    for (bubble* b : list) {
        b->removeAll();
        b->release();
    }
    list.clear();
}

}  // namespace

bool GameLayer::initializeBubbleMap(const pw::Rect& rect, float diameter) {
    destroyCells();
    mapRect = rect;
    bubbleDiameter = diameter;
    rowHeight = diameter * 0.8660254f;
    const GameConfig* config = GameConfig::getInst();
    mapCols = config ? std::max(0, config->col) : 0;
    int levelRows = levelData ? levelData->targetRows : 0;
    mapRows = levelData ? static_cast<int>(boardRowsFor(levelRows)) : 0;
    // A configuration or level that asks for an absurd board gets none.
    if (static_cast<long long>(mapRows) * mapCols > kMaxBoardCells) mapRows = mapCols = 0;
    lineCounter = mapRows;
    for (int key = 0; key < getCellCount(); ++key) {
        bubbleMap.push_back(bubble::create(
            0, kFieldZOrder, key, cellPosition(key / mapCols, key % mapCols), MOVE_STATIC));
    }
    return mapRows > 0 && mapCols > 0;
}

void GameLayer::initGameMap() {
    lineCounter = mapRows;
    initBubbleStateMap(mapRows);
    if (starFlash) {
        starFlash->removeFromParent();
        starFlash->release();
        starFlash = nullptr;
    }
    starFlash = addParticle(this, "res/particle/starFlash.plist", pw::Vec2(240, boardTopY), -10);
    if (starFlash) {
        starFlash->retain();
        starFlash->setScale(1.6f);
    }
    // The top board comes down onto the field's top edge.
    if (topBoard) {
        topBoard->runAction(
            pw::MoveTo::create(0.1f, pw::Vec2(topBoard->getPosition().x, boardTopY)));
    }
}

void GameLayer::initBubbleStateMap(int rows) {
    destroyCells();
    anchorKeys.clear();
    initialBubbleCount = 0;
    int colors[kLevelClasses];
    drawColors(colors);

    static const std::vector<std::vector<int>> kNoGrid;
    const std::vector<std::vector<int>>& grid = levelData ? levelData->targetGrids : kNoGrid;
    int levelRows = static_cast<int>(grid.size());
    int gap = 0;
    if (playMode == 1) {
        mapRows += kWheelGapRows;
        lineCounter = mapRows;
        gap = kWheelGapRows;
    }
    bubbleMap.assign(getCellCount(), nullptr);

    // The first hub of a wheel level's grid is the wheel's centre, drawn a level higher.
    int centreRow = 0;
    for (int r = 0; playMode == 1 && !wheelCentre && r < levelRows; ++r) {
        for (int c = 0; c < mapCols && c < static_cast<int>(grid[r].size()); ++c) {
            if (grid[r][c] != BubbleType::WHEEL_HUB) continue;
            centreRow = r + gap;
            pw::Vec2 at(cellPosition(centreRow, c).x, mapRect.getMidY() + bubbleDiameter);
            wheelCentre = bubble::create(BubbleType::WHEEL_HUB, kFieldZOrder + 1,
                                         centreRow * mapCols + c, at, MOVE_STATIC);
            if (wheelCentre->sprite)
                addChild(wheelCentre->sprite, wheelCentre->sprite->getLocalZOrder());
            ++initialBubbleCount;
            break;
        }
    }

    // The level's bottom rows are shown when it has more rows than fit.
    int skip = std::max(0, levelRows - rows);
    for (int key = 0; key < getCellCount(); ++key) {
        int r = key / mapCols;
        int c = key % mapCols;
        int levelRow = skip + r - gap;
        int value = 0;
        if (levelRow >= 0 && levelRow < levelRows && c < static_cast<int>(grid[levelRow].size())) {
            value = grid[levelRow][c];
        }
        int type = cellType(value, colors);
        if (checkState(type, 0, FILTER_ANCHOR)) anchorKeys.push_back(key);
        if (wheelCentre && key == wheelCentre->mapKey) {
            bubbleMap[key] = wheelCentre;
            continue;
        }
        pw::Vec2 at = cellPosition(r, c);
        if (wheelCentre) at.y = wheelCentre->homePosition.y - (r - centreRow) * rowHeight;
        bubble* b = bubble::create(type, kFieldZOrder, key, at, MOVE_STATIC);
        bubbleMap[key] = b;
        if (b->type <= 0) continue;
        if (b->sprite) {
            addChild(b->sprite, b->sprite->getLocalZOrder());
            b->sprite->setPosition(b->drawPosition);
        }
        ++initialBubbleCount;
    }
    addOverlays();
    initBubblePhysics();
}

void GameLayer::addOverlays() {
    if (!levelData) return;
    long long shift = playMode == 1 ? static_cast<long long>(kWheelGapRows) * mapCols : 0;
    for (const std::vector<int>& entry : levelData->stateGrids) {
        for (size_t i = 1; i < entry.size(); ++i) {
            long long key = entry[i] + shift;
            if (key < 0 || key >= getCellCount()) continue;
            bubble* b = bubbleMap[static_cast<size_t>(key)];
            if (b->type <= 0) continue;  // a cover needs a bubble to lie on
            pw::Vec2 centre;
            if (b->sprite) {
                const pw::Size& s = b->sprite->getContentSize();
                centre = pw::Vec2(s.width / 2, s.height / 2);
            }
            BubbleVirtual* overlay = BubbleVirtual::create(entry[0], centre, 1);
            if (overlay->sprite && b->sprite) b->sprite->addChild(overlay->sprite, 1);
            b->overlayList.push_back(overlay);
        }
    }
}

void GameLayer::destroyCells() {
    destroyBubbles(bubbleMap);
    wheelCentre = nullptr;
}

void GameLayer::clearMap() {
    destroyCells();
    mapRows = 0;
    destroyBubbles(movingList);
    destroyBubbles(landedList);
    destroyBubbles(swallowedList);
    // Bonus shots still rising leave with their bodies while the world that made them stands.
    bonusBubbles.clear();
    eraseList.clear();
    // A tutorial step over this screen goes with the board, without counting as done.
    if (pw::Node* scene = getParent()) {
        if (pw::Node* overlay = scene->getChildByTag(PopupTag::kTutorial)) overlay->removeFromParent();
    }
    // The launcher's two bubbles go too, and with the shots gone nothing is in flight.
    clearLauncher();
    resetFiring();
}

int GameLayer::setBubbleToMap(bubble* shot) {
    if (!shot) return -1;
    std::vector<int> candidates;
    int hit = shot->targetKey;
    if (hit == -1) {
        for (int key = 0; key < std::min(mapCols, getCellCount()); ++key)
            candidates.push_back(key);
    } else if (playMode == 1) {
        getSixRoundBubble(hit, candidates, 0, FILTER_ANY_CELL);
    } else {
        for (int key = 0; key < getCellCount(); ++key)
            candidates.push_back(key);
    }

    int seat = -1;
    float best = 1000;
    for (int key : candidates) {
        if (bubbleMap[key]->type != BubbleType::EMPTY) continue;
        float d = getBBGridPos(key).distance(shot->drawPosition);
        if (d < best) {
            best = d;
            seat = key;
        }
    }
    if (seat < 0) {
        addScore(5, shot->drawPosition, 0, shot->type);
        shot->playEraseAnim(0, 0);
        shot->release();
        return -1;
    }

    bubble* placeholder = bubbleMap[seat];
    shot->homePosition = placeholder->homePosition;
    placeholder->removeAll();
    placeholder->release();
    bubbleMap[seat] = shot;
    shot->mapKey = seat;
    shot->moveState = MOVE_STATIC;
    if (playMode == 1 && wheelBody) {
        shot->removeB2Body();
        shot->addB2Shape(wheelBody, false);
    } else {
        shot->addB2Body(false, true);
        shot->addB2Joint(anchorBody, true);
    }
    return seat;
}

bool GameLayer::needAddGridBottom() const {
    if (mapRows < 1) return false;
    for (int key = (mapRows - 1) * mapCols; key < getCellCount(); ++key) {
        if (bubbleMap[key]->type > 0) return true;
    }
    return false;
}

bool GameLayer::needRemoveGridBottom() const {
    if (mapRows < 3) return false;
    for (int key = (mapRows - 2) * mapCols; key < (mapRows - 1) * mapCols; ++key) {
        if (bubbleMap[key]->type > 0) return false;
    }
    return true;
}

void GameLayer::AddOneLineGridBottom() {
    int row = mapRows;
    for (int c = 0; c < mapCols; ++c) {
        pw::Vec2 at = cellPosition(row, c);
        if (row > 0) at.y = bubbleMap[(row - 1) * mapCols + c]->homePosition.y - rowHeight;
        bubbleMap.push_back(bubble::create(0, kFieldZOrder, row * mapCols + c, at, MOVE_STATIC));
    }
    ++mapRows;
}

void GameLayer::removeOneLineGridBottom() {
    if (mapRows < 1) return;
    for (int c = 0; c < mapCols; ++c) {
        bubble* b = bubbleMap.back();
        b->removeAll();
        b->release();
        bubbleMap.pop_back();
    }
    --mapRows;
}

void GameLayer::BubbleMapGridCheck() {
    if (needAddGridBottom()) AddOneLineGridBottom();
    while (needRemoveGridBottom())
        removeOneLineGridBottom();
}
