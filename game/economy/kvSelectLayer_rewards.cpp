// What the level map does on arrival and pays out: the start sequence (the marker's walk to
// a newly unlocked level, the gift box of that level), the gold reward overlay with its coin
// flight to the gold icon, and the free-gold video dialog.
#include <cstdio>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/app/qzGameSound.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/economy/kvSelectLayer.h"

using pw::ui::TouchEventType;
using pw::ui::Widget;

namespace {

// Marks the one box in the panel that is about to open. buildGiftBoxes sets it and openGiftBox
// finds the box by it.
constexpr int kOpeningBoxTag = 100;
constexpr int kOverlayWaiting = 0;  // tag of a gold overlay whose coins have not flown yet
constexpr int kOverlayFlown = 1;

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

// --- the start sequence ---------------------------------------------------------------------

void kvSelectLayer::playStartAction() {
    if (startSequenceRun) return;
    startSequenceRun = true;
    if (gotoNextPending) {
        gotoNextLevelBtn();
    } else {
        checkOpenGift();
    }
}

// Walks the marker from the level before maxLevel to maxLevel: with maxLevel 7 it is placed on
// button 6 and moves to button 7. The walk and its pauses take 1.8 s, after which checkOpenGift
// continues the sequence. Level 0 has no earlier button to start from, so only the choice is
// recorded.
void kvSelectLayer::gotoNextLevelBtn() {
    GameConfig* config = GameConfig::getInst();
    int a = config->maxLevel;
    config->setChooseClickInfo(a);
    gotoNextPending = false;
    if (a == 0) return;
    placeMarker(a - 1);
    Widget* next = getLevelButton(a);
    if (!next || !arcView) return;
    // placeMarker leaves the marker bobbing; that motion has to stop or it would work against the
    // move.
    arcView->stopAllActions();
    markerMoving = true;
    arcView->setVisible(true);
    // The target is half a button height above the button's position, in the page's coordinates.
    pw::Vec2 to(next->getPositionX(), next->getPositionY() + next->getContentSize().height / 2);
    arcView->runAction(pw::Sequence::create(
        pw::DelayTime::create(0.5f), pw::MoveTo::create(0.8f, to), pw::DelayTime::create(0.5f),
        pw::CallFunc::create([this] { checkOpenGift(); })));
}

// The gift box goes first. openStartPending stays set meanwhile, and the coins of the gold overlay
// call openStartGame once they have landed.
void kvSelectLayer::checkOpenGift() {
    if (giftBoxPending) {
        openGiftBox();
    } else if (openStartPending) {
        openStartGame();
    }
}

void kvSelectLayer::openStartGame() {
    // Cleared first because several coins check this flag as they land, and only the first of them
    // may get here.
    openStartPending = false;
    placeMarker(GameConfig::getInst()->maxLevel);
    markerMoving = false;
}

// --- gift boxes -------------------------------------------------------------------------------

void kvSelectLayer::checkGiftBox() {
    int box = 0;
    giftBoxPending = GameConfig::getInst()->checkGiftBoxIndex(&box);
    giftBoxIndex = giftBoxPending ? box : 0;
}

// Puts an animated box at each gift position and freezes it in the pose that fits the player's
// progress. Placeholders from the layout are used even past the last box number; the loop ends at
// the first number above it that has no placeholder.
void kvSelectLayer::buildGiftBoxes() {
    Widget* panel = widget(page, "giftboxlayer");
    if (!panel) return;
    GameConfig* config = GameConfig::getInst();
    int earned = 0;
    // Only the index is wanted here; whether a box is waiting was already settled by checkGiftBox.
    config->checkGiftBoxIndex(&earned);
    int last = LevelMap::lastGiftBox(config->TotalLevel);
    for (int i = 1;; ++i) {
        pw::Vec2 at;
        if (pw::Node* placeholder = panel->getChildByName(numbered("giftbox_%d", i))) {
            at = placeholder->getPosition();
            // Boxes 7 and up belong one section higher than the layout places them.
            if (i > 6) at.y += LevelMap::kSectionHeight;
            // Hidden and not removed, since boxes beyond the layout look these placeholders up by
            // name for their position.
            placeholder->setVisible(false);
        } else {
            if (i > last) break;
            // Beyond the layout's boxes: the box ten places back, two sections higher.
            int slot = i % 10 + 1;
            pw::Node* model = panel->getChildByName(numbered("giftbox_%d", slot));
            if (!model) break;
            at = model->getPosition();
            if (slot > 6) at.y += LevelMap::kSectionHeight;
            at.y += 2 * LevelMap::kSectionHeight * (i / 10);
        }
        pw::Armature* box = pw::Armature::create("tx_baoxiang_dt");
        box->setPosition(at);
        panel->addChild(box, 1);
        pw::ArmatureAnimation* animation = box->getAnimation();
        // The movement has to be selected by play before gotoAndPause can hold one of its frames.
        animation->play("giftbox");
        // The waiting box is held at frame 0 so that openGiftBox can play it from the start. Other
        // boxes rest at frame 60 if their number is within the earned index, and at frame 0 if
        // not: with 3 earned, box 3 shows frame 60 and box 4 frame 0.
        if (giftBoxPending && i == giftBoxIndex) {
            animation->gotoAndPause(0);
            box->setTag(kOpeningBoxTag);
        } else {
            animation->gotoAndPause(i <= earned ? 60 : 0);
        }
    }
}

// Plays the waiting box, bursts coins after 0.6 s and opens the gold overlay 1.2 s later, 1.8 s in
// all. The pending flag is cleared at once so that checkOpenGift cannot open the same box again.
void kvSelectLayer::openGiftBox() {
    giftBoxPending = false;
    int number = giftBoxIndex;
    Widget* panel = widget(page, "giftboxlayer");
    auto* box = panel ? dynamic_cast<pw::Armature*>(panel->getChildByTag(kOpeningBoxTag)) : nullptr;
    if (box) box->getAnimation()->play("giftbox");
    int gold = LevelMap::giftBoxGold(number);
    // The coins burst from the box; the gold is paid even where the layout has no box.
    runAction(pw::Sequence::create(
        pw::DelayTime::create(0.6f), pw::CallFunc::create([this] {
            // The box is looked up again when the delay has passed, so no pointer to it is held
            // across the wait.
            Widget* boxes = widget(page, "giftboxlayer");
            pw::Node* opened = boxes ? boxes->getChildByTag(kOpeningBoxTag) : nullptr;
            if (opened) {
                pw::ParticleSystem* coins = pw::ParticleSystem::create("res/particle/tx_jb.plist");
                coins->setAutoRemoveOnFinish(true);
                coins->setScale(1.2f);
                coins->setPosition(opened->getPosition());
                boxes->addChild(coins, 10);
            }
            qzGameSound::playEffect("res/music/coins.mp3");
        }),
        pw::DelayTime::create(1.2f), pw::CallFunc::create([this, number, gold] {
            // The box counts as opened with its gold paid: a player who leaves the map while
            // it opens finds it again, unopened, next time.
            pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kCurrentGiftBoxIndex, number);
            goldReward(2, gold);
        })));
}

