// The level start popup: its offer of a free booster, the booster slots, the notes and the
// start of the level (the stamina of a level start, or the stamina popup).

#include "game/screens/kvStartGameLayer.h"

#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/screens/PopupKit.h"

using namespace pw;
using playscreen::findNode;

namespace {

// The number of booster slots. slot() finds them by the tags 0 to 2, and initChooseLay() fills
// shownProps and selectedSlots to this length; propTouchProc() and updateProp() index both without
// a further check, so all of these change together.
constexpr int kSlots = 3;
// An upper limit: fillBoosterNotes() stops earlier when the config has fewer boosters.
constexpr int kBoosterNotes = 5;

void show(Node* node, bool on) {
    if (node) node->setVisible(on);
}

}  // namespace

kvStartGameLayer* kvStartGameLayer::create() {
    return createAutoreleased<kvStartGameLayer>();
}

// Picks from the weights 15, 20, 30, 20, 15, cut to the first n boosters and stretched back to
// 100. `thresholds` holds their running sums. With n = 3 the sum is 65, so the limits are 1500/65
// = 23, 3500/65 = 53 and 6500/65 = 100: draws 0 to 22 give 0, 23 to 52 give 1, and 53 to 99 give
// 2.
int kvStartGameLayer::pickVideoProp(int n, int r) {
    static const int thresholds[] = {15, 35, 65, 85, 100};
    // A count of zero or less is treated as 1, and one above 5 as 5. The limit of the last booster
    // offered then comes to exactly 100, so a draw of 0 to 99 cannot land on a booster beyond the
    // count.
    const int b = n > 0 && n <= 5 ? thresholds[n - 1] : n > 5 ? 100 : thresholds[0];
    if (r < 1500 / b) return 0;
    if (r < 3500 / b) return 1;
    if (r < 6500 / b) return 2;
    if (r < 8500 / b) return 3;
    return 4;
}

bool kvStartGameLayer::init() {
    if (!kvPopupLayer::init()) return false;
    visibleHeight = popupkit::visibleHeight();
    GameConfig* config = GameConfig::getInst();
    // Settled before initChooseLay(), which reads it to decide on the pointing finger. Without a
    // config it is -1, which addTutorial() ignores.
    tutorialId = config ? config->checkTutorial(-config->currentLevel) : -1;

    root = popupkit::addLayout(this, "gameStartLayer.ExportJson");
    board = findNode(root, "board");
    // Centred here because display() takes the current position as the place to slide to.
    if (board) board->setPositionY(visibleHeight * 0.5f);
    // Short screens shrink the board in proportion: a visible height of 720 gives a scale of 0.9.
    // Taller screens keep the layout's scale.
    if (board && visibleHeight < 800) board->setScale(visibleHeight / 800);
    initChooseLay();
    fillBoosterNotes();
    scheduleUpdate();
    // The tutorial waits 0.3 s, as long as the board's slide in display() without its delay,
    // because it points at widgets on the board.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { addTutorial(); }),
                               nullptr));
    return true;
}

// The key listener lives from here to onExit(), so the popup answers the back key only while it is
// in a running scene.
void kvStartGameLayer::onEnter() {
    kvPopupLayer::onEnter();
    popupkit::swallowTouches(this);
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::KEY_BACK) return;
        // Stopped so that the same key press does not also act on a listener below the popup.
        if (event) event->stopPropagation();
        closeCallBack();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener, this);
}

void kvStartGameLayer::onExit() {
    if (keyListener) Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
    // Nothing here retains the listener, so the pointer is not kept once the listener is
    // unregistered; onEnter() makes a new one.
    keyListener = nullptr;
    kvPopupLayer::onExit();
}

// The board starts 1.2 of its scaled heights above its resting place: a board 500 high at scale
// 0.9 starts 540 higher. It is moved up at once, so it waits there during `delay`.
void kvStartGameLayer::display(float delay) {
    if (!board) return;
    const Vec2 home = board->getPosition();
    const float height = board->getContentSize().height * board->getScaleY();
    board->setPosition(home.x, home.y + 1.2f * height);
    board->runAction(Sequence::create(DelayTime::create(delay),
                                      EaseBackOut::create(MoveTo::create(0.3f, home)), nullptr));
}

