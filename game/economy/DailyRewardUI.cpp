// The daily reward popup.

#include "game/economy/DailyRewardUI.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"

using namespace pw;
using economy::find;

namespace {

// A reward that is neither gold nor prop counts as stamina. The claim in rewarditems and the
// flight in closeRewardItem fall through to stamina in the same way, so a new kind needs its own
// case in all three places.
bool isStamina(int kind) {
    return kind != REWARD_GOLD && kind != REWARD_PROP;
}

std::string dayText(int day) {
    const GameConfig* config = GameConfig::getInst();
    char buf[32];
    std::snprintf(buf, sizeof buf, config && config->language == 1 ? "Jour %d" : "Day %d", day);
    return buf;
}

}  // namespace

// Gives null when init fails. Otherwise the popup is autoreleased, so a parent must take it for it
// to stay alive.
DailyRewardUI* DailyRewardUI::create() {
    auto* p = new DailyRewardUI();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool DailyRewardUI::init() {
    if (!initWithLayout("dailyRewardUI.ExportJson")) return false;
    economy::onTap(find(board_, "rewardBtn"), [this](Ref* s) { rewardBtnCallBack(s); });
    playscreen::setText(find(board_, "title"), economy::label("Title_Daily"));
    economy::fitWidth(find(board_, "title"), 280);
    playscreen::setText(find(board_, "text_Receive"), economy::label("Text_Receive"));
    const GameConfig* config = GameConfig::getInst();
    dayIndex_ = config ? config->lastRewardIndex : 0;
    // A stored index outside 0 to 6 falls back to the first day. This has to come before
    // initRewardItems, which sorts the days into claimed, today and coming by comparing them with
    // dayIndex_.
    if (dayIndex_ < 0 || dayIndex_ > 6) dayIndex_ = 0;
    initRewardItems();
    return true;
}

Node* DailyRewardUI::getDayWidget(int day) const {
    return find(board_, playscreen::format("day_%d", day));
}

Node* DailyRewardUI::part(int day, const char* name, int k) const {
    Node* widget = getDayWidget(day);
    // Days 0 to 5 hold one reward under the plain name and ignore k; day 6 holds two, told apart
    // by a suffix. So part(3, "light", 1) looks for "light", and part(6, "light", 2) for "light2".
    return find(widget, day < 6 ? std::string(name) : std::string(name) + std::to_string(k));
}

void DailyRewardUI::initRewardItems() {
    GameConfig* config = GameConfig::getInst();
    Node* model = find(board_, "day");
    // Eight rewards go onto seven widgets, because the last day grants two. With i = 7, day is 6
    // and k is 2, so reward entry 7 fills "rewarditem2" and "rewardnum2" of "day_6".
    for (int i = 0; i < 8; ++i) {
        const int day = std::min(i, 6);
        if (i < 6) {
            Node* place = getDayWidget(i);
            Node* copy = economy::copyWidget(model);
            if (!place || !copy) continue;
            // The copy takes over the placeholder's position, name, parent and z-order before the
            // placeholder is removed. The name matters most: getDayWidget finds days by name, here
            // and again at the claim.
            copy->setPosition(place->getPosition());
            copy->setName(place->getName());
            place->getParent()->addChild(copy, place->getLocalZOrder());
            place->removeFromParent();
        }
        Node* widget = getDayWidget(day);
        if (!widget) continue;
        const int k = i < 6 ? 1 : i - 5;
        Node* icon = part(day, "rewarditem", k);
        Node* amount = part(day, "rewardnum", k);
        Node* light = part(day, "light", k);
        economy::spinForever(light, 30);

        if (const DailyRewardData* r = config ? config->getDailyRewardData(i) : nullptr) {
            playscreen::loadFrame(icon, r->icon);
            if (isStamina(r->kind)) {
                if (amount) amount->setVisible(false);
            } else {
                playscreen::setText(amount, playscreen::format("x%d", r->amount));
                if (amount) amount->setVisible(true);
                if (icon) icon->setPositionY(icon->getPositionY() + 6);
                if (r->kind == REWARD_PROP && icon) {
                    icon->setScale(0.65f);
                    Sprite* shadow = Sprite::createWithSpriteFrameName("yy.png");
                    shadow->setScale(0.7f);
                    shadow->setOpacity(200);
                    // Read after the icon was raised by 6, so the shadow keeps its small offset
                    // from the icon's final place.
                    shadow->setPosition(icon->getPosition() + Vec2(2, -4));
                    icon->getParent()->addChild(shadow, 2);
                }
            }
        }
        playscreen::setText(find(widget, "DayNum"), dayText(day + 1));

        Node* signedMark = find(widget, "signed");
        Node* masking = find(widget, "masking");
        // Day 6 passes here twice, and just `light` differs between the passes. Today's signed
        // mark stays hidden until playSignAnim shows it, and today's masking gets order 0, where
        // claimed days have 10.
        if (day < dayIndex_) {
            if (signedMark) signedMark->setVisible(true);
            if (masking) {
                masking->setVisible(true);
                masking->setLocalZOrder(10);
            }
            if (light) light->setVisible(false);
        } else if (day == dayIndex_) {
            if (signedMark) signedMark->setVisible(false);
            if (masking) {
                masking->setVisible(true);
                masking->setLocalZOrder(0);
            }
            if (light) light->setVisible(true);
            if (auto* w = dynamic_cast<ui::Widget*>(widget)) {
                w->setTouchEnabled(true);
                economy::onTap(w, [this](Ref* s) { rewardBtnCallBack(s); });
            }
        } else {
            for (Node* n : {signedMark, light, masking})
                if (n) n->setVisible(false);
        }
    }
    // Removed after the loop, since the first six passes each clone it.
    if (model) model->removeFromParent();
}

void DailyRewardUI::display(float delay) {
    if (!board_) return;
    setVisible(delay <= 0);
    runAction(Sequence::create(DelayTime::create(delay), Show::create()));
    economy::slideBoardIn(board_, delay);
}

// Both the button and today's widget lead here. rewarditems sets claimed_, so a tap on the other
// one returns before the click sound.
void DailyRewardUI::rewardBtnCallBack(Ref*) {
    if (claimed_) return;
    economy::playClick();
    rewarditems();
    if (auto* button = economy::findAs<ui::Widget>(board_, "rewardBtn")) {
        // The button stays in the tree for the 0.2 s it shrinks, so its touch goes off first.
        button->setTouchEnabled(false);
        button->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.01f)),
                                           RemoveSelf::create()));
    }
    if (auto* today = dynamic_cast<ui::Widget*>(getDayWidget(dayIndex_)))
        today->setTouchEnabled(false);
}