// --- the gold reward overlay ---------------------------------------------------------------------

void kvSelectLayer::goldReward(int, int amount) {
    float width = windowSize.width, height = windowSize.height;
    pw::LayerColor* dark = pw::LayerColor::create(pw::Color4B(0, 0, 0, 150), width, height);
    dark->setName("darkLayer");
    dark->setTag(kOverlayWaiting);
    // Centres the overlay on the 480 wide design area: a window 560 wide puts its left edge at
    // -40.
    dark->setPosition((480 - width) / 2, 0);
    root->addChild(dark, 9);
    dark->runAction(pw::Sequence::create(
        pw::DelayTime::create(2),
        pw::CallFuncN::create([this](pw::Node* overlay) { flyCoins(overlay); }),
        pw::DelayTime::create(0.5f), pw::RemoveSelf::create()));

    pw::ui::Layout* touch = pw::ui::Layout::create();
    touch->setName("touchlayer");
    touch->setContentSize(pw::Size(width, height));
    dark->addChild(touch);
    connect(touch, &kvSelectLayer::closeRewardGold);
    // Touch is switched on only after 0.2 s, so a tap made just as the overlay appears does not
    // close it.
    touch->runAction(pw::Sequence::create(
        pw::DelayTime::create(0.2f),
        pw::CallFuncN::create([](pw::Node* n) { static_cast<Widget*>(n)->setTouchEnabled(true); })));

    pw::Vec2 centre(width * 0.5f, height * 0.6f);
    pw::Sprite* light = pw::Sprite::createWithSpriteFrameName("adsReward/unlockguang.png");
    light->setPosition(centre);
    light->setScale(1.2f);
    light->runAction(pw::RepeatForever::create(pw::RotateBy::create(1, 45)));
    dark->addChild(light);

    qzGameSound::playEffect("res/music/reward_gold.mp3");
    // The gold is added here, before any coin moves. The flight is only for show, and cutting it
    // short costs the player nothing.
    Resource::getInstance()->addGold(amount);

    pw::Sprite* chest = pw::Sprite::createWithSpriteFrameName("jinbixiang.png");
    chest->setPosition(centre);
    // The chest starts almost invisible, grows slightly past full size and settles at 1.0 within
    // 0.2 s.
    chest->setScale(0.01f);
    chest->runAction(
        pw::Sequence::create(pw::ScaleTo::create(0.15f, 1.1f), pw::ScaleTo::create(0.05f, 1.0f)));
    dark->addChild(chest, 20);
    // The content size ignores the scale, so the label is placed for the full-size chest although
    // the chest is still at 0.01. The label hangs on the overlay and does not grow with it.
    pw::Size size = chest->getContentSize();
    pw::Label* label = pw::Label::createWithBMFont("res/ui/fnt/rewardcoin-export.fnt",
                                                   std::to_string(amount));
    label->setAnchorPoint(pw::Vec2(0, 0.5f));
    label->setPosition(centre + pw::Vec2(0.4f * size.width, -0.4f * size.height));
    dark->addChild(label, 25);
}

