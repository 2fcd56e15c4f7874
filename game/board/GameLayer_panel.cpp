// The bottom panel and the announcements over the field: the panel with its creatures and
// launcher shown once the field is in place, the ready-go announcement, the swap hint, and
// the launcher creature's movements.

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/GameLayer.h"

namespace {

// Fills and shows the bottom panel, plays the announcements over the field and leads the launcher
// creature from one movement to the next. displayBottom sets up the creatures and the launcher
// while the panel is still to be shown, and reveals it last. playCatAnim starts a movement on the
// creature, and playArmatureAnimEnd chooses what follows from the name of the movement that ended.
// The creature is looked up by its tag on each use, so a missing panel or creature is handled
// there.
constexpr int kCatTag = 6000;
constexpr int kSwapHintTag = 6100;

// One word of the ready-go announcement: shows after `delay`, pops in, holds, shrinks away.
void announceWord(pw::Node* parent, const std::string& frame, const std::string& name,
                  float delay) {
    pw::Sprite* word = pw::Sprite::createWithSpriteFrameName(frame);
    if (!word) return;
    word->setName(name);
    pw::Size win = pw::Director::getInstance()->getWinSize();
    word->setPosition(win.width / 2, win.height / 2);
    word->setScale(0.1f);
    word->setVisible(false);
    word->setOpacity(0);  // it fades in once shown
    word->setCascadeOpacityEnabled(true);
    parent->addChild(word, 40);
    // Two sequences run side by side on the word, this one for opacity and the next for scale.
    // Both last 0.8 s after the delay (0.1 + 0.5 + 0.2 here, 0.1 + 0.1 + 0.5 + 0.1 there), so the
    // word is removed just as it has shrunk. Change their times together.
    word->runAction(pw::Sequence::create(pw::DelayTime::create(delay), pw::Show::create(),
                                         pw::FadeIn::create(0.1f), pw::DelayTime::create(0.5f),
                                         pw::FadeOut::create(0.2f), pw::RemoveSelf::create()));
    word->runAction(
        pw::Sequence::create(pw::DelayTime::create(delay), pw::ScaleTo::create(0.1f, 1.2f),
                             pw::ScaleTo::create(0.1f, 1.f), pw::DelayTime::create(0.5f),
                             pw::ScaleTo::create(0.1f, 0.01f)));
}

}  // namespace

void GameLayer::displayBottom() {
    // The two widgets only mark places: they are hidden and their positions go to loadCat, with
    // the zero position for a missing one.
    pw::Node* cat = findWidget(bottomPanel, "cat");
    pw::Node* smallCat = findWidget(bottomPanel, "smallcat");
    if (cat) cat->setVisible(false);
    if (smallCat) smallCat->setVisible(false);
    loadCat(cat ? cat->getPosition() : pw::Vec2(), smallCat ? smallCat->getPosition() : pw::Vec2());
    listenToMovements(getLauncherCreature());
    playCatAnim("wait");
    reloadGun();
    loadNewBubble(false);
    initPropList();
    if (pw::Node* energyBar = findWidget(bottomPanel, "energybar")) energyBar->setVisible(false);
    if (shotsLabel) shotsLabel->setVisible(true);
    if (bottomPanel) bottomPanel->setVisible(true);
}

void GameLayer::playReadyGo() {
    std::string suffix = std::string(languageSuffix()) + ".png";
    // The first word starts at 0.2 s and is gone at 1.0 s, just when the second begins, so they
    // never overlap.
    announceWord(this, "ReadyGo_ready" + suffix, "readyGoReady", 0.2f);
    announceWord(this, "ReadyGo_go" + suffix, "readyGoGo", 1.f);
    qzGameSound::playEffect("res/music/ready_go.mp3");
}

void GameLayer::showSwapTittle() {
    // An old hint goes before the level check, so a call on another level still clears it.
    removeChildByTag(kSwapHintTag);
    if (levelIndex != 1 || swapHintShown) return;
    pw::Node* swapBtn = getPlayWidget("swapBtn");
    pw::Sprite* hint = pw::Sprite::createWithSpriteFrameName("swap_point.png");
    if (!hint) return;
    // Set only once the sprite exists, so a failed creation leaves the hint to be tried again.
    swapHintShown = true;
    // The button has another parent, so its place goes through world space into this layer's own.
    pw::Vec2 at = swapBtn ? convertToNodeSpace(swapBtn->convertToWorldSpaceAR(pw::Vec2()))
                          : getSeatPosition();
    hint->setPosition(at + pw::Vec2(0, 60));
    hint->setOpacity(0);
    addChild(hint, 30, kSwapHintTag);
    hint->runAction(pw::Sequence::create(
        pw::Repeat::create(
            pw::Sequence::create(pw::FadeIn::create(0.5f), pw::FadeOut::create(0.5f)), 3),
        pw::RemoveSelf::create()));
}

pw::Node* GameLayer::getLauncherCreature() const {
    return bottomPanel ? bottomPanel->getChildByTag(kCatTag) : nullptr;
}

void GameLayer::playCatAnim(const std::string& movement) {
    pw::Node* creature = getLauncherCreature();
    if (!creature) return;
    playBubbleAnimation(creature, movement, false);
    if (movement == "p_dj_upsee") attachUpseeGlow(creature);
}

// Movements chain by name: "win" leads to "dj", and the end of "dj" leads to "wait". "fail" has no
// successor, and "Animation1" removes its node.
void GameLayer::playArmatureAnimEnd(pw::Node* animation, const std::string& movement, bool) {
    if (!animation) return;
    if (movement == "Animation1") {
        animation->removeFromParent();
    } else if (movement == "win") {
        playBubbleAnimation(animation, "dj", false);
    } else if (movement == "p_dj_shibai") {
        playBubbleAnimation(animation, "p_dj_shibai_dj", false);
    } else if (movement != "fail") {
        playBubbleAnimation(animation, "wait", false);
    }
}
