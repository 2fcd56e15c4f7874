// The finish popup: a won level's result stored, the score counted up, the stars, the free
// coins for a video, the rate question, the full-screen ad events and the ways on.

#include "game/screens/kvFinishLayer.h"

#include <string>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/economy/kvRatePolicy.h"
#include "game/screens/PopupKit.h"

using namespace pw;
using playscreen::findNode;

namespace {

// Sets three things at once: the coins added to the store, the number on the reward overlay and
// how many coins fly to the banner.
constexpr int kFreeCoins = 5;

void removeNode(Node* node) {
    if (node) node->removeFromParent();
}

void sendAd(EADTYPE type) {
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->onAdEvent(type);
}

void storeInt(const char* key, int value) {
    UserDefault::getInstance()->setIntegerForKey(key, value);
}

// The reward overlay of the free coins: a dark touch panel with a turning light, the chest
// and the number of coins; its tap collects them.
ui::Widget* makeRewardOverlay(float visibleHeight) {
    ui::Layout* overlay = ui::Layout::create();
    overlay->setContentSize(Size(480, visibleHeight));
    overlay->setBackGroundColor(Color3B(0, 0, 0));
    overlay->setBackGroundColorOpacity(170);
    // The overlay takes no touch yet; rewardGold attaches the tap handler and switches touches on
    // after a short delay.
    overlay->setTouchEnabled(false);
    const Vec2 centre(240, 0.6f * visibleHeight);
    Sprite* light = Sprite::createWithSpriteFrameName("adsReward/unlockguang.png");
    light->setPosition(centre);
    light->setScale(1.2f);
    light->runAction(RepeatForever::create(RotateBy::create(1, 45)));
    overlay->addChild(light);
    Sprite* chest = Sprite::createWithSpriteFrameName("jinbixiang.png");
    chest->setPosition(centre);
    overlay->addChild(chest);
    ui::TextBMFont* number = ui::TextBMFont::create(
        playscreen::format("%d", kFreeCoins), "res/ui/fnt/rewardcoin-export.fnt");
    number->setPosition(centre + Vec2(0, -110));
    overlay->addChild(number);
    qzGameSound::playEffect("res/music/reward_gold.mp3");
    return overlay;
}

}  // namespace

kvFinishLayer* kvFinishLayer::create() {
    return createAutoreleased<kvFinishLayer>();
}

GameFinishLayer* GameFinishLayer::create() {
    return createAutoreleased<GameFinishLayer>();
}

// Keeps the count-up at about a hundred updates for large scores, while small ones finish sooner.
// A score of 3737 gives 3737 / 100 = 37, the same as the fixed step, so there is no jump at the
// border; 10000 gives 100. The step never falls below 37, so the count cannot stall.
int kvFinishLayer::scoreStepFor(int score) {
    return score >= 3737 ? score / 100 : 37;
}

