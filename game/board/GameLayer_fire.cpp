// Firing: the release that fires the launcher bubble, its launch into the physics world, the
// bookkeeping of shots in flight, and the settlement of shots that stopped or were swallowed.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"

namespace {

// The shot draws one step above its trail, so the particles appear behind the bubble. The gun
// shares the trail's level.
constexpr int kShotZOrder = 38;
constexpr int kTrailZOrder = 37;
constexpr int kGunZOrder = 37;
constexpr float kImpulse = 180;  // kg m/s along the shot's direction
constexpr float kSwapArea = 90;  // the launcher's touch area, centred on the muzzle

// adjustGunEnd() fires in states 7 and 10 only. shoot() can move the game to 6, and a release
// there hides the aim line but fires nothing.
constexpr int kStateTutorialStart = 6;
constexpr int kStateTutorial = 7;
constexpr int kStatePlay = 10;

// The result is never null: a type without a case of its own, known or not, gets the orange trail.
const char* trailOf(int type) {
    switch (type) {
        case 1:
            return "res/particle/tx_jiben_blue.plist";
        case 2:
            return "res/particle/tx_jiben_red.plist";
        case 3:
            return "res/particle/tx_jiben_yellow.plist";
        case 4:
            return "res/particle/tx_jiben_purple.plist";
        case 5:
            return "res/particle/tx_jiben_green.plist";
        case BubbleType::FIREBALL:
            return "res/particle/tx_yanqiu.plist";
        default:
            return "res/particle/tx_jiben_orange.plist";
    }
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent has nothing to convert from and its position is returned as it stands. The node
// itself must not be null.
pw::Vec2 worldPositionOf(const pw::Node* node) {
    const pw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// ---- firing ---------------------------------------------------------------------------------

void GameLayer::adjustGunEnd() {
    // Comes before the guards so that the aim line goes away on every release, even one that does
    // not fire.
    hideLine();
    if (finished) return;
    if (gameState != kStatePlay && gameState != kStateTutorial) return;
    playCatAnim("p_dj_shoot");
    shoot();
}

bool GameLayer::shoot() {
    firedThisLevel = true;
    // An empty launcher gets one reload attempt. If that yields no bubble, the method returns
    // before any shot counter changes.
    if (!shootBubble) reloadGun();
    if (!shootBubble) return false;

    bubble* shot = shootBubble;
    // The launcher gives up its pointer before the launch: shootIn() hands the shot to movingList,
    // and the reload below starts from an empty launcher.
    shootBubble = nullptr;
    // Normalizing makes the launch strength independent of how far the release point is from the
    // gun. A release 30 right and 40 above it gives (0.6, 0.8), which shootIn() turns into an
    // impulse of (108, 144).
    shot->shootDirection = (releasePoint - gunPosition).getNormalized();
    // The factor is 180/pi, so the replay gets degrees: direction (0, 1) is 90 and (0.6, 0.8) is
    // about 53.13.
    replay.shot(std::atan2(shot->shootDirection.y, shot->shootDirection.x) * 57.29577951308232);
    // Must be set before shootIn(), which starts the trail at drawPosition.
    shot->drawPosition = gunPosition;
    if (shot->sprite) shot->sprite->setPosition(gunPosition);
    shootIn(shot);
    reloadGun();

    shotInFlight = true;
    // The first shot starts the level's clock; the pause popup tells by it whether the
    // stamina of the level start can still be handed back.
    shotClockRunning = true;
    shotsSinceRow += 1;
    shotsFired += 1;
    GameData::getInstance()->addShootNumber(1);

    if (shotsLabel) setWidgetText(shotsLabel, std::to_string(shotsLeft - 1));
    // With shotsLeft at 11 the label has just been set to 10. The equality test ties the notice to
    // that one count instead of repeating it for every lower one.
    if (shotsLeft == 11) show10BubbleLeft(0);

    qzGameSound::playEffect(shot->type == BubbleType::FIREBALL ? "res/music/fireball.mp3"
                                                               : "res/music/shoot.mp3");
    // shotsSinceRow already includes this shot, so the first shot after resetFiring() is checked
    // as number 1.
    if (levelData && checkShootTutorial(levelData->id, shotsSinceRow)) {
        gameState = kStateTutorialStart;
    }
    return true;
}

void GameLayer::shootIn(bubble* shot) {
    if (!shot) return;
    if (pw::Sprite* view = shot->sprite) {
        if (view->getParent() == this) {
            reorderChild(view, kShotZOrder);
        } else {
            // A node can have only one parent, so a view from elsewhere is detached before the
            // layer adds it. One already in the layer just needs its new z-order.
            view->removeFromParent();
            addChild(view, kShotZOrder);
        }
        // Read before the squash so the sprite returns to its own size: at scale 0.5 it shrinks to
        // 0.3 and comes back to 0.5, in 0.11 s altogether.
        float scale = view->getScale();
        view->runAction(pw::Sequence::create(pw::ScaleTo::create(0.06f, 0.6f * scale),
                                             pw::ScaleTo::create(0.05f, scale)));
    }
    shot->moveState = MOVE_SHOOT;
    // The old body goes first, so the shot enters flight with a single, newly made body.
    shot->removeB2Body();
    shot->addB2Body(false, true);
    if (b2Body* body = shot->physicsBody) {
        // With the velocity at zero, the impulse alone decides the speed, which is impulse divided
        // by mass. The true argument wakes a sleeping body.
        body->SetLinearVelocity(b2Vec2(0, 0));
        b2Vec2 impulse(kImpulse * shot->shootDirection.x, kImpulse * shot->shootDirection.y);
        body->ApplyLinearImpulseToCenter(impulse, true);
    }
    movingList.push_back(shot);
    if (pw::Node* trail =
            addParticle(this, trailOf(shot->type), shot->drawPosition, kTrailZOrder)) {
        shot->addFlyEffect(trail);
    }
}

void GameLayer::updateMoveBubble(float dt) {
    // While finished or paused, neither the physics world nor the shots advance, so shots in
    // flight stay where they are.
    if (finished || paused) return;
    stepPhysicsWorld(dt);
    // The index advances only past shots that stay. After an erase the next shot slides into slot
    // i: removing A from [A, B] leaves B at 0, which must still be visited.
    for (size_t i = 0; i < movingList.size();) {
        bubble* shot = movingList[i];
        shot->update(dt);
        if (isBubbleInScreen(shot->drawPosition)) {
            ++i;
            continue;
        }
        // The shot leaves the list before it is released, so the list never keeps a pointer this
        // code has given up. A shot that left the screen gets no match check; resetShoot() ends
        // its turn directly.
        movingList.erase(movingList.begin() + static_cast<long>(i));
        shot->removeAll();
        shot->release();
        shotInFlight = false;
        resetShoot();
    }
}

void GameLayer::updateLandedBubble(float) {
    // Queued erasures are worked off before landed shots are placed further down, so matching for
    // a new shot comes after the earlier removals.
    if (!eraseList.empty()) {
        doEraseBubble(0, 0, true);
        getSeparateBubble(separateList);
        SeparateBubble();
    }

    if (!swallowedList.empty()) {
        std::vector<bubble*> swallowed;
        // Swapping into a local list lets the calls in the loop queue further shots without
        // disturbing the iteration; those wait for the next update. landedList is handled in the
        // same way below.
        swallowed.swap(swallowedList);
        for (bubble* shot : swallowed) {
            shot->playEraseAnim(0, 0);
            shot->removeB2Body();
            shot->release();
            shotInFlight = false;
            resetShoot();
        }
    }

    if (!landedList.empty()) {
        std::vector<bubble*> landed;
        landed.swap(landedList);
        for (bubble* shot : landed) {
            // Copied now because setBubbleToMap() may destroy the shot, while matchPlacedShot()
            // needs both values afterwards.
            int type = shot->type;
            pw::Vec2 at = shot->drawPosition;
            // Stays -1 for a passable shot, which never receives a cell; matchPlacedShot() is
            // still called with it.
            int key = -1;
            if (shot->filterType == FILTER_PASSABLE) {
                // A fireball that met a stopper ends there: as a cell of the board it would
                // pass for every kind and take the whole field. Its round closes as any other.
                shot->playEraseAnim(0, 0);
                shot->removeB2Body();
                shot->release();
            } else {
                key = setBubbleToMap(shot);  // the map takes the shot, or it is destroyed
            }
            matchPlacedShot(key, type, at);
        }
    }
}

// ---- the launcher's set-up ------------------------------------------------------------------

void GameLayer::loadGun() {
    gunLoaded = true;
    if (pw::Node* seat = getPlayWidget("seat1"))
        seatPosition = convertToNodeSpace(worldPositionOf(seat));
    gunNode = getPlayWidget("gun");
    if (gunNode) {
        // Taken while the gun still hangs in its old parent, since the conversion to layer space
        // depends on that parent.
        gunPosition = convertToNodeSpace(worldPositionOf(gunNode));
        // The extra reference keeps the node alive between leaving its old parent and joining the
        // layer, which then holds its own; the release below balances it.
        gunNode->retain();
        gunNode->removeFromParent();
        gunNode->setPosition(gunPosition);
        addChild(gunNode, kGunZOrder);
        gunNode->release();
    }

    // The swap button under the seat does what a tap on the launcher or the seat does.
    onWidgetClick(getPlayWidget("swapBtn"), [this] { swap(this, 2); });

    swapNode = getPlayWidget("swap");
    if (swapNode) {
        swapNode->stopAllActions();
        swapNode->runAction(pw::RepeatForever::create(pw::RotateBy::create(3.0f, 360)));
        swapNode->setOpacity(0);
        // Runs alongside the rotation. One fade cycle lasts 4 s (0.5 + 1.5 + 0.5 + 1.5) and a full
        // turn 3 s.
        swapNode->runAction(pw::RepeatForever::create(
            pw::Sequence::create(pw::FadeIn::create(0.5f), pw::DelayTime::create(1.5f),
                                 pw::FadeOut::create(0.5f), pw::DelayTime::create(1.5f))));
    }

    if (pw::Node* hint = getPlayWidget("swaptitle")) {
        int level = levelData ? levelData->id : -1;
        // Ids count from zero, so these are the levels shown as LV.3 to LV.10. Without level data
        // the id is -1 and the hint is removed.
        if (level >= 2 && level <= 9) {
            hint->stopAllActions();
            hint->setOpacity(0);
            hint->setVisible(true);
            // The two moves cancel out, so the hint does not drift. Three bobs take 2.4 s, a whole
            // cycle with fades and pause 6.8 s, and five cycles 34 s.
            auto bob = pw::Sequence::create(pw::MoveBy::create(0.4f, pw::Vec2(0, 12)),
                                            pw::MoveBy::create(0.4f, pw::Vec2(0, -12)));
            hint->runAction(pw::Repeat::create(
                pw::Sequence::create(pw::FadeIn::create(0.2f), pw::Repeat::create(bob, 3),
                                     pw::FadeOut::create(0.2f), pw::DelayTime::create(4.0f)),
                5));
        } else {
            hint->removeFromParent();
        }
    }
}

// The point must be in the layer's space. Borders count as hits: with the gun at x 240, a tap at
// 285 on the same height is inside and one at 286 is not.
bool GameLayer::isSwapTap(const pw::Vec2& point) const {
    auto within = [&point](const pw::Vec2& centre, float w, float h) {
        return std::fabs(point.x - centre.x) <= w / 2 && std::fabs(point.y - centre.y) <= h / 2;
    };
    if (within(gunPosition, kSwapArea, kSwapArea)) return true;
    for (const char* name : {"swap", "seat1"}) {
        // The second letter tells "swap" from "seat1"; the swap node was already looked up in
        // loadGun().
        const pw::Node* node = name[1] == 'w' ? swapNode : getPlayWidget(name);
        if (!node || !node->isVisible()) continue;
        const pw::Size& size = node->getContentSize();
        if (within(convertToNodeSpace(worldPositionOf(node)), std::max(size.width, 1.f),
                   std::max(size.height, 1.f)))
            return true;
    }
    return false;
}

// Resets flags, counters and separateList only; movingList, landedList and swallowedList are not
// touched here.
void GameLayer::resetFiring() {
    hideLine();
    touching = false;
    touchBeganEarly = false;
    aimLineShown = false;
    aimLinePhase = 0;
    shotInFlight = false;
    shotsFired = 0;
    shotsSinceRow = 0;
    firedThisLevel = false;
    missCount = 0;
    popped = false;
    eraseStep = 0.05f;
    separateList.clear();
}
