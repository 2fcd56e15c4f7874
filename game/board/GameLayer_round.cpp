// The end of each shot: the special bubbles next to where the shot came to rest react (stones
// shake, bombs and line bubbles go off, ball adders and row painters spread a colour, wood
// breaks, anchors let go), then whatever was cut off falls. Also the fireworks of a won level
// and the paint sweep of the row painters.

#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/data/LevelData.h"

namespace {

// These types react to a coloured shot: 15 fills and recolours cells around itself, while 16 to 23
// paint a row. For 17 to 23 the colour is part of the type.
constexpr int kBallAdder = 15;
constexpr int kRowPainterOfShot = 16;
constexpr int kLastRowPainter = 23;
constexpr float kSpreadStep = 0.05f;
constexpr float kSweepSpeed = 300.f;

bool isSevenColour(int type) {
    return type == BubbleType::SEVEN_COLOR || (type >= 201 && type <= 203);
}

float uniform01() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

}  // namespace

// key is the cell where the shot came to rest and shotType its type. The neighbours are listed
// once, before the first reaction, but each bubble is fetched again in the loop because reactions
// change the board. popped has to hold this shot's result by now, since it decides on the combo
// and the miss.
void GameLayer::updateEndRoundBublle(int key, int shotType) {
    GameData* totals = GameData::getInstance();
    bool acted = false;
    bool comboGiven = false;
    auto giveCombo = [&] {
        // Adds at most one combo a call, however many neighbours go off, and none if popped is
        // set. The miss count is cleared in either case.
        if (!popped && !comboGiven) totals->addCombos();
        comboGiven = true;
        missCount = 0;
    };
    auto popKeys = [&](std::initializer_list<int> keys, bool withScore) {
        // doEraseBubble gets no keys as arguments; they go through eraseList, which is emptied
        // first so that cells of an earlier reaction are not erased again.
        eraseList.clear();
        eraseList.insert(eraseList.end(), keys.begin(), keys.end());
        doEraseBubble(0, 0, withScore);
    };

    std::vector<int> around;
    // With an invalid key the list stays empty: no neighbour reacts, but falling, the miss check
    // and lastRound below still run.
    if (isValidKey(key)) getSixRoundBubble(key, around, 0, FILTER_OCCUPIED);
    for (int next : around) {
        bubble* b = getBubble(next);
        if (!b || b->type <= BubbleType::EMPTY) continue;  // an earlier reaction took it
        int type = b->type;
        if (type == BubbleType::STONE) {
            shakeStone(b->armature);
        } else if (type == BubbleType::BOMB || type == BubbleType::LINE) {
            eraseList.clear();
            if (getEraseBubbles(next)) doEraseBubble(0, 0, true);
            eraseList.clear();
            giveCombo();
            acted = true;
        } else if (type == kBallAdder) {
            // A shot without a colour has nothing to spread; the adder then stays as it is and
            // does not count as a reaction.
            if (!isColorType(shotType)) continue;
            // The adder's own cell comes first, so it takes the colour before its ring. From the
            // ring, empty cells and seven-colour bubbles are added; other bubbles keep their type.
            std::vector<int> cells{next};
            std::vector<int> ring;
            getSixRoundBubble(next, ring, 0, FILTER_ANY_CELL);
            for (int k : ring) {
                const bubble* n = getBubble(k);
                if (n && (n->type == BubbleType::EMPTY || isSevenColour(n->type)))
                    cells.push_back(k);
            }
            paintCells(cells, shotType);
            qzGameSound::playEffect("res/music/addball.mp3");
            acted = true;
        } else if (type >= kRowPainterOfShot && type <= kLastRowPainter) {
            // Type 16 paints in the shot's colour; the others carry their own as an offset, so 17
            // gives colour 1 and 23 gives colour 7.
            int colour = type == kRowPainterOfShot ? shotType : type - kRowPainterOfShot;
            if (!isColorType(colour)) continue;
            std::vector<int> row;
            getOneLineBubble(next, row, 0, FILTER_OCCUPIED);
            removeTargetList(row);
            paintCells(row, colour);
            playDrawLineAction(b->drawPosition, colour);
            acted = true;
        } else if (type == BubbleType::WOOD) {
            // Wood takes two hits. The first changes its picture and removes just the shot's
            // bubble; the second removes both. Neither gives points or a combo, but acted keeps
            // the shot from being a miss.
            ++b->hitCount;
            if (b->hitCount == 1) {
                if (b->sprite) b->sprite->setSpriteFrame("Bubble_29a.png");
                addParticle(this, "res/particle/tx_pp_ps1.plist", b->drawPosition, 10);
                popKeys({key}, false);
            } else {
                popKeys({next, key}, false);
            }
            acted = true;
        } else if (type == BubbleType::ANCHOR) {
            popKeys({next}, true);
            giveCombo();
            updateAnchorBB(0);
            acted = true;
        }
    }

    // Comes after the loop because the reactions above decide what has lost its hold.
    separateList.clear();
    getSeparateBubble(separateList);
    SeparateBubble(0);

    // A shaken stone does not set acted, so a shot that moves nothing but stones is still a miss
    // and ends the combo.
    if (!acted && !popped) {
        totals->resetCombos();
        playCatAnim("p_dj_sad");
        ++missCount;
        if (levelData && levelData->targetType1 == BubbleType::WHEEL_HUB && wheelCentre &&
            wheelCentre->armature) {
            playBubbleAnimation(wheelCentre->armature, "win", false);
        }
    }

    // The serial rises by one with each call, which lets a reader tell a new shot from the last
    // one even when type and key are the same.
    ++lastRound.serial;
    lastRound.shotType = shotType;
    lastRound.seatedKey = key;
}