bool kvFinishLayer::init() {
    if (!kvPopupLayer::init()) return false;
    visibleHeight = popupkit::visibleHeight();
    root = popupkit::addLayout(this, "finishLayer.ExportJson");
    board = findNode(root, "board");
    successPanel = findNode(board, "successPic");
    failPanel = findNode(board, "failPic");
    playscreen::setText(findNode(successPanel, "title"), popupkit::label("Title_Win"));
    playscreen::setText(findNode(failPanel, "title"), popupkit::label("Title_Lose"));

    // On a screen lower than 800 the parts shrink and the root moves up by the missing height. For
    // a height of 720 the scale is 0.9 and the root stands at y = 80.
    if (visibleHeight < 800) {
        const float s = visibleHeight / 800;
        for (const char* name : {"board", "vediobd", "coinbanner", "light"})
            if (Node* n = findNode(root, name)) n->setScale(n->getScaleX() * s);
        if (root) root->setPositionY(800 - visibleHeight);
    }
    // This is the resting place that display() reads as its home position, so init must have run
    // before the popup is displayed.
    if (board) board->setPositionY(visibleHeight * 0.48f);

    Node* rate = findNode(root, "ratelayer");
    const GameConfig* config = GameConfig::getInst();
    // With the rate flag set the panel is removed here, and checkRateShow later finds no panel and
    // does nothing. Otherwise it stays hidden until checkRateShow decides.
    if (config && config->getRateFlag()) {
        removeNode(rate);
    } else if (rate) {
        rate->setVisible(false);
        popupkit::onClick(findNode(rate, "closeBtn"), [this] { closeRateCallBack(); });
        Node* rateBtn = findNode(rate, "rateBtn");
        popupkit::onClick(rateBtn, [this] { rateCallBack(); });
        if (rateBtn)
            rateBtn->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(1, 0.95f, 1.05f), ScaleTo::create(1, 1, 1), nullptr)));
        playscreen::setText(findNode(rate, "title"), popupkit::label("Title_RateUs"));
        playscreen::setText(findNode(rate, "text_ratenote"), popupkit::label("Text_Ratenote"));
        playscreen::setText(findNode(rate, "text_Rate"), popupkit::label("Text_Rate"));
    }

    Node* video = findNode(root, "vediobd");
    qzGameAdControl* ads = qzGameAdControl::getInst();
    // The offer is only hidden here, since display() shows it as it slides in, and the coin banner
    // waits for rewardGold. Without an ad both nodes are removed, so the later steps that look
    // them up skip their part.
    if (ads && ads->getAdStatus(2) != 0) {
        if (video) video->setVisible(false);
        Node* go = findNode(video, "goBtn");
        popupkit::onClick(go, [this] { vedioCallBack(); });
        // Both target scales are worked out once, from the scale the button has now, so each round
        // of the endless pulse ends at the layout's size instead of growing. A scale of 1 swells
        // to 1.2 and springs back to 1.
        if (go)
            go->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(2), ScaleTo::create(0.1f, go->getScaleX() * 1.2f),
                EaseElasticOut::create(ScaleTo::create(0.5f, go->getScaleX()), 0.3f), nullptr)));
        if (Node* banner = findNode(root, "coinbanner")) banner->setVisible(false);
        playscreen::setText(findNode(video, "text_getfree"), popupkit::label("Text_FreeCoin"));
        playscreen::setText(findNode(go, "text_Go"), popupkit::label("Text_Go"));
    } else {
        removeNode(video);
        removeNode(findNode(root, "coinbanner"));
    }

    Node* next = findNode(board, "nextBtn");
    popupkit::onClick(next, [this] { nextCallback(); });
    // Both Next and Retry stay hidden until update() has finished counting the score and calls
    // showButtons.
    if (next) next->setVisible(false);
    playscreen::setText(findNode(next, "text_Next"), popupkit::label("Text_Next"));
    Node* retry = findNode(board, "retryBtn");
    popupkit::onClick(retry, [this] { restartCallback(); });
    if (retry) retry->setVisible(false);
    Node* retryText = findNode(retry, "text_Retry");
    playscreen::setText(retryText, popupkit::label("Text_Retry"));
    // A long translation is shrunk to fit 105 units: a text 140 wide gets the scale 0.75. Shorter
    // texts keep their size.
    if (retryText && retryText->getContentSize().width > 105)
        retryText->setScale(105 / retryText->getContentSize().width);
    popupkit::onClick(findNode(board, "menuBtn"), [this] { menuCallback(); });
    if (Node* heart = findNode(successPanel, "heart")) heart->setVisible(false);
    popupkit::swallowTouches(this);
    scheduleUpdate();
    return true;
}

// Each part is first moved away from its resting place and then animated back, the board from 400
// above and the video offer from 300 below. A second call during the animation would take a
// passing position for home.
void kvFinishLayer::display() {
    if (board) {
        const Vec2 home = board->getPosition();
        board->setPosition(home.x, home.y + 400);
        board->runAction(EaseBackOut::create(MoveTo::create(0.3f, home)));
    }
    if (Node* video = findNode(root, "vediobd")) {
        video->setPositionY(video->getPositionY() - 300);
        video->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(),
                                          EaseBackOut::create(MoveBy::create(0.2f, Vec2(0, 300))),
                                          nullptr));
    }
}

// ---- the result ---------------------------------------------------------------------------

