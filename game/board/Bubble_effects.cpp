// The pop and fall sequences of bubbles and the break of overlays. Every closure here
// captures values only: the bubble object may be gone before its view finishes.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionCurve.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/data/GameConfig.h"

namespace {

const char* const kPopSound = "res/music/ballblast_po.mp3";
const char* const kWoodSound = "res/music/woodcollision.mp3";
const char* const kWoodParticle = "res/particle/tx_pp_ps2.plist";

float effectRandom() {
    return pw::EffectRandom::getInstance().zeroTo1();
}

// A null `sound` means a silent effect, so callers can pass on an unset field.
void playIfAny(const char* sound) {
    if (sound) qzGameSound::playEffect(sound);
}

// The colour's pop picture on `board`, hidden until `delay`, then a quick swell to `scale`
// while it fades out.
void addPopSprite(pw::Node* board, int type, const pw::Vec2& position, int zOrder, float delay,
                  float scale, float rotation) {
    pw::Sprite* pop = pw::Sprite::createWithSpriteFrameName(popFrameOfType(type));
    pop->setPosition(position);
    // The sprite joins the board at once but must not show before its delay ends. The swell takes
    // 0.05 s and the fade 0.4 s side by side, so it is removed 0.4 s after appearing.
    pop->setVisible(false);
    pop->setScale(0.1f);
    pop->setRotation(rotation);
    pop->runAction(pw::Sequence::create(
        pw::DelayTime::create(delay), pw::Show::create(),
        pw::Spawn::create(pw::ScaleTo::create(0.05f, scale), pw::FadeOut::create(0.4f)),
        pw::RemoveSelf::create()));
    board->addChild(pop, zOrder);
}

// The three-frame flash of a line bubble, across the board at the bubble's height.
void addLineFlash(pw::Node* board, float y) {
    std::vector<pw::SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i) {
        std::string name = "sandian_" + std::to_string(i) + ".png";
        frames.push_back(pw::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
    // A missing first frame gives an empty sprite instead of a null one, so the calls below still
    // have an object to work on.
    pw::Sprite* flash =
        frames[0] ? pw::Sprite::createWithSpriteFrame(frames[0]) : pw::Sprite::create();
    flash->setPosition(240, y);
    flash->runAction(pw::Sequence::create(
        pw::Animate::create(pw::Animation::createWithSpriteFrames(frames, 0.05f, 5)),
        pw::RemoveSelf::create()));
    board->addChild(flash, 50);
}

// What a popping bubble leaves on the board once its delay has run out.
struct PopEffect {
    // Holds copies and pointers to string literals, so the closure that carries it stays valid
    // after the bubble or its record is gone.
    int type = 0;
    pw::Vec2 position;
    std::string animation;  // added as a passing animation, or empty
    std::string movement;
    const char* particle = nullptr;
    bool lineFlash = false;
    const char* sound = nullptr;

    void play(pw::Node* board) const {
        if (board) {
            if (!animation.empty()) addPassingAnimation(board, animation, movement, position, 1);
            if (particle) addParticle(board, particle, position, 1);
            if (lineFlash) addLineFlash(board, position.y);
        }
        // Outside the board check, so the sound plays even when the view has no parent.
        playIfAny(sound);
    }
};

// Chooses the effect by type first and looks at `filterType` only for kinds without a case of
// their own. A nonzero `kind` mutes just the ordinary pop; bombs, wood, anchors and line bubbles
// sound regardless. The position is left for the caller to fill in.
PopEffect popEffectOf(int type, int filterType, int kind) {
    PopEffect e;
    e.type = type;
    switch (type) {
        case BubbleType::ENERGY_BOMB:
            e.animation = "energyburst";
            e.sound = "res/music/energyBomb.mp3";
            return e;
        case BubbleType::BOMB:
            e.animation = "tx_jineng_baoza";
            e.movement = "baozha";
            e.sound = "res/music/bomb1.mp3";
            return e;
        case BubbleType::WOOD:
            e.particle = kWoodParticle;
            e.sound = kWoodSound;
            return e;
        case BubbleType::ANCHOR: {
            const GameConfig* config = GameConfig::getInst();
            const BubbleData* data = config ? config->getBubbleDataByID(type) : nullptr;
            // Without a record the name stays empty, so play skips the animation and the anchor
            // breaks with its sound alone.
            if (data) e.animation = data->arma;
            e.movement = "break";
            e.sound = kPopSound;
            return e;
        }
        default:
            e.particle = popParticleOfType(type);
            if (filterType == FILTER_LINE) {
                e.lineFlash = true;
                e.sound = "res/music/lightning.mp3";
            } else if (kind == 0) {
                e.sound = kPopSound;
            }
            return e;
    }
}

// These four kinds are the ones with their own case in popEffectOf; keep the two in step when
// adding a kind whose effect replaces the colour pop.
bool hasPopSprite(int type) {
    return type != BubbleType::ENERGY_BOMB && type != BubbleType::BOMB &&
           type != BubbleType::WOOD && type != BubbleType::ANCHOR;
}

}  // namespace

// Starts the pop and returns at once; the view removes itself after `delay`. A bubble without a
// view is not counted and keeps its physics.
void bubble::playEraseAnim(float delay, int kind) {
    if (!sprite) return;
    GameData::getInstance()->addEraseNum(1);
    // The body goes now, not after the delay, so a bubble waiting to pop no longer takes part in
    // collisions.
    removeB2Body();
    sprite->stopAllActions();

    // Type, filter and position are captured now, so later changes to the bubble do not alter the
    // pop.
    PopEffect effect = popEffectOf(type, filterType, kind);
    effect.position = drawPosition;
    pw::Node* board = sprite->getParent();
    if (board && hasPopSprite(type)) {
        static const float kScales[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
        // A draw of 0.47 gives 2.35, so index 2 and scale 0.8. The remainder matters for a draw of
        // exactly 1, which would otherwise give index 5, past the end.
        float scale = kScales[static_cast<int>(effectRandom() * 5) % 5];
        float angle = static_cast<float>(static_cast<int>(effectRandom() * 360) % 360);
        addPopSprite(board, type, drawPosition, sprite->getLocalZOrder() + 1, delay, scale, angle);
    }
    // The effect must run before RemoveSelf, because it finds the board through the view's parent.
    sprite->runAction(pw::Sequence::create(
        pw::DelayTime::create(delay),
        pw::CallFuncN::create([effect](pw::Node* view) { effect.play(view->getParent()); }),
        pw::RemoveSelf::create()));
}

pw::Vec2 bubble::separateLandingPoint(float x0, float r1, float r2) {
    // `r2` drifts the bubble by up to 50 either way, and the next line adds 30 in the same
    // direction. From x0 = 240, a draw of 0.75 gives 265 and then 295, while 0.25 gives 215 and
    // then 185. No drift at all counts as rightward.
    float x = x0 + 50 * (2 * r2 - 1);
    x += x < x0 ? -30.f : 30.f;
    // The clamp matters near the sides: x0 = 30 with `r2` = 0 gives -50, which becomes 25. The
    // height runs from 155 to 190 with `r1`.
    return {std::clamp(x, 25.f, 465.f), 155 + 35 * r1};
}

// Counts the bubble as erased and drops its physics at once, then leaves the fall to the view's
// actions. The landing point is returned before the fall has started, so callers can use it
// straight away. Without a view nothing is counted and the current drawn position comes back.
pw::Vec2 bubble::playSeparateAction(float delay, float speed) {
    if (!sprite) return drawPosition;
    GameData::getInstance()->addEraseNum(1);
    removeB2Body();
    sprite->stopAllActions();
    // A hit flash still running on the view would otherwise fall along with it.
    sprite->removeChildByName("hitarm");

    pw::Vec2 from = sprite->getPosition();
    // Drawn in its own statement because C++ does not fix the order in which arguments are
    // evaluated; two draws inside one call could swap roles.
    float r1 = effectRandom();
    pw::Vec2 landing = separateLandingPoint(drawPosition.x, r1, effectRandom());
    // Uses the straight distance, so 300 units at speed 600 take 0.5 s. A speed of zero or less
    // gives no travel time instead of a division by zero.
    float duration = speed > 0 ? from.distance(landing) / speed : 0.f;
    // The middle point lies 30 units above the start, at the landing x.
    pw::BezierConfig curve{from, pw::Vec2(landing.x, from.y + 30), landing};

    int poppedType = type;
    int zOrder = sprite->getLocalZOrder() + 1;
    sprite->runAction(
        pw::Sequence::create(pw::DelayTime::create(delay), pw::BezierTo::create(duration, curve),
                             pw::CallFuncN::create([poppedType, landing, zOrder](pw::Node* view) {
                                 pw::Node* board = view->getParent();
                                 // Wood leaves splinters and its own sound; other kinds, bombs and
                                 // anchors included, land with the ordinary pop. The return ends
                                 // only this callback, and RemoveSelf still follows.
                                 if (poppedType == BubbleType::WOOD) {
                                     if (board) addParticle(board, kWoodParticle, landing, 1);
                                     qzGameSound::playEffect(kWoodSound);
                                     return;
                                 }
                                 if (board) {
                                     addPopSprite(board, poppedType, landing, zOrder, 0, 0.88f, 0);
                                     addParticle(board, popParticleOfType(poppedType), landing, 1);
                                 }
                                 qzGameSound::playEffect(kPopSound);
                             }),
                             pw::RemoveSelf::create()));
    return landing;
}

// Unlike a bubble's pop, this adds nothing to the erase count and touches no physics.
void BubbleVirtual::playEraseAnim(float delay, int) {
    if (!sprite) return;
    std::string animation;
    if (const GameConfig* config = GameConfig::getInst()) {
        const BubbleData* data = config->getBubbleDataByID(type);
        // `eraseanim` serves only as a switch here: when it is set, the animation named by `arma`
        // plays its "break" movement.
        if (data && !data->eraseanim.empty()) animation = data->arma;
    }
    const char* sound = type == OverlayType::ICE ? "res/music/ice_break.mp3" : nullptr;
    sprite->runAction(pw::Sequence::create(
        pw::DelayTime::create(delay), pw::CallFuncN::create([animation, sound](pw::Node* view) {
            // The overlay sits on its bubble's view, which sits on the board.
            pw::Node* host = view->getParent();
            pw::Node* board = host ? host->getParent() : nullptr;
            if (board && !animation.empty()) {
                // The animation is added to the board at the bubble's position, so it does not
                // depend on the overlay's view, which is removed right after.
                addPassingAnimation(board, animation, "break", host->getPosition(), 1);
            }
            playIfAny(sound);
        }),
        pw::RemoveSelf::create()));
}