// Ends the overlay early on a completed tap. The sender is the touch layout, so its parent is the
// overlay. Once the coins have flown the tag differs and further taps are ignored.
void kvSelectLayer::closeRewardGold(pw::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    pw::Node* overlay = static_cast<pw::Node*>(sender)->getParent();
    if (!overlay || overlay->getTag() != kOverlayWaiting) return;
    qzGameSound::playEffect("res/music/click.wav");
    // This drops the timed sequence together with its removal step, which is why a new removal is
    // queued below.
    overlay->stopAllActions();
    flyCoins(overlay);
    overlay->runAction(pw::Sequence::create(pw::DelayTime::create(0.5f), pw::RemoveSelf::create()));
}

void kvSelectLayer::flyCoins(pw::Node* overlay) {
    // Once per overlay, whether the player tapped it away or it timed out.
    if (overlay->getTag() != kOverlayWaiting) return;
    overlay->setTag(kOverlayFlown);
    removeRewardGold();
}

void kvSelectLayer::removeRewardGold() {
    Widget* icon = widget(widget(topBar, "addgold"), "goldpic");
    // The icon lives in the top bar, so its world position is converted to this layer's space,
    // where the coins move. Without an icon they fly to the top middle.
    pw::Vec2 target = icon ? convertToNodeSpace(icon->getWorldPosition())
                           : pw::Vec2(240, visibleHeight);
    for (int k = 0; k < 5; ++k) {
        pw::Sprite* coin = pw::Sprite::createWithSpriteFrameName("common/gold.png");
        coin->setVisible(false);
        coin->setPosition(240, 0.6f * visibleHeight);
        addChild(coin, 20);
        coin->runAction(pw::Sequence::create(
            pw::DelayTime::create(0.1f * k), pw::Show::create(),
            pw::Spawn::create(pw::JumpTo::create(0.8f, target, 60, 1), pw::ScaleTo::create(0.8f, 0.5f)),
            pw::CallFunc::create([this] { addGoldEffect(); }), pw::DelayTime::create(0.3f),
            pw::CallFunc::create([this] {
                // Resumes the start sequence held back by a gift box. The first coin gets here
                // after 1.1 s and openStartGame clears the flag, so the other four pass by.
                if (openStartPending) openStartGame();
            }),
            pw::RemoveSelf::create()));
    }
}

// --- the free-gold video ------------------------------------------------------------------------

void kvSelectLayer::checkVideoReward() {
    qzGameAdControl* ads = qzGameAdControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!ads || ads->getRewardAdStatus(1) != 1) return;
    rewardPlace = config->rewardVideoPlace;
    if (rewardPlace != 1) return;
    // Status and place are reset before the payout, so a repeated call does not pay again for the
    // same video.
    ads->setRewardAdStatus(-1, 1);
    config->rewardVideoPlace = 0;
    goldReward(1, 5);
    ads->onStatisticsEvent("TRACK_VEDIO_GOLD", "GameMenu", 0, 0);
}

// Shows the dialog and drops its board in from 400 above its resting height. With a visible height
// of 800 it rests at 480 and starts at 880. Nothing happens when the layout lacks the panel or the
// board.
void kvSelectLayer::openVedioLayer() {
    Widget* panel = widget(root, "vediolayer");
    Widget* board = panel ? widget(panel, "vediobd") : nullptr;
    if (!board) return;
    // Cancels the delayed hide of a dialog that is still closing; otherwise the reopened panel
    // would vanish up to 0.3 s later.
    panel->stopAllActions();
    panel->setVisible(true);
    panel->setTouchEnabled(true);
    float y = 0.6f * visibleHeight;
    board->stopAllActions();
    board->setPosition(board->getPositionX(), y + 400);
    board->runAction(
        pw::EaseBackOut::create(pw::MoveTo::create(0.3f, pw::Vec2(board->getPositionX(), y))));
}

// Lifts the board by 400 and hides the panel when that move ends. Both take 0.3 s, so the two
// durations must be changed together. The panel keeps its touch setting until then, and a call on
// a hidden panel does nothing.
void kvSelectLayer::closeVedioLayer() {
    Widget* panel = widget(root, "vediolayer");
    Widget* board = panel ? widget(panel, "vediobd") : nullptr;
    if (!board || !panel->isVisible()) return;
    board->stopAllActions();
    board->runAction(pw::EaseBackIn::create(pw::MoveBy::create(0.3f, pw::Vec2(0, 400))));
    panel->runAction(pw::Sequence::create(
        pw::DelayTime::create(0.3f), pw::CallFuncN::create([](pw::Node* n) {
            n->setVisible(false);
            static_cast<Widget*>(n)->setTouchEnabled(false);
        })));
}

void kvSelectLayer::closeVedioCallBack(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect("res/music/click.wav");
    closeVedioLayer();
}

// Asks for the video and marks this dialog as its origin. No gold is paid here: checkVideoReward
// does that once the ad control reports the reward.
void kvSelectLayer::vedioRewardCallBack(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect("res/music/click.wav");
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->showRewardAd(REWARD_VIDEO);
    GameConfig::getInst()->rewardVideoPlace = 1;
    closeVedioLayer();
}
