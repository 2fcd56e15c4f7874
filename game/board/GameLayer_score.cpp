// Scoring on the play screen: floating score numbers, the score label, praise words and the
// combo badge after a shot, the star bar with its three marks, and the stars a level earns.

#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/board/GameLayer_goal.h"
#include "game/data/GameConfig.h"

using namespace pw;

namespace {
constexpr int kBadgeTag = 200;
}  // namespace

void GameLayer::resetScoring() {
    // starsLit counts the marks already lit and is also the index of the next one.
    starsLit = 0;
    removeChildByTag(kBadgeTag);
}

void GameLayer::addScore(int points, const Vec2& position, float delay, int type) {
    Label* label = Label::createWithBMFont("res/font/number.fnt", playscreen::format("%d", points),
                                           TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    Vec2 at = position;
    // Delayed numbers are shifted up or down by up to half a bubble, so that those of one shot do
    // not cover each other. An immediate number stays exactly in place.
    if (delay > 0) at.y += (float(std::rand()) / (float(RAND_MAX) + 1.f) - 0.5f) * bubbleDiameter;
    label->setPosition(at);
    label->setScale(0.5f);
    label->setVisible(false);
    label->setOpacity(0);
    addChild(label, 40);
    // Three sequences run side by side on the label, and this one ends its life 0.9 seconds after
    // the delay. The 1.4-second rise below is therefore cut off after about 13 of its 20 units.
    label->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                      FadeIn::create(0.4f), FadeOut::create(0.5f),
                                      RemoveSelf::create()));
    label->runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(1.4f, Vec2(0, 20))));
    label->runAction(Sequence::create(DelayTime::create(delay + 0.1f), ScaleTo::create(0.1f, 0.65f),
                                      ScaleTo::create(0.1f, 0.5f)));
    if (delay <= 0.001f) {
        showScoreChange(points);
    } else {
        // The points arrive with their number; the screen keeps the call alive, not the label.
        const int serial = levelSerial;
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, points, serial] {
                                       // Points still under way when the level changes are dropped
                                       // and not added to the next level's score.
                                       if (serial == levelSerial) showScoreChange(points);
                                   })));
    }
}

void GameLayer::showScoreChange(int points) {
    GameData* data = GameData::getInstance();
    data->addScore(points);
    playscreen::setText(playscreen::findNode(this, "scoreLabel"),
                        playscreen::format("%d", data->getScore()));
}

