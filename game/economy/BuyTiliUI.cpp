/*
 * Runs the stamina popup, where three bottle rows switch between using, buying and earning a
 * bottle by video. init() fills in the fixed texts and then relies on two refreshers:
 * refreshTili() sets the rows from the bottle counts and the stamina, while refreshRecoverTime()
 * runs about once a second for the countdowns. A press on a row goes to useTiliCallBack() or
 * buyBtnClick(), and update() polls for the finished video and credits its bottles. While the free
 * bottle hint is up, closing first plays the gift and leaves the popup open. The flags
 * `fullNoticed` and `videoRowReenabled` keep the timed refresh from rebuilding the rows every
 * second.
 */
#include "game/economy/BuyTiliUI.h"

#include <string>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "game/economy/TiliStatus.h"
#include "game/economy/kvLevelMapView.h"

using namespace pw;
using playscreen::findNode;

namespace {

constexpr int kRows = 3;
// The tutorial number of the free bottle hint: init() shows the hint only while its status is
// unset, and playRemoveRwdAnim() passes it on once the bottle has landed.
constexpr int kHintTutorial = 11;
// The bottle the hint gives away, and the row its picture flies to.
constexpr int kHintBottle = 2;
// Bottle index 5 gets one more bottle with each video (a catalogue without it ignores it).
constexpr int kVideoExtraBottle = 5;
// How far above its resting place the board starts in display() and ends in playRemoveAnim().
constexpr float kBoardRise = 200;

const char* const kClick = "res/music/click.wav";

std::string rowName(const char* pattern, int i) {
    return playscreen::format(pattern, i);
}

// Accepts null, so a layout lacking a node just skips the change.
void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Null and nodes that are not widgets fail the cast and are ignored. Input and appearance are
// switched together so that a dead button also looks dead.
void enable(Node* node, bool on) {
    if (auto* w = dynamic_cast<ui::Widget*>(node)) {
        w->setEnabled(on);
        w->setBright(on);
    }
}

// Seconds until the next free video, zero or negative once it is available. With a start at 1000
// and the clock at 1050, 1000 + 120 - 1050 leaves 70.
int videoTimeLeft(const GameConfig* config) {
    return static_cast<int>(config->vedioTiliRewardTime + BuyTiliUI::kVideoCoolDown - Clock::now());
}

void sendEvent(const char* name, const std::string& value) {
    if (qzGameAdControl* ads = qzGameAdControl::getInst())
        ads->onStatisticsEvent(name, value.c_str(), 0, 0);
}

}  // namespace