void kvFinishLayer::setData(bool win, int level, int score, int stars, bool revivedByVideo) {
    // Call this once, after init and before update() has run for 0.03 seconds: until then target
    // and shown score are both 0, and update() would take the count as finished and bring out the
    // buttons. The call removes one of the two result panels for good, so the popup cannot be
    // reused for another result.
    hasData_ = true;
    win_ = win;
    level_ = level;
    score_ = score;
    stars_ = stars;
    revivedByVideo_ = revivedByVideo;

    GameConfig* config = GameConfig::getInst();
    kvMainControl* mc = kvMainControl::getInst();
    qzGameAdControl* ads = qzGameAdControl::getInst();
    newLevelUnlocked = false;
    scoreTarget = score;
    scoreShown = 0;
    scoreStep = scoreStepFor(score);
    if (revivedByVideo) removeNode(findNode(root, "vediobd"));

    if (Node* light = findNode(root, "light")) light->setVisible(false);
    if (Node* coin = findNode(board, "coin")) coin->setVisible(false);
    if (Node* placeholder = findNode(board, "renwu")) {
        if (Armature* creature =
                playscreen::createAnimation("res/anim/tx_jsjm.ExportJson", "tx_jsjm")) {
            creature->setPosition(placeholder->getPosition());
            creature->setScale(0.9f);
            // The creature takes over the placeholder's position, order and name. The placeholder
            // is then removed through its own pointer, not by name, because for a moment two
            // children are called "renwu".
            board->addChild(creature, placeholder->getLocalZOrder(), "renwu");
            creature->getAnimation()->setMovementEventCallFunc(
                [](Armature* a, MovementEventType type, const std::string& id) {
                    if (type != MovementEventType::COMPLETE) return;
                    if (id != "shengli" && id != "wait") return;
                    a->getAnimation()->stop();
                    // The pause before the replay runs as an action on the creature itself, so it
                    // ends with the creature and the captured pointer is not used after that.
                    // Movements other than the two named above are left alone.
                    a->runAction(Sequence::create(DelayTime::create(5), CallFunc::create([a, id] {
                                                      a->getAnimation()->play(id);
                                                  }),
                                                  nullptr));
                });
            creature->getAnimation()->play(win ? "shengli" : "shibai", -1, 1);
        }
        placeholder->removeFromParent();
    }
    // Read before setPassedData can raise it, so the ad rule below uses the progress from before
    // this win. If a win lifts the highest level from 4 to 5, the value here is still 4 and no ad
    // is prepared.
    const int maxLevel = config ? config->maxLevel : 0;
    auto prepareAds = [&](bool won) {
        if (revivedByVideo) {
            if (ads) ads->showRewardAd(REWARD_VIDEO);
            // Place 2 marks the video asked for here, place 1 the one asked for by the free coins
            // button. This branch leaves adPrepared false, so showButtons sends no show event.
            if (config) config->rewardVideoPlace = 2;
        } else if (maxLevel > 4 && (!won || !kvRatePolicy::asksNow())) {
            // A win whose rate question is due prepares no ad, so the two do not meet on the same
            // popup; a loss does not look at the rate policy. The flag makes showButtons send the
            // matching show event, so a show event goes out only after a prepare event.
            sendAd(won ? AD_WIN_PREPARE : AD_LOSE_PREPARE);
            adPrepared = true;
        }
    };

    if (win) {
        kvRatePolicy::countWin();
        prepareAds(true);
        // The amount is negated: after a level that cost 5, a win passes -5 to useTili. A loss
        // makes no such call.
        if (mc && config) mc->useTili(-config->lastTiliCost);
        if (config) {
            // The highest level is compared before and after storing the result, which tells
            // whether this win opened a new one. nextCallback uses the answer to choose between
            // the map and the next level.
            const int before = config->maxLevel;
            config->setPassedData(level, score, stars, true);
            newLevelUnlocked = config->maxLevel > before;
        }
        removeNode(failPanel);
        failPanel = nullptr;
        if (successPanel) successPanel->setVisible(true);
        if (Node* light = findNode(root, "light")) {
            light->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(), nullptr));
            light->runAction(RepeatForever::create(RotateBy::create(1, 30)));
        }
        const LevelData* record = config ? config->getLevelData(level) : nullptr;
        // The record is read after setPassedData, so it can already include this result. Without a
        // record the score just reached is shown as the best.
        bestScore_ = record ? record->passedScore : score;
        playscreen::loadFrame(findNode(successPanel, "besttext"),
                              "zi_best" + playscreen::languageSuffix() + ".png");
        playscreen::setText(findNode(successPanel, "bestScore"),
                            playscreen::format("%d", bestScore_));
        Node* starBoard = findNode(successPanel, "starbd");
        // Stars light up half a second apart, starting after one second. With two stars the first
        // lights at 1.0 s, the second at 1.5 s, and the third stays hidden.
        for (int i = 0; i < 3; ++i) {
            Node* star = findNode(starBoard, playscreen::format("starPic%d", i));
            if (!star) continue;
            if (i < stars)
                playFlashStarAction(star, 1.0f + 0.5f * static_cast<float>(i), stars, i);
            else
                star->setVisible(false);
        }
        // A win without a star still gets its rate question, after the first star's time.
        if (stars <= 0)
            runAction(Sequence::create(DelayTime::create(1.0f),
                                       CallFunc::create([this] { checkRateShow(); }), nullptr));
        qzGameSound::playEffect("res/music/success.mp3");
        qzGameSound::selectMusic("");
        Node* next = findNode(successPanel, "nextBtn");
        Node* retry = findNode(board, "retryBtn");
        // Levels count from 0, so with a TotalLevel of 100 the last one is 99. It has no next
        // level: the Next button goes and Retry moves to the middle of the board.
        if (next && config && level == config->TotalLevel - 1) {
            next->removeFromParent();
            if (retry && board) retry->setPositionX(board->getContentSize().width / 2);
        }
        if (config && level == config->maxLevel) {
            config->maxLevelFailCnt = 0;
            storeInt(StoreKey::kMaxLevelFailCnt, 0);
        }
    } else {
        if (config) {
            ++config->dailyTiliCnt;
            storeInt(StoreKey::kDailyTiliCnt, config->dailyTiliCnt);
        }
        prepareAds(false);
        // Only losses on the highest level reached are counted, not those on replayed earlier
        // levels. The value in memory and the stored one are changed together so that they agree
        // after a restart.
        if (config && level == config->maxLevel) {
            ++config->maxLevelFailCnt;
            storeInt(StoreKey::kMaxLevelFailCnt, config->maxLevelFailCnt);
        }
        removeNode(findNode(board, "starbd"));
        removeNode(successPanel);
        // From here on a null successPanel means a lost level: showButtons uses it to choose
        // between the win and the loss path, so the pointer must be cleared together with the
        // panel.
        successPanel = nullptr;
        if (failPanel) failPanel->setVisible(true);
        if (Node* current = findNode(board, "curscoredi")) current->setVisible(false);
        if (Node* retry = findNode(board, "retryBtn"); retry && board)
            retry->setPositionX(board->getContentSize().width / 2);
        // Only the shown value is reset. The target stays at the score, so a lost level also
        // counts up in update() before its buttons appear, even though one score node is hidden.
        scoreShown = 0;
    }
    playscreen::setText(findNode(board, "scoreLabel"), playscreen::format("%d", scoreShown));
    playscreen::setText(findNode(findNode(root, "coinbanner"), "coinnum"),
                        playscreen::format("%d", Resource::getInstance()->getGold()));
}