// Praise and badge are decided separately: count picks the praise word, while the combo total in
// GameData decides on badge and bonus. The result tells whether a badge was shown.
bool GameLayer::showCombo(const Vec2& at, int count) {
    Vec2 position = at;
    if (position.x < 130) position.x = 130;
    if (position.x > 350) position.x = 350;
    if (position.y > boardTopY - 200) position.y = boardTopY - 200;
    // The lower limit is applied last, so it wins on a low board: with boardTopY at 600 the line
    // above gives 400 and this raises it to 450.
    if (position.y < 450) position.y = 450;

    const int level = GameData::praiseLevel(count);
    if (level > 0) {
        // Level 1 has three variants and higher levels use variant 0. The same pick goes to the
        // word and the sound below, which keeps the two matched.
        const int pick = level == 1 ? std::rand() % 3 : 0;
        const std::string word = GameData::praiseWord(level, pick);
        const std::string file = "res/anim/texiaozi" + playscreen::languageSuffix() + ".ExportJson";
        if (Node* praise = playscreen::createAnimation(file, "texiaozi")) {
            praise->setPosition(Vec2(position.x, position.y - 30));
            addChild(praise, 30);
            playscreen::playOnceAndRemove(praise, word);
        }
        qzGameSound::playEffect(GameData::praiseSound(level, pick));
        playCatAnim("p_dj_happy");
        if (levelData && levelData->targetType1 == BubbleType::WHEEL_HUB && wheelCentre &&
            wheelCentre->type > 0 && wheelCentre->armature)
            playscreen::playMovement(wheelCentre->armature, "angry");
    }

    const int combos = GameData::getInstance()->getCombos();
    // The first combo earns neither badge nor bonus; both start at two.
    if (combos < 2) return false;
    // A badge lives for 1.5 seconds, so one from the shot before may still be on screen.
    removeChildByTag(kBadgeTag);
    Sprite* badge = Sprite::createWithSpriteFrameName("X2.png");
    badge->setPosition(Vec2(100, 310));
    Sprite* word = Sprite::createWithSpriteFrameName("COMBO_2.png");
    word->setPosition(Vec2(0, 70));
    badge->addChild(word);
    Label* number =
        Label::createWithBMFont("res/font/combnum.fnt", playscreen::format("%d", combos));
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setPosition(Vec2(40, 23));
    badge->addChild(number);
    badge->setScale(0.1f);
    badge->setVisible(false);
    badge->setOpacity(0);
    addChild(badge, 40, kBadgeTag);
    badge->runAction(Sequence::create(DelayTime::create(0.4f), Show::create(), FadeIn::create(0.1f),
                                      DelayTime::create(0.8f), FadeOut::create(0.2f),
                                      RemoveSelf::create()));
    // Timed to match the fade above: both sequences take 1.5 seconds, so the final growth to 1.3
    // happens while the badge fades out.
    badge->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.1f, 1.05f),
                                      ScaleTo::create(0.1f, 0.85f), DelayTime::create(0.8f),
                                      ScaleTo::create(0.1f, 1.3f)));
    // The bonus is added at once, without a floating number, while the badge itself appears 0.4
    // seconds later.
    showScoreChange(GameData::comboBonus(combos));
    return true;
}

void GameLayer::updateStarsLoadingbar(float dt) {
    if (!levelData) return;
    const int score = GameData::getInstance()->getScore();
    const LevelData& l = *levelData;
    const int reached = GameData::starsReached(score, l.star1, l.star2, l.star3);
    // A loop, because one score jump may pass several marks: from none lit to reached = 2, star0
    // and star1 light in the same call. The second condition stops after star2, the last mark.
    while (starsLit < reached && starsLit <= 2) {
        // A mark that is not on the screen ends the loop uncounted, so a later call tries it
        // again.
        if (!playscreen::findNode(this, playscreen::format("star%d", starsLit))) break;
        lightAstar(starsLit);
        ++starsLit;
    }
    // Looked up once: a search by name walks every bubble sprite of the screen.
    if (!starBar) starBar = playscreen::findNode(this, "scoreloadingbar");
    playscreen::setPercent(starBar,
                           float(GameData::starBarPercent(score, l.star1, l.star2, l.star3)));
}

void GameLayer::lightAstar(int index) {
    Node* star = playscreen::findNode(this, playscreen::format("star%d", index));
    if (!star) return;
    playscreen::loadFrame(star, "Game/bg_xx.png");
    // Growing by 1.1 and then by 1 / 1.1 brings the star back to its own size, whatever that was.
    star->runAction(Sequence::create(ScaleBy::create(0.1f, 1.1f), ScaleBy::create(0.1f, 1 / 1.1f)));
    // The sparkle is a child of the floor, not of the star, so the star's world position is
    // converted into the floor's space.
    if (Node* board = playscreen::findNode(this, "floor"))
        playscreen::addParticle(board, "res/particle/starsflash.plist",
                                board->convertToNodeSpace(playscreen::worldPosition(star)), 10);
    qzGameSound::playEffect("res/music/star_appear.mp3");
}

// Worked out anew from the score, the three marks, the bubbles at the start and the level's shots;
// starsLit plays no part, so the result need not equal the marks lit on the bar. Without level
// data it is 0.
int GameLayer::getFinalStar() {
    if (!levelData) return 0;
    const LevelData& l = *levelData;
    const GameData* data = GameData::getInstance();
    return GameData::finalStar(data->getScore(), l.star1, l.star2, l.star3, initialBubbleCount,
                               l.shootNumber);
}
