// Particle effects: the property-list keys, a finite effect that removes itself, stop and
// reset, effects that stay behind or follow their node, and broken files.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// Wraps key and value pairs in the fixed head and tail of a property list, so a test states only
// the entries it cares about.
std::string plist(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" +
           entries + "</dict></plist>";
}

// A short burst with round numbers: 20 particles living 0.25 seconds give 80 per second, for half
// a second. The angle of 90 points up and the gravity pulls down weakly. A finish size of -1 keeps
// the start size. The last key is unknown to the effect and has a value without text, and reading
// must get past it.
const std::string kBurst = plist(R"(
  <key>maxParticles</key><integer>20</integer>
  <key>duration</key><real>0.5</real>
  <key>particleLifespan</key><real>0.25</real>
  <key>particleLifespanVariance</key><real>0</real>
  <key>emitterType</key><real>0</real>
  <key>angle</key><real>90</real>
  <key>speed</key><real>100</real>
  <key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
  <key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>startParticleSize</key><real>8</real>
  <key>finishParticleSize</key><real>-1</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string>
  <key>unused</key><true/>)");

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture named in the burst has to exist before an effect is created from it.
        uitest::picture("spark.png", 4, 4);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        h.step();
    }
    // The stream is a temporary, closed at the end of its statement, so the file is complete when
    // the path is returned. Writing to the same name again replaces the old text.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = h.writableDir() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    pwtest::Harness h;
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(Particles, ThePropertyListKeysAreRead) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleSystem::parsePlist(kBurst, "burst.plist", &c));
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    // No rate is given in the text, so it is worked out as 20 / 0.25 = 80.
    EXPECT_FLOAT_EQ(c.emissionRate, 80);  // maxParticles / life when not given
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_FLOAT_EQ(c.angle, 90);
    // Two separate keys, gravityx and gravityy, end up in one vector.
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_FLOAT_EQ(c.startColor.r, 1);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    // The -1 is passed on as read; its meaning, keep the start size, is applied when the particles
    // are drawn.
    EXPECT_FLOAT_EQ(c.endSize, -1);
    EXPECT_EQ(c.blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(c.textureName, "spark.png");
}