void kvFinishLayer::playFlashStarAction(Node* star, float delay, int stars, int index) {
    star->setVisible(false);
    Armature* flash =
        playscreen::createAnimation("res/anim/start_guangquan.ExportJson", "start_guangquan");
    if (flash && star->getParent()) {
        flash->getAnimation()->play("Animation1");
        // Started and paused at once, the flash waits unseen at its beginning until the star's
        // delayed step resumes it.
        flash->getAnimation()->pause();
        flash->setVisible(false);
        flash->setPosition(star->getPosition());
        // Behind its star: the ring of light would hide the star it lights.
        star->getParent()->addChild(flash, star->getLocalZOrder() - 1);
    }
    const bool last = index == stars - 1;
    // The sounds are counted back from the last star, so the final one always gets the strongest
    // cue: three stars play 1, 2, 3, two stars play 2, 3 and a single star plays 3.
    const char* sound = last                    ? "res/music/WinStar3.mp3"
                        : index == stars - 2    ? "res/music/WinStar2.mp3"
                                                : "res/music/WinStar1.mp3";
    star->runAction(Sequence::create(
        DelayTime::create(delay), CallFunc::create([this, star, flash, sound, last] {
            if (flash) {
                flash->getAnimation()->resume();
                flash->setVisible(true);
            }
            star->setVisible(true);
            qzGameSound::playEffect(sound);
            // The rate question waits for the last star, so it does not cover the stars while they
            // light. With three stars that is after 2.0 s.
            if (last) checkRateShow();
        }),
        nullptr));
}