void DailyRewardUI::rewarditems() {
    if (claimed_) return;
    // Set before anything is granted, so a repeated call cannot grant the reward twice.
    claimed_ = true;
    GameConfig* config = GameConfig::getInst();
    kvMainControl* main = kvMainControl::getInst();
    const Size win = Director::getInstance()->getWinSize();
    const int d = dayIndex_;

    darkLayer_ = LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height);
    // Centres the window-wide layer on the 480-wide layout. In a window 600 wide it sits at x =
    // -60, so its middle, 300, falls on 240 in the popup's coordinates, where the icons are
    // placed.
    darkLayer_->setPosition((480 - win.width) / 2, 0);
    addChild(darkLayer_, 9, "darkLayer");
    ui::Layout* touch = ui::Layout::create();
    touch->setName("touchlayer");
    touch->setContentSize(win);
    darkLayer_->addChild(touch);
    // Touch is switched on 0.2 s after the layer appears. The captured pointer holds because the
    // action runs on `touch` itself.
    touch->runAction(Sequence::create(DelayTime::create(0.2f),
                                      CallFunc::create([touch] { touch->setTouchEnabled(true); })));
    economy::onTap(touch, [this](Ref* s) { closeRewardItem(s); });

    const Vec2 centre(win.width / 2, 0.6f * win.height);
    Sprite* glow = Sprite::createWithSpriteFrameName("adsReward/unlockguang.png");
    glow->setScale(1.4f);
    glow->setPosition(centre);
    darkLayer_->addChild(glow);
    economy::spinForever(glow, 45);
    economy::playSound("res/music/reward_gold.mp3");

    // The icons sit on the popup itself, so that they outlive the dark layer while they fly.
    const Vec2 popupCentre = darkLayer_->getPosition() + centre;
    const int count = d < 6 ? 1 : 2;
    for (int k = 1; k <= count; ++k) {
        Node* dayIcon = part(d, "rewarditem", k);
        Node* icon = economy::copyWidget(dayIcon);
        if (!icon) continue;
        const float scale = 1.1f * dayIcon->getScale();
        icon->setScale(scale);
        icon->setRotation(0);
        icon->setPosition(popupCentre + Vec2(count == 1 ? 0 : (k == 1 ? -48 : 48), 0));
        icon->setName(playscreen::format("dailyrewardicon%d", k));
        if (Node* amount = economy::copyWidget(part(d, "rewardnum", k))) {
            // Cancels the icon's scale for its child. A prop icon at 0.65 gets 0.715, so the
            // amount is scaled by about 1.4 and shows at its normal size; the offset of -14 is
            // divided for the same reason.
            amount->setScale(1 / scale);
            amount->setPosition(Vec2(icon->getContentSize().width / 2, -14 / scale));
            icon->addChild(amount);
        }
        addChild(icon, 100);
        if (Node* light = part(d, "light", k)) light->setVisible(false);

        // The same numbering as in initRewardItems: day 6 with k = 2 reads entry 7.
        const DailyRewardData* r = config ? config->getDailyRewardData(d + k - 1) : nullptr;
        if (!r) continue;
        // Both vectors grow together, so one index names the same reward in each; closeRewardItem
        // relies on that.
        rewardIcons_.push_back(icon);
        rewardKinds_.push_back(r->kind);
        if (r->kind == REWARD_GOLD) {
            Resource::getInstance()->addGold(r->amount);
        } else if (r->kind == REWARD_PROP) {
            config->addPropNumber(r->id, r->amount);
        } else {
            icon->setPositionY(icon->getPositionY() - 8);
            // Grants when the current value is below this reward's amount, so a longer one already
            // running is left alone.
            if (main && main->getCurTiliRewardTime() < r->amount)
                main->grantUnlimitedTili(r->amount);
        }
    }
    if (config) {
        UserDefault* store = UserDefault::getInstance();
        // The stored index moves on, from 6 back to 0, while dayIndex_ stays on the claimed day,
        // which playSignAnim still has to mark.
        config->lastRewardIndex = d < 6 ? d + 1 : 0;
        store->setIntegerForKey(StoreKey::kLastRewardIndex, config->lastRewardIndex);
        config->lastRewardTime = Clock::now();
        store->setIntegerForKey(StoreKey::kLastRewardTime, int(config->lastRewardTime));
    }
}

