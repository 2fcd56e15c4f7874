// The physics world of the play screen: walls and the top line, bodies by motion state,
// shots that fly and rebound, springs, the wheel, and the contact rule for shots.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/AudioEngine.h"
#include "game/board/BBWall.h"
#include "game/board/BoardPhysics.h"
#include "game/board/MyContactListener.h"
#include "tests/game/board_fixture.h"

namespace {

using Keys = std::vector<int>;
constexpr float kPi = 3.14159265f;

// Steps the play screen's Box2D world and checks its bodies, joints and filters and the lists a
// shot passes through. There are 20 screen units to the metre, so the field of 480 units is 24 m
// wide. fire puts a shot in the moving list, run steps the world and lets the bubbles follow their
// bodies, and a contact can move the shot to the landed or swallowed list. A standard level is
// laid out without bodies, so a test has to hang a field cell before a shot can hit it.
class Physics : public ::testing::Test, public pwtest::BoardTest {
protected:
    /// Fires a bubble of `type` from `from` along `dir` the way the launcher does: a shot body
    /// and a linear impulse of 180 along the direction. The moving list owns it.
    bubble* fire(int type, const pw::Vec2& from, pw::Vec2 dir) {
        // Scaled to length 1, so that the impulse is 180 whatever length the caller passes, as
        // with (1, 1).
        dir = dir.getNormalized();
        bubble* shot = bubble::create(type, 0, -1, from, MOVE_SHOOT);
        shot->addB2Body(false, true);
        shot->physicsBody->SetLinearVelocity(b2Vec2(0, 0));
        shot->physicsBody->ApplyLinearImpulseToCenter(b2Vec2(180 * dir.x, 180 * dir.y), true);
        layer->getMovingList().push_back(shot);
        // Wall hits are heard only while this flag is set.
        layer->setShotInFlight(true);
        return shot;
    }

    /// Gives a field cell its body and spring, as when it comes into reach.
    bubble* hang(int key) {
        bubble* b = layer->getBubble(key);
        // The body comes first because the joint ties it to the anchor. Both calls ask for no
        // replacement, so a body or spring that is already there stays.
        b->addB2Body(false, false);
        b->addB2Joint(layer->getAnchorBody(), false);
        return b;
    }

    /// Steps frames of 1/60 s, moving bubbles to their bodies, until `done` or `frames` ran.
    template <typename Pred>
    bool run(int frames, Pred done) {
        for (int i = 0; i < frames; ++i) {
            // Contacts act inside the step and may take a bubble off the moving list, so the list
            // is walked after the step. The test in done then sees updated positions, and false
            // means that the frames ran out.
            layer->stepPhysicsWorld(1.f / 60);
            for (bubble* b : layer->getMovingList())
                b->update(1.f / 60);
            if (done()) return true;
        }
        return false;
    }

    static bool contains(const std::vector<bubble*>& list, const bubble* b) {
        return std::find(list.begin(), list.end(), b) != list.end();
    }

    std::vector<std::string> effects() const { return harness.audio().effectsPlayed(); }