Node* kvStartGameLayer::slot(int index) const {
    return chooseLay ? chooseLay->getChildByTag(index) : nullptr;
}

// Draws the free booster, chooses what the three slots offer and wires the buttons. The draw comes
// first because the third slot depends on it, and updateProp() comes last because it reads the
// lists filled here.
void kvStartGameLayer::initChooseLay() {
    GameConfig* config = GameConfig::getInst();
    chooseLay = findNode(root, "chooselay");
    show(chooseLay, true);
    show(findNode(chooseLay, "shadow"), false);
    if (config) config->clearPropChoose();
    selectedSlots.clear();

    // The booster a video grants, weighted 15, 20, 30, 20, 15 over the boosters offered.
    const int n = config ? config->getUnlockPropNum() : 0;
    videoProp = pickVideoProp(n, std::rand() % 100);
    // The first two slots are fixed to boosters 0 and 1. The third shows the video's booster if
    // that is 2 or higher; otherwise it is drawn from 2 to n - 1 when more than three are offered
    // (2, 3 or 4 for n = 5), and stays 2 when not.
    int third = 2;
    if (videoProp >= 2)
        third = videoProp;
    else if (n > 3)
        third = 2 + std::rand() % (n - 2);
    shownProps = {0, 1, third};
    selectedSlots.assign(kSlots, false);

    popupkit::onClick(findNode(board, "startBtn"), [this] { startGameCallBack(); });
    popupkit::onClick(findNode(board, "closeBtn"), [this] { startGameCallBack(); });
    if (Node* note = findNode(board, "noteBtn")) {
        popupkit::onClick(note, [this] { noteCallBack(); });
        // The second factor is 1 / 1.15, so each pulse ends at the scale it began with and the
        // endless loop does not drift.
        note->runAction(RepeatForever::create(Sequence::create(
            ScaleBy::create(0.8f, 1.15f), ScaleBy::create(0.8f, 0.86956525f), nullptr)));
    }
    playscreen::setText(findNode(board, "text_Play"), popupkit::label("Text_Play"));
    if (Node* finger = findNode(chooseLay, "finger")) {
        // Tutorial 10 points at the gift box itself, so the layout's own finger stays hidden then.
        if (tutorialId == 10) {
            finger->setVisible(false);
        } else {
            finger->setVisible(true);
            finger->setOpacity(160);
            // Both halves cancel out: the moves are opposite and 0.8 times 1.25 is 1, so the
            // finger returns to its start on each round.
            finger->runAction(RepeatForever::create(Sequence::create(
                Spawn::create(MoveBy::create(0.7f, Vec2(-10, 20)), ScaleBy::create(0.7f, 0.8f),
                              nullptr),
                Spawn::create(MoveBy::create(0.7f, Vec2(10, -20)), ScaleBy::create(0.7f, 1.25f),
                              nullptr),
                nullptr)));
        }
    }
    Node* get = findNode(chooseLay, "getBtn");
    popupkit::onClick(get, [this] { adsCallBack(); });
    playscreen::loadFrame(findNode(get, "getit"), "anniu_get" + playscreen::languageSuffix() + ".png");
    if (Node* light = findNode(chooseLay, "lightbg")) {
        light->setVisible(true);
        light->runAction(RepeatForever::create(RotateBy::create(1, 30)));
    }
    if (Node* area = findNode(chooseLay, "giftboxarea")) {
        popupkit::onClick(area, [this] { adsCallBack(); });
        if (Node* gift =
                playscreen::createAnimation("res/anim/GiftAnimation.ExportJson", "GiftAnimation")) {
            playscreen::playMovement(gift, "libao_wait");
            gift->setScale(0.85f);
            gift->setAnchorPoint(Vec2(0.5f, 0.5f));
            const Size size = area->getContentSize();
            gift->setPosition(size.width / 2, size.height / 2);
            // showRewardProp() finds the animation by this name to play its exit.
            gift->setName("giftArm");
            area->addChild(gift);
        }
        // The button to get the gift stands in for the start button until adsCallBack() removes it
        // and shows the start button.
        show(get, true);
        show(findNode(chooseLay, "startBtn"), false);
    }
    playscreen::setText(findNode(board, "levelnum"),
                        playscreen::format("LV.%d", (config ? config->currentLevel : 0) + 1));
    for (int i = 0; i < kSlots; ++i) {
        Node* s = slot(i);
        // The index is captured by value, since the handler runs long after the loop has ended.
        popupkit::onClick(findNode(s, "propicon"), [this, i] {
            popupkit::click();
            propTouchProc(i);
        });
    }
    updateProp();
}