BuyTiliUI* BuyTiliUI::create() {
    auto* popup = new BuyTiliUI();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Balances the retains made in init(). Both pointers are still null if init() failed before
// creating the listeners.
BuyTiliUI::~BuyTiliUI() {
    if (keyListener) keyListener->release();
    if (touchGuard) touchGuard->release();
}

// Fails without the configuration, the layout or its board; other nodes may be absent. The
// listeners are only created here and start to receive events in onEnter().
bool BuyTiliUI::init() {
    GameConfig* config = GameConfig::getInst();
    if (!config || !kvPopupLayer::init()) return false;
    root = playscreen::loadLayout("buyTiliUI.ExportJson");
    if (!root) return false;
    const AutoFit* fit =
        kvMainControl::getInst() ? kvMainControl::getInst()->getAutoFit() : nullptr;
    // Centred in the window on every scene (the level map's fit has no vertical margins).
    boardHeight = Director::getInstance()->getWinSize().height;
    root->setPosition(fit ? fit->marginX : 0, 0);
    addChild(root, 1);
    board = findNode(root, "board");
    buybd = findNode(root, "buybd");
    if (!board) return false;
    board->setPosition(240, boardRestY());

    if (auto* close = dynamic_cast<ui::Widget*>(findNode(board, "closeBtn"))) {
        close->addTouchEventListener([this](Ref*, ui::TouchEventType type) {
            if (type == ui::TouchEventType::ENDED) closeBtnClick();
        });
    }
    playscreen::setText(findNode(board, "title"), config->getLabel("Title_Energy"));

    keyListener = EventListenerKeyboard::create();
    // Retained because the dispatcher holds the listener only between onEnter() and onExit(),
    // while the popup keeps its pointer until it is destroyed.
    keyListener->retain();
    keyListener->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::KEY_BACK) return;
        // Keeps the same back press from also reaching listeners behind this popup.
        event->stopPropagation();
        closeBtnClick();
    };
    // Touches that no widget of the popup takes stop here, away from the screen beneath.
    touchGuard = EventListenerTouchOneByOne::create();
    touchGuard->retain();
    touchGuard->setSwallowTouches(true);
    // Returning true claims the touch, which together with swallowing ends its journey here.
    touchGuard->onTouchBegan = [](Touch*, Event*) { return true; };
    scheduleUpdate();

    playscreen::loadFrame(findNode(board, "nextlife"),
                          "tili_tishi" + playscreen::languageSuffix() + ".png");
    for (int i = 0; i < kRows; ++i) {
        Node* row = findNode(buybd, rowName("buyBtn_%d", i));
        playscreen::setText(findNode(row, "use"), config->getLabel("Text_Use"));
        playscreen::setText(findNode(row, "buy"),
                            config->getLabel(i == 0 ? "Text_Free" : "Text_Buy"));
        if (const TiliBottleData* bottle = config->getTiliBottleData(i)) {
            Node* line = findNode(buybd, rowName("row_%d", i));
            playscreen::setText(findNode(line, "name"), bottle->name);
            // Stamina points are shown as whole lives, rounded down: a bottle of 10 points with 5
            // points to a life reads "+2". The check avoids a division by zero.
            int lives = config->OneTiliNum > 0 ? bottle->tili / config->OneTiliNum : 0;
            playscreen::setText(findNode(line, "amount"), playscreen::format("+%d", lives));
            playscreen::setText(findNode(line, "price"), playscreen::format("%d", bottle->price));
        }
    }
    // Must be read before the first refreshRecoverTime(), which moves this label to the centre
    // when the lives are full and later uses the stored value to put it back.
    if (Node* wait = findNode(board, "recovertime")) recoverTimeX = wait->getPositionX();
    refreshTili();
    refreshRecoverTime();

    hint = findNode(root, "rewardtilibd");
    if (hint) {
        kvMainControl* control = kvMainControl::getInst();
        // Short means less than five lives' worth of points: with 5 points to a life, 24 qualifies
        // and 25 does not. Without a main control the hint is not shown.
        bool short5 = control && control->getCurTiliNum() < 5 * config->OneTiliNum;
        if (short5 && !config->getTutorialStatus(kHintTutorial)) {
            showHint();
        } else {
            // An unneeded hint is taken out of the layout and its pointer cleared, since
            // playRemoveRwdAnim() reads null as nothing left to hand out.
            hint->removeFromParent();
            hint = nullptr;
        }
    }
    return true;
}

float BuyTiliUI::boardRestY() const {
    return boardHeight / 2;
}

// Expects `hint` to be set. Raising `hintShowing` is what turns the next close press into
// collecting the bottle.
void BuyTiliUI::showHint() {
    GameConfig* config = GameConfig::getInst();
    hintShowing = true;
    hint->setVisible(false);
    // The panel is laid out for a height of 800, so half the surplus centres it: a window of 960
    // moves it up by 80.
    hint->setPositionY((boardHeight - 800) / 2);
    // Two timed steps: the hint appears after 0.3 seconds, and its inner panel grows from almost
    // nothing at 0.6.
    hint->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
    if (Node* bd = findNode(hint, "bd")) {
        bd->setScale(0.01f);
        bd->runAction(Sequence::create(DelayTime::create(0.6f),
                                       EaseBackOut::create(ScaleTo::create(0.2f, 1))));
    }
    if (auto* exit = dynamic_cast<ui::Widget*>(findNode(hint, "exit"))) {
        // The hint's own button shares the normal close path, which sees `hintShowing` and gives
        // the bottle instead of closing.
        exit->addTouchEventListener([this](Ref*, ui::TouchEventType type) {
            if (type == ui::TouchEventType::ENDED) closeBtnClick();
        });
    }
    playscreen::loadFrame(findNode(hint, "getword"),
                          "anniu_get" + playscreen::languageSuffix() + ".png");
    if (Node* light = findNode(hint, "light"))
        light->runAction(RepeatForever::create(RotateBy::create(1, 30)));
    playscreen::setText(findNode(hint, "lable"), config->getLabel("Text_RewardTili"));
}

