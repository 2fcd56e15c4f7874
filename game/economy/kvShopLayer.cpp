// The shop popup.

#include "game/economy/kvShopLayer.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"

using namespace pw;
using economy::find;

namespace {

// Asked anew at each call, so the answer can change while the shop is open; refreshGoldShop then
// takes the video row away.
bool videoAvailable() {
    qzGameAdControl* ads = qzGameAdControl::getInst();
    return ads && ads->getAdStatus(2) != 0;
}

bool adsRemoved() {
    const GameConfig* c = GameConfig::getInst();
    return c && c->hasRemoveAds();
}

bool starterOnOffer() {
    const GameConfig* c = GameConfig::getInst();
    return c && c->hasStartGift;
}

// Moves a widget of the layout into a list, at its end.
void moveIntoList(ui::ListView* list, ui::Widget* item) {
    // Leaving the old parent drops that parent's reference, which may be the last one. The extra
    // retain keeps the item alive until the list holds it, and the release below evens the count.
    item->retain();
    item->removeFromParent();
    list->pushBackCustomItem(item);
    item->release();
}

// The row copy of a picture with its number, rising and fading away on the row.
void riseCopy(Node* row, Node* picture, Node* number, float numberX, float numberY) {
    Node* icon = economy::copyWidget(picture);
    if (!icon || !row) return;
    // The copy will be a child of the row, while the picture may sit deeper in it, so its place
    // goes through world space into the row's own space.
    icon->setPosition(
        row->convertToNodeSpace(picture->getParent()->convertToWorldSpace(picture->getPosition())));
    if (Node* num = economy::copyWidget(number)) {
        // The number hangs under the icon and takes on its scale, so that is divided out: a number
        // at 1 on an icon at 0.5 gets 2 and shows at 1 again. A zero scale counts as 1 to keep the
        // division valid.
        const float scale = icon->getScale() != 0 ? icon->getScale() : 1;
        num->setScale(number->getScale() / scale);
        num->setPosition(numberX, numberY);
        icon->addChild(num);
    }
    row->addChild(icon, 10);
    // The copy climbs 80 units in one second while it fades, then removes itself, so nobody has to
    // keep track of it.
    icon->runAction(Sequence::create(
        Spawn::create(MoveBy::create(1, Vec2(0, 80)), FadeOut::create(1)), RemoveSelf::create()));
    // Without this only the icon would fade; the number is its child and has to share its opacity.
    icon->setCascadeOpacityEnabled(true);
}

void setTitleLook(Node* node) {
    if (auto* b = dynamic_cast<ui::Button*>(node)) {
        b->setTitleColor(Color3B(99, 56, 30));
        b->setTitleText(economy::label("Text_Buy"));
    }
}

}  // namespace

// Returns an autoreleased layer that the caller must add to a parent or retain, or null when the
// layout can't be loaded.
kvShopLayer* kvShopLayer::create(int tab) {
    auto* p = new kvShopLayer();
    if (!p->init(tab)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool kvShopLayer::init(int tab) {
    if (!initWithLayout("shopUI.ExportJson")) return false;
    // The shop has two tabs; any other request opens the gold tab.
    if (tab != 1) tab = 2;

    if (Node* arrow = find(board_, "downarrow")) {
        // Both moves are relative and cancel out, so the arrow never drifts from its place in the
        // layout.
        arrow->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.4f, Vec2(0, -10)), MoveBy::create(0.4f, Vec2(0, 10)))));
        if (auto* w = dynamic_cast<ui::Widget*>(arrow)) w->setTouchEnabled(true);
        economy::onTap(arrow, [this](Ref* s) { downArrowCallBack(s); });
    }
    economy::onTap(find(board_, "closeBtn"), [this](Ref* s) { closeCallBack(s); });
    Node* select = find(board_, "selectbd");
    for (const char* name : {"giftbtn", "goldbtn"})
        economy::onTap(find(select, name), [this](Ref* s) { tabCallBack(s); });
    // Read before setShopIndex below first moves the tab; every later shift starts from this
    // height, so shifts don't add up.
    if (Node* giftTab = find(select, "giftbtn")) giftTabY_ = giftTab->getPositionY();

    // The panels must be known before the lists are filled, as getGoldList and getGiftList search
    // inside them.
    goldPanel_ = find(board_, "gemShop");
    giftPanel_ = find(board_, "giftShop");
    initGiftShop();
    initGoldShop();
    setShopIndex(tab);

    playscreen::setText(find(find(board_, "ground"), "title"), economy::label("Title_Store"));
    const std::string suffix = playscreen::languageSuffix() + ".png";
    playscreen::loadFrame(find(find(select, "giftbtn"), "gift"), "shop_set" + suffix);
    playscreen::loadFrame(find(find(select, "goldbtn"), "gold"), "shop_gold" + suffix);
    // Fitting comes after the pictures and the title are set, since their widths depend on the
    // language.
    economy::fitWidth(find(find(select, "giftbtn"), "gift"), 134);
    economy::fitWidth(find(find(select, "goldbtn"), "gold"), 134);
    economy::fitWidth(find(find(board_, "ground"), "title"), 280);
    // Buying needs STATE_IDLE, which the first update sets, so a tap before that frame buys
    // nothing.
    shopState_ = STATE_CREATED;
    return true;
}

