// Aiming: the touches of the play screen, the launcher turning toward the finger and the
// guide dots that show where the shot will go, with its rebound off a side wall.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/armature/Armature.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/AutoFit.h"
#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/board/ShotRules.h"

namespace {

constexpr float kPanelTop = 250;   // touches below this line belong to the bottom panel
constexpr int kMoveThreshold = 4;  // moves of at most this many whole units are ignored
constexpr int kDotCount = 30;
constexpr float kDotSpacing = 30;
constexpr int kDotZOrder = 36;
constexpr float kBlockFactor = 0.825f;  // of a diameter: closer than this a bubble blocks
constexpr int kTouchEnded = 2;          // a completed touch, as buttons report it

constexpr int kStateGoalShow = 4;
constexpr int kStateBoardIn = 5;
constexpr int kStatePlay = 10;

enum PropPhase { PROP_BEGAN = 0, PROP_MOVED = 1, PROP_ENDED = 2, PROP_CANCELLED = 3 };

}  // namespace

// ---- touches ------------------------------------------------------------------------------

pw::Vec2 GameLayer::toDesignPoint(const pw::Vec2& location) const {
    // Without the control or its fit object the location is returned unconverted.
    const kvMainControl* control = kvMainControl::getInst();
    const AutoFit* fit = control ? control->getAutoFit() : nullptr;
    if (!fit) return location;
    pw::Vec2 p;
    // An offsetX of exactly 0 selects the margin. Otherwise the fraction is dropped and the result
    // is the distance from the offset, so it can't be negative: x = 120.7 with an offset of 20
    // gives |120 - 20| = 100. The y test differs: an offsetY of 0 takes the second branch, and
    // only a negative one uses marginY.
    p.x = fit->offsetX == 0 ? location.x - fit->marginX
                            : std::fabs(std::trunc(location.x) - fit->offsetX);
    p.y = fit->offsetY < 0 ? location.y - fit->marginY
                           : std::fabs(std::trunc(location.y) - fit->offsetY);
    return p;
}

void GameLayer::onTouchesBegan(const std::vector<pw::Touch*>& touches, pw::Event*) {
    // Only the first touch of a batch aims; further fingers are ignored, here and in the three
    // handlers below.
    if (!touches.empty()) aimBegan(toDesignPoint(touches.front()->getLocation()));
}

void GameLayer::onTouchesMoved(const std::vector<pw::Touch*>& touches, pw::Event*) {
    if (!touches.empty()) aimMoved(toDesignPoint(touches.front()->getLocation()));
}

void GameLayer::onTouchesEnded(const std::vector<pw::Touch*>& touches, pw::Event*) {
    if (!touches.empty()) aimEnded(toDesignPoint(touches.front()->getLocation()));
}

void GameLayer::onTouchesCancelled(const std::vector<pw::Touch*>& touches, pw::Event*) {
    if (!touches.empty()) aimCancelled(toDesignPoint(touches.front()->getLocation()));
}

bool GameLayer::onTouchBegan(pw::Touch*, pw::Event*) {
    return true;
}

