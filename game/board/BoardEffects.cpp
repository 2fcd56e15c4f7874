// Skeletal animations and particle effects of the board. Effects that pass (pops, breaks,
// flashes) take themselves away when their movement or their particles are done; removal is
// left to the next action step, never done inside the animation's own update.

#include "game/board/BoardEffects.h"

#include "engine/actions/ActionInstant.h"
#include "engine/armature/Armature.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace {

const char* const kHitFlashFile = "res/bubbleanim/fx_lightball.ExportJson";
const char* const kHitFlashName = "fx_lightball";

// An armature of the animation cache, or null when the cache has none of that name.
pw::Armature* cachedArmature(const std::string& name) {
    if (name.empty() || !pw::ArmatureDataManager::getInstance()->getArmatureData(name)) {
        return nullptr;
    }
    return pw::Armature::create(name);
}

// Plays `movement` once (empty: the first one); when it completes the armature leaves its
// parent, except that "hit" and "bianhua" go on with "wait".
void playOnceThenLeave(pw::Armature* armature, const std::string& movement) {
    armature->getAnimation()->setMovementEventCallFunc(
        [](pw::Armature* a, pw::MovementEventType type, const std::string& id) {
            if (type != pw::MovementEventType::COMPLETE) return;
            if (id == "hit" || id == "bianhua") {
                a->getAnimation()->play("wait");
                return;
            }
            a->runAction(pw::RemoveSelf::create());
        });
    if (movement.empty()) {
        armature->getAnimation()->playWithIndex(0, -1, 0);
    } else {
        armature->getAnimation()->play(movement, -1, 0);
    }
}

}  // namespace

pw::Node* createBubbleAnimation(const std::string& dataFile, const std::string& name) {
    if (!dataFile.empty()) pw::ArmatureDataManager::getInstance()->addArmatureFileInfo(dataFile);
    return cachedArmature(name);
}

void playBubbleAnimation(pw::Node* animation, const std::string& movement, bool forceLoop) {
    auto* armature = dynamic_cast<pw::Armature*>(animation);
    if (!armature) return;
    armature->getAnimation()->play(movement, -1, forceLoop ? 1 : -1);
}

void playBubbleAnimationThenWait(pw::Node* animation, const std::string& movement) {
    auto* armature = dynamic_cast<pw::Armature*>(animation);
    if (!armature) return;
    armature->getAnimation()->setMovementEventCallFunc(
        [movement](pw::Armature* a, pw::MovementEventType type, const std::string& id) {
            if (type == pw::MovementEventType::COMPLETE && id == movement)
                a->getAnimation()->play("wait");
        });
    armature->getAnimation()->play(movement, -1, 0);
}

void addPassingAnimation(pw::Node* board, const std::string& name, const std::string& movement,
                         const pw::Vec2& position, int zOrder) {
    if (!board) return;
    pw::Armature* armature = cachedArmature(name);
    if (!armature) return;
    armature->setPosition(position);
    board->addChild(armature, zOrder);
    playOnceThenLeave(armature, movement);
}

pw::Node* addParticle(pw::Node* parent, const std::string& file, const pw::Vec2& position,
                      int zOrder) {
    if (!parent || file.empty()) return nullptr;
    pw::ParticleSystem* effect = pw::ParticleSystem::create(file);
    if (!effect || effect->isFinished()) return nullptr;  // no such effect
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(position);
    parent->addChild(effect, zOrder);
    return effect;
}

void stopParticle(pw::Node* effect) {
    if (!effect) return;
    if (auto* particles = dynamic_cast<pw::ParticleSystem*>(effect)) {
        particles->setAutoRemoveOnFinish(true);
        particles->stopSystem();
        return;
    }
    effect->removeFromParent();
}

void addHitFlash(pw::Node* view) {
    if (!view) return;
    pw::ArmatureDataManager::getInstance()->addArmatureFileInfo(kHitFlashFile);
    pw::Armature* flash = cachedArmature(kHitFlashName);
    if (!flash) return;
    if (pw::Node* old = view->getChildByName("hitarm")) old->removeFromParent();
    const pw::Size& s = view->getContentSize();
    flash->setPosition(s.width / 2, s.height / 2);
    flash->setScale(0.83f);
    flash->setName("hitarm");
    view->addChild(flash, 1);
    playOnceThenLeave(flash, "");
}