// A stone's shake plays once, then it goes back to waiting.
void GameLayer::shakeStone(pw::Node* animation) {
    auto* armature = dynamic_cast<pw::Armature*>(animation);
    if (!armature) return;
    armature->getAnimation()->setMovementEventCallFunc(
        [](pw::Armature* a, pw::MovementEventType type, const std::string& movement) {
            // The check for "hit" matters: the listener stays on the armature, and the end of
            // "wait" must not start "wait" again.
            if (type == pw::MovementEventType::COMPLETE && movement == "hit")
                playBubbleAnimation(a, "wait", false);
        });
    playBubbleAnimation(armature, "hit", false);
}

// The colour spreads in list order, 0.05 seconds a cell: three cells start at 0, 0.05 and 0.1. A
// key without a bubble is skipped and uses up no delay.
void GameLayer::paintCells(const std::vector<int>& keys, int colour) {
    float delay = 0;
    for (int k : keys) {
        bubble* b = getBubble(k);
        if (!b) continue;
        b->changeBubble(colour, delay, this, anchorBody, playMode == 1, false);
        delay += kSpreadStep;
    }
}

void GameLayer::updateFireworks(float dt) {
    if (gameState < STATE_WIN_WAIT) return;
    fireworkTimer -= dt;
    if (fireworkTimer > 0) return;
    float r = uniform01();
    // x lies between 60 and 419, and the height between 50 and 85 percent of boardTopY: 400 to 680
    // for a top of 800.
    pw::Vec2 at(static_cast<float>(std::rand() % 360 + 60), boardTopY * (0.5f + 0.35f * r));
    addPassingAnimation(this, "tx_jm_yanhuo", "Animation1", at, -5);
    // The new value lies between -1 and 1. At zero or below, the next firework goes off on the
    // very next call, so bursts alternate with pauses of up to a second.
    fireworkTimer = 2 * uniform01() - 1;
}

void GameLayer::playDrawLineAction(const pw::Vec2& position, int colour) {
    if (!isColorType(colour)) return;
    pw::Color3B tint = getBubbleColor(colour);
    for (int side = 0; side < 2; ++side) {
        pw::Sprite* streak = pw::Sprite::createWithSpriteFrameName("ransetexiao_1.png");
        if (!streak) return;
        streak->setScale(2);
        streak->setColor(tint);
        if (pw::Sprite* head = pw::Sprite::createWithSpriteFrameName("ransetexiao_0.png")) {
            head->setColor(tint);
            pw::Size size = streak->getContentSize();
            head->setPosition(size.width / 2, size.height / 2);
            streak->addChild(head);
        }
        // Without this the head, a child of the streak, would not fade in along with it.
        streak->setCascadeOpacityEnabled(true);
        streak->setOpacity(1);
        streak->setPosition(position);
        float targetX = side == 0 ? 0.f : 480.f;
        if (side == 1) streak->setRotation(180);
        // Both streaks move at the same speed and so arrive at different times: from x = 120 the
        // left one needs 0.4 seconds and the right one 1.2.
        float duration = std::abs(targetX - position.x) / kSweepSpeed;
        addChild(streak, 10);
        streak->runAction(pw::Sequence::create(
            pw::Spawn::create(pw::MoveTo::create(duration, pw::Vec2(targetX, position.y)),
                              pw::FadeIn::create(0.1f)),
            pw::RemoveSelf::create()));
    }
}