// Registered on each entry and removed in onExit(), so the listeners act only while the popup is
// on stage. Their priority follows the popup's place in the scene.
void BuyTiliUI::onEnter() {
    kvPopupLayer::onEnter();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener, this);
    dispatcher->addEventListenerWithSceneGraphPriority(touchGuard, this);
}

void BuyTiliUI::onExit() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(keyListener);
    dispatcher->removeEventListener(touchGuard);
    kvPopupLayer::onExit();
}

// init() already put the board at rest; this moves it up and makes it transparent first, so
// nothing is seen of it during the delay.
void BuyTiliUI::display(float delay) {
    if (!board) return;
    board->setPosition(240, boardRestY() + kBoardRise);
    board->setOpacity(0);
    board->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(EaseBackOut::create(MoveTo::create(0.2f, Vec2(240, boardRestY()))),
                      FadeIn::create(0.2f))));
}

// ---- the rows ---------------------------------------------------------------------------

void BuyTiliUI::connectRow(int i, bool use) {
    // The button and the bottle picture of a row do the same thing, so both are connected. `use`
    // is captured by value, which is why refreshTili() connects the row again whenever it works
    // out its state.
    for (const char* pattern : {"buyBtn_%d", "tiliBottle_%d"}) {
        auto* button = dynamic_cast<ui::Widget*>(findNode(buybd, rowName(pattern, i)));
        if (!button) continue;
        button->setTag(i);
        button->addTouchEventListener([this, i, use](Ref*, ui::TouchEventType type) {
            if (type != ui::TouchEventType::ENDED) return;
            if (use) {
                useTiliCallBack(i);
            } else {
                buyBtnClick(i);
            }
        });
    }
}

// Works out each row afresh from the bottle count, the stamina and, for row 0, the video. Owned
// bottles can be used only while stamina is missing; otherwise the row offers to get another.
void BuyTiliUI::refreshTili() {
    GameConfig* config = GameConfig::getInst();
    kvMainControl* control = kvMainControl::getInst();
    if (!config || !control || !buybd) return;
    // Full once no point is missing: 24 of 25 leaves 1 and is not full, while 25 of 25 leaves 0.
    // Stamina above the maximum counts as full too.
    const bool full = config->MaxTiliNum - control->getCurTiliNum() < 1;
    qzGameAdControl* ads = qzGameAdControl::getInst();
    for (int i = 0; i < kRows; ++i) {
        const int n = config->getTiliBottleNum(i);
        Node* row = findNode(buybd, rowName("buyBtn_%d", i));
        Node* bottle = findNode(buybd, rowName("tiliBottle_%d", i));
        Node* use = findNode(row, "use");
        Node* buy = findNode(row, "buy");
        Node* rest = findNode(row, "vediorest");
        // Full stamina lands here even with bottles in stock, so none can be spent for nothing.
        if (n < 1 || full) {
            connectRow(i, false);
            show(use, false);
            // Rows 1 and 2 are sold for gold and need neither a video nor a cool-down.
            if (i != 0) {
                enable(row, true);
                enable(bottle, true);
                show(buy, true);
                show(rest, false);
            } else if (ads && ads->getAdStatus(2) != 0) {
                show(findNode(buybd, "row_0"), true);
                show(row, true);
                // During the cool-down the row stays visible but disabled, with the countdown in
                // place of the buy label. refreshRecoverTime() fills in its text.
                bool coolingDown = videoTimeLeft(config) > 0;
                enable(row, !coolingDown);
                enable(bottle, !coolingDown);
                show(buy, !coolingDown);
                show(rest, coolingDown);
            } else {
                // With no video to offer there is nothing to get, so the row and its button are
                // hidden and the bottle picture stops reacting.
                show(findNode(buybd, "row_0"), false);
                show(row, false);
                enable(bottle, false);
            }
        } else {
            connectRow(i, true);
            // Row 0 may have been hidden by an earlier refresh without a video; owning a bottle
            // brings it back.
            show(findNode(buybd, rowName("row_%d", i)), true);
            show(row, true);
            enable(row, true);
            enable(bottle, true);
            show(use, true);
            show(buy, false);
            show(rest, false);
        }
        playscreen::setText(findNode(bottle, "num"), playscreen::format("%d", n));
    }
}

