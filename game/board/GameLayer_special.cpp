// Special bubbles and covers that act around a pop or after a shot: colour clouds taking the
// colour of a popped neighbour, rotators turning their ring of neighbours, changing covers
// stepping the colour beneath them, and the extra-shots cover flying its shots to the counter.

#include <algorithm>
#include <string>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"

namespace {

constexpr int kChangingCover = 502;
constexpr int kCatParking = -1000;  // where a creature waits while its ring turns
constexpr int kRewardZOrder = 38;
constexpr int kRiseZOrder = 100;

// A node's position is relative to its parent, so the parent does the conversion; without a parent
// the position is used as it is.
pw::Vec2 worldPositionOf(const pw::Node* node) {
    const pw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// ---- colour clouds --------------------------------------------------------------------------

void GameLayer::getChangeColorBubble(int key, std::vector<int>& list) {
    const bubble* b = getBubble(key);
    // Only a plain colour can be passed on, so an invalid key or any other type leaves the list
    // untouched.
    if (!b || !isColorType(b->type)) return;
    getSixRoundBubble(key, list, b->type, FILTER_CLOUD);
}

void GameLayer::doChangeColorBubble(int key, float delay) {
    const bubble* b = getBubble(key);
    if (!b || !isColorType(b->type)) return;
    int colour = b->type;
    std::vector<int> clouds;
    // The clouds are gathered before any is changed, so a cloud that takes the colour here does
    // not pass it on to its own neighbours in the same call.
    getChangeColorBubble(key, clouds);
    for (int k : clouds) {
        bubble* cloud = bubbleMap[k];
        cloud->changeBubble(colour, delay, this, playMode == 1 ? wheelBody : anchorBody,
                            playMode == 1, false);
        cloud->drawPosition = cloud->homePosition;
    }
}

// ---- after each shot ------------------------------------------------------------------------

void GameLayer::updateShootEndBubble() {
    // Keys are collected first and acted on afterwards, because turning a ring and dropping
    // bubbles both change the cells being scanned. Cells whose home lies outside the visible field
    // are skipped.
    std::vector<int> rotators;
    std::vector<int> coveredCells;
    for (int key = 0; key < getCellCount(); ++key) {
        const bubble* b = bubbleMap[key];
        if (!b || !isBubbleInRect(b->homePosition)) continue;
        if (checkState(b->type, 0, FILTER_ROUND_END)) rotators.push_back(key);
        for (const BubbleVirtual* cover : b->overlayList) {
            if (cover && checkState(cover->type, 0, FILTER_ROUND_END)) coveredCells.push_back(key);
        }
    }

    for (int key : rotators) {
        bubble* rotator = bubbleMap[key];
        // The type is read again because an earlier rotator in this loop may have carried this one
        // to another cell or dropped it.
        if (rotator->type != BubbleType::ROTATOR) continue;
        if (rotator->sprite) rotator->sprite->runAction(pw::RotateBy::create(0.3f, -60));

        std::vector<int> ring;
        getSixRoundBubble(key, ring, 0, FILTER_ANY_CELL);
        size_t n = ring.size();
        if (n == 0) continue;
        // The types are copied before any cell changes: cell 0 is overwritten first, yet the last
        // cell still needs its old type. With six neighbours A B C D E F, the ring becomes B C D E
        // F A.
        std::vector<int> types(n);
        for (size_t i = 0; i < n; ++i)
            types[i] = bubbleMap[ring[i]]->type;

        // Creatures follow the same one-step shift as the types. The one in the first cell is
        // parked outside the grid, so its place is free for the second; it goes to the last cell
        // once the others have moved.
        bool firstHadCat = ChangCatMapKey(ring[0], kCatParking);
        for (size_t i = 0; i + 1 < n; ++i)
            ChangCatMapKey(ring[i + 1], ring[i]);
        if (firstHadCat) ChangCatMapKey(kCatParking, ring[n - 1]);

        b2Body* body = playMode == 1 ? wheelBody : anchorBody;
        for (size_t i = 0; i < n; ++i) {
            size_t from = (i + 1) % n;
            bubble* cell = bubbleMap[ring[i]];
            cell->changeBubble(types[from], 0, this, body, playMode == 1, true);
            // The cell is drawn from the home of the neighbour its type came from, so the bubble
            // appears to travel to its new place instead of changing on the spot.
            cell->drawPosition = bubbleMap[ring[from]]->homePosition;
        }
        for (size_t i = 0; i < n; ++i) {
            bubble* cell = bubbleMap[ring[i]];
            // The old body goes before the type is checked, so a cell that turned empty keeps no
            // body behind.
            cell->removeB2Body();
            if (cell->type <= 0) continue;
            // On the wheel the bubbles are shapes of the one wheel body; otherwise each gets its
            // own body and a joint.
            if (playMode == 1 && wheelBody) {
                cell->addB2Shape(wheelBody, false);
            } else {
                cell->addB2Body(false, true);
                cell->addB2Joint(groundBody, true);
            }
        }
        // What this turn cut off falls before the next rotator turns.
        getSeparateBubble(separateList);
        SeparateBubble();
    }

    for (size_t i = 0; i < coveredCells.size(); ++i) {
        // A cell with two matching covers was pushed twice in a row, so comparing with the
        // previous key is enough to handle it once.
        if (i > 0 && coveredCells[i] == coveredCells[i - 1]) continue;
        // The bubble is looked up by key again, as a drop above may have put a placeholder in the
        // cell.
        bubble* b = bubbleMap[coveredCells[i]];
        for (BubbleVirtual* cover : b->overlayList) {
            if (!cover || cover->type != kChangingCover) continue;
            playBubbleAnimationThenWait(cover->armature, "bianhua");
            b->changeBubbleState(this);
        }
    }
}

// ---- the extra-shots cover ------------------------------------------------------------------

void GameLayer::collectExtraShots(bubble* b, float delay) {
    // The counter rises at once, while the label and the gun follow only when the reward lands, so
    // the game already counts these shots during the flight.
    shotsLeft += 2;
    pw::Sprite* reward = pw::Sprite::createWithSpriteFrameName("dh_boss1_7.png");
    reward->setPosition(b->drawPosition);
    reward->setScale(1.2f);
    reward->setVisible(false);
    addChild(reward, kRewardZOrder);
    pw::Vec2 target = b->drawPosition;
    if (const pw::Node* label = shotsLabel) {
        // The reward is a child of this layer, so the label's position is brought into this
        // layer's space. Without a label the target stays at the bubble and the flight takes no
        // time.
        target = convertToNodeSpace(worldPositionOf(label));
    }
    // Flight speed is constant at 500 units per second: 250 units take 0.5 s.
    float duration = target.distance(b->drawPosition) / 500;
    reward->runAction(pw::Sequence::create(
        pw::DelayTime::create(delay), pw::Show::create(),
        pw::JumpTo::create(duration, target, 50, 1), pw::Hide::create(),
        pw::CallFunc::create([this, target] {
            AddingShootBubble(2, 2);
            pw::Sprite* rise = pw::Sprite::createWithSpriteFrameName("jiafapaopao_2.png");
            rise->setPosition(target + pw::Vec2(0, 20));
            rise->setScale(0.6f);
            addChild(rise, kRiseZOrder);
            rise->runAction(
                pw::Sequence::create(pw::ScaleTo::create(0.25f, 1.1f),
                                     pw::Spawn::create(pw::MoveBy::create(0.75f, pw::Vec2(0, 10)),
                                                       pw::FadeOut::create(0.75f)),
                                     pw::RemoveSelf::create()));
            // The counter is read at landing, not at the start of the flight. At 2 the gun is
            // reloaded before shooting is reset, at 3 shooting is only reset, and at other values
            // neither is needed.
            if (shotsLeft == 2) {
                shotsLeft = 3;
                reloadGun();
                resetShoot();
            } else if (shotsLeft == 3) {
                shotsLeft = 4;
                resetShoot();
            }
        }),
        pw::RemoveSelf::create()));
}

// For example, with the counter already raised by 3 to 8, the second arrival shows 8 + 2 - 3 = 7
// and the third shows 8.
void GameLayer::AddingShootBubble(int arrived, int total) {
    // Shots flying in one by one count the label up to the new total: the counter was
    // raised by all of them at once, the label shows only those that have arrived.
    if (shotsLabel) setWidgetText(shotsLabel, std::to_string(shotsLeft + arrived - total));
    qzGameSound::playEffect("res/music/coin_colect.mp3");
    pw::Node* label = shotsLabel;
    if (!label) return;
    // A negative value means the resting scale has not been recorded yet. It is taken once,
    // because reading it in the middle of a pulse would make the label grow with each arrival.
    if (shotsLabelScale < 0) shotsLabelScale = label->getScale();
    label->stopAllActions();
    label->setScale(shotsLabelScale);
    label->runAction(pw::Sequence::create(pw::ScaleTo::create(0.1f, shotsLabelScale * 1.3f),
                                          pw::ScaleTo::create(0.1f, shotsLabelScale)));
}
