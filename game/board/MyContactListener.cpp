// The physics contacts of shots, turned into landings on the play screen's lists during the
// world step.
#include "game/board/MyContactListener.h"

#include "engine/base/Ref.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"

namespace {
const char* const kWallHitSound = "res/music/wallhit.mp3";
}

bubble* MyContactListener::bubbleOf(b2Fixture* fixture) {
    // The integer is cast straight back to pw::Ref, so the user data must have been stored as a
    // pointer of that type; the dynamic cast then turns zero and other kinds of object into null.
    auto* owner = reinterpret_cast<pw::Ref*>(fixture->GetUserData().pointer);
    return dynamic_cast<bubble*>(owner);
}

void MyContactListener::BeginContact(b2Contact* contact) {
    if (!gameLayer || !gameLayer->isShotInFlight()) return;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    bubble* a = bubbleOf(fixtureA);
    bubble* b = bubbleOf(fixtureB);
    if (a && b) {
        // Box2D may report the pair in either order. With the shot as `a`, this test keeps it from
        // landing on a bubble that is not MOVE_STATIC, such as another shot; with the shot as `b`,
        // the state test on `a` below does the same.
        bool shotMeetsLoose = a->moveState == MOVE_SHOOT && b->moveState != MOVE_STATIC;
        if (!shotMeetsLoose) {
            if (a->moveState == MOVE_SHOOT) {
                gameLayer->throughBubble(b, a);
                gameLayer->addMoveEndBubble(a, b, false);
            }
            if (b->moveState == MOVE_SHOOT && a->moveState == MOVE_STATIC) {
                gameLayer->throughBubble(a, b);
                gameLayer->addMoveEndBubble(b, a, false);
            }
        }
    }
    checkIsDeadLine(a, fixtureB);
    checkIsDeadLine(b, fixtureA);
}

void MyContactListener::checkIsDeadLine(bubble* shot, b2Fixture* fixture) {
    if (!shot || shot->moveState != MOVE_SHOOT) return;
    if (fixture == gameLayer->getTopLineFixture()) {
        qzGameSound::playEffect(kWallHitSound);
        gameLayer->addMoveEndBubble(shot, shot, true);
    }
    // The state is read again because the landing above may have ended the flight, and a landed
    // shot must not sound a second time.
    if (shot->moveState == MOVE_SHOOT && fixture->GetBody() == gameLayer->getWallBody()) {
        qzGameSound::playEffect(kWallHitSound);
    }
}