// ---- the rate question --------------------------------------------------------------------

void kvFinishLayer::checkRateShow() {
    Node* rate = findNode(root, "ratelayer");
    if (!rate) return;
    // When the question is not due, the panel is removed rather than left hidden, so no later
    // lookup can find it.
    if (!kvRatePolicy::asksNow()) {
        rate->removeFromParent();
        return;
    }
    if (Node* panel = findNode(rate, "ratebd")) {
        const Vec2 home = panel->getPosition();
        const float scale = visibleHeight < 800 ? visibleHeight / 800 : 1;
        panel->setPosition(home.x, home.y + 400 * scale);
        panel->runAction(EaseBackOut::create(MoveTo::create(0.2f, home)));
    }
    rate->setVisible(true);
}

void kvFinishLayer::leaveRatePanel() {
    Node* rate = findNode(root, "ratelayer");
    if (!rate) return;
    // Touches go off before the animation starts, so a second tap on either button cannot run its
    // callback again during the 0.2 s until the panel is removed.
    playscreen::setTouchable(rate, false);
    if (Node* panel = findNode(rate, "ratebd"))
        panel->runAction(EaseBackIn::create(MoveTo::create(
            0.2f, Vec2(board ? board->getPositionX() : 240, popupkit::windowSize().height + 400))));
    rate->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(), nullptr));
}

void kvFinishLayer::rateCallBack() {
    popupkit::click();
    kvRatePolicy::rate();
    leaveRatePanel();
}

void kvFinishLayer::closeRateCallBack() {
    popupkit::click();
    leaveRatePanel();
}

// ---- the frame ----------------------------------------------------------------------------

void kvFinishLayer::update(float dt) {
    // The time is never reset, so this holds back only the first 0.03 s of the popup's life; after
    // that every frame does its work.
    elapsed += dt;
    if (elapsed < 0.03f) return;
    qzGameAdControl* ads = qzGameAdControl::getInst();
    if (ads && ads->getRewardAdStatus(1) == 1) {
        // The answer is cleared before anything is granted, so the next frame does not see it
        // again. It is cleared even when the free coins were not asked for, so a finished video
        // from setData's request adds no coins here.
        ads->setRewardAdStatus(-1, 1);
        if (freeCoinVideoAsked) {
            // One video, one grant: a repeated answer gives nothing more.
            freeCoinVideoAsked = false;
            rewardGold();
            ads->onStatisticsEvent("TRACK_VEDIO_GOLD", "GameFinish", 0, 0);
        }
    }
    // The last step is cut to the target: a score of 100 shows 37, 74, 100. Because of the return,
    // the buttons come one frame after the final value, and a score of 0 goes straight to them.
    if (scoreShown < scoreTarget) {
        scoreShown = std::min(scoreTarget, scoreShown + scoreStep);
        playscreen::setText(findNode(board, "scoreLabel"), playscreen::format("%d", scoreShown));
        return;
    }
    if (!buttonsShown) showButtons();
}

// The flag is set first, since update() calls this in any frame where it is still false, and a
// second run would shift the buttons down again.
void kvFinishLayer::showButtons() {
    buttonsShown = true;
    Node* retry = findNode(board, "retryBtn");
    if (retry) {
        retry->setPositionY(retry->getPositionY() - 100);
        retry->setVisible(true);
        retry->runAction(EaseBackOut::create(MoveBy::create(0.2f, Vec2(0, 100))));
    }
    // Next follows once Retry has settled: it starts at 0.25 + 0.2 = 0.45 s, or at 0.2 s if there
    // is no Retry button.
    const float d = retry ? 0.25f : 0.f;
    if (successPanel) {
        if (Node* next = findNode(successPanel, "nextBtn")) {
            next->setPositionY(next->getPositionY() - 100);
            next->runAction(Sequence::create(DelayTime::create(d + 0.2f), Show::create(),
                                             EaseBackOut::create(MoveBy::create(0.2f, Vec2(0, 100))),
                                             nullptr));
        }
        // This delay runs on the popup itself, so popupkit::isBusy is true until the event is
        // sent, and taps on Next and Retry are ignored until then. Moving the action to a child
        // would let the player leave before the ad event.
        if (adPrepared)
            runAction(Sequence::create(DelayTime::create(d + 0.2f),
                                       CallFunc::create([] { sendAd(AD_WIN_SHOW); }), nullptr));
    } else if (adPrepared) {
        runAction(Sequence::create(DelayTime::create(d),
                                   CallFunc::create([] { sendAd(AD_LOSE_SHOW); }), nullptr));
    }
}

