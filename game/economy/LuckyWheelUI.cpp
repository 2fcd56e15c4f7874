// The lucky wheel popup.

#include "game/economy/LuckyWheelUI.h"

#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/economy/EconomyRules.h"

using namespace pw;
using economy::find;

namespace {

UserDefault* store() {
    return UserDefault::getInstance();
}

// Without an ad bridge this reports no video, which makes refreshPrice() and luckyBtnClick() fall
// back to the paid spin.
bool videoAvailable() {
    qzGameAdControl* ads = qzGameAdControl::getInst();
    return ads && ads->getAdStatus(2) != 0;
}

// The picture of a slot's prize: gold, the prop's or the bottle's own picture.
std::string prizeFrame(GameConfig& c, const LuckyWheelData& slot) {
    // Prop icons get ".png" appended here, while a bottle's icon name is used as it stands. An id
    // the configuration does not know gives an empty name, and a kind that is neither prop nor
    // bottle falls through to the gold picture.
    if (slot.kind == REWARD_PROP) {
        const PropData* p = c.getPropByIndex(slot.id);
        return p ? p->icon + ".png" : std::string();
    }
    if (slot.kind == REWARD_BOTTLE) {
        const TiliBottleData* b = c.getTiliBottleData(slot.id);
        return b ? b->icon : std::string();
    }
    return "daily_gold.png";
}

}  // namespace

// A popup whose init() fails is deleted here and the caller gets null. On success the object is
// autoreleased, so the caller must not delete it.
LuckyWheelUI* LuckyWheelUI::create() {
    auto* p = new LuckyWheelUI();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// Fills the board once, from the layout and the configuration. A missing layout is the one
// failure; without a configuration the slots keep the look the layout gave them.
bool LuckyWheelUI::init() {
    if (!initWithLayout("luckyWheel.ExportJson")) return false;
    economy::onTap(find(board_, "closeBtn"), [this](Ref* s) { closeBtnClick(s); });
    Node* lucky = find(board_, "luckyBtn");
    economy::onTap(lucky, [this](Ref* s) { luckyBtnClick(s); });
    economy::pulseForever(lucky);
    playscreen::setText(find(find(lucky, "free"), "TextFree"), economy::label("Text_Free"));
    playscreen::loadFrame(find(find(board_, "banner"), "title"),
                          "luckytitle" + playscreen::languageSuffix() + ".png");
    economy::fitWidth(find(find(board_, "banner"), "title"), 280);

    // Each slot shows the prize the configuration gives it.
    Node* wheel = find(board_, "wheel");
    if (GameConfig* config = GameConfig::getInst()) {
        for (int i = 0; i < economy::kWheelSlots; ++i) {
            const LuckyWheelData* slot = config->getLuckyWheelData(i);
            Node* item = find(wheel, playscreen::format("item_%d", i));
            if (!slot || !item) continue;
            playscreen::loadFrame(find(item, "rewardicon"), prizeFrame(*config, *slot));
            // Gold shows the bare amount and the other kinds a count: an amount of 3 reads "3" for
            // gold and "x3" for a prop.
            playscreen::setText(
                find(item, "rewardnum"),
                playscreen::format(slot->kind == REWARD_GOLD ? "%d" : "x%d", slot->amount));
        }
    }

    // The daily reset has to come before refreshPrice() below, or the button would show
    // yesterday's price and free state.
    refreshLuckWheelTime();

    Node* lamps = find(board_, "lightlay");
    for (int i = 0; i < 14; ++i) {
        Node* lamp = find(lamps, playscreen::format("light_%d", i));
        if (!lamp) continue;
        // Even lamps start shown and odd ones hidden, and both kinds swap after 0.6 s. Neighbours
        // are therefore opposite at any moment, and the whole pattern repeats every 1.2 s.
        FiniteTimeAction* first = i % 2 == 0 ? static_cast<FiniteTimeAction*>(Show::create())
                                             : static_cast<FiniteTimeAction*>(Hide::create());
        FiniteTimeAction* second = i % 2 == 0 ? static_cast<FiniteTimeAction*>(Hide::create())
                                              : static_cast<FiniteTimeAction*>(Show::create());
        lamp->runAction(RepeatForever::create(
            Sequence::create(first, DelayTime::create(0.6f), second, DelayTime::create(0.6f))));
    }
    scheduleUpdate();
    refreshPrice();
    return true;
}

// Changes nothing unless economy::isNewWheelDay() finds a new day between the last spin and now.
// The values in GameConfig and in the store are written together, so that a restart finds the same
// state as the running game.
void LuckyWheelUI::refreshLuckWheelTime() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return;
    const int64_t now = Clock::now();
    if (!economy::isNewWheelDay(now, c->lastSpinTime)) return;
    c->luckyWheelFree = true;
    c->luckyWheelIndex = 1;
    // A last spin time of 0 stays 0 here, so the reset does not record a spin that did not happen.
    // spinWheel() is where this class writes the first real time.
    if (c->lastSpinTime != 0) {
        c->lastSpinTime = now;
        store()->setIntegerForKey(StoreKey::kLastSpinTime, int(now));
    }
    store()->setBoolForKey(StoreKey::kLuckyWheelFree, true);
    store()->setIntegerForKey(StoreKey::kLuckyWheelIndex, 1);
}