    // This is the layer's own world. gWorld follows the screen made last and may be another one.
    b2World* world() const { return layer->getPhysicsWorld(); }
};

// A reset has to rebuild from scratch: the ground is moved and turned beforehand and the reset
// runs twice, yet three walls and one top line must remain, with the ground back at zero. The top
// at 700 units is 35 m.
TEST_F(Physics, WallsAndTopLineAreRebuiltAtEveryLevelStart) {
    emptyBoard(3);
    layer->getGroundBody()->SetTransform(b2Vec2(0, -3), 0.2f);
    layer->setBoardTopY(700);
    layer->resetWorld();
    layer->resetWorld();

    const auto& walls = layer->getWalls();
    ASSERT_EQ(walls.size(), 3u);
    struct Case {
        int id;
        b2Vec2 from, to;
    } cases[] = {{1, {0, 35}, {0, 0}}, {2, {0, 0}, {24, 0}}, {3, {24, 0}, {24, 35}}};
    for (size_t i = 0; i < 3; ++i) {
        const BBWall* wall = walls[i];
        EXPECT_EQ(wall->wallId, cases[i].id);
        EXPECT_EQ(wall->fixture->GetBody(), layer->getWallBody());
        // The address is stored as that of the pw::Ref base, which can differ from the address of
        // the whole object, so the cast to the base must come before the reinterpretation.
        EXPECT_EQ(wall->fixture->GetUserData().pointer,
                  reinterpret_cast<uintptr_t>(static_cast<const pw::Ref*>(wall)));
        EXPECT_EQ(MyContactListener::bubbleOf(wall->fixture), nullptr);
        const auto* edge = static_cast<const b2EdgeShape*>(wall->fixture->GetShape());
        EXPECT_NEAR(edge->m_vertex1.x, cases[i].from.x, 1e-5);
        EXPECT_NEAR(edge->m_vertex1.y, cases[i].from.y, 1e-5);
        EXPECT_NEAR(edge->m_vertex2.x, cases[i].to.x, 1e-5);
        EXPECT_NEAR(edge->m_vertex2.y, cases[i].to.y, 1e-5);
        EXPECT_EQ(wall->fixture->GetFilterData().categoryBits, 1);
    }
    int wallFixtures = 0;
    for (b2Fixture* f = layer->getWallBody()->GetFixtureList(); f; f = f->GetNext())
        ++wallFixtures;
    EXPECT_EQ(wallFixtures, 3);

    b2Body* ground = layer->getGroundBody();
    EXPECT_EQ(ground->GetPosition(), b2Vec2(0, 0));
    EXPECT_EQ(ground->GetAngle(), 0);
    ASSERT_EQ(ground->GetFixtureList(), layer->getTopLineFixture());
    EXPECT_EQ(ground->GetFixtureList()->GetNext(), nullptr);
    const auto* top = static_cast<const b2EdgeShape*>(layer->getTopLineFixture()->GetShape());
    EXPECT_NEAR(top->m_vertex1.y, 35, 1e-5);
    EXPECT_NEAR(top->m_vertex2.x, 24, 1e-5);
}

// Box2D lets fixtures collide when each one's mask holds the other's category, unless they share a
// group. Mask 0xF000 holds a shot's 0x1000 but not a field bubble's 1; 0xFFFF holds both. Id 2 is
// the second wall in the list, and id 0 addresses all three.
TEST_F(Physics, WallFiltersMeetShotsOnlyOrEverything) {
    emptyBoard(3);
    layer->setWallSenser(2, true);
    const auto& walls = layer->getWalls();
    EXPECT_EQ(walls[0]->fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(walls[1]->fixture->GetFilterData().categoryBits, 0x1000);
    EXPECT_EQ(walls[1]->fixture->GetFilterData().maskBits, 0xF000);
    layer->setWallSenser(0, false);
    for (const BBWall* wall : walls) {
        EXPECT_EQ(wall->fixture->GetFilterData().categoryBits, 0x1000);
        EXPECT_EQ(wall->fixture->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(wall->fixture->GetFilterData().groupIndex, 0);
    }
}

// The motion state chooses size and material. The radii are 0.75, 0.875 and 1 times 24 units,
// scaled by 0.05 to metres, so 18 becomes 0.9. A shot has no damping and full restitution and
// keeps its speed, while a field bubble is denser and damped and so settles. A fixture is a sensor
// if the caller asks for it or the type calls for it.
TEST_F(Physics, BodiesByMotionState) {
    emptyBoard(3);
    struct Case {
        int state, type;
        bool askSensor;
        float radius, density, restitution, linearDamping, angularDamping;
        uint16 category;
        bool sensor;
    } cases[] = {
        {MOVE_SHOOT, 3, false, 18, 1, 1, 0, 0, 0x1000, false},
        {MOVE_FLY_OUT, 3, false, 21, 1, 1, 0, 0, 1, false},
        {MOVE_STATIC, 3, false, 24, 5, 0.3f, 2.9f, 100, 1, false},
        {MOVE_ACTION, 3, true, 24, 5, 0.3f, 2.9f, 100, 1, true},
        {MOVE_SHOOT, 12, false, 18, 1, 1, 0, 0, 0x1000, true},     // a fireball passes
        {MOVE_STATIC, 8, false, 24, 5, 0.3f, 2.9f, 100, 1, true},  // so does water
    };
    for (const Case& c : cases) {
        bubble* b = bubble::create(c.type, 0, -1, {100, 400}, c.state);
        b->addB2Body(c.askSensor, false);
        ASSERT_NE(b->physicsBody, nullptr);
        const b2Fixture* f = b->physicsFixture;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetBody(), b->physicsBody);
        EXPECT_NEAR(f->GetShape()->m_radius, c.radius * 0.05f, 1e-6) << c.state;
        EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
        EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0);
        EXPECT_EQ(f->IsSensor(), c.sensor) << c.state << " " << c.type;
        EXPECT_EQ(f->GetFilterData().categoryBits, c.category);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        EXPECT_FLOAT_EQ(b->physicsBody->GetLinearDamping(), c.linearDamping);
        EXPECT_FLOAT_EQ(b->physicsBody->GetAngularDamping(), c.angularDamping);
        EXPECT_EQ(b->physicsBody->GetType(), b2_dynamicBody);
        EXPECT_EQ(b->physicsBody->GetPosition(), b2Vec2(5, 20));
        EXPECT_EQ(MyContactListener::bubbleOf(b->physicsFixture), b);

        // Without `replace` the body stays; with it, a new one is made.
        b2Body* first = b->physicsBody;
        b->addB2Body(false, false);
        EXPECT_EQ(b->physicsBody, first);
        b->addB2Body(false, true);
        // If replacing left the old body in the world, this would count 4.
        EXPECT_EQ(world()->GetBodyCount(), 3);  // ground, walls and this bubble's one body
        b->release();
    }
    // Releasing a bubble must take its body out of the world as well.
    EXPECT_EQ(world()->GetBodyCount(), 2);
}

TEST_F(Physics, SleepingBodiesLoseTheirMotion) {
    emptyBoard(3);
    bubble* b = bubble::create(3, 0, -1, {100, 400}, MOVE_STATIC);
    b->addB2Body(false, false);
    b->physicsBody->SetLinearVelocity(b2Vec2(3, 4));
    b->physicsBody->SetAngularVelocity(2);
    // Box2D clears the velocities of a body that is put to sleep, so a bubble woken later starts
    // from rest. While disabled, the body takes no part in collisions either.
    b->setB2BodyAwakeActive(false, false);
    EXPECT_FALSE(b->physicsBody->IsAwake());
    EXPECT_FALSE(b->physicsBody->IsEnabled());
    EXPECT_EQ(b->physicsBody->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(b->physicsBody->GetAngularVelocity(), 0);
    b->setB2BodyAwakeActive(true, true);
    EXPECT_TRUE(b->physicsBody->IsAwake());
    EXPECT_TRUE(b->physicsBody->IsEnabled());
    b->setB2BodySenser(true);
    EXPECT_TRUE(b->physicsFixture->IsSensor());
    b2Filter filter;
    filter.categoryBits = 0x1000;
    filter.groupIndex = -2;
    b->setB2BodyFilter(filter);
    EXPECT_EQ(b->physicsFixture->GetFilterData().groupIndex, -2);
    b->release();
}

// A step longer than 0.023 s is cut to that length, so a stall of 0.5 s moves the shot no further
// than one of 0.05 s. At 1 m/s without damping, the metres moved equal the seconds simulated,
// counted from 240 / 20 = 12 m.
TEST_F(Physics, AStepIsCappedAtTheFrameLimit) {
    struct Case {
        float dt, travelled;  // seconds of one step, metres moved by a shot of 1 m/s
    } cases[] = {{0.01f, 0.01f}, {0.023f, 0.023f}, {0.05f, 0.023f}, {0.5f, 0.023f}, {0, 0}};
    for (const Case& c : cases) {
        emptyBoard(3);
        bubble* shot = bubble::create(3, 0, -1, {240, 400}, MOVE_SHOOT);
        shot->addB2Body(false, true);
        shot->physicsBody->SetLinearVelocity(b2Vec2(1, 0));
        layer->stepPhysicsWorld(c.dt);
        EXPECT_NEAR(shot->physicsBody->GetPosition().x - 12, c.travelled, 1e-5) << c.dt;
        shot->release();
    }
}

TEST_F(Physics, AShotFliesAtItsImpulsesSpeedAndReboundsMirrored) {
    emptyBoard(1);
    bubble* shot = fire(3, {400, 300}, {1, 1});
    const float mass = kPi * 0.9f * 0.9f;  // density 1, radius 0.75 R
    EXPECT_NEAR(shot->physicsBody->GetMass(), mass, 1e-4);
    const b2Vec2 v0 = shot->physicsBody->GetLinearVelocity();
    // 180 / 2.545 gives about 70.7 m/s, some 23.6 units a frame at 60 frames a second.
    EXPECT_NEAR(v0.Length(), 180 / mass, 1e-3);

    harness.audio().clear();
    // The shot's edge meets the wall when its centre is at 480 - 18 = 462, about four frames away.
    // Restitution 1 and friction 0 turn vx round and leave vy alone; other values would cost speed
    // at a rebound.
    ASSERT_TRUE(run(60, [&] { return shot->physicsBody->GetLinearVelocity().x < 0; }));
    const b2Vec2 v1 = shot->physicsBody->GetLinearVelocity();
    EXPECT_NEAR(v1.x, -v0.x, 1e-3);
    EXPECT_NEAR(v1.y, v0.y, 1e-3);
    EXPECT_LE(shot->drawPosition.x, 480 - 18 + 0.5f);  // it never went into the wall
    EXPECT_EQ(effects(), std::vector<std::string>{"res/music/wallhit.mp3"});
    EXPECT_TRUE(contains(layer->getMovingList(), shot));  // a wall does not stop a shot
}

TEST_F(Physics, WallsAreSilentWhileNoShotIsInFlight) {
    emptyBoard(1);
    bubble* shot = fire(3, {400, 300}, {1, 0});
    // Cleared after the launch because fire sets it. The rebound must still happen; the sound
    // alone depends on the flag.
    layer->setShotInFlight(false);
    harness.audio().clear();
    ASSERT_TRUE(run(60, [&] { return shot->physicsBody->GetLinearVelocity().x < 0; }));
    EXPECT_TRUE(effects().empty());
}

TEST_F(Physics, ASpringPullsADisplacedBubbleHome) {
    layOut({{0, 0, 0, 0, 6}});
    bubble* b = hang(4);
    ASSERT_NE(b->springJoint, nullptr);
    auto* spring = static_cast<b2DistanceJoint*>(b->springJoint);
    EXPECT_EQ(spring->GetBodyA(), layer->getGroundBody());
    // The rest length is zero, but Box2D does not let a distance joint get shorter than its linear
    // slop, hence this tolerance.
    EXPECT_NEAR(spring->GetLength(), 0, b2_linearSlop);
    float stiffness, damping;
    // Turns 4 Hz and a damping ratio of 0.95 into joint values for the bubble's mass. The ground
    // is static and adds no mass, so a bubble of another mass needs other values to swing alike.
    b2LinearStiffness(stiffness, damping, 4.0f, 0.95f, layer->getGroundBody(), b->physicsBody);
    EXPECT_FLOAT_EQ(spring->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(spring->GetDamping(), damping);
    EXPECT_GT(stiffness, 0);

    const pw::Vec2 home = b->homePosition;
    // The body is moved 15 units from home. After one frame it must still be more than 5 away, so
    // the spring pulls and does not snap; after another second and a half it must be within half a
    // unit. update(0) fetches the body's position without passing time.
    b->physicsBody->SetTransform(toMeters(home + pw::Vec2(12, -9)), 0);
    layer->stepPhysicsWorld(1.f / 60);
    b->update(0);
    EXPECT_GT(b->drawPosition.distance(home), 5);
    for (int i = 0; i < 90; ++i)
        layer->stepPhysicsWorld(1.f / 60);
    b->update(0);
    EXPECT_LT(b->drawPosition.distance(home), 0.5f);
    EXPECT_EQ(b->sprite->getPosition(), b->drawPosition);

    // The spring is replaced only on request, and goes with the body.
    b2Joint* first = b->springJoint;
    b->addB2Joint(layer->getGroundBody(), false);
    EXPECT_EQ(b->springJoint, first);
    b->addB2Joint(layer->getGroundBody(), true);
    EXPECT_EQ(world()->GetJointCount(), 1);
    // Box2D destroys a body's joints along with it, so the bubble must drop its spring pointer at
    // the same time or be left with a dangling one.
    b->removeB2Body();
    EXPECT_EQ(b->springJoint, nullptr);
    EXPECT_EQ(world()->GetJointCount(), 0);
}

TEST_F(Physics, AFieldAtRestFallsAsleepWhereItHangs) {
    // Three rows, every bubble on its spring, touching its neighbours and the top line (the
    // last column is left out: in a shifted row it would reach into the wall).
    layOut(std::vector<std::vector<int>>(3, std::vector<int>(kCols - 1, 6)));
    std::vector<bubble*> field;
    for (int k = 0; k < layer->getCellCount(); ++k) {
        if (layer->getBubble(k)->type > 0) field.push_back(hang(k));
    }
    // Box2D puts touching bodies to sleep as one island, after half a second of near stillness, so
    // a single trembling bubble would keep its neighbours awake. Six seconds give springs and
    // contacts time to balance.
    for (int i = 0; i < 6 * 60; ++i)
        layer->stepPhysicsWorld(1.f / 60);
    int awake = 0;
    for (bubble* b : field) {
        awake += b->physicsBody->IsAwake() ? 1 : 0;
        b->update(0);
        EXPECT_LT(b->drawPosition.distance(b->homePosition), 0.25f) << b->mapKey;
    }
    EXPECT_EQ(awake, 0);

    // A shot that reaches the sleeping field is stopped by it and wakes what it touches.
    bubble* shot = fire(3, {240, 300}, {0, 1});
    ASSERT_TRUE(run(120, [&] { return !contains(layer->getMovingList(), shot); }));
    ASSERT_TRUE(contains(layer->getLandedList(), shot));
    const int hit = shot->targetKey;
    ASSERT_TRUE(layer->isValidKey(hit));
    EXPECT_TRUE(layer->getBubble(hit)->physicsBody->IsAwake());
}

TEST_F(Physics, ABoardGivesItsBodiesBackToItsOwnWorld) {
    layOut({{6, 6, 6}});
    hang(0);
    hang(1);
    // The next play screen is made before this one goes: its world becomes the current one.
    GameLayer* next = GameLayer::create();
    next->retain();
    // gWorld has moved on while the first screen's bodies are still alive. A body must be
    // destroyed by the world that made it, so clearMap has to go by the layer's own world; the
    // counts of both worlds are compared to show it.
    ASSERT_EQ(gWorld, next->getPhysicsWorld());
    const int nextBodies = next->getPhysicsWorld()->GetBodyCount();
    layer->clearMap();
    EXPECT_EQ(world()->GetBodyCount(), 2);  // ground and walls only
    EXPECT_EQ(world()->GetJointCount(), 0);
    EXPECT_EQ(next->getPhysicsWorld()->GetBodyCount(), nextBodies);
    next->release();
}

// x = 216 is the centre of key 4, so the shot flies straight into it. A colour bubble or a stone
// stops it and leaves 4 as targetKey. Water lets it through and puts key 4 on the erase list; the
// top line then stops it with -1, which seats a shot in row 0. Sounds are compared in the order
// played.
TEST_F(Physics, AShotStopsByWhatItHits) {
    struct Case {
        const char* what;
        int fieldType, shotType;
        const char* list;  // where the shot ends: "landed", "swallowed" or "moving"
        int targetKey;
        Keys erased;
        std::vector<std::string> sounds;
    } cases[] = {
        {"a colour bubble", 6, 3, "landed", 4, {}, {"res/music/ballhit.mp3"}},
        {"a stone", 10, 3, "landed", 4, {}, {"res/music/stonehit.mp3"}},
        {"a swallower", 31, 3, "swallowed", -100, {}, {"res/music/waterhit.mp3"}},
        {"a stopper", 32, 3, "landed", -100, {4}, {"res/music/waterhit.mp3"}},
        {"water, then the top line",
         8,
         3,
         "landed",
         -1,
         {4},
         {"res/music/waterhit.mp3", "res/music/wallhit.mp3", "res/music/ballhit.mp3"}},
    };
    for (const Case& c : cases) {
        layOut({{0, 0, 0, 0, c.fieldType}});
        hang(4);
        bubble* shot = fire(c.shotType, {216, 400}, {0, 1});
        harness.audio().clear();
        // Running out of frames needs no check here: the shot is then still in the moving list and
        // shows up below as "moving".
        run(120, [&] { return !contains(layer->getMovingList(), shot); });
        const char* where = contains(layer->getLandedList(), shot)      ? "landed"
                            : contains(layer->getSwallowedList(), shot) ? "swallowed"
                            : contains(layer->getMovingList(), shot)    ? "moving"
                                                                        : "gone";
        EXPECT_STREQ(where, c.list) << c.what;
        EXPECT_EQ(shot->targetKey, c.targetKey) << c.what;
        EXPECT_EQ(layer->getEraseList(), c.erased) << c.what;
        EXPECT_EQ(effects(), c.sounds) << c.what;
        if (std::string(c.list) != "moving") {
            EXPECT_EQ(shot->moveState, MOVE_STATIC);
        }
        // Contacts never destroy bodies: the field bubble and the shot still have theirs.
        EXPECT_NE(shot->physicsBody, nullptr);
        // Box2D locks its world while it reports contacts, and bodies cannot be destroyed then, so
        // removal has to wait until the step is over.
        EXPECT_NE(layer->getBubble(4)->physicsBody, nullptr);
        // The next case compares the whole list, so nothing may stay in it.
        layer->getEraseList().clear();
    }
}

TEST_F(Physics, AFireballPassesThroughTheField) {
    layOut({{0, 0, 0, 0, 6}, {0, 0, 0, 0, 6}});
    hang(4);
    hang(14);
    // x = 230 passes between the centres of 14 at 240 and 4 at 216, both within the 18 + 24 = 42
    // units at which the circles meet, and reaches the lower one, 14, first. The overlap is about
    // 80 units long, so steps of 23.6 units cannot jump it. A sensor reports contacts but pushes
    // nothing.
    bubble* shot = fire(12, {230, 400}, {0, 1});
    run(60, [&] { return shot->drawPosition.y > 840; });
    EXPECT_EQ(layer->getEraseList(), (Keys{14, 4}));
    // The top line does not stop it either: it leaves the field.
    EXPECT_GT(shot->drawPosition.y, 840);
    EXPECT_TRUE(contains(layer->getMovingList(), shot));
    EXPECT_EQ(shot->moveState, MOVE_SHOOT);
    // The field bubbles were not pushed.
    EXPECT_LT(layer->getBubble(4)->physicsBody->GetLinearVelocity().Length(), 1e-6);
}

// One step can bring a shot into contact with several bubbles, so stops may be reported more than
// once. The first takes it off the moving list; later ones must neither change targetKey nor list
// it again.
TEST_F(Physics, OnlyTheFirstStopCounts) {
    layOut({{6, 6}});
    bubble* shot = fire(3, {100, 400}, {0, 1});
    layer->addMoveEndBubble(shot, layer->getBubble(0), false);
    layer->addMoveEndBubble(shot, layer->getBubble(1), false);
    layer->addMoveEndBubble(shot, shot, true);
    EXPECT_EQ(shot->targetKey, 0);
    EXPECT_EQ(layer->getLandedList(), std::vector<bubble*>{shot});
    EXPECT_TRUE(layer->getMovingList().empty());
}

// Hub 27 is in row 1, column 4 of the level. Four empty rows go above a wheel's field, so its
// cells take keys 40 to 69 and the hub becomes 54, at x = 240. The cells are shapes on one body
// and need no hang. If the assertion in SetUp fails, GoogleTest skips the test body.
class Wheel : public Physics {
protected:
    void SetUp() override {
        layOut({{6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
                {6, 6, 6, 6, 27, 6, 6, 6, 6, 6},
                {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
               1);
        ASSERT_NE(layer->getWheelBody(), nullptr);
    }
    b2Body* wheel() const { return layer->getWheelBody(); }
};

TEST_F(Wheel, TheWheelTurnsAboutItsCentre) {
    EXPECT_FLOAT_EQ(wheel()->GetAngularDamping(), 0.9f);
    EXPECT_FLOAT_EQ(wheel()->GetLinearDamping(), 0);
    const b2Filter top = layer->getTopLineFixture()->GetFilterData();
    EXPECT_TRUE(layer->getTopLineFixture()->IsSensor());
    EXPECT_EQ(top.categoryBits, 1);
    // This mask holds a shot's category 0x1000 but not category 1, and as a sensor the line
    // reports a shot without pushing it.
    EXPECT_EQ(top.maskBits, 0xF000);
    EXPECT_EQ(top.groupIndex, 1);

    // GetWorldPoint takes a point in the body's own frame, for which a home position in metres
    // serves. The centre must map onto itself however far the wheel has turned.
    const b2Vec2 centre = toMeters(layer->getWheelCentre()->drawPosition);
    wheel()->SetAngularVelocity(2);
    for (int i = 0; i < 30; ++i)
        layer->stepPhysicsWorld(1.f / 60);
    // The centre stays where it is; the cells turn with the wheel.
    EXPECT_LT((wheel()->GetWorldPoint(centre) - centre).Length(), 0.01f);
    const float a = wheel()->GetAngle();
    // Half a second at 2 radians a second would give 1 radian; damping brings it down to about
    // 0.8.
    EXPECT_GT(a, 0.5f);
    const int key = 40;  // the first cell of the wheel's top row
    const pw::Vec2 h = layer->getBubble(key)->homePosition;
    // The home position stays as laid out; getBBGridPos carries it through the wheel's turn and
    // back to screen units.
    const pw::Vec2 p = layer->getBBGridPos(key);
    const b2Vec2 w = wheel()->GetWorldPoint(toMeters(h));
    EXPECT_NEAR(p.x, w.x * 20, 1e-2);
    EXPECT_NEAR(p.y, w.y * 20, 1e-2);
    layer->getBubble(key)->update(0);
    EXPECT_NEAR(layer->getBubble(key)->drawPosition.x, p.x, 1e-2);
}

TEST_F(Wheel, AnOffCentreHitSpinsTheWheelUntilDampingStopsIt) {
    // The shot rises 100 units to the right of the hub, and this lever arm is what turns the
    // wheel.
    bubble* shot = fire(3, {340, 250}, {0, 1});
    ASSERT_TRUE(run(120, [&] { return !contains(layer->getMovingList(), shot); }));
    EXPECT_TRUE(contains(layer->getLandedList(), shot));
    // Settling replaces the shot's body; here it simply leaves the world.
    shot->removeB2Body();
    layer->stepPhysicsWorld(1.f / 60);
    const float spin = wheel()->GetAngularVelocity();
    EXPECT_GT(std::fabs(spin), 0.01f);
    EXPECT_GT(spin, 0);  // struck right of the centre from below: anticlockwise
    for (int i = 0; i < 600; ++i)
        layer->stepPhysicsWorld(1.f / 60);
    // Damping multiplies the speed by 1 / (1 + 0.9 / 60) each frame. Over 600 frames about 0.00013
    // of it is left, well under the limit of 0.001.
    EXPECT_LT(std::fabs(wheel()->GetAngularVelocity()), std::fabs(spin) * 1e-3f);
}

TEST_F(Wheel, WallsNeverTouchTheWheelsBubbles) {
    wheel()->SetAngularVelocity(6);
    int touching = 0;
    for (int i = 0; i < 240; ++i) {
        layer->stepPhysicsWorld(1.f / 60);
        // Box2D lists a contact once the bounding boxes of two fixtures that may collide overlap,
        // even before they touch, so a count of 0 means that the filters keep the pairs apart. Key
        // 59 is centred at x = 480, on the right wall, and would show up at once without them.
        for (b2Contact* c = world()->GetContactList(); c; c = c->GetNext()) {
            const b2Body* a = c->GetFixtureA()->GetBody();
            const b2Body* b = c->GetFixtureB()->GetBody();
            if ((a == wheel()) != (b == wheel())) ++touching;
        }
    }
    EXPECT_EQ(touching, 0);
    // The wheel still spins freely (it lost speed to damping only).
    EXPECT_NEAR(wheel()->GetAngularVelocity(), 6 * std::pow(1 / (1 + 0.9f / 60), 240), 0.05);
}

TEST_F(Wheel, AShotSeatsOnTheWheelNextToTheCellItHit) {
    // Empty a cell next to the one hit, then seat a shot there.
    layer->getBubble(51)->changeBubble(0, 0, layer, nullptr, false, false);
    bubble* shot = bubble::create(3, 0, -1, layer->getBubble(51)->homePosition, MOVE_SHOOT);
    shot->targetKey = 52;
    // 51 is the left neighbour of 52. The seated shot has no body of its own but a solid shape on
    // the wheel's body, so it turns with the wheel.
    EXPECT_EQ(layer->setBubbleToMap(shot), 51);
    EXPECT_EQ(shot->physicsBody, nullptr);
    ASSERT_NE(shot->physicsFixture, nullptr);
    EXPECT_EQ(shot->physicsFixture->GetBody(), wheel());
    EXPECT_FALSE(shot->physicsFixture->IsSensor());

    // Nothing free around the cell hit: the shot is destroyed.
    bubble* lost = bubble::create(3, 0, -1, {240, 400}, MOVE_SHOOT);
    lost->targetKey = 52;
    // Rows 0 to 3 and row 7 are empty, but on a wheel the cells away from the hit one are not
    // offered. The six around 52 are taken, 51 by the shot just seated.
    EXPECT_EQ(layer->setBubbleToMap(lost), -1);
}

TEST_F(Wheel, ClearingTakesEveryShapeOffTheWheel) {
    layer->clearMap();
    for (b2Body* b = world()->GetBodyList(); b; b = b->GetNext()) {
        if (b == wheel()) {
            EXPECT_EQ(b->GetFixtureList(), nullptr);
        }
    }
    // clearMap takes the bubbles' shapes off; after this reset the wheel's body and joint are gone
    // too, and the ground and walls are the two bodies left.
    layer->resetWorld();
    EXPECT_EQ(layer->getWheelBody(), nullptr);
    EXPECT_EQ(world()->GetBodyCount(), 2);
    EXPECT_EQ(world()->GetJointCount(), 0);
}

}  // namespace