// Updates the heart and the waiting time on every call, then handles the video row. It touches the
// rows as a whole only when a flag shows that something has changed.
void BuyTiliUI::refreshRecoverTime() {
    GameConfig* config = GameConfig::getInst();
    if (!config || !board) return;
    TiliStatus tili = TiliStatus::current();
    Node* heart = findNode(board, "heart");
    playscreen::setText(findNode(heart, "tilinum"),
                        playscreen::format("%d/%d", tili.points, tili.maxPoints));
    playscreen::setPercent(findNode(heart, "heartLoading"),
                           tili.maxPoints > 0 ? tili.points * 100.f / tili.maxPoints : 0);
    // At the ceiling there is no next life to wait for: "FULL" stands alone in the middle.
    show(findNode(board, "nextlife"), !tili.full);
    if (Node* wait = findNode(board, "recovertime")) {
        playscreen::setText(wait, tili.full ? config->getLabel("Text_Full")
                                            : TiliStatus::clockText(tili.nextPointIn));
        // "FULL" is centred on the board; a countdown goes back to its place in the layout beside
        // the "nextlife" picture.
        wait->setPositionX(tili.full ? board->getContentSize().width / 2 : recoverTimeX);
    }

    bool refreshRows = false;
    if (tili.full) {
        // The first call that finds the stamina full rebuilds the rows, turning use buttons into
        // buy buttons. The flag prevents a repeat each second until useTiliBtnProc() clears it.
        if (!fullNoticed) {
            fullNoticed = true;
            refreshRows = true;
        }
    } else if (config->getTiliBottleNum(0) > 0) {
        // Row 0 offers its own bottle for use here, so the cool-down must not disable it or cover
        // its label. With full stamina the row shows the video again, and the code goes on.
        return;
    }
    Node* row = findNode(buybd, "buyBtn_0");
    Node* rest = findNode(row, "vediorest");
    const int left = videoTimeLeft(config);
    if (left > 0) {
        show(rest, true);
        show(findNode(row, "buy"), false);
        playscreen::setText(findNode(rest, "freetime"), TiliStatus::clockText(left));
        enable(row, false);
    } else if (!videoRowReenabled) {
        // Done once when the cool-down is found to be over. The flag is set first, and
        // refreshTili() then has the last word, as it may still hide the row when no video is
        // available. Returning is fine because it has also covered any pending `refreshRows`.
        videoRowReenabled = true;
        show(findNode(row, "buy"), true);
        show(rest, false);
        enable(row, true);
        connectRow(0, false);
        refreshTili();
        return;
    }
    if (refreshRows) refreshTili();
}

void BuyTiliUI::update(float dt) {
    secondClock += dt;
    // Frame times add up to about a second between refreshes. The surplus is dropped, which does
    // no harm to the video countdown because it is computed from the clock and not from ticks.
    if (secondClock >= 1) {
        refreshRecoverTime();
        secondClock = 0;
    }
    GameConfig* config = GameConfig::getInst();
    qzGameAdControl* ads = qzGameAdControl::getInst();
    // The finished video is found by polling. The place value 3 is set by buyBtnClick() for videos
    // started here, and buyTiliAction() resets it to 0, so one video is paid out once.
    if (config && ads && ads->getRewardAdStatus(1) > 0 && config->rewardVideoPlace == 3) {
        config->addTiliBottleNum(kVideoExtraBottle, 1);
        buyTiliAction(0);
        // Cleared so that the end of the new cool-down is noticed by refreshRecoverTime().
        videoRowReenabled = false;
        refreshRecoverTime();
        refreshTili();
    }
}

