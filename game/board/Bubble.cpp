// The bubble object: its views, its type and cover changes, and its life on and off the board
// (physics and effects are in Bubble_physics.cpp and Bubble_effects.cpp).
#include "game/board/Bubble.h"

#include <cstdio>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/BoardPhysics.h"
#include "game/data/GameConfig.h"

namespace {

// Animations drawn larger than a bubble are scaled down to this size.
constexpr float kBubbleViewSize = 46.f;

// The point is in the node's own coordinates, for placing a child at its middle: a 46 by 46 view
// gives (23, 23).
pw::Vec2 centreOf(const pw::Node* node) {
    const pw::Size& s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

}  // namespace

// ---- BubbleBase ---------------------------------------------------------------------------

BubbleBase::~BubbleBase() {
    // Only the reference is given up. A view still on the board stays there and plays out its own
    // actions, which lets a pop or a fall outlast its bubble.
    releaseView();
}

// Overwrites `sprite` without releasing it, so an object that already has a view must let go of it
// first, as changeBubble does. A negative type is stored as EMPTY, while a type without a record
// keeps its id and simply has nothing to draw.
bool BubbleBase::init(int newType, const pw::Vec2& position, int zOrder) {
    if (newType < 1) {
        type = BubbleType::EMPTY;
        return true;
    }
    type = newType;
    const GameConfig* config = GameConfig::getInst();
    const BubbleData* data = config ? config->getBubbleDataByID(newType) : nullptr;
    if (!data) return true;

    sprite = pw::Sprite::createWithSpriteFrameName(data->sp.empty() ? "bubble_0.png" : data->sp);
    // This reference keeps the view alive while it has no parent yet, and after it leaves one;
    // releaseView gives it back.
    sprite->retain();
    sprite->setPosition(position);
    sprite->setLocalZOrder(newType == BubbleType::WHEEL_HUB ? zOrder + 1 : zOrder);
    if (!data->armadata.empty()) {
        armature = createBubbleAnimation(data->armadata, data->arma);
        if (armature) {
            playBubbleAnimation(armature, data->anim, newType == BubbleType::ALWAYS_LOOPING);
            armature->setPosition(centreOf(sprite));
            // A size of 92 gives 46 / 92 = 0.5; animations of size 46 or less are not enlarged.
            if (data->size > kBubbleViewSize) armature->setScale(kBubbleViewSize / data->size);
            sprite->addChild(armature);
        }
    }
    if (!data->particle.empty()) addParticle(sprite, data->particle, data->partPos, 0);
    return true;
}

void BubbleBase::removeView() {
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->removeFromParent();
    releaseView();
}

void BubbleBase::releaseView() {
    // The armature is a child of the sprite with no reference of its own here, so its pointer must
    // go together with the sprite's.
    armature = nullptr;
    if (sprite) sprite->release();
    sprite = nullptr;
}

// ---- bubble -------------------------------------------------------------------------------

bubble* bubble::create(int type, int zOrder, int key, const pw::Vec2& position, int moveState) {
    auto* b = new bubble();
    b->init(type, zOrder, key, position, moveState);
    return b;
}

bubble::~bubble() {
    removeB2Body();
    releaseOverlays();
    // A highlight would pulse on for ever where the bubble was; a trail fades out by itself.
    setHighLight(false);
    removeFlyEffect();
}

bool bubble::init(int newType, int zOrder, int key, const pw::Vec2& position, int state) {
    buildView(newType, position, zOrder);
    homePosition = position;
    drawPosition = position;
    mapKey = key;
    moveState = state;
    setFilterTypeByState();
    return true;
}

void bubble::buildView(int newType, const pw::Vec2& position, int zOrder) {
    // The call is qualified because bubble's own init hides the base one, and that init itself
    // comes through here.
    BubbleBase::init(newType, position, zOrder);
    if (type != BubbleType::STOPPER || !sprite) return;
    // The stopper pulses now and then, each stopper at its own pace.
    float wait = 2 + 2 * pw::EffectRandom::getInstance().zeroTo1();
    // The pause is drawn once, so a stopper keeps its rhythm: a draw of 0.25 gives 2.5 s of
    // waiting, then 0.1 s of swelling and 0.5 s of settling back.
    sprite->runAction(pw::RepeatForever::create(
        pw::Sequence::create(pw::DelayTime::create(wait), pw::ScaleTo::create(0.1f, 1.1f),
                             pw::EaseElasticOut::create(pw::ScaleTo::create(0.5f, 1.f)))));
}

void bubble::setFilterTypeByState() {
    filterType = ownFilterOfType(type);
}

// Picks one source for the drawn position, in order: the view itself while actions move it, then
// the physics fixture, then the home cell. Physics comes before MOVE_STATIC so that a seated
// bubble with a fixture is drawn where the simulation has it. In other states without a fixture
// the last position stands. The trail and the highlight are not children of the view, so they are
// moved along here.
void bubble::update(float) {
    if (moveState == MOVE_ACTION) {
        if (sprite) drawPosition = sprite->getPosition();
    } else if (gWorld && physicsFixture) {
        drawPosition = getPhysicsPosition();
    } else if (moveState == MOVE_STATIC) {
        drawPosition = homePosition;
    }
    if (sprite) sprite->setPosition(drawPosition);
    if (flyEffect) flyEffect->setPosition(drawPosition);
    if (highLight) highLight->setPosition(drawPosition);
}

// The kind, filter and physics change at once; only the picture waits for `delay`. Code that
// queries the board right after the call therefore already sees the new type. The same type again
// does nothing, and EMPTY clears the physics and the view immediately, without the delay or the
// effect.
void bubble::changeBubble(int newType, float delay, pw::Node* layer, b2Body* body, bool onWheel,
                          bool withSound) {
    if (type == newType) return;
    if (newType == BubbleType::EMPTY) {
        type = BubbleType::EMPTY;
        setFilterTypeByState();
        removeAll();
        return;
    }
    // Must be read before buildView overwrites `type`; it decides below whether physics has to be
    // made.
    bool wasEmpty = type == BubbleType::EMPTY;
    int zOrder = -5;
    if (sprite) {
        zOrder = sprite->getLocalZOrder();
        // The old view stays visible until the delay runs out and then removes itself. Its parent
        // keeps it alive meanwhile, so the bubble can drop its reference and build the new view
        // now.
        sprite->runAction(
            pw::Sequence::create(pw::DelayTime::create(delay), pw::RemoveSelf::create()));
        releaseView();
    }
    buildView(newType, homePosition, zOrder);
    moveState = MOVE_STATIC;
    setFilterTypeByState();
    // A bubble that was not empty keeps the fixture it has. One that was empty gets a shape on the
    // shared wheel body, or else a body of its own with a spring to `body`.
    if (wasEmpty) {
        drawPosition = homePosition;
        if (onWheel) {
            addB2Shape(body, false);
        } else {
            addB2Body(false, false);
            addB2Joint(body, false);
        }
    }
    if (!sprite) return;
    addParticle(sprite, "res/particle/starsflash.plist", centreOf(sprite), 0);
    float fullScale = sprite->getScale();
    // Hidden for the same delay for which the old view stays, so the two swap at one moment; the
    // new one then grows from half to full size in 0.2 s.
    sprite->setVisible(false);
    sprite->setScale(fullScale * 0.5f);
    sprite->runAction(pw::Sequence::create(pw::DelayTime::create(delay), pw::Show::create(),
                                           pw::CallFunc::create([withSound] {
                                               if (withSound) playChangeColorSound();
                                           }),
                                           pw::ScaleTo::create(0.2f, fullScale)));
    if (layer) layer->addChild(sprite, zOrder);
}

void bubble::changeBubbleState(pw::Node*) {
    // Colour 7 is outside this range and stays as it is. Within it 3 becomes 4 and 6 becomes 1;
    // `filterType` needs no update because these colours share one filter.
    if (type < BubbleType::FIRST_COLOR || type > BubbleType::LAST_LEVEL_COLOR) return;
    type = type == BubbleType::LAST_LEVEL_COLOR ? BubbleType::FIRST_COLOR : type + 1;
    if (!sprite) return;
    char frame[32];
    std::snprintf(frame, sizeof frame, "bubble_%d.png", type);
    sprite->setSpriteFrame(frame);
}

void bubble::setHighLight(bool on) {
    if (!on) {
        if (!highLight) return;
        highLight->removeFromParent();
        highLight->release();
        highLight = nullptr;
        return;
    }
    // Switching on twice keeps the running pulse, and a bubble without a view gets none.
    if (!sprite || highLight) return;
    highLight = pw::Sprite::createWithSpriteFrameName("baiguang.png");
    highLight->retain();
    highLight->setPosition(drawPosition);
    highLight->setOpacity(128);
    highLight->runAction(pw::RepeatForever::create(
        pw::Sequence::create(pw::FadeTo::create(0.4f, 255), pw::FadeTo::create(0.8f, 128))));
    // The highlight goes on the board beside the view, not under it, so removing the view does not
    // remove the highlight; removeSprite switches it off separately.
    if (pw::Node* board = sprite->getParent()) {
        board->addChild(highLight, sprite->getLocalZOrder() + 1);
    }
}

// Replaces the current trail at once, cutting off its live particles; a null `particle` just
// removes it. removeFlyEffect is the gentle way, letting the particles fade.
void bubble::addFlyEffect(pw::Node* particle) {
    if (flyEffect) {
        flyEffect->removeFromParent();
        flyEffect->release();
        flyEffect = nullptr;
    }
    if (!particle) return;
    flyEffect = particle;
    flyEffect->retain();
    flyEffect->setPosition(drawPosition);
    // The trail goes where the view is drawn, just under it.
    pw::Node* board = sprite ? sprite->getParent() : nullptr;
    // A particle that already has a parent stays where it is.
    if (board && !flyEffect->getParent()) board->addChild(flyEffect, sprite->getLocalZOrder() - 1);
}

void bubble::removeFlyEffect() {
    if (!flyEffect) return;
    // The trail may stay on its parent until its particles are gone; only the bubble's reference
    // ends here.
    stopParticle(flyEffect);
    flyEffect->release();
    flyEffect = nullptr;
}

void bubble::removeSprite() {
    removeView();
    setHighLight(false);
    addFlyEffect(nullptr);
}

void bubble::removeAll() {
    removeB2Body();
    removeSprite();
}

// Gives back the references only. Overlay views are not taken off their parent here, so a break
// that is already running can finish.
void bubble::releaseOverlays() {
    for (BubbleVirtual* overlay : overlayList)
        overlay->release();
    overlayList.clear();
}

void bubble::playSound() {
    qzGameSound::playEffect("res/music/ballblast_po.mp3");
}
void bubble::playBombSound() {
    qzGameSound::playEffect("res/music/bomb1.mp3");
}
void bubble::playChangeColorSound() {
    qzGameSound::playEffect("res/music/changecolour.mp3");
}

// ---- BubbleVirtual ------------------------------------------------------------------------

BubbleVirtual* BubbleVirtual::create(int type, const pw::Vec2& position, int zOrder) {
    auto* overlay = new BubbleVirtual();
    overlay->init(type, position, zOrder);
    return overlay;
}

BubbleVirtual::~BubbleVirtual() = default;

bool BubbleVirtual::init(int newType, const pw::Vec2& position, int zOrder) {
    return BubbleBase::init(newType, position, zOrder);
}
