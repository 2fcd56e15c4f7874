// The play screen's physics world: the walls and the top line, the wheel of wheel levels,
// wall filters and the per-frame step. Bubbles make their own bodies (Bubble_physics.cpp).

#include <algorithm>

#include "game/board/BBWall.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"

// Builds, resets and steps the Box2D world of the play screen. initPhysicsWorld makes the world
// and its static bodies once, resetWorld rebuilds the walls and top line inside it, and
// initBubblePhysics gathers a wheel level's bubbles onto one hinged body. anchorBody is the ground
// body, or the wheel while there is one. gWorld is a plain pointer to a world that the layer owns,
// and destroyWheel has to run before that world goes.
b2World* gWorld = nullptr;

namespace {

constexpr float kFieldWidth = 480.f;
constexpr float kStepCap = 0.023f;
constexpr int kVelocityIterations = 3;
constexpr int kPositionIterations = 2;
constexpr float kWheelAngularDamping = 0.9f;

b2Fixture* addEdge(b2Body* body, const pw::Vec2& from, const pw::Vec2& to) {
    b2EdgeShape edge;
    edge.SetTwoSided(toMeters(from), toMeters(to));
    b2FixtureDef def;
    def.shape = &edge;
    def.density = 0;
    // Box2D copies the shape into the fixture, so the local edge may go out of scope.
    return body->CreateFixture(&def);
}

b2Body* staticBodyAtOrigin(b2World* world) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(0, 0);
    def.angle = 0;
    return world->CreateBody(&def);
}

}  // namespace

void GameLayer::initPhysicsWorld() {
    if (physicsWorld) return;
    physicsWorld = std::make_unique<b2World>(b2Vec2(0, 0));
    gWorld = physicsWorld.get();
    contactListener.init(this);
    physicsWorld->SetContactListener(&contactListener);
    groundBody = staticBodyAtOrigin(physicsWorld.get());
    wallBody = staticBodyAtOrigin(physicsWorld.get());
    anchorBody = groundBody;
}

void GameLayer::destroyWorld() {
    if (!physicsWorld) return;
    // The wheel goes first, while its fixtures still exist for the bubbles to let go of. The walls
    // are only released here, because their fixtures are freed with the world.
    destroyWheel();
    for (BBWall* wall : walls)
        wall->release();
    walls.clear();
    // Cleared only if it still points at this world, so a world set by another layer stays in
    // place.
    if (gWorld == physicsWorld.get()) gWorld = nullptr;
    physicsWorld.reset();
    groundBody = wallBody = wheelBody = anchorBody = nullptr;
    topLineFixture = nullptr;
}

// Empties and refills the existing world instead of making a new one, so the static bodies and the
// contact listener stay valid from level to level.
void GameLayer::resetWorld() {
    if (!physicsWorld) return;
    gWorld = physicsWorld.get();
    destroyWheel();
    for (BBWall* wall : walls) {
        // The fixture goes before its wall is released: it is reached through the wall and carries
        // a pointer to it.
        wallBody->DestroyFixture(wall->fixture);
        wall->release();
    }
    walls.clear();
    // Anything else left on the wall body goes too.
    while (b2Fixture* f = wallBody->GetFixtureList())
        wallBody->DestroyFixture(f);
    if (topLineFixture) groundBody->DestroyFixture(topLineFixture);
    topLineFixture = nullptr;
    groundBody->SetTransform(b2Vec2(0, 0), 0);
    anchorBody = groundBody;

    float h = boardTopY;
    // Wall ids run from 1, and wall id joins corner id - 1 to corner id: 1 is the left side going
    // down, 2 the bottom, 3 the right side going up. The order of the corners and the ids must
    // change together.
    const pw::Vec2 corners[4] = {{0, h}, {0, 0}, {kFieldWidth, 0}, {kFieldWidth, h}};
    for (int id = BBWall::LEFT; id <= BBWall::RIGHT; ++id) {
        b2Fixture* fixture = addEdge(wallBody, corners[id - 1], corners[id]);
        auto* wall = new BBWall(id, fixture);
        // Stored as a pw::Ref pointer, so whoever reads it must cast back to pw::Ref first and
        // only then to BBWall.
        fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(static_cast<pw::Ref*>(wall));
        walls.push_back(wall);
    }
    topLineFixture = addEdge(groundBody, {0, h}, {kFieldWidth, h});
}

