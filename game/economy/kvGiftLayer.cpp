// The gift pack popup.

#include "game/economy/kvGiftLayer.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"

using namespace pw;
using economy::find;

// The pack is needed while the board is being built, so it goes through init(). A failed init()
// deletes the popup and gives null.
kvGiftLayer* kvGiftLayer::create(int pack, int after, int propIndex) {
    auto* p = new kvGiftLayer();
    if (!p->init(pack, after, propIndex)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// Packs count from 0 but their boards from 1, so pack 0 uses "giftbd_1". An unknown pack or a
// missing layout fails before anything is shown.
bool kvGiftLayer::init(int pack, int after, int propIndex) {
    GameConfig* config = GameConfig::getInst();
    const GiftPackData* data = config ? config->getGiftByIndex(pack) : nullptr;
    if (!data || !initWithLayout("giftLayer.ExportJson", "giftbd_" + std::to_string(pack + 1)))
        return false;
    // The layout holds the boards of several packs; the ones not asked for are removed.
    for (int i = 1; i <= 3; ++i) {
        if (i == pack + 1) continue;
        if (Node* other = find(root_, "giftbd_" + std::to_string(i))) other->removeFromParent();
    }
    board_->setVisible(true);
    Node* titles = find(board_, "titledi");
    playscreen::loadFrame(find(titles, "title"), playscreen::format("Gift_title%d", pack + 1) +
                                                     playscreen::languageSuffix() + ".png");
    economy::fitWidth(find(titles, "title"), 270);
    if (Node* sale = find(titles, "onsale")) {
        playscreen::loadFrame(sale, "lh_sale2" + playscreen::languageSuffix() + ".png");
        // The sale mark stays hidden for 0.6 s, then appears at 2.5 times its size and springs
        // down to normal while it fades in.
        sale->setVisible(false);
        sale->setScale(2.5f);
        sale->setOpacity(100);
        sale->runAction(Sequence::create(
            DelayTime::create(0.6f), Show::create(),
            Spawn::create(EaseElasticOut::create(ScaleTo::create(0.7f, 1)), FadeIn::create(0.3f))));
    }
    if (auto* buy = economy::findAs<ui::Button>(board_, "buyBtn")) {
        // buyCallBack() reads the pack to buy from this tag.
        buy->setTag(pack);
        buy->loadTextureDisabled("common/anniu_3.png", ui::TextureResType::PLIST);
        buy->setTitleText(economy::label("Text_Buy"));
        playscreen::setText(find(buy, "price"), "");
        economy::onTap(buy, [this](Ref* s) { buyCallBack(s); });
        economy::pulseForever(buy);
    }
    economy::onTap(find(board_, "closebtn"), [this](Ref* s) { closeCallBack(s); });

    for (size_t k = 0; k < data->items.size(); ++k) {
        Node* slot = find(board_, playscreen::format("item_%d", int(k)));
        // Items beyond the slots the board has are not shown.
        if (!slot) break;
        const GiftItem& item = data->items[k];
        auto* icon = ui::ImageView::create(item.icon, ui::TextureResType::PLIST);
        icon->setName("icon");
        const Size slotSize = slot->getContentSize();
        icon->setPosition(slotSize.width / 2, slotSize.height / 2);
        const float w = icon->getContentSize().width;
        // Only icons wider than 72 are shrunk, props a little more than the rest. One 144 wide
        // gets a scale of 0.45 as a prop and 0.5 otherwise.
        if (w > 72) icon->setScale((item.kind == REWARD_PROP ? 65 : 72) / w);
        slot->addChild(icon);
        playscreen::setText(find(slot, "num"), playscreen::format("x%d", item.amount));
    }
    pack_ = pack;
    after_ = after;
    propIndex_ = propIndex;
    displayState_ = 1;
    buyState_ = 0;
    return true;
}

void kvGiftLayer::onEnter() {
    EconomyPopup::onEnter();
    scheduleUpdate();
}

// Buying opens with the first update after the popup has entered, so a tap cannot buy before that.
void kvGiftLayer::update(float) {
    if (buyState_ == 0) buyState_ = 1;
}

// Slides the board in once; later calls find the state changed and do nothing. Until this has run,
// both buying and closing are refused.
void kvGiftLayer::display(float) {
    if (displayState_ != 1 || !board_) return;
    economy::slideBoardIn(board_);
    displayState_ = 2;
}

void kvGiftLayer::buyCallBack(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    kvMainControl* main = kvMainControl::getInst();
    if (buyState_ != 1 || bought_ || displayState_ != 2 || !node || !main) return;
    // Set before the purchase call, so a second tap cannot buy the pack again.
    bought_ = true;
    if (auto* buy = dynamic_cast<ui::Button*>(node)) {
        buy->setEnabled(false);
        buy->setBright(false);
    }
    economy::playClick();
    if (!main->getPurchesAndAddGold(kvMainControl::PackKind::Gift, node->getTag())) {
        leave(0, 0.35f);  // the starter gift was taken already: nothing to show
        return;
    }
    // With a shop open beneath, the grant played its motion there: this popup still leaves.
    if (displayState_ == 2) showBuyGiftSprite();
}

// Sends copies of the item pictures upwards from where they stand, leaving the slots filled, and
// then starts the popup's exit. The loop ends at the first slot number the board lacks.
void kvGiftLayer::showBuyGiftSprite() {
    for (int k = 0;; ++k) {
        Node* slot = find(board_, playscreen::format("item_%d", k));
        if (!slot) break;
        Node* icon = economy::copyWidget(find(slot, "icon"));
        if (!icon) continue;
        // Converts the icon's place inside the slot to the slot's parent: the slot's centre less
        // half its size is its corner. A slot 80 by 80 at (100, 200) with its icon at (40, 40)
        // gives (100, 200).
        icon->setPosition(
            slot->getPosition() -
            Vec2(slot->getContentSize().width / 2, slot->getContentSize().height / 2) +
            find(slot, "icon")->getPosition());
        if (Node* num = economy::copyWidget(find(slot, "num"))) {
            // The number is a child of the scaled icon, so it gets the inverse scale to keep its
            // size; a scale of 0 is replaced by 1 to avoid dividing by it.
            const float scale = icon->getScale() != 0 ? icon->getScale() : 1;
            num->setScale(1 / scale);
            num->setPosition(0.9f * icon->getContentSize().width, 8);
            icon->addChild(num, 10);
        }
        slot->getParent()->addChild(icon, 10);
        economy::riseAndVanish(icon, 1);
    }
    economy::playSound("res/music/buygoods.mp3");
    if (displayState_ == 2) leave(1.3f, 1.65f);
}

// The state goes to 0 first, which shuts out buying, closing and showing from here on. The board
// needs `delay` plus 0.3 s to move out, so `removeAfter` must be longer: 1.3 with 1.65, or 0 with
// 0.35.
void kvGiftLayer::leave(float delay, float removeAfter) {
    displayState_ = 0;
    if (board_) {
        const float top = Director::getInstance()->getWinSize().height + 400;
        board_->runAction(Sequence::create(
            DelayTime::create(delay),
            EaseBackIn::create(MoveTo::create(0.3f, Vec2(board_->getPositionX(), top)))));
    }
    runAction(Sequence::create(DelayTime::create(removeAfter), RemoveSelf::create()));
}

void kvGiftLayer::closeCallBack(Ref*) {
    economy::playClick();
    // After a purchase the state is already 0, so a tap on the close button during the leaving
    // motion opens no further popup.
    if (displayState_ != 2) return;
    leave(0, 0.35f);
    kvMainControl* main = kvMainControl::getInst();
    if (!main) return;
    // The next popup opens at once, while this one is still moving out.
    if (after_ == AFTER_SHOP)
        main->addShopLayer(2);
    else if (after_ == AFTER_BUY_PROP)
        main->addBuyPropUI(propIndex_);
}
