// Bodies, fixtures and springs of bubbles. A fixture's user data is the bubble (as a Ref) so
// that the contact listener can tell bubbles from walls.

#include "engine/base/Ref.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"
#include "game/data/GameConfig.h"

namespace {

struct BodyLook {
    float radius;  // design units
    float density;
    float restitution;
    float linearDamping;
    float angularDamping;
    uint16 category;
};

// What a bubble's body is made of, by its motion state when the body is made.
BodyLook lookFor(int moveState) {
    const GameConfig* config = GameConfig::getInst();
    float r = config ? config->getBubbleRadius() : 0.f;
    switch (moveState) {
        case MOVE_SHOOT:
            return {0.75f * r, 1.f, 1.f, 0.f, 0.f, Collision::SHOT};
        case MOVE_FLY_OUT:
            return {r - 3, 1.f, 1.f, 0.f, 0.f, Collision::FIELD};
        default:
            return {r, 5.f, 0.3f, 2.9f, 100.f, Collision::FIELD};
    }
}

uintptr_t userDataOf(bubble* b) {
    return reinterpret_cast<uintptr_t>(static_cast<pw::Ref*>(b));
}

}  // namespace

void bubble::addB2Body(bool sensor, bool replace) {
    if (!gWorld) return;
    if (physicsBody && !replace) return;
    removeB2Body();
    BodyLook look = lookFor(moveState);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMeters(drawPosition);
    def.angle = 0;
    def.linearDamping = look.linearDamping;
    def.angularDamping = look.angularDamping;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.gravityScale = 1;
    def.userData.pointer = userDataOf(this);
    physicsBody = gWorld->CreateBody(&def);
    addB2Shape(physicsBody, sensor);
}

void bubble::addB2Shape(b2Body* body, bool sensor) {
    if (!gWorld || !body) return;
    if (physicsFixture) {
        physicsFixture->GetBody()->DestroyFixture(physicsFixture);
        physicsFixture = nullptr;
    }
    BodyLook look = lookFor(moveState);
    b2CircleShape circle;
    circle.m_radius = look.radius * PIXEL_METER_RADIO;
    // On a shared body (the wheel) the home position is already in that body's frame.
    if (body != physicsBody) circle.m_p = toMeters(homePosition);

    b2FixtureDef def;
    def.shape = &circle;
    def.density = look.density;
    def.restitution = look.restitution;
    def.friction = 0;
    def.isSensor = sensor || type == BubbleType::WATER || type == BubbleType::FIREBALL;
    def.filter.categoryBits = look.category;
    def.filter.maskBits = Collision::ALL;
    def.filter.groupIndex = 0;
    def.userData.pointer = userDataOf(this);
    physicsFixture = body->CreateFixture(&def);
}

void bubble::addB2Joint(b2Body* anchor, bool replace) {
    if (!gWorld || !physicsBody || !anchor) return;
    if (springJoint) {
        if (!replace) return;
        removeB2Joint();
    }
    physicsBody->SetLinearVelocity(b2Vec2(0, 0));
    b2DistanceJointDef def;
    def.bodyA = anchor;
    def.bodyB = physicsBody;
    // Box2D keeps every distance spring at least b2_linearSlop long, and a spring whose two
    // ends coincide can never count as settled, which would keep the whole field from ever
    // falling asleep. The spring is therefore hung that rest length above the cell: a bubble
    // at home is exactly at rest, and the field sleeps once it is still.
    def.localAnchorA = anchor->GetLocalPoint(toMeters(homePosition) + b2Vec2(0, b2_linearSlop));
    def.localAnchorB.SetZero();
    def.length = 0;
    def.minLength = 0;
    def.collideConnected = true;
    // Reads the masses, so the fixture must exist by now.
    b2LinearStiffness(def.stiffness, def.damping, 4.0f, 0.95f, anchor, physicsBody);
    springJoint = gWorld->CreateJoint(&def);
}

// Bodies and joints go back to the world that made them, which need not be the current one
// while one play screen replaces another. Without any world they are only forgotten.
void bubble::removeB2Joint() {
    if (springJoint && gWorld) springJoint->GetBodyB()->GetWorld()->DestroyJoint(springJoint);
    springJoint = nullptr;
}

void bubble::removeB2Body() {
    removeB2Joint();
    if (gWorld && physicsBody) {
        physicsBody->GetWorld()->DestroyBody(physicsBody);
    } else if (gWorld && physicsFixture) {
        physicsFixture->GetBody()->DestroyFixture(physicsFixture);
    }
    physicsBody = nullptr;
    physicsFixture = nullptr;
}

void bubble::setB2BodyAwakeActive(bool awake, bool active) {
    if (!gWorld || !physicsBody) return;
    // Falling asleep also zeroes the velocities, the force and the torque.
    physicsBody->SetAwake(awake);
    physicsBody->SetEnabled(active);
}

void bubble::setB2BodySenser(bool sensor) {
    if (gWorld && physicsFixture) physicsFixture->SetSensor(sensor);
}

void bubble::setB2BodyFilter(const b2Filter& filter) {
    if (gWorld && physicsFixture) physicsFixture->SetFilterData(filter);
}

pw::Vec2 bubble::getPhysicsPosition() const {
    if (physicsBody) return toPoints(physicsBody->GetPosition());
    if (!physicsFixture) return drawPosition;
    const auto* circle = static_cast<const b2CircleShape*>(physicsFixture->GetShape());
    return toPoints(physicsFixture->GetBody()->GetWorldPoint(circle->m_p));
}