void kvShopLayer::onEnter() {
    EconomyPopup::onEnter();
    scheduleUpdate();
}

ui::ListView* kvShopLayer::getGoldList() const {
    return economy::findAs<ui::ListView>(goldPanel_, "listview");
}

ui::ListView* kvShopLayer::getGiftList() const {
    return economy::findAs<ui::ListView>(giftPanel_, "listview");
}

// Pack 0 is the free video. With its row in the list, pack 3 is row 3; without it the rows move up
// and pack 3 is row 2, while pack 0 gives -1 and so null.
Node* kvShopLayer::goldRow(int pack) const {
    ui::ListView* list = getGoldList();
    int row = videoRow_ ? pack : pack - 1;
    return list && row >= 0 ? list->getItem(row) : nullptr;
}

// Same shift as goldRow, with the starter pack as pack 0 and starterRow_ telling whether it is
// listed.
Node* kvShopLayer::giftRow(int pack) const {
    ui::ListView* list = getGiftList();
    int row = starterRow_ ? pack : pack - 1;
    return list && row >= 0 ? list->getItem(row) : nullptr;
}

void kvShopLayer::initGoldShop() {
    ui::ListView* list = getGoldList();
    GameConfig* config = GameConfig::getInst();
    if (!list || !config) return;
    list->setBounceEnabled(true);
    list->removeAllItems();
    const bool video = videoAvailable();
    const bool removed = adsRemoved();
    videoRow_ = false;
    // Runs until either the layout has no further row or the config no further product, so the
    // shorter of the two sets the length.
    for (int i = 0;; ++i) {
        auto* row = economy::findAs<ui::Widget>(goldPanel_, playscreen::format("item_%d", i));
        const ProductData* pack = config->getProductByIndex(i);
        if (!row || !pack) break;
        // The row is dropped but the index still counts, so the packs after it keep their own
        // numbers.
        if (i == 0 && !video) {
            row->removeFromParent();
            continue;
        }
        if (i == 0) videoRow_ = true;
        // Falls from row to row, 10 for row 0 and 7 for row 3, so an upper row lies over the one
        // below it where they overlap.
        row->setLocalZOrder(10 - i);
        moveIntoList(list, row);
        row->setVisible(true);
        playscreen::setText(find(row, "goldnum"), std::to_string(pack->gold));
        Node* buy = find(row, "buyBtn");
        // The tag is the pack number, not the place in the list, so goldBuyCallBack needs no
        // correction when the video row is absent.
        if (buy) buy->setTag(i);
        economy::onTap(buy, [this](Ref* s) { goldBuyCallBack(s); });
        if (i == 0)
            playscreen::setText(find(buy, "Text_Free"), economy::label("Text_Free"));
        else
            setTitleLook(buy);
        economy::wobbleForever(buy);
        if (Node* badge = find(row, "removeads")) {
            playscreen::loadFrame(badge, "shop_noads" + playscreen::languageSuffix() + ".png");
            // The badge and this node take turns: the badge shows while ads are still on, the node
            // once they are removed. refreshGoldShop makes the same change later.
            if (Node* tili = find(row, "rewardtili")) tili->setVisible(removed);
            if (removed)
                badge->removeFromParent();
            else
                badge->setVisible(true);
        }
    }
}

