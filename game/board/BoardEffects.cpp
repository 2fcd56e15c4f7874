// Skeletal animations and particle effects of the board. The runtime has neither yet, so a
// bubble shows its sprite only and the effects of pops and falls are their sprites and sounds.

#include "game/board/BoardEffects.h"

#include "engine/scene/Node.h"

pw::Node* createBubbleAnimation(const std::string&, const std::string&) {
    return nullptr;
}

void playBubbleAnimation(pw::Node*, const std::string&, bool) {}

void addPassingAnimation(pw::Node*, const std::string&, const std::string&, const pw::Vec2&, int) {}

pw::Node* addParticle(pw::Node*, const std::string&, const pw::Vec2&, int) {
    return nullptr;
}

void stopParticle(pw::Node* effect) {
    if (effect) effect->removeFromParent();
}

void addHitFlash(pw::Node*) {}