void DailyRewardUI::closeRewardItem(Ref*) {
    // Runs once, and not before a claim.
    if (!claimed_ || rewardClosed_) return;
    rewardClosed_ = true;
    economy::playClick();
    for (size_t i = 0; i < rewardIcons_.size(); ++i) {
        Node* icon = rewardIcons_[i];
        if (rewardKinds_[i] == REWARD_PROP) {
            economy::playSound("res/music/buygoods.mp3");
            economy::riseAndVanish(icon, 0.6f);
        } else {
            economy::flyToLevelMap(icon, rewardKinds_[i] == REWARD_GOLD
                                             ? economy::MapIcon::Gold
                                             : economy::MapIcon::Stamina);
        }
    }
    // The icons that fly or fade remove themselves when they finish, so the pointers are dropped
    // now.
    rewardIcons_.clear();
    if (darkLayer_) {
        if (auto* touch = economy::findAs<ui::Widget>(darkLayer_, "touchlayer"))
            touch->setTouchEnabled(false);
        darkLayer_->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create()));
        // The layer lives another 0.5 s and then removes itself; clearing the member keeps it from
        // pointing at a removed node.
        darkLayer_ = nullptr;
    }
    // The icons' motions last 0.6 s, so the mark starts after them. Counted from this touch, it
    // pops in from 0.7 to 1.0 s, the board leaves at 1.7 s and the popup is removed at 2.0 s.
    playSignAnim(0.7f);
}

void DailyRewardUI::playSignAnim(float delay) {
    Node* today = getDayWidget(dayIndex_);
    // Lifts the masking from the order 0 it had as today's.
    if (Node* masking = find(today, "masking")) masking->getParent()->reorderChild(masking, 2);
    if (Node* mark = find(today, "signed")) {
        mark->setScale(0.01f);
        mark->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                         EaseBackOut::create(ScaleTo::create(0.3f, 1))));
    }
    playRemoveAnim(delay + 1);
}

void DailyRewardUI::playRemoveAnim(float delay) {
    const float top = Director::getInstance()->getWinSize().height + 400;
    if (board_) {
        board_->runAction(Sequence::create(
            DelayTime::create(delay),
            EaseBackIn::create(MoveTo::create(0.3f, Vec2(board_->getPositionX(), top)))));
    }
    // The popup goes once its board has left the window.
    runAction(Sequence::create(DelayTime::create(delay + 0.3f),
                               CallFunc::create([this] { removeAnimEnd(); }),
                               RemoveSelf::create()));
}
