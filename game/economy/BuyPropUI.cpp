// The prop purchase popup.

#include "game/economy/BuyPropUI.h"

#include <cstdio>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"

using namespace pw;
using economy::find;

namespace {

// A description broken at spaces into lines of at most `width` characters.
std::string wrapLines(const std::string& text, size_t width) {
    // Builds the text greedily: words collect in `line` until the next one no longer fits, then
    // the line moves to `out`. With width 5, "aa bb cc" gives "aa bb" (2 + 1 + 2 = 5 still fits)
    // and then "cc". A word longer than the width is not cut; it gets a line of its own.
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        // Repeated spaces yield empty words; skipping them collapses each run into a single space.
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace

// Returns null when init() refuses the item or the layout does not load, so callers must check the
// result.
BuyPropUI* BuyPropUI::create(int item) {
    auto* p = new BuyPropUI();
    if (!p->init(item)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// The item is resolved before the layout is loaded, so an unknown one fails early. Item 7 becomes
// bottle 2, item 3 stays prop 3, and a negative item matches neither catalogue.
bool BuyPropUI::init(int item) {
    GameConfig* config = GameConfig::getInst();
    if (!config) return false;
    // An item that names nothing in the catalogues opens no popup.
    const TiliBottleData* bottle = item >= 5 ? config->getTiliBottleData(item - 5) : nullptr;
    const PropData* prop = item >= 0 && item < 5 ? config->getPropByIndex(item) : nullptr;
    if ((!bottle && !prop) || !initWithLayout("buyPropUI.ExportJson")) return false;
    item_ = item;

    Node* icon = find(find(board_, "propdi"), "propicon");
    if (bottle) {
        unitPrice_ = bottle->price;
        playscreen::loadFrame(icon, bottle->icon);
        if (icon) icon->setScale(1);
        playscreen::setText(find(board_, "propname"), bottle->name);
        playscreen::setText(find(board_, "propdisp"), wrapLines(bottle->desc, 21));
    } else {
        unitPrice_ = prop->price;
        playscreen::loadFrame(icon, prop->icon + ".png");
        playscreen::setText(find(board_, "propname"), prop->name);
        playscreen::setText(find(board_, "propdisp"), wrapLines(prop->spec, 21));
    }
    economy::fitWidth(find(board_, "propname"), 260);
    economy::onTap(find(board_, "closeBtn"), [this](Ref* s) { closeBtnClick(s); });
    Node* select = find(board_, "selectbn");
    economy::onTap(find(select, "addBtn"), [this](Ref* s) { addBtnCallBack(s); });
    economy::onTap(find(select, "subBtn"), [this](Ref* s) { subBtnCallBack(s); });
    economy::onTap(find(board_, "buyBtn"), [this](Ref* s) { buyBtnClick(s); });
    // The quantity must be set before refreshPrice(), which derives the total, the counter and the
    // button states from it.
    quantity_ = 1;
    refreshPrice();
    updateCoin();
    return true;
}

// Depends on both the gold and the quantity, so refreshPrice() and updateCoin() each end up here.
// Gold equal to the total still counts as enough, matching the test in buyBtnClick().
void BuyPropUI::setPriceColour() {
    const bool enough = Resource::getInstance()->getGold() >= unitPrice_ * quantity_;
    if (Node* price = find(find(board_, "buyBtn"), "pricenum"))
        price->setColor(enough ? Color3B(255, 255, 255) : Color3B(255, 139, 135));
}

void BuyPropUI::refreshPrice() {
    playscreen::setText(find(find(board_, "buyBtn"), "pricenum"),
                        std::to_string(unitPrice_ * quantity_));
    Node* select = find(board_, "selectbn");
    playscreen::setText(find(select, "selectnum"), std::to_string(quantity_));
    setPriceColour();
    // Dimming is only a visual hint that a limit is reached. The bounds 1 and kMaxQuantity are
    // enforced in addBtnCallBack() and subBtnCallBack(), which still click and redraw at the
    // limit.
    if (auto* add = economy::findAs<ui::Widget>(select, "addBtn"))
        add->setBright(quantity_ < kMaxQuantity);
    if (auto* sub = economy::findAs<ui::Widget>(select, "subBtn")) sub->setBright(quantity_ > 1);
}

// Has to run after each change of the gold while the popup is open, since the price colour depends
// on the balance as well.
void BuyPropUI::updateCoin() {
    playscreen::setText(find(find(root_, "coinbanner"), "coinnum"),
                        std::to_string(Resource::getInstance()->getGold()));
    setPriceColour();
}

void BuyPropUI::addBtnCallBack(Ref*) {
    if (closing_) return;
    economy::playClick();
    if (quantity_ < kMaxQuantity) ++quantity_;
    refreshPrice();
}

void BuyPropUI::subBtnCallBack(Ref*) {
    if (closing_) return;
    economy::playClick();
    if (quantity_ > 1) --quantity_;
    refreshPrice();
}

// Takes the gold first, then credits the items, reports the purchase and plays the feedback. The
// quantity is left as it was, so another press buys the same amount again.
void BuyPropUI::buyBtnClick(Ref*) {
    GameConfig* config = GameConfig::getInst();
    kvMainControl* main = kvMainControl::getInst();
    if (closing_ || !config || !main) return;
    economy::playClick();
    const int total = unitPrice_ * quantity_;
    Resource* res = Resource::getInstance();
    // Short gold changes nothing here: the shop opens over the popup and the player has to press
    // buy again afterwards.
    if (res->getGold() < total) {
        main->addShopLayer(2);
        return;
    }
    res->addGold(-total);
    economy::playSound("res/music/coin_drop.mp3");
    // Comes after the deduction so that the counter and the price colour show the remaining gold.
    updateCoin();
    main->refreshLevelMapGoldText();
    qzGameAdControl* ads = qzGameAdControl::getInst();
    if (isBottle()) {
        config->addTiliBottleNum(item_ - 5, quantity_);
        if (const TiliBottleData* b = config->getTiliBottleData(item_ - 5); b && ads) {
            // snprintf cuts a long bottle name to fit the 96 bytes, terminator included; the index
            // at the end may then be lost.
            char name[96];
            std::snprintf(name, sizeof name, "%s %d", b->name.c_str(), item_ - 5);
            ads->onStatisticsEvent("TRACK_BUY_TILI", name, quantity_, 0);
        }
    } else {
        config->addPropNumber(item_, quantity_);
        if (const PropData* p = config->getPropByIndex(item_); p && ads)
            ads->onStatisticsEvent("TRACK_BUY_PROP", p->icon.c_str(), quantity_, 0);
    }

    // Feedback for the purchase: a copy of the icon carrying the quantity rises 80 units while
    // fading for one second, then removes itself. The original icon stays in place.
    Node* icon = find(find(board_, "propdi"), "propicon");
    if (Node* copy = economy::copyWidget(icon)) {
        copy->setPosition(icon->getPosition());
        auto* number =
            ui::TextBMFont::create(std::to_string(quantity_), "font/shuzi_jinbi_fnt.fnt");
        // The number is a child of the copy and inherits its scale, so it is scaled by the
        // inverse: a copy at 0.5 gets a number at 2, which shows at 1. A zero scale is replaced by
        // 1 to avoid dividing by it.
        const float scale = copy->getScale() != 0 ? copy->getScale() : 1;
        number->setScale(1 / scale);
        number->setPosition(0.9f * copy->getContentSize().width, copy->getContentSize().height / 2);
        copy->addChild(number);
        icon->getParent()->addChild(copy, icon->getLocalZOrder() + 1);
        // Lets the fade of the copy reach the number attached to it.
        copy->setCascadeOpacityEnabled(true);
        copy->runAction(
            Sequence::create(Spawn::create(MoveBy::create(1, Vec2(0, 80)), FadeOut::create(1)),
                             RemoveSelf::create()));
    }
    bought_ = true;
    main->refreshPropNumber();
    economy::playSound("res/music/buygoods.mp3");
}

// The delay argument is ignored: the board starts dropping in at once, and the coin banner follows
// 0.3 seconds later.
void BuyPropUI::display(float) {
    const float h = economy::popupHeight();
    if (board_) {
        board_->setCascadeOpacityEnabled(true);
        board_->setOpacity(0);
        board_->setPosition(240, h / 2 + 200);
        board_->runAction(Spawn::create(EaseBackOut::create(MoveTo::create(0.2f, Vec2(240, h / 2))),
                                        FadeIn::create(0.2f)));
    }
    if (Node* banner = find(root_, "coinbanner")) {
        Vec2 place = banner->getPosition();
        // The layout is drawn for a height of 800, so the banner's height is scaled to the real
        // one: y 760 on a popup 960 high becomes 912.
        place.y *= h / 800;
        banner->setPosition(place - Vec2(banner->getContentSize().width, 0));
        banner->runAction(Sequence::create(DelayTime::create(0.3f),
                                           EaseBackOut::create(MoveTo::create(0.2f, place))));
    }
}

void BuyPropUI::closeBtnClick(Ref*) {
    if (closing_) return;
    economy::playClick();
    closing_ = true;
    playRemoveAnim();
}

// Board and banner leave separately, and the popup outlives both. `closing_` is set here too
// because this method can be called without closeBtnClick().
void BuyPropUI::playRemoveAnim() {
    closing_ = true;
    const float h = economy::popupHeight();
    if (board_) {
        board_->runAction(
            Sequence::create(EaseBackIn::create(MoveTo::create(0.2f, Vec2(240, h / 2 + 200))),
                             RemoveSelf::create()));
        // The board removes itself after 0.2 seconds while the popup stays for 0.5, so the pointer
        // is dropped now rather than left dangling.
        board_ = nullptr;
    }
    if (Node* banner = find(root_, "coinbanner")) {
        banner->runAction(Sequence::create(
            DelayTime::create(0.3f),
            EaseBackIn::create(MoveBy::create(0.2f, Vec2(-banner->getContentSize().width, 0)))));
    }
    // Half a second covers the banner's 0.3 second wait plus its 0.2 second slide; a shorter delay
    // would cut the slide off.
    runAction(Sequence::create(DelayTime::create(0.5f),
                               CallFunc::create([this] { removeAnimEnd(); }),
                               RemoveSelf::create()));
}