// The layout holds one sample row. It becomes the first note itself, and copies of it, each one
// step lower, take the others.
void kvStartGameLayer::fillBoosterNotes() {
    Node* lay = findNode(board, "boosterlay");
    Node* model = findNode(lay, "boosterrow");
    popupkit::onClick(findNode(lay, "backBtn"), [this] { boosterBackCallBack(); });
    GameConfig* config = GameConfig::getInst();
    if (!model || !config) return;
    // Rows are set 6 apart: with a row height of 80 the step is 86, and the third row lies 172
    // below the first.
    const float step = model->getContentSize().height + 6;
    // A note wider than its row is shrunk to fit beside the icon.
    auto fit = [](Node* label, float width) {
        // The label's present scale counts towards its width. A label 200 wide at scale 1 with 160
        // of room goes to 0.8; one that fits is left as it is.
        const float w = label ? label->getContentSize().width * label->getScaleX() : 0;
        if (w > width) label->setScale(label->getScaleX() * width / w);
    };
    for (int i = 0; i < kBoosterNotes; ++i) {
        const PropData* prop = config->getPropByIndex(i);
        // The first missing booster ends the list, so the rows have no gaps.
        if (!prop) break;
        Node* row = i == 0 ? model : playscreen::cloneWidget(model);
        if (!row) break;
        if (i > 0) {
            row->setPosition(model->getPositionX(), model->getPositionY() - step * i);
            lay->addChild(row);
        }
        playscreen::loadFrame(findNode(row, "icon"), prop->icon + ".png");
        playscreen::setText(findNode(row, "name"), prop->name);
        playscreen::setText(findNode(row, "spec"), prop->spec);
        const float room = row->getContentSize().width - 92;
        fit(findNode(row, "name"), room);
        fit(findNode(row, "spec"), room);
    }
}

// ---- the free booster ---------------------------------------------------------------------

void kvStartGameLayer::adsCallBack() {
    if (grantedProp >= 0 || closing) return;
    qzGameAdControl* ads = qzGameAdControl::getInst();
    if (ads && ads->getAdStatus(1) != 0) {
        ads->showRewardAd(REWARD_VIDEO_PROP);
    } else if (ads) {
        // With no video ready, the status is set here as if one had been watched, and the next
        // poll in update() grants the booster.
        ads->setRewardAdStatus(1, 0);
    }
    // The offer is good for one use: the gift box and its button stop taking touches, and the
    // finger and button go.
    if (auto* area = dynamic_cast<ui::Widget*>(findNode(chooseLay, "giftboxarea")))
        area->setTouchEnabled(false);
    if (auto* get = dynamic_cast<ui::Widget*>(findNode(chooseLay, "getBtn")))
        get->setTouchEnabled(false);
    for (const char* name : {"finger", "getBtn"}) {
        if (Node* n = findNode(chooseLay, name)) n->removeFromParent();
    }
    show(findNode(chooseLay, "startBtn"), true);
}

// Polls the reward status at most once in 0.3 s instead of on each frame. A negative status means
// there is nothing to grant yet.
void kvStartGameLayer::update(float dt) {
    pollTimer += dt;
    if (pollTimer < 0.3f) return;
    pollTimer = 0;
    qzGameAdControl* ads = qzGameAdControl::getInst();
    if (!ads || ads->getRewardAdStatus(0) < 0) return;
    // The status is reset before the grant, so one reward cannot be picked up a second time by a
    // later poll.
    ads->setRewardAdStatus(-1, 0);
    GameConfig* config = GameConfig::getInst();
    // From here adsCallBack() returns at once. The free booster is marked as chosen directly,
    // without gold and without filling a slot.
    grantedProp = videoProp;
    if (PropData* prop = config ? config->getPropByIndex(videoProp) : nullptr) prop->chosen = true;
    const int level = (config ? config->currentLevel : 0) + 1;
    ads->onStatisticsEvent("TRACK_REWARD_ADS", playscreen::format("Level_%d", level).c_str(), 0, 0);
    showRewardProp(videoProp);
}