void kvShopLayer::initGiftShop() {
    ui::ListView* list = getGiftList();
    GameConfig* config = GameConfig::getInst();
    if (!list || !config) return;
    const bool starter = starterOnOffer();
    starterRow_ = false;
    for (int i = 0;; ++i) {
        // The layout counts its panels from 1 and the config its packs from 0: pack 0, the
        // starter, is "gift1".
        auto* panel = economy::findAs<ui::Widget>(giftPanel_, playscreen::format("gift%d", i + 1));
        const GiftPackData* pack = config->getGiftByIndex(i);
        if (!panel || !pack) break;
        if (i == 0 && !starter) {
            panel->removeFromParent();
            continue;
        }
        if (i == 0) starterRow_ = true;
        moveIntoList(list, panel);
        Node* buy = find(panel, "buyBtn");
        if (buy) buy->setTag(i);
        economy::onTap(buy, [this](Ref* s) { giftBuyCallBack(s); });
        setTitleLook(buy);
        economy::wobbleForever(buy);
        playscreen::setText(find(panel, "name"), pack->name);
        economy::fitWidth(find(panel, "name"), 170);
        // Walks the places of the layout, not the items: with four places and two items, places 0
        // and 1 are filled and 2 and 3 are cleared. Items beyond the last place aren't shown.
        for (int k = 0;; ++k) {
            Node* icon = find(panel, playscreen::format("item_%d", k));
            if (!icon) break;
            Node* num = find(panel, playscreen::format("num_%d", k));
            if (size_t(k) < pack->items.size()) {
                const GiftItem& item = pack->items[size_t(k)];
                playscreen::setText(num, playscreen::format("x%d", item.amount));
                if (num) num->setVisible(true);
                playscreen::loadFrame(icon, item.icon);
                continue;
            }
            // A place the pack has no item for stays empty.
            icon->removeFromParent();
            if (num) num->removeFromParent();
            if (Node* slot = find(panel, playscreen::format("slot_%d", k))) slot->setVisible(false);
        }
    }
}

// The arrow is hidden in one case only: on the gift tab once the starter pack is off offer.
void kvShopLayer::showDownArrow() {
    if (Node* arrow = find(board_, "downarrow"))
        arrow->setVisible(!(tab_ == 1 && !starterOnOffer()));
}

void kvShopLayer::setShopIndex(int tab) {
    Node* select = find(board_, "selectbd");
    auto* giftTab = economy::findAs<ui::Widget>(select, "giftbtn");
    auto* goldTab = economy::findAs<ui::Widget>(select, "goldbtn");
    if (giftTab) {
        giftTab->setPositionY(tab == 1 ? giftTabY_ - 6 : giftTabY_ + 6);
        giftTab->setBright(tab == 1);
    }
    if (goldTab) {
        // Starts from the height the gift tab has just been given. With giftTabY_ at 100, tab 1
        // puts the gift tab at 94 and gold at 94 + 6 = 100; tab 2 puts them at 106 and 106 - 6 =
        // 100.
        float y = giftTab ? giftTab->getPositionY() : goldTab->getPositionY();
        goldTab->setPositionY(tab == 2 ? y - 6 : y + 6);
        goldTab->setBright(tab == 2);
    }
    if (goldPanel_) goldPanel_->setVisible(tab == 2);
    if (giftPanel_) giftPanel_->setVisible(tab == 1);
    // Must be set before showDownArrow, which decides by tab_.
    tab_ = tab;
    showDownArrow();
}

void kvShopLayer::tabCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    // Any sender not named "giftbtn" counts as the gold tab. Tapping the tab already open does
    // nothing, not even a click.
    const int tab = node && node->getName() == "giftbtn" ? 1 : 2;
    if (tab == tab_) return;
    setShopIndex(tab);
    economy::playClick();
}

void kvShopLayer::downArrowCallBack(Ref*) {
    if (ui::ListView* list = tab_ == 1 ? getGiftList() : getGoldList())
        list->scrollToBottom(1, true);
}

void kvShopLayer::goldBuyCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    kvMainControl* main = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    // Nothing is bought while a video is awaited or the popup is closing; giftBuyCallBack keeps
    // the same rule.
    if (shopState_ != STATE_IDLE || displayState_ == 0 || !node || !main || !config) return;
    const int pack = node->getTag();
    if (pack == 0) {
        if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->showRewardAd(REWARD_VIDEO);
        // Marks the shop as the place that asked for the video; update pays out only while this is
        // still 4.
        config->rewardVideoPlace = 4;
        shopState_ = STATE_WAIT_VIDEO;
    } else {
        main->getPurchesAndAddGold(kvMainControl::PackKind::Gold, pack);
        // Brings the rows in line at once if the purchase has removed the ads.
        refreshGoldShop();
    }
    economy::playClick();
}

void kvShopLayer::giftBuyCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    kvMainControl* main = kvMainControl::getInst();
    if (shopState_ != STATE_IDLE || displayState_ == 0 || !node || !main) return;
    main->getPurchesAndAddGold(kvMainControl::PackKind::Gift, node->getTag());
    economy::playClick();
}