// ---- the free coins -----------------------------------------------------------------------

void kvFinishLayer::vedioCallBack() {
    popupkit::click();
    Node* video = findNode(root, "vediobd");
    // The offer stays in the tree while it slides out, so the flag is what stops a second request.
    // update() clears it again when the video's answer arrives, and grants the coins only if it
    // was set.
    if (!video || freeCoinVideoAsked) return;
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->showRewardAd(REWARD_VIDEO);
    if (GameConfig* config = GameConfig::getInst()) config->rewardVideoPlace = 1;
    freeCoinVideoAsked = true;
    playscreen::setTouchable(video, false);
    video->runAction(Sequence::create(EaseBackIn::create(MoveBy::create(0.2f, Vec2(0, -300))),
                                      RemoveSelf::create(), nullptr));
}

void kvFinishLayer::rewardGold() {
    if (Node* banner = findNode(root, "coinbanner")) {
        banner->setPositionX(banner->getPositionX() - 130);
        banner->setVisible(true);
        banner->runAction(EaseBackOut::create(MoveBy::create(0.2f, Vec2(130, 0))));
    }
    // The coins are stored at once, before the overlay is closed, so leaving early does not lose
    // them. The banner still shows the old total until the first flying coin lands.
    Resource::getInstance()->addGold(kFreeCoins);
    if (rewardOverlay) rewardOverlay->removeFromParent();
    ui::Widget* overlay = makeRewardOverlay(visibleHeight);
    rewardOverlay = overlay;
    popupkit::onClick(overlay, [this] { closeRewardGold(); });
    // onClick has just switched touches on, so this must come after it. The overlay accepts its
    // closing tap only after 0.2 s, which keeps a tap already under way from closing it unseen.
    overlay->setTouchEnabled(false);
    overlay->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([overlay] { overlay->setTouchEnabled(true); }),
        nullptr));
    if (root) root->addChild(overlay, 9);
}

void kvFinishLayer::closeRewardGold() {
    if (!rewardOverlay) return;
    popupkit::click();
    auto* overlay = dynamic_cast<ui::Widget*>(rewardOverlay);
    if (overlay) overlay->setTouchEnabled(false);
    rewardOverlay->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
    // The pointer is cleared while the node still lives for half a second, so a repeated call
    // returns at the top and a new reward does not touch the leaving overlay.
    rewardOverlay = nullptr;
    Node* banner = findNode(root, "coinbanner");
    if (!banner || !root) return;
    // The banner must outlast the coins, whose landing step uses its icon and label. The last of
    // five starts at 0.4 s and lands at 1.2 s, before the banner begins to leave at 1.5 s. More
    // coins or a longer flight need a longer wait here.
    banner->runAction(Sequence::create(DelayTime::create(1.5f),
                                       MoveBy::create(0.2f, Vec2(-130, 0)), RemoveSelf::create(),
                                       nullptr));
    Node* icon = findNode(banner, "coin");
    Node* count = findNode(banner, "coinnum");
    // The coins are children of the root, so the icon's world position is converted into the
    // root's space.
    const Vec2 to = icon ? root->convertToNodeSpace(playscreen::worldPosition(icon)) : Vec2();
    for (int i = 0; i < kFreeCoins; ++i) {
        Sprite* coin = Sprite::createWithSpriteFrameName("common/gold.png");
        coin->setPosition(240, 0.6f * visibleHeight);
        root->addChild(coin, 11);
        coin->setVisible(false);
        coin->runAction(Sequence::create(
            DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
            Spawn::create(JumpTo::create(0.8f, to, 60, 1), ScaleTo::create(0.8f, 0.5f), nullptr),
            CallFunc::create([icon, count] {
                // Every landing writes the full stored total, so the number jumps by the whole
                // reward with the first coin instead of rising one by one.
                playscreen::setText(count,
                                    playscreen::format("%d", Resource::getInstance()->getGold()));
                if (!icon) return;
                playscreen::addParticle(icon, "res/particle/starsflash.plist",
                                        Vec2(icon->getContentSize().width / 2,
                                             icon->getContentSize().height / 2),
                                        1);
                qzGameSound::playEffect("res/music/coin_add.mp3");
                icon->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f),
                                                 ScaleTo::create(0.1f, 1), nullptr));
            }),
            RemoveSelf::create(), nullptr));
    }
}

