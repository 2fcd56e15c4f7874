// Fades and tints: opacity and colour actions over time (declared in ActionColor.h).
#include "engine/actions/ActionColor.h"

#include <cmath>

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace pw {

namespace {

/// A channel value rounded to the nearest step and kept within 0..255 (eases overshoot).
uint8_t toChannel(float v) {
    // Written as a negated test so that a NaN also gives 0 and never gets to lround.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

uint8_t blend(uint8_t from, uint8_t to, float t) {
    return toChannel(interpolate<float>(from, to, t));
}

}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    setDuration(duration);
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a fade in a sequence goes on from the opacity the
    // parts before it left.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(blend(start_, end_, t));
}

FadeTo* FadeTo::clone() const {
    // The start opacity is not copied, since the copy reads its own when it is started.
    return create(getDuration(), end_);
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    // This create is FadeIn's own, so the copy is a FadeIn again; the inherited clone would give a
    // plain FadeTo.
    return create(getDuration());
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    setDuration(duration);
    end_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is worked out from the stored start colour, not from the node's present one, so
    // rounding does not add up from frame to frame.
    target_->setColor(Color3B(blend(start_.r, end_.r, t), blend(start_.g, end_.g, t),
                              blend(start_.b, end_.b, t)));
}

TintTo* TintTo::clone() const {
    return create(getDuration(), end_);
}

TintBy* TintBy::create(float duration, int16_t red, int16_t green, int16_t blue) {
    return createAutoreleased<TintBy>(duration, red, green, blue);
}

bool TintBy::init(float duration, int16_t red, int16_t green, int16_t blue) {
    setDuration(duration);
    deltaR_ = red;
    deltaG_ = green;
    deltaB_ = blue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A repeated tint adds up, because each new start takes the colour the last pass ended with as
    // its base.
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The limit applies to the result alone and start_ stays as it was. With red at 200 and a
    // delta of 100, t = 0.5 gives 250 and t = 1 gives 300, kept to 255; an ease that swings back
    // below 1 then comes down correctly from 300.
    target_->setColor(Color3B(toChannel(start_.r + deltaR_ * t), toChannel(start_.g + deltaG_ * t),
                              toChannel(start_.b + deltaB_ * t)));
}

TintBy* TintBy::clone() const {
    // The copy takes the amounts only, so it can be run on a node of another colour.
    return create(getDuration(), deltaR_, deltaG_, deltaB_);
}

}  // namespace pw