// Shows either the free label or the price, not both. It runs when the popup is built and again
// when the wheel has stopped, so the price raised by spinWheel() appears only with the prize.
void LuckyWheelUI::refreshPrice() {
    const GameConfig* c = GameConfig::getInst();
    Node* lucky = find(board_, "luckyBtn");
    Node* free = find(lucky, "free");
    Node* price = find(lucky, "price");
    // The free spin is paid for by watching a video, so the flag alone is not enough: with no
    // video to show, the button offers the paid spin. luckyBtnClick() repeats this test and must
    // stay in step with it.
    const bool offerFree = c && c->luckyWheelFree && videoAvailable();
    if (free) free->setVisible(offerFree);
    if (price) price->setVisible(!offerFree);
    playscreen::setText(find(price, "pricenum"),
                        std::to_string(economy::spinPrice(c ? c->luckyWheelIndex : 1)));
}

void LuckyWheelUI::display(float delay) {
    if (!board_) return;
    const float h = economy::popupHeight();
    // Opacity has to cascade, or the fade would leave the board's children fully visible from the
    // first frame.
    board_->setCascadeOpacityEnabled(true);
    board_->setOpacity(0);
    // The board starts 200 above its resting place and drops into it while it fades in.
    board_->setPosition(240, 0.6f * h + 200);
    board_->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(EaseBackOut::create(MoveTo::create(0.2f, Vec2(240, 0.6f * h))),
                      FadeIn::create(0.2f))));
}

void LuckyWheelUI::setButtonsTouchable(bool on) {
    for (const char* name : {"closeBtn", "luckyBtn"})
        if (auto* w = economy::findAs<ui::Widget>(board_, name)) w->setTouchEnabled(on);
}

// Chooses between three outcomes: ask for a video, offer a gift pack when gold is short, or charge
// the price and spin. A press is ignored while a spin, a video, the prize panel or the closing
// motion is under way.
void LuckyWheelUI::luckyBtnClick(Ref*) {
    GameConfig* c = GameConfig::getInst();
    kvMainControl* main = kvMainControl::getInst();
    if (!c || !main || spinning_ || closing_ || waitingVideo_ || darkLayer_) return;
    economy::playClick();
    const int step = c->luckyWheelIndex == 0 ? 1 : c->luckyWheelIndex;
    const int price = economy::spinPrice(step);
    if (c->luckyWheelFree && videoAvailable()) {
        qzGameAdControl::getInst()->showRewardAd(REWARD_VIDEO);
        c->rewardVideoPlace = 4;
        // No spin starts here. update() watches for the result of the video and starts the free
        // spin; until then this flag blocks further presses.
        waitingVideo_ = true;
        return;
    }
    // Gold equal to the price is enough. When it is short, nothing has been charged yet and the
    // press ends in the gift popup.
    if (Resource::getInstance()->getGold() < price) {
        main->addGiftLayer(c->hasStartGift ? 0 : 2, 1, 0);
        return;
    }
    Resource::getInstance()->addGold(-price);
    main->refreshLevelMapGoldText();
    spinWheel(c->luckyWheelIndex);
    // The event carries the step that was paid for, taken before the spin, since spinWheel() may
    // already have raised the index.
    if (qzGameAdControl* ads = qzGameAdControl::getInst())
        ads->onStatisticsEvent("TRACK_BUY_SPIN", playscreen::format("Spin_%d", step).c_str(), 0, 0);
}