// ---- the ways on --------------------------------------------------------------------------

void kvFinishLayer::dismiss() {
    // Must come before the removal below is started, or it would cancel that too. It also drops an
    // ad event or rate question still waiting on the popup.
    stopAllActions();
    leaving = true;
    if (board)
        board->runAction(EaseBackIn::create(MoveTo::create(
            0.3f, Vec2(board->getPositionX(), popupkit::windowSize().height + 400))));
    if (Node* light = findNode(root, "light"))
        light->runAction(Sequence::create(ScaleTo::create(0.1f, 0.001f), Hide::create(), nullptr));
    // Removal waits 0.35 s, slightly longer than the board's 0.3 s flight, so the board is gone
    // from view before the popup is.
    runAction(Sequence::create(DelayTime::create(0.35f), RemoveSelf::create(), nullptr));
}

bool kvFinishLayer::canStartLevel() {
    kvMainControl* mc = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!mc || !config) return false;
    // Stamina counts only when no reward time is left. With a OneTiliNum of 1, 4 is too little and
    // 5 is enough. When it is too little, this call itself switches to the map and puts the
    // purchase popup there, so the caller must not open another scene.
    if (mc->getCurTiliRewardTime() <= 0 && mc->getCurTiliNum() < 5 * config->OneTiliNum) {
        mc->addBuyTiliUI(mc->toChooseScene(false, false), 0.2f);
        return false;
    }
    return true;
}

void kvFinishLayer::nextCallback() {
    popupkit::click();
    // Besides a popup already leaving, this refuses a tap while a delayed step, such as the ad
    // event, is pending on the popup.
    if (leaving || popupkit::isBusy(this)) return;
    kvMainControl* mc = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!mc || !config) return;
    dismiss();
    mc->computeScreenFit();
    const int n = level_ + 1;
    // The current level moves on only if the next one is open. After winning level 7, n is 8, and
    // with a highest level of 7 the current level stays as it was.
    if (config->maxLevel >= n) config->currentLevel = n;
    // A win that opened a level, or a due gift box, goes by the map: the marker walks on to
    // the new level (and the box opens) before the next level starts from there.
    if (newLevelUnlocked || config->checkGiftBoxIndex(nullptr)) {
        mc->toChooseScene(newLevelUnlocked, true);
        return;
    }
    if (!canStartLevel()) return;
    config->clearPropChoose();
    mc->toGameScene();
}

void kvFinishLayer::restartCallback() {
    popupkit::click();
    if (leaving || popupkit::isBusy(this)) return;
    kvMainControl* mc = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!mc || !config) return;
    leaving = true;
    // Removing the popup from its parent may drop the last reference to it, while canStartLevel is
    // still to be called on it. The extra reference keeps it alive until the release at the end,
    // so no return may be added in between.
    retain();
    removeFromParent();
    mc->computeScreenFit();
    if (canStartLevel()) {
        config->clearPropChoose();
        mc->toGameScene();
    }
    release();
}

void kvFinishLayer::menuCallback() {
    popupkit::click();
    // Unlike Next and Retry, this does not wait for pending actions, so the player can reach the
    // map at any time, even before an ad event has been sent.
    if (leaving) return;
    kvMainControl* mc = kvMainControl::getInst();
    leaving = true;
    retain();
    removeFromParent();
    // The popup has already been removed by now, so it closes even without a main control; only
    // the change to the map is skipped.
    if (mc) {
        mc->computeScreenFit();
        mc->toChooseScene(false, false);
    }
    release();
}