void BuyTiliUI::pop(Node* node) {
    if (!node) return;
    // Grows by 1.5 and shrinks by 2/3; the product is 1, so the node returns to its own scale
    // whatever that was.
    node->runAction(
        Sequence::create(ScaleBy::create(0.2f, 1.5f), ScaleBy::create(0.2f, 2.0f / 3.0f)));
}

void BuyTiliUI::buyTiliAction(int i) {
    GameConfig* config = GameConfig::getInst();
    if (!config) return;
    // The call returns the new count, which goes straight into the label without a full refresh.
    int n = config->addTiliBottleNum(i, 1);
    Node* bottle = findNode(buybd, rowName("tiliBottle_%d", i));
    Node* num = findNode(bottle, "num");
    playscreen::setText(num, playscreen::format("%d", n));
    pop(num);
    pop(findNode(bottle, "snumdi"));
    sendEvent("TRACK_VEDIO_TILI", "");
    config->rewardVideoPlace = 0;
}

void BuyTiliUI::buyBtnClick(int i) {
    qzGameSound::playEffect(kClick);
    kvMainControl* control = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!control || !config) return;
    if (i != 0) {
        // The purchase popup numbers props 0 to 4 and bottles from 5, so bottle 2 is opened as
        // item 7.
        control->addBuyPropUI(i + 5);
        return;
    }
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->showRewardAd(REWARD_VIDEO);
    config->rewardVideoPlace = 3;
    int64_t now = Clock::now();
    // The cool-down starts with the press, not with the reward. The stored time only moves
    // forward: if the clock was set back, the later time stays. Memory and store are written
    // together so that the wait survives a restart.
    if (now > config->vedioTiliRewardTime) {
        config->vedioTiliRewardTime = now;
        UserDefault::getInstance()->setIntegerForKey(StoreKey::kVedioTiliRewardTime,
                                                     static_cast<int>(now));
    }
    // The event names the level after the highest one: `maxLevel` 7 is sent as "Level_8".
    sendEvent("TRACK_VEDIO_TILI", playscreen::format("Level_%d", config->maxLevel + 1));
    // Shows the row as cooling down at once rather than at the next tick.
    refreshTili();
}

void BuyTiliUI::useTiliCallBack(int i) {
    qzGameSound::playEffect(kClick);
    useTiliBtnProc(i);
}

// Does nothing for an unknown bottle or an empty stock, so the count cannot drop below zero here.
// Stamina and count change before the animation starts, which is therefore only decoration.
void BuyTiliUI::useTiliBtnProc(int i) {
    GameConfig* config = GameConfig::getInst();
    kvMainControl* control = kvMainControl::getInst();
    const TiliBottleData* data = config ? config->getTiliBottleData(i) : nullptr;
    if (!data || !control || config->getTiliBottleNum(i) < 1) return;
    // useTili() takes the amount to spend, so a negative one adds: a bottle of 10 points is passed
    // as -10.
    control->useTili(-data->tili);
    config->addTiliBottleNum(i, -1);

    Node* bottle = findNode(buybd, rowName("tiliBottle_%d", i));
    Node* heart = findNode(board, "heart");
    if (bottle && heart) {
        Sprite* flying = Sprite::createWithSpriteFrameName("tiliUI/xin_tc.png");
        // Bottle and heart sit in different parents, so both positions go through world
        // coordinates into those of the popup, which holds the flying sprite.
        flying->setPosition(convertToNodeSpace(playscreen::worldPosition(bottle)));
        flying->setScale(0.4f);
        flying->setRotation(-90);
        addChild(flying, 10);
        flying->runAction(Sequence::create(
            Spawn::create(
                JumpTo::create(0.5f, convertToNodeSpace(playscreen::worldPosition(heart)), 50, 1),
                ScaleTo::create(0.5f, 0.7f)),
            RemoveSelf::create()));
    }
    // Both flags are cleared before the refreshes below, so that stamina filled by this very
    // bottle is noticed and the video row is looked at again.
    fullNoticed = false;
    videoRowReenabled = false;
    // Over the level map its top bar shows the new lives with a sparkle.
    control->refreshLevelMapGoldText();
    if (kvLevelMapView* map = kvMainControl::getLevelMap()) map->addTiliEffect();
    refreshTili();
    refreshRecoverTime();
}