// Polls the ad bridge while this wheel waits for its video. A status of -1 keeps it waiting, 1
// with the place still set to 4 starts the free spin, and other values end the wait without a
// spin.
void LuckyWheelUI::update(float) {
    GameConfig* c = GameConfig::getInst();
    qzGameAdControl* ads = qzGameAdControl::getInst();
    if (!waitingVideo_ || !c || !ads) return;
    const int status = ads->getRewardAdStatus(1);
    if (status == 1 && c->rewardVideoPlace == 4) {
        // The result is used up before the spin starts, so the same video cannot pay for a second
        // one on a later frame.
        ads->setRewardAdStatus(-1, 1);
        c->rewardVideoPlace = 0;
        waitingVideo_ = false;
        spinWheel(0);
        c->luckyWheelFree = false;
        store()->setBoolForKey(StoreKey::kLuckyWheelFree, false);
        ads->onStatisticsEvent("TRACK_VEDIO_GOLD", "LuckyWheel", 0, 0);
    } else if (status != -1 && status != 1) {
        waitingVideo_ = false;  // the video was not watched: the button works again
    }
}

// Decides the prize before the wheel moves: the slot is drawn first, and the turn is then computed
// to end on it. The motion is display only, and rewardItems() grants the slot kept in drawnSlot_.
void LuckyWheelUI::spinWheel(int priceIndex) {
    GameConfig* c = GameConfig::getInst();
    if (spinning_ || !c) return;
    spinning_ = true;
    const int row = economy::wheelRow(priceIndex);
    // The roll is 0 to 99, matched against the chances of the row.
    drawnSlot_ = economy::drawWheelSlot(row, std::rand() % 100);
    if (Node* wheel = find(board_, "wheel")) {
        // The turn is relative, so the wheel must start from 0 for the computed angle to stop at
        // the drawn slot.
        wheel->setRotation(0);
        wheel->runAction(Sequence::create(EaseExponentialOut::create(RotateBy::create(
                                              3.5f, economy::wheelTurnDegrees(drawnSlot_))),
                                          CallFunc::create([this] { rewardItems(); })));
    }
    // Only a paid spin moves the price on. The free spin passes 0 and leaves the next price as it
    // was.
    if (priceIndex > 0) {
        ++c->luckyWheelIndex;
        store()->setIntegerForKey(StoreKey::kLuckyWheelIndex, c->luckyWheelIndex);
    }
    setButtonsTouchable(false);
    // This time is what refreshLuckWheelTime() compares with the clock to find a new day.
    c->lastSpinTime = Clock::now();
    store()->setIntegerForKey(StoreKey::kLastSpinTime, int(c->lastSpinTime));
    economy::playSound("res/music/luckywheel.mp3");
    if (!find(board_, "wheel")) rewardItems();  // nothing to turn: grant at once
}