void kvStartGameLayer::showRewardProp(int p) {
    // Polling ends with the first grant; only init() schedules it, so a popup grants one booster
    // at most.
    unscheduleUpdate();
    Node* area = findNode(chooseLay, "giftboxarea");
    if (area) {
        // Timed with the gift inside: it waits 0.2 s, then swells twice for 0.1 s each and fades
        // on the second. At 0.4 s the area goes and the prize below appears.
        area->runAction(Sequence::create(DelayTime::create(0.4f), RemoveSelf::create(), nullptr));
        if (Node* gift = findNode(area, "giftArm")) {
            gift->runAction(Sequence::create(
                DelayTime::create(0.2f), ScaleBy::create(0.1f, 1.2f),
                Spawn::create(ScaleBy::create(0.1f, 1.2f), FadeOut::create(0.1f), nullptr),
                nullptr));
        }
    }
    Node* shadow = findNode(chooseLay, "shadow");
    if (!shadow) return;
    GameConfig* config = GameConfig::getInst();
    if (const PropData* prop = config ? config->getPropByIndex(p) : nullptr)
        playscreen::loadFrame(findNode(shadow, "propicon"), prop->icon + ".png");
    // Starts almost at nothing, so that after Show the prize grows to full size in 0.2 s.
    shadow->setScale(0.01f);
    shadow->runAction(Sequence::create(
        DelayTime::create(0.4f), Show::create(), CallFunc::create([shadow] {
            qzGameSound::playEffect("res/music/buygoods.mp3");
            if (Node* star =
                    playscreen::createAnimation("res/anim/rq_libaotx.ExportJson", "rq_libaotx")) {
                // The star goes to the prize's parent, because the position copied is in the
                // parent's space and a child would be shrunk by the prize's tiny scale.
                star->setPosition(shadow->getPosition());
                if (shadow->getParent()) shadow->getParent()->addChild(star, 10);
                playscreen::playOnceAndRemove(star, "Animation1");
            }
        }),
        ScaleTo::create(0.2f, 1), nullptr));
}

// ---- the booster slots --------------------------------------------------------------------

void kvStartGameLayer::propTouchProc(int index) {
    if (index < 0 || index >= kSlots || closing) return;
    GameConfig* config = GameConfig::getInst();
    Resource* store = Resource::getInstance();
    const PropData* prop = config ? config->getPropByIndex(shownProps[index]) : nullptr;
    if (!prop || !store) return;
    const int p = shownProps[index];
    const int price = prop->price;
    kvMainControl* mc = kvMainControl::getInst();
    if (selectedSlots[index]) {
        selectedSlots[index] = false;
        config->addPropNumber(p, -1);
        store->addGold(price);
        if (mc) mc->refreshLevelMapGoldText();
    } else if (store->getGold() < price) {
        // Too little gold opens the shop and leaves the slot unselected, so the player has to tap
        // again after buying gold.
        if (mc) mc->addShopLayer(2);
    } else {
        store->addGold(-price);
        if (price > 0) qzGameSound::playEffect("res/music/coin_drop.mp3");
        if (mc) mc->refreshLevelMapGoldText();
        selectedSlots[index] = true;
        config->addPropNumber(p, 1);
    }
    // All slots are redrawn, because the gold just spent or returned can change which other prices
    // are within reach. With 100 gold and prices of 60 and 50, buying the first leaves 40 and puts
    // the second out of reach.
    updateProp();
}