TEST_F(Particles, AFiniteEffectRemovesItselfWhenItsLastParticleIsGone) {
    ParticleSystem* ps = ParticleSystem::create(write("burst.plist", kBurst));
    ps->setAutoRemoveOnFinish(true);
    ps->setPosition(100, 100);
    scene->addChild(ps);
    EXPECT_NE(ps->getTexture(), nullptr);
    // 0.2 seconds at 80 per second emit about 16 particles, and none has reached its life of 0.25
    // yet. The bounds of 10 and 20 leave room for how the frames fall.
    h.stepSeconds(0.2f);
    EXPECT_GT(ps->getParticleCount(), 10u);
    EXPECT_LE(ps->getParticleCount(), 20u);
    uitest::RecordingRenderer r;
    // Draws into a recorder instead of a screen, so that there is one quad to inspect per live
    // particle.
    scene->visit(&r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.quads.size(), ps->getParticleCount());
    EXPECT_EQ(r.quads[0].blend, BlendFunc::ADDITIVE);
    // Still 8 x 8 part way through life, because the finish size of -1 stops the particle from
    // shrinking.
    EXPECT_EQ(r.worldBox(0).size, Size(8, 8));
    // Particles rise from the emitter.
    EXPECT_GT(r.worldBox(0).getMidY(), 100);
    h.stepSeconds(0.35f);  // emitting has stopped, a few particles still live
    EXPECT_FALSE(ps->isActive());
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // The last particles are born just before 0.5 seconds and die by about 0.75. The clock now
    // stands at 0.85, so the effect is empty and has left the scene.
    h.stepSeconds(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Particles, StopLetsParticlesPlayOutAndResetStartsAgain) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleSystem::parsePlist(kBurst, "burst.plist", &c));
    // Overrides the half second from the file, so that the effect is still active after a full
    // second.
    c.duration = ParticleSystem::DURATION_INFINITY;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    scene->addChild(ps);
    h.stepSeconds(1.0f);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
    ps->stopSystem();
    // Taken right after the stop: from here the number may fall but not rise.
    size_t before = ps->getParticleCount();
    h.step();
    EXPECT_LE(ps->getParticleCount(), before);
    // Longer than one particle life of 0.25 seconds, so the particles alive at the stop have all
    // gone.
    h.stepSeconds(0.3f);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // no auto-remove asked
    ps->resetSystem();
    h.stepSeconds(0.1f);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(Particles, FreeParticlesStayBehindGroupedOnesFollow) {
    ParticleConfig c;
    ASSERT_TRUE(ParticleSystem::parsePlist(kBurst, "burst.plist", &c));
    c.duration = -1;
    // Without speed and gravity a particle stays where it was born, so any change in its drawn
    // position comes from the emitter's move.
    c.speed = 0;
    c.gravity = Vec2();
    c.life = 10;
    // Parsing has already filled in a rate of 80, and changing the life afterwards does not undo
    // that, so the rate is set outright.
    c.emissionRate = 10;
    for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::GROUPED}) {
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        ps->setPositionType(type);
        ps->setPosition(50, 50);
        scene->addChild(ps);
        // At 10 per second the first particle comes after 0.1 seconds and the second would come at
        // 0.2.
        h.stepSeconds(0.15f);  // one particle
        ASSERT_EQ(ps->getParticleCount(), 1u);
        ps->setPosition(150, 50);
        // Stops the emitter so that no further particle can be born at the new place and confuse
        // the count.
        ps->stopSystem();
        h.step();
        uitest::RecordingRenderer r;
        scene->visit(&r, AffineTransform::identity(), 255);
        ASSERT_EQ(r.quads.size(), 1u);
        float x = r.worldBox(0).getMidX();
        // The emitter moved from x 50 to 150. A free particle stays at 50, a grouped one is
        // carried along to 150.
        EXPECT_NEAR(x, type == ParticleSystem::PositionType::FREE ? 50 : 150, 1e-3);
        // The next pass draws the whole scene and expects a single quad, so this effect has to be
        // gone.
        ps->removeFromParent();
    }
}

TEST_F(Particles, BrokenFilesGiveAnEmptyFinishedEffect) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not xml", "maxParticles = 10"},
        {"no dict", "<plist version=\"1.0\"><array/></plist>"},
        {"no maxParticles", plist("<key>duration</key><real>1</real>")},
        {"a key without its value", plist("<key>maxParticles</key>")},
        {"unclosed", "<plist><dict><key>maxParticles</key><integer>5</integer>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t before = h.logLines().size();
        ParticleSystem* ps = ParticleSystem::create(write("bad.plist", c.text));
        // A file that cannot be read still gives an object, never null. It is finished from the
        // start, so a caller that asked for automatic removal loses it on the first step.
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->isFinished());
        EXPECT_GT(h.logLines().size(), before);
        ps->setAutoRemoveOnFinish(true);
        scene->addChild(ps);
        h.step();
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
    // Wild numbers are tamed: a huge count is capped, a missing picture draws plain squares.
    ParticleSystem* wild = ParticleSystem::create(write("wild.plist", plist(R"(
        <key>maxParticles</key><real>1e12</real><key>particleLifespan</key><real>nan</real>
        <key>emissionRate</key><real>1e9</real><key>startParticleSize</key><real>3</real>
        <key>textureFileName</key><string>nowhere.png</string>)")));
    // The count of 1e12 is cut to 10000, and the missing picture leaves the texture null instead
    // of failing the whole effect. The steps below run it with a lifespan that is not a number.
    EXPECT_EQ(wild->getTotalParticles(), 10000);
    EXPECT_EQ(wild->getTexture(), nullptr);
    scene->addChild(wild);
    h.step(3);
    EXPECT_LE(wild->getParticleCount(), 10000u);
    EXPECT_NE(ParticleSystem::create("res/particle/missing.plist"), nullptr);
    EXPECT_TRUE(h.logged("particle file 'res/particle/missing.plist' not found"));
}