// Runs each frame once onEnter has scheduled it. It opens the shop for buying on the first frame,
// and afterwards has work only while a video is awaited.
void kvShopLayer::update(float) {
    if (shopState_ == STATE_CREATED) {
        shopState_ = STATE_IDLE;
        return;
    }
    if (shopState_ != STATE_WAIT_VIDEO) return;
    qzGameAdControl* ads = qzGameAdControl::getInst();
    GameConfig* config = GameConfig::getInst();
    // -1 means no result yet, and the wait goes on. A positive status pays the reward; any other
    // just returns the shop to idle.
    const int status = ads ? ads->getRewardAdStatus(1) : -1;
    if (status == -1 || !config) return;
    if (status > 0 && config->rewardVideoPlace == 4) {
        // Set back to "no result" before paying, so one video is paid once. ads can't be null
        // here, as that gave -1 above.
        ads->setRewardAdStatus(-1, 1);
        kvMainControl* main = kvMainControl::getInst();
        if (main) {
            main->addOrderGold(0);
            main->refreshLevelMapGoldText();
        }
        ads->onStatisticsEvent("TRACK_VEDIO_GOLD", "Shop", 0, 0);
        // Goes before the refresh, which may take the video row out; after that goldRow(0) is null
        // and there would be no row to show the motion on.
        showBuyCoinSprite(0);
        refreshGoldShop();
        config->rewardVideoPlace = 0;
    }
    // A video that was not watched to the end leaves the shop usable again.
    shopState_ = STATE_IDLE;
}

void kvShopLayer::showBuyCoinSprite(int pack) {
    economy::playSound("res/music/buygoods.mp3");
    Node* row = goldRow(pack);
    Node* icon = find(row, "goldicon");
    if (!icon) return;
    riseCopy(row, icon, find(row, "goldnum"), icon->getContentSize().width,
             icon->getContentSize().height / 2);
}

void kvShopLayer::showBuyGiftSprite(int pack) {
    economy::playSound("res/music/buygoods.mp3");
    Node* row = giftRow(pack);
    // Stops at the first missing icon. initGiftShop removed the places without an item, so the
    // copies match the pack's contents.
    for (int k = 0; row; ++k) {
        Node* icon = find(row, playscreen::format("item_%d", k));
        if (!icon) break;
        riseCopy(row, icon, find(row, playscreen::format("num_%d", k)),
                 0.9f * icon->getContentSize().width, 8);
    }
    if (pack == 0) {
        // The copies need 1 second to rise and fade, so the row leaves after 1.1. The action runs
        // on the layer and ends with it, so the callback doesn't outlive the shop.
        runAction(Sequence::create(DelayTime::create(1.1f),
                                   CallFunc::create([this] { refreshGiftShop(); })));
    }
}

void kvShopLayer::refreshGoldShop() {
    ui::ListView* list = getGoldList();
    if (!list) return;
    // Can be repeated: a badge already removed is no longer found.
    if (adsRemoved()) {
        for (ui::Widget* row : list->getItems()) {
            if (Node* badge = find(row, "removeads")) badge->removeFromParent();
            if (Node* tili = find(row, "rewardtili")) tili->setVisible(true);
        }
    }
    // The flag has to change together with the list, because goldRow works out its rows from it.
    // The row is only ever taken away here, not put back if a video turns up later.
    if (!videoAvailable() && videoRow_) {
        list->removeItem(0);
        videoRow_ = false;
    }
}

void kvShopLayer::refreshGiftShop() {
    ui::ListView* list = getGiftList();
    if (!list || starterOnOffer() || !starterRow_) return;
    // The second row is about to become the first and takes over the first one's size, which has
    // to happen while both are in the list.
    if (list->getItems().size() >= 2)
        list->getItem(1)->setContentSize(list->getItem(0)->getContentSize());
    list->removeItem(0);
    starterRow_ = false;
    if (Node* arrow = find(board_, "downarrow")) arrow->setVisible(false);
}

void kvShopLayer::display(float) {
    // Only a layer not yet shown slides in, so a repeated call or one during closing does nothing.
    if (displayState_ != 1 || !board_) return;
    economy::slideBoardIn(board_);
    displayState_ = 2;
}

void kvShopLayer::closeCallBack(Ref*) {
    economy::playClick();
    // Closing works only once display has run, and only once: the state drops to 0, which also
    // blocks the buy buttons.
    if (displayState_ != 2) return;
    displayState_ = 0;
    if (board_) {
        const float top = Director::getInstance()->getWinSize().height + 400;
        board_->runAction(
            EaseBackIn::create(MoveTo::create(0.3f, Vec2(board_->getPositionX(), top))));
    }
    // Waits a little longer than the board's 0.3 second slide, so the layer goes when the board is
    // already out of view.
    runAction(Sequence::create(DelayTime::create(0.35f), RemoveSelf::create()));
}