void kvStartGameLayer::updateProp() {
    GameConfig* config = GameConfig::getInst();
    Resource* store = Resource::getInstance();
    const int gold = store ? store->getGold() : 0;
    for (int i = 0; i < kSlots; ++i) {
        Node* s = slot(i);
        if (!s) continue;
        s->setVisible(true);
        show(findNode(s, "selected"), selectedSlots[i]);
        const PropData* prop = config ? config->getPropByIndex(shownProps[i]) : nullptr;
        // A slot with no booster behind it is hidden. Past this check config cannot be null
        // either, since prop was read through it.
        if (!prop) {
            s->setVisible(false);
            continue;
        }
        // Opens a booster for the level after the highest reached: with maxLevel 4 an unlockLevel
        // of 5 is open and 6 is not.
        const bool open = config->maxLevel + 1 >= prop->unlockLevel;
        if (auto* icon = dynamic_cast<ui::Button*>(findNode(s, "propicon"))) {
            icon->loadTextureNormal(prop->icon + ".png", ui::TextureResType::PLIST);
            // The lock works through the icon's touch state: a locked icon takes no taps and is
            // greyed.
            icon->setTouchEnabled(open);
            icon->setColor(open ? Color3B(255, 255, 255) : Color3B(120, 120, 120));
        }
        show(findNode(s, "lock"), !open);
        Node* price = findNode(findNode(s, "golddi"), "pricenum");
        playscreen::setText(price, playscreen::format("%d", prop->price));
        const bool short_ = gold < prop->price;
        playscreen::setFont(price, short_ ? "res/font/clock_cnt2.fnt" : "font/shuzitili.fnt");
        if (price) price->setScale(short_ ? 0.95f : 1.f);
    }
}

// ---- leaving ------------------------------------------------------------------------------

void kvStartGameLayer::startGameCallBack() {
    popupkit::click();
    // A second tap during the closing slide starts nothing and spends nothing again.
    if (closing) return;
    kvMainControl* mc = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!mc || !config) return;
    // The stamina is spent in the test itself. If there is too little, the stamina popup opens and
    // this popup stays usable, as `closing` is set only after the payment.
    if (!mc->useTili(mc->levelStartTiliCost())) {
        mc->addBuyTiliUI(nullptr, 0);
        return;
    }
    closing = true;
    // Polling stops so that no reward is granted while the board slides out.
    unscheduleUpdate();
    if (board) {
        board->stopAllActions();
        board->runAction(EaseBackIn::create(MoveTo::create(
            0.3f, Vec2(board->getPositionX(), popupkit::windowSize().height + 400))));
    }
    // Removed 0.05 s after the slide ends. No scene change is asked for here; the popup just goes.
    runAction(Sequence::create(DelayTime::create(0.35f), RemoveSelf::create(), nullptr));
}

void kvStartGameLayer::closeCallBack() {
    popupkit::click();
}

void kvStartGameLayer::noteCallBack() {
    popupkit::click();
    if (closing) return;
    // The offer and the notes share the board, so one is hidden as the other is shown.
    // boosterBackCallBack() swaps them back.
    boosterShown = true;
    show(chooseLay, false);
    show(findNode(board, "boosterlay"), true);
}

void kvStartGameLayer::boosterBackCallBack() {
    popupkit::click();
    boosterShown = false;
    show(findNode(board, "boosterlay"), false);
    show(chooseLay, true);
}

// ---- the tutorial -------------------------------------------------------------------------

void kvStartGameLayer::addTutorial() {
    // An id of zero or less means no tutorial. `closing` is checked because this runs 0.3 s after
    // init(), and the player may have tapped start by then.
    if (tutorialId <= 0 || closing) return;
    if (kvMainControl* mc = kvMainControl::getInst()) mc->addTutorialUI(this, tutorialId, true);
}

// Gives the world position to point at: 5 is the icon of the second slot, 10 the middle of the
// gift box. Other kinds, or a gift box already removed, give the origin.
Vec2 kvStartGameLayer::getTutorialPoint(int kind) {
    if (kind == 5) return playscreen::worldPosition(findNode(slot(1), "propicon"));
    if (kind == 10) {
        Node* area = findNode(chooseLay, "giftboxarea");
        if (!area) return Vec2();
        const Size size = area->getContentSize();
        return area->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    return Vec2();
}

// Does what a tap at the point from getTutorialPoint() would do, so the two must keep the same
// ids: 5 switches slot 1, and 10 takes the free booster.
void kvStartGameLayer::onTutorialTouch(int id) {
    if (id == 5) propTouchProc(1);
    if (id == 10) adsCallBack();
}