void GameLayer::registerTouchListeners() {
    pw::EventDispatcher* dispatcher = pw::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    // Clearing the old listeners first lets this be called again. Otherwise a second set would
    // pile up and one tap would call swap twice.
    dispatcher->removeEventListenersForTarget(this);
    if (!gunLoaded) loadGun();

    // The launcher, the "swap" widget and the seat swap the two bubbles on a completed tap.
    auto* swapTaps = pw::EventListenerTouchOneByOne::create();
    // The position is tested here and again at the end of the touch, so a finger that slides off
    // the swap spots before lifting swaps nothing.
    swapTaps->onTouchBegan = [this](pw::Touch* touch, pw::Event*) {
        return isSwapTap(toDesignPoint(touch->getLocation()));
    };
    swapTaps->onTouchEnded = [this](pw::Touch* touch, pw::Event*) {
        if (isSwapTap(toDesignPoint(touch->getLocation()))) swap(this, kTouchEnded);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(swapTaps, this);

    auto* touches = pw::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<pw::Touch*>& t, pw::Event* e) {
        onTouchesBegan(t, e);
    };
    touches->onTouchesMoved = [this](const std::vector<pw::Touch*>& t, pw::Event* e) {
        onTouchesMoved(t, e);
    };
    touches->onTouchesEnded = [this](const std::vector<pw::Touch*>& t, pw::Event* e) {
        onTouchesEnded(t, e);
    };
    touches->onTouchesCancelled = [this](const std::vector<pw::Touch*>& t, pw::Event* e) {
        onTouchesCancelled(t, e);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

void GameLayer::onTouchCancelled(pw::Touch*, pw::Event*) {
    touching = false;
}

void GameLayer::aimBegan(const pw::Vec2& point) {
    if (gameState == kStateBoardIn) {
        // Marks the touch that skipped the board's entry, so that its later moves and its release
        // neither aim nor shoot once play has begun. The mark goes when a new touch begins above
        // the panel during play.
        touchBeganEarly = true;
        skipBoardEntry();
        return;
    }
    if (gameState == kStateGoalShow) {
        if (stateTimer < 0) stateTimer = 0;  // the goal's display ends on the next frame
        return;
    }
    if (gameState != kStatePlay || paused || finished) return;
    if (point.y < kPanelTop) return;
    propUseCheck(point, PROP_BEGAN);
    // Also the base from which aimMoved measures the next move.
    aimPoint = point;
    touching = true;
    touchBeganEarly = false;
    takeGun(aimPoint);
}

void GameLayer::aimMoved(const pw::Vec2& point) {
    if (gameState != kStatePlay || paused || finished || touchBeganEarly) return;
    if (point.y < kPanelTop) return;
    propUseCheck(point, PROP_MOVED);
    // Set before the threshold test, so even a tiny move brings the guide back. A touch that began
    // on the panel therefore starts aiming once it slides above it.
    touching = true;
    // The cast drops the fraction, so a move of 4.9 counts as 4 and is ignored. Since aimPoint
    // changes only on an accepted move, slow drift adds up: in steps of 2 units, the offsets 2 and
    // 4 are skipped and 6 turns the launcher.
    int dx = static_cast<int>(point.x - aimPoint.x);
    int dy = static_cast<int>(point.y - aimPoint.y);
    if (std::abs(dx) <= kMoveThreshold && std::abs(dy) <= kMoveThreshold) return;
    takeGun(point);
    aimPoint = point;
}

void GameLayer::aimEnded(const pw::Vec2& point) {
    if (gameState != kStatePlay) return;
    // Cleared before the checks below, so drawLine hides the guide even when this release is
    // refused.
    touching = false;
    if (paused || finished || shotInFlight || isFieldMovingDown() || touchBeganEarly) return;
    // Lifting the finger over the panel drops the aim: adjustGunEnd isn't reached.
    if (point.y < kPanelTop) {
        playCatAnim("wait");
        return;
    }
    propUseCheck(point, PROP_ENDED);
    // The release takes the exact lift point, with no move threshold, and the launcher is turned
    // to it before adjustGunEnd runs. aimPoint keeps the last accepted move.
    releasePoint = point;
    takeGun(releasePoint);
    adjustGunEnd();
}

void GameLayer::aimCancelled(const pw::Vec2& point) {
    touching = false;
    propUseCheck(point, PROP_CANCELLED);
    playCatAnim("wait");
}

bool GameLayer::isFieldMovingDown() const {
    // The scroll records its speed in metres per second while it steps the field; settling
    // the top line records a small factor instead, and holding still records 0.
    return fieldScrollSpeed > 1.f;
}

// ---- the launcher ---------------------------------------------------------------------------

void GameLayer::takeGun(const pw::Vec2& target, bool) {
    setGunRotation(target);
    setBubbleToShootPosition();
}

void GameLayer::setGunRotation(const pw::Vec2& target) {
    setCatRotation(target);
}

int GameLayer::getGunFrame(const pw::Vec2& target) const {
    pw::Vec2 d = target - gunPosition;
    float angle = pw::radiansToDegrees(std::atan2(d.y, d.x));
    // Each frame stands for 2 degrees, with frame 40 pointing straight up. A target at 90 degrees
    // gives 40, one at 45 gives 62.5, cut to 62, and one level on the right gives 85, clamped to
    // 80.
    int frame = static_cast<int>((90 - angle) * 0.5f + 40);
    return std::clamp(frame, 0, 80);
}

void GameLayer::setCatRotation(const pw::Vec2& target) {
    pw::Node* launcher = getLauncherCreature();
    if (!launcher) return;
    // The animation is chosen before the frame is set, because gunFrame is an index into this one.
    playCatAnim("p_dj_upsee");
    gunFrame = getGunFrame(target);
    if (auto* armature = dynamic_cast<pw::Armature*>(launcher)) {
        armature->getAnimation()->gotoAndPause(gunFrame);
    }
}

// ---- the guide line -------------------------------------------------------------------------

void GameLayer::hideLine() {
    for (pw::Sprite* dot : aimDots)
        dot->setVisible(false);
}

void GameLayer::loadShootLine() {
    for (pw::Sprite* dot : aimDots)
        dot->removeFromParent();
    // The list holds plain pointers to dots that have just left the scene, so it must be emptied
    // before the early return below. With no usable bubble it stays empty and drawLine has nothing
    // to show.
    aimDots.clear();
    if (!shootBubble || shootBubble->type <= 0) return;
    char frame[32];
    std::snprintf(frame, sizeof frame, "bubble_%d.png", shootBubble->type);
    for (int i = 0; i < kDotCount; ++i) {
        pw::Sprite* dot = pw::Sprite::createWithSpriteFrameName(frame);
        dot->setVisible(false);
        addChild(dot, kDotZOrder);
        aimDots.push_back(dot);
    }
}

void GameLayer::drawLine(float dt) {
    if (!touching) {
        // The flag makes the hiding happen once per aim, not on every call while nobody touches.
        // Resetting the phase starts the next guide at the launcher.
        if (aimLineShown) {
            hideLine();
            aimLineShown = false;
            aimLinePhase = 0;
        }
        return;
    }
    aimLineShown = true;
    aimLinePhase += dt;
    // The phase is the fraction of one spacing by which the whole row has moved on. At 1 each dot
    // stands where the next one stood at 0, so taking off 1 shows no jump on a straight run.
    if (aimLinePhase > 1) aimLinePhase -= 1;

    pw::Vec2 step = (aimPoint - gunPosition).getNormalized() * kDotSpacing;
    // Starting at the launcher makes the first check cover the gap before dot 0.
    pw::Vec2 previous = gunPosition;
    pw::Vec2 current = gunPosition + step * aimLinePhase;
    int rebounds = -1;
    size_t shown = 0;
    for (size_t i = 0; i < aimDots.size(); ++i) {
        // Tested before the dot is placed, so a dot whose segment is blocked isn't shown and the
        // guide ends at the one before.
        if (haveBubbleBetweenPoints(previous, current)) break;
        // Dots fade and shrink with distance. At phase 0, dot 0 has u = 930 / 2790 + 0.66, about
        // 0.993, giving opacity 253 and scale 0.248; dot 29 has about 0.682, giving 173 and 0.170.
        float u = (930 - (kDotSpacing * i + kDotSpacing * aimLinePhase)) / 2790 + 0.66f;
        pw::Sprite* dot = aimDots[i];
        dot->setOpacity(static_cast<uint8_t>(std::clamp(static_cast<int>(u * 255), 0, 255)));
        dot->setVisible(true);
        dot->setPosition(current);
        dot->setScale(u * 0.25f);
        shown = i + 1;
        // step and rebounds go by reference, so a change of direction at one dot carries on to all
        // later ones.
        pw::Vec2 next = getNextPoint(current, step, sightActive, rebounds);
        previous = current;
        // A next point this close means the guide has stopped advancing. The current dot already
        // counts as shown.
        if ((next - current).length() < 0.1f) break;
        current = next;
    }
    // These may still be visible from an earlier call, when the line was longer.
    for (size_t i = shown; i < aimDots.size(); ++i)
        aimDots[i]->setVisible(false);
}

pw::Vec2 GameLayer::getNextPoint(const pw::Vec2& from, pw::Vec2& step, int followRebounds,
                                 int& rebounds) {
    ShotRules::GuideField field{mapRect, bubbleDiameter, mapCols};
    return ShotRules::getNextPoint(field, from, step, followRebounds, rebounds);
}

bool GameLayer::haveBubbleBetweenPoints(const pw::Vec2& a, const pw::Vec2& b) {
    // With a diameter of 60 the reach is 49.5. A centre at exactly that distance doesn't block.
    float reach = kBlockFactor * bubbleDiameter;
    // Only a centre within `reach` of the segment's box can be within `reach` of the segment.
    float left = std::min(a.x, b.x) - reach, right = std::max(a.x, b.x) + reach;
    float low = std::min(a.y, b.y) - reach, high = std::max(a.y, b.y) + reach;
    for (const bubble* cell : bubbleMap) {
        if (!cell || cell->type == 0) continue;
        const pw::Vec2& c = cell->drawPosition;
        if (c.x < left || c.x > right || c.y < low || c.y > high) continue;
        // A bubble centred outside the map area never blocks the guide, however near it is.
        if (!mapRect.containsPoint(c)) continue;
        if (getPointLineDistance(a, b, c) < reach) return true;
    }
    return false;
}

float GameLayer::getPointLineDistance(const pw::Vec2& a, const pw::Vec2& b,
                                      const pw::Vec2& c) const {
    return ShotRules::getPointLineDistance(a, b, c);
}