// Ends the spin: updates the button, builds the panel over the board and grants the prize. The
// grant happens here and not when the panel closes, so closing the panel early loses nothing.
void LuckyWheelUI::rewardItems() {
    if (!spinning_) return;
    // Together with the check above, this lets one spin grant one prize.
    spinning_ = false;
    refreshPrice();
    GameConfig* c = GameConfig::getInst();
    const Size win = Director::getInstance()->getWinSize();

    auto* dark = LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height);
    // Centres the layer on the 480 wide design area. With a window 600 wide it starts at x = -60.
    dark->setPosition((480 - win.width) / 2, 0);
    addChild(dark, 9, "darkLayer");
    darkLayer_ = dark;
    ui::Layout* touch = ui::Layout::create();
    touch->setName("touchlayer");
    touch->setContentSize(win);
    dark->addChild(touch);
    economy::onTap(touch, [this](Ref* s) { rewardCloseCallBack(s); });
    // The panel closes by itself 2.2 s after it opens, through the same closeRewardItem() that a
    // tap reaches.
    touch->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([touch] { touch->setTouchEnabled(true); }),
        DelayTime::create(2), CallFunc::create([this] { closeRewardItem(); })));

    const Vec2 centre(win.width / 2, 0.6f * win.height);
    Sprite* glow = Sprite::createWithSpriteFrameName("adsReward/unlockguang.png");
    glow->setScale(1.4f);
    glow->setPosition(centre);
    dark->addChild(glow);
    economy::spinForever(glow, 45);
    economy::playSound("res/music/reward_gold.mp3");

    Node* item = find(find(board_, "wheel"), playscreen::format("item_%d", drawnSlot_));
    Node* slotIcon = find(item, "rewardicon");
    if (Node* icon = economy::copyWidget(slotIcon)) {
        // The shown prize is a tenth larger than its picture on the wheel.
        const float scale = 1.1f * slotIcon->getScale();
        icon->setScale(scale);
        icon->setRotation(0);
        // The icon is a child of the popup and not of the dark layer, hence the layer's position
        // is added. This also lets it play its closing motion without being removed along with the
        // layer.
        icon->setPosition(dark->getPosition() + centre);
        icon->setName("rewardicon1");
        if (Node* amount = economy::copyWidget(find(item, "rewardnum"))) {
            // The amount hangs under the scaled icon, so its scale and offset are divided by that
            // scale. With a scale of 0.5 it gets 2 and -28, which show as 1 and -14.
            amount->setScale(1 / scale);
            amount->setRotation(0);
            amount->setPosition(Vec2(icon->getContentSize().width / 2, -14 / scale));
            icon->addChild(amount);
        }
        addChild(icon, 100);
        rewardIcon_ = icon;
    }

    const LuckyWheelData* slot = c ? c->getLuckyWheelData(drawnSlot_) : nullptr;
    // Kept for closeRewardItem(), which picks the icon's motion by it. A slot the configuration
    // lacks counts as gold here, but nothing is granted for it.
    rewardKind_ = slot ? slot->kind : REWARD_GOLD;
    if (!slot) return;
    if (slot->kind == REWARD_GOLD)
        Resource::getInstance()->addGold(slot->amount);
    else if (slot->kind == REWARD_PROP)
        c->addPropNumber(slot->id, slot->amount);
    else if (slot->kind == REWARD_BOTTLE)
        c->addTiliBottleNum(slot->id, slot->amount);
}

void LuckyWheelUI::rewardCloseCallBack(Ref* sender) {
    if (auto* w = dynamic_cast<ui::Widget*>(sender)) w->setTouchEnabled(false);
    economy::playClick();
    closeRewardItem();
}

// Reached by a tap or by the panel's timer; whichever comes first does the work, and clearing
// darkLayer_ turns a later call into nothing.
void LuckyWheelUI::closeRewardItem() {
    if (!darkLayer_) return;
    if (Node* wheel = find(board_, "wheel")) wheel->setRotation(0);
    if (rewardIcon_) {
        if (rewardKind_ == REWARD_GOLD) {
            economy::flyToLevelMap(rewardIcon_, economy::MapIcon::Gold);
        } else {
            economy::playSound("res/music/buygoods.mp3");
            economy::riseAndVanish(rewardIcon_, 0.6f);
        }
        rewardIcon_ = nullptr;
    }
    // Stopping the actions cancels the pending automatic close after a tap.
    if (auto* touch = economy::findAs<ui::Widget>(darkLayer_, "touchlayer")) {
        touch->setTouchEnabled(false);
        touch->stopAllActions();
    }
    darkLayer_->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create()));
    darkLayer_ = nullptr;
    // The buttons wait for the prize panel, so that a press under it starts no second spin.
    setButtonsTouchable(true);
}

void LuckyWheelUI::closeBtnClick(Ref*) {
    // While the wheel turns its prize is not granted yet: the wheel stays until it stops.
    if (closing_ || spinning_) return;
    closing_ = true;
    economy::playClick();
    GameConfig* c = GameConfig::getInst();
    // Gives up the claim on the video, but only while the place still holds this wheel's 4, so a
    // value set by another place is left alone.
    if (waitingVideo_ && c && c->rewardVideoPlace == 4) c->rewardVideoPlace = 0;
    waitingVideo_ = false;
    playRemoveAnim();
}

void LuckyWheelUI::playRemoveAnim() {
    if (board_) {
        const float h = economy::popupHeight();
        board_->runAction(
            Sequence::create(EaseBackIn::create(MoveTo::create(0.2f, Vec2(240, 0.6f * h + 200))),
                             RemoveSelf::create()));
        // The board removes itself after its motion, so the pointer is dropped now and later
        // lookups cannot reach it.
        board_ = nullptr;
    }
    runAction(Sequence::create(DelayTime::create(0.2f),
                               CallFunc::create([this] { removeAnimEnd(); }),
                               RemoveSelf::create()));
}