// Moves the upper ends of the side walls to the current boardTopY by editing their shapes in
// place, so fixtures, filters and user data are kept. The bottom wall does not depend on the
// height, and the top line is not moved here.
void GameLayer::raiseWalls() {
    if (!wallBody) return;
    const float h = boardTopY;
    for (BBWall* wall : walls) {
        if (wall->wallId == BBWall::BOTTOM) continue;
        auto* edge = static_cast<b2EdgeShape*>(wall->fixture->GetShape());
        float x = wall->wallId == BBWall::LEFT ? 0 : kFieldWidth;
        if (wall->wallId == BBWall::LEFT) {
            edge->SetTwoSided(toMeters({x, h}), toMeters({x, 0}));
        } else {
            edge->SetTwoSided(toMeters({x, 0}), toMeters({x, h}));
        }
    }
    // Setting the static body where it is brings the walls' bounds in the world up to date.
    wallBody->SetTransform(wallBody->GetPosition(), wallBody->GetAngle());
}

void GameLayer::initBubblePhysics() {
    if (!physicsWorld) return;
    destroyWheel();
    anchorBody = groundBody;
    if (playMode != 1 || !wheelCentre) return;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0, 0);
    def.angle = 0;
    def.linearDamping = 0;
    def.angularDamping = kWheelAngularDamping;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1;
    wheelBody = physicsWorld->CreateBody(&def);

    // Every bubble of the field becomes a shape of the wheel; the hinge then holds the wheel
    // at its centre.
    for (bubble* b : bubbleMap) {
        if (b->type <= 0) continue;
        // The bubble gives up its own body before it becomes a shape of the wheel.
        b->removeB2Body();
        b->addB2Shape(wheelBody, false);
    }

    b2RevoluteJointDef hinge;
    hinge.bodyA = groundBody;
    hinge.bodyB = wheelBody;
    // Both bodies stand at the origin without rotation, so the same local anchor fits both.
    b2Vec2 centre = toMeters(wheelCentre->drawPosition) - groundBody->GetPosition();
    hinge.localAnchorA = centre;
    hinge.localAnchorB = centre;
    hinge.referenceAngle = 0;
    hinge.enableLimit = false;
    hinge.enableMotor = true;
    hinge.motorSpeed = 0;
    // With no torque the motor exerts no force: the wheel turns freely and only the angular
    // damping slows it.
    hinge.maxMotorTorque = 0;
    hinge.collideConnected = false;
    physicsWorld->CreateJoint(&hinge);
    anchorBody = wheelBody;

    if (topLineFixture) {
        b2Filter filter;
        filter.categoryBits = Collision::FIELD;
        filter.maskBits = Collision::SHOTS_ONLY;
        // In Box2D, fixtures sharing a positive group collide whatever their masks say; for other
        // pairs the masks decide.
        filter.groupIndex = 1;
        topLineFixture->SetFilterData(filter);
        // As a sensor the line reports contacts but stops nothing.
        topLineFixture->SetSensor(true);
    }
    setWallSenser(0, true);
}

void GameLayer::destroyWheel() {
    if (!wheelBody) return;
    // Fixtures on the wheel belong to bubbles: take them off before the body goes.
    auto detach = [this](bubble* b) {
        // Matches only a bubble without a body of its own whose fixture sits on this wheel. The
        // lists below are all searched, because destroying the body frees its fixtures and would
        // leave a bubble with a dangling pointer.
        if (b && !b->physicsBody && b->physicsFixture &&
            b->physicsFixture->GetBody() == wheelBody) {
            b->removeB2Body();
        }
    };
    for (bubble* b : bubbleMap)
        detach(b);
    for (bubble* b : movingList)
        detach(b);
    for (bubble* b : landedList)
        detach(b);
    for (bubble* b : swallowedList)
        detach(b);
    physicsWorld->DestroyBody(wheelBody);  // the hinge goes with it
    wheelBody = nullptr;
    if (anchorBody != groundBody) anchorBody = groundBody;
}

// Wall id 0 means every wall. Only the collision filter changes, not the fixtures' sensor flag.
void GameLayer::setWallSenser(int wallId, bool onlyShots) {
    for (BBWall* wall : walls) {
        if (wallId != 0 && wall->wallId != wallId) continue;
        b2Filter filter;
        filter.categoryBits = Collision::SHOT;
        filter.maskBits = onlyShots ? Collision::SHOTS_ONLY : Collision::ALL;
        filter.groupIndex = 0;
        wall->fixture->SetFilterData(filter);
    }
}

void GameLayer::stepPhysicsWorld(float dt) {
    if (!physicsWorld || dt <= 0) return;
    // A slow frame advances the world by the cap at most: 0.05 s is stepped as 0.023 s and the
    // rest is dropped, so motion slows down instead of jumping.
    physicsWorld->Step(std::min(dt, kStepCap), kVelocityIterations, kPositionIterations);
}
