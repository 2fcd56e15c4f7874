#pragma once
// A play screen on the headless runtime for the tests of aiming, shots, matching and falling:
// a board of 10 columns with bubbles of radius 24 (cells 48 wide, field 0..480 x 200..800),
// real bubble objects with views and bodies, and a frame step that runs the shot's share of
// the play loop (flight, guide line, bubbles, settlement, anchors).

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "tests/support/Harness.h"

namespace pwtest {

/// The play screen with the loop's state in reach of the tests.
class ShotsLayer : public GameLayer {
public:
    using GameLayer::anchorKeys;
    using GameLayer::fieldScrollTimer;
    using GameLayer::finished;
    using GameLayer::firedThisLevel;
    using GameLayer::gameState;
    using GameLayer::paused;
    using GameLayer::shotHistory;
    using GameLayer::shotInFlight;
    using GameLayer::shotsLabel;
};

class ShotsTest {
public:
    static constexpr int kCols = 10;
    static constexpr float kRadius = 24;
    static constexpr float kD = 2 * kRadius;
    static constexpr int kStatePlay = 10;
    static constexpr float kFrame = 1.0f / 60;
    /// Where the launcher sits: below the field, in the middle.
    static constexpr float kGunX = 240, kGunY = 120;

    ShotsTest() {
        previous_ = GameConfig::getInst();
        config.col = kCols;
        config.bubbleRadius = kRadius;
        for (int id : {1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,
                       14, 24, 27, 28, 30, 31, 32, 201, 301, 401, 501, 502, 503}) {
            BubbleData d;
            d.ID = id;
            d.sp = "bubble_" + std::to_string(id) + ".png";
            config.bubbles.push_back(d);
        }
        config.maxLevel = 0;
        GameConfig::setInst(&config);
        GameData::getInstance()->resetData();
        layer = pw::createAutoreleased<ShotsLayer>();
        layer->retain();
        // On a running scene, so that the views' actions play as the frames pass.
        pw::Scene* scene = pw::Scene::create();
        scene->addChild(layer);
        pw::Director::getInstance()->runWithScene(scene);
        layer->setGunPosition(pw::Vec2(kGunX, kGunY));
        layer->setSeatPosition(pw::Vec2(150, 100));
    }
    ~ShotsTest() {
        layer->clearLauncher();
        layer->removeFromParent();
        layer->release();
        GameConfig::setInst(previous_);
    }
    ShotsTest(const ShotsTest&) = delete;
    ShotsTest& operator=(const ShotsTest&) = delete;

    /// An empty board for a level of `rows` rows (the board gets one or two more), ready for
    /// play with `shots` shots.
    void emptyBoard(int rows, int shots = 20, int gameType = 0) {
        level = LevelData();
        level.id = 3;
        level.targetRows = rows;
        level.targetGrids.assign(rows, std::vector<int>(kCols, 0));
        level.gameType = gameType;
        level.shootNumber = shots;
        std::srand(7);
        layer->clearMap();
        layer->clearLauncher();
        layer->resetFiring();
        layer->setLevelData(&level);
        layer->setPlayMode(gameType);
        layer->setBoardTopY(800);
        layer->initializeBubbleMap(pw::Rect(0, 200, 480, 600), kD);
        layer->resetWorld();
        layer->initGameMap();
        layer->setShotsLeft(shots);
        layer->gameState = kStatePlay;
    }

    /// Makes the cell at `key` a real bubble of `type` (view and body), as a level would.
    void place(int key, int type) {
        bubble* b = layer->getBubble(key);
        b->changeBubble(type, 0, layer, layer->getAnchorBody(), false, false);
        b->update(0);
    }
    void placeAll(const std::vector<int>& keys, int type) {
        for (int k : keys)
            place(k, type);
    }
    /// A cover of `type` laid on the bubble at `key`.
    void cover(int key, int type) {
        bubble* b = layer->getBubble(key);
        b->overlayList.push_back(BubbleVirtual::create(type, pw::Vec2(), 1));
    }

    int typeAt(int key) const { return layer->getBubble(key)->type; }
    std::set<int> occupied() const {
        std::set<int> keys;
        for (int k = 0; k < layer->getCellCount(); ++k) {
            if (typeAt(k) > 0) keys.insert(k);
        }
        return keys;
    }

    /// Fills the launcher with a bubble of `type` (and the seat with `next`, 0 for none).
    void load(int type, int next = 0) {
        layer->clearLauncher();
        layer->setShotsLeft(std::max(layer->getShotsLeft(), 2));
        layer->loadNewBubble(true);
        layer->reloadGun();
        layer->changeShootBubble(type, false);
        if (next > 0) {
            layer->loadNewBubble(true);
            layer->changeNextBubble(next);
        }
    }

    /// The shot's share of one play frame.
    void frame(float dt = kFrame) {
        harness.step(1, dt);
        layer->updateMoveBubble(dt);
        layer->drawLine(dt);
        for (int k = 0; k < layer->getCellCount(); ++k)
            layer->getBubble(k)->update(dt);
        layer->updateLandedBubble();
        layer->updateAnchorBB(dt);
    }
    /// Frames until no shot is in flight (or `maxFrames`); true when it settled.
    bool settle(int maxFrames = 240) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!layer->shotInFlight) return true;
            frame();
        }
        return !layer->shotInFlight;
    }
    /// Fires the launcher bubble at `degrees` from the launcher (90 is straight up) as a
    /// finger would: down, then up, 300 units along that line.
    void fireAt(float degrees) {
        float a = degrees * 3.14159265f / 180;
        pw::Vec2 at(kGunX + 300 * std::cos(a), kGunY + 300 * std::sin(a));
        layer->aimBegan(at);
        layer->aimEnded(at);
    }

    Harness harness;
    GameConfig config;
    LevelData level;
    ShotsLayer* layer = nullptr;

private:
    GameConfig* previous_ = nullptr;
};

}  // namespace pwtest
