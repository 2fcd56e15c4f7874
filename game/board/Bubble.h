#pragma once
// Bubble objects: every board cell, the launcher's bubbles, flying shots and falling bubbles
// are `bubble`s; the covers a level lays on bubbles (ice and the like) are `BubbleVirtual`s.
//
// Implementation: Bubble.cpp (views, kinds, per-frame update), Bubble_effects.cpp (pop and
// fall sequences), Bubble_physics.cpp (bodies, fixtures, springs).

#include <box2d/box2d.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/board/BubbleKinds.h"

namespace pw {
class Node;
class Sprite;
}  // namespace pw

class BubbleVirtual;

class BubbleBase : public pw::Ref {
public:
    ~BubbleBase() override;
    /// Builds the view of `type` from its bubble record: a type below 1, or one without a
    /// record, has no view. The sprite is not added to any parent.
    bool init(int type, const pw::Vec2& position, int zOrder);
    virtual void playEraseAnim(float delay, int kind) {}

    int getType() const { return type; }
    pw::Sprite* getSprite() const { return sprite; }
    pw::Node* getArmature() const { return armature; }

    int type = BubbleType::EMPTY;
    pw::Sprite* sprite = nullptr;  // the view (retained), or null
    pw::Node* armature = nullptr;  // the skeletal animation shown on the view, or null

protected:
    BubbleBase() = default;
    /// Drops the view: out of its parent, actions stopped.
    void removeView();
    /// Lets go of the view without touching it (its own actions may still be playing).
    void releaseView();
};

class bubble : public BubbleBase {  // contract name: lower case on purpose
public:
    /// A new bubble owned by the caller (one reference); null when `init` fails.
    static bubble* create(int type, int zOrder, int key, const pw::Vec2& position, int moveState);
    bubble() = default;
    ~bubble() override;

    bool init(int type, int zOrder, int key, const pw::Vec2& position, int moveState);
    void update(float dt);
    void setFilterTypeByState();

    /// Turns into another kind with the change effect; the new view goes onto `layer`.
    void changeBubble(int newType, float delay, pw::Node* layer, b2Body* body, bool onWheel,
                      bool withSound);
    /// Colours 1 to 6 step to the next colour (6 to 1); other kinds stay.
    void changeBubbleState(pw::Node* layer);
    void setHighLight(bool on);

    void playEraseAnim(float delay, int kind) override;
    /// Drops out of the field along a curve; returns the landing point.
    pw::Vec2 playSeparateAction(float delay, float speed);
    /// Where a bubble falling from x = `x0` lands, for the random draws `r1`, `r2` in 0..1:
    /// near the bottom of the field, never outside x 25..465.
    static pw::Vec2 separateLandingPoint(float x0, float r1, float r2);

    void addFlyEffect(pw::Node* particle);
    void removeFlyEffect();
    void removeSprite();
    /// Physics, then the view.
    void removeAll();

    // --- physics (all do nothing while there is no world) ---------------------------------
    void addB2Body(bool sensor, bool replace);
    void addB2Shape(b2Body* body, bool sensor);
    void addB2Joint(b2Body* anchor, bool replace);
    void setB2JointPos() {}
    void removeB2Joint();
    void removeB2Body();
    void setB2BodyAwakeActive(bool awake, bool active);
    void setB2BodySenser(bool sensor);
    void setB2BodyFilter(const b2Filter& filter);
    /// Where the fixture's centre is in the world, in design units.
    pw::Vec2 getPhysicsPosition() const;

    // --- sounds (through the effects switch) -----------------------------------------------
    static void playSound();
    static void playBombSound();
    static void playChangeColorSound();

    pw::Vec2 drawPosition;    // where the view is drawn now
    pw::Vec2 shootDirection;  // unit vector of a shot
    pw::Vec2 homePosition;    // the cell's position
    int moveState = MOVE_NONE;
    float shootSpeed = 0;
    int hitCount = 0;  // hits taken by a wooden bubble
    int filterType = FILTER_SAME_COLOR;
    pw::Sprite* highLight = nullptr;      // retained
    b2Body* physicsBody = nullptr;        // own body, or null
    b2Fixture* physicsFixture = nullptr;  // on the own body or on a shared one
    b2Joint* springJoint = nullptr;
    pw::Node* flyEffect = nullptr;            // retained
    std::vector<BubbleVirtual*> overlayList;  // owned
    int mapKey = -1;
    int targetKey = -100;  // the key the shot stopped against; -1 the top line

private:
    /// The view of `type` with the kind's own idle, at `zOrder`.
    void buildView(int type, const pw::Vec2& position, int zOrder);
    void releaseOverlays();
};

/// A cover laid on a bubble by a level.
class BubbleVirtual : public BubbleBase {
public:
    static BubbleVirtual* create(int type, const pw::Vec2& position, int zOrder);
    BubbleVirtual() = default;
    ~BubbleVirtual() override;
    bool init(int type, const pw::Vec2& position, int zOrder);
    void playEraseAnim(float delay, int kind = 0) override;
};