// ---- closing ----------------------------------------------------------------------------

void BuyTiliUI::closeBtnClick() {
    // Presses that arrive during the exit animation are dropped, without a sound.
    if (closing) return;
    qzGameSound::playEffect(kClick);
    // With the hint up, the press collects the gift and the popup stays open; a later press closes
    // it. The flag holds until the bottle lands, so presses during the flight end in
    // playRemoveRwdAnim(), which ignores them.
    if (hintShowing) {
        playRemoveRwdAnim();
        return;
    }
    playRemoveAnim();
}

// dismiss() calls this directly, so it closes even while the hint is showing and has to check
// `closing` itself.
void BuyTiliUI::playRemoveAnim() {
    if (closing) return;
    closing = true;
    if (board) {
        // Ends an entry animation still running, which would otherwise pull the board against the
        // exit move.
        board->stopAllActions();
        board->runAction(Sequence::create(
            EaseBackIn::create(MoveTo::create(0.2f, Vec2(240, boardRestY() + kBoardRise))),
            Hide::create()));
    }
    // The wait equals the board's 0.2 second slide, so the popup goes just as the board has left.
    runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
}

// Shrinks the hint panel and sends a copy of its bottle to row 2, where the landing credits the
// real one.
void BuyTiliUI::playRemoveRwdAnim() {
    if (!hint) return;  // the reward is on its way: a second press does nothing
    Node* bd = findNode(hint, "bd");
    Node* propdi = findNode(hint, "propdi");
    Node* picture = findNode(propdi, "bottle");
    if (bd) {
        bd->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.2f, 0.01f),
                                       Hide::create()));
    }
    Node* target = findNode(buybd, rowName("tiliBottle_%d", kHintBottle));
    if (picture && target) {
        // A copy flies because the original belongs to the panel, which shrinks and is removed
        // before the flight ends.
        if (Node* copy = playscreen::cloneWidget(picture)) {
            copy->setPosition(convertToNodeSpace(playscreen::worldPosition(picture)));
            addChild(copy, 10);
            const Vec2 goal = convertToNodeSpace(playscreen::worldPosition(target));
            // The order on landing matters: the bottle is added before refreshTili() so that the
            // row shows the new count, and `hintShowing` falls last, after which the close button
            // closes the popup again.
            copy->runAction(Sequence::create(
                JumpTo::create(0.6f, goal, 50, 1), CallFunc::create([this, goal] {
                    playscreen::addParticle(this, "res/particle/starsflash.plist", goal, 11);
                    qzGameSound::playEffect("res/music/buygoods.mp3");
                    if (GameConfig* config = GameConfig::getInst())
                        config->addTiliBottleNum(kHintBottle, 1);
                    refreshTili();
                    if (kvMainControl* control = kvMainControl::getInst())
                        control->addTutorialUI(this, kHintTutorial, false);
                    hintShowing = false;
                }),
                RemoveSelf::create()));
        }
    }
    // With no picture or no target there is no flight to lower the flag later, and the popup could
    // no longer be closed by its button.
    if (!picture || !target) hintShowing = false;
    Node* panel = hint;
    // Cleared at once so a second press cannot start another gift. The local pointer still serves
    // for the removal, timed at 0.4 seconds to match the panel's 0.2 second wait and 0.2 second
    // shrink.
    hint = nullptr;
    panel->runAction(Sequence::create(DelayTime::create(0.4f), RemoveSelf::create()));
}
