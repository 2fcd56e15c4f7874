// The level map: building it from its layout, the top bar, and the buttons of the top bar.
#include "game/economy/kvSelectLayer.h"

#include <cstdio>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/data/Resource.h"
#include "game/screens/kvPopupLayer.h"

using pw::ui::TouchEventType;
using pw::ui::Widget;

namespace {

constexpr const char* kClick = "res/music/click.wav";

// A missing widget, or one that holds no text, is passed over, so callers can hand in the result
// of a lookup unchecked.
void setText(Widget* w, const std::string& text) {
    if (auto* t = dynamic_cast<pw::ui::TextBase*>(w)) t->setString(text);
}

bool videoAvailable() {
    qzGameAdControl* ads = qzGameAdControl::getInst();
    return ads && ads->getAdStatus(2) != 0;
}

}  // namespace

// Gives null when the control, the configuration, the layout or its map page is missing; the
// half-built layer is deleted here.
kvSelectLayer* kvSelectLayer::create() {
    auto* layer = new kvSelectLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// A null parent gives null, so lookups can be chained without a check at each step. Names such as
// "addbtn" occur in more than one group, which is why callers first look up the group and then
// search inside it.
Widget* kvSelectLayer::widget(pw::Node* parent, const std::string& name) const {
    auto* w = dynamic_cast<Widget*>(parent);
    return w ? pw::ui::Helper::seekWidgetByName(w, name) : nullptr;
}

// The handler receives the button's touch events of all types and has to pick out the ones it
// wants. The callback holds a plain pointer to this layer, so a connected widget must not outlive
// it.
void kvSelectLayer::connect(Widget* button,
                            void (kvSelectLayer::*handler)(pw::Ref*, TouchEventType)) {
    if (!button) return;
    button->addTouchEventListener(
        [this, handler](pw::Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
}

// Language 1 gives the French picture and anything else, a missing configuration included, the
// English one: "lh_sale2" becomes "lh_sale2_FR.png" or "lh_sale2_EN.png".
std::string kvSelectLayer::languagePicture(const std::string& stem) const {
    GameConfig* config = GameConfig::getInst();
    return stem + (config && config->language == 1 ? "_FR" : "_EN") + ".png";
}

// Builds the map in a fixed order, because later steps lean on earlier ones: the bars need the
// visible height, and placing the page and the marker needs the level buttons and the scroll
// bounds. The control and the configuration are checked first, as the helpers called from here use
// them unchecked.
bool kvSelectLayer::init() {
    if (!pw::Layer::init()) return false;
    kvMainControl* control = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!control || !config) return false;

    // 1. State, the fit of the visible area, the flags of the way here, the animations.
    setTag(PopupTag::kLevelMap);
    cloudRows.clear();
    fiveSecondTimer = oneSecondTimer = 0;
    windowSize = pw::Director::getInstance()->getWinSize();
    // Reads windowSize, so it has to follow the line that sets it.
    visibleHeight = fitVisibleHeight();
    gotoNextPending = control->getChooseFlagFirst();
    openStartPending = control->getChooseFlagSecond();
    chosenLevel = config->currentLevel;
    // The animation files are registered before the bars and the level ring create armatures from
    // them by name.
    pw::ArmatureDataManager* anims = pw::ArmatureDataManager::getInstance();
    for (const char* file : {"res/anim/tx_xuanguan.ExportJson", "res/anim/tx_daditu_1.ExportJson",
                             "res/anim/tx_anniu2.ExportJson", "res/anim/tx_baoxiang_dt.ExportJson"}) {
        anims->addArmatureFileInfo(file);
    }
    scheduleUpdate();

    // 2. The layout.
    root = pw::ui::LayoutReader::widgetFromJsonFile("levelMapLayer.ExportJson");
    if (!root) return false;
    addChild(root);
    connect(widget(root, "backBtn"), &kvSelectLayer::backBtnClick);
    page = widget(root, "mapPage");
    if (!page) return false;
    page->setTouchEnabled(true);
    // The page covers the map, so it lets touches pass on instead of keeping them to itself.
    page->setSwallowTouches(false);
    connect(page, &kvSelectLayer::pageViewClick);
    cloudLayer = widget(root, "cloudlayer");

    // 3, 4. The two bars.
    setUpMapTop();
    setUpTopBar();

    // 5, 6. Level buttons, the video dialog, gift boxes, background and its animations.
    buildLevelButtons();
    if (Widget* video = widget(root, "vediolayer")) {
        video->setVisible(false);
        setText(widget(video, "text_note"), config->getLabel("Text_VedioCoin"));
        setText(widget(widget(video, "freeBtn"), "text_free"), config->getLabel("Text_Free"));
        connect(widget(video, "closeBtn"), &kvSelectLayer::closeVedioCallBack);
        connect(widget(video, "freeBtn"), &kvSelectLayer::vedioRewardCallBack);
    }
    checkGiftBox();
    buildGiftBoxes();
    buildBackground();
    buildMapAnimations();

    // 7, 8. The page brings the furthest level into view; the marker sits on it.
    scroller.setBounds(pw::Vec2(windowSize.width, windowSize.height) -
                       pw::Vec2(page->getContentSize().width, page->getContentSize().height));
    // The bounds set just above come first, because placing the page clamps its position to them.
    placePageAtLevel(config->maxLevel);
    arcView = widget(page, "arcView");
    if (arcView) {
        arcView->setTouchEnabled(true);
        connect(arcView, &kvSelectLayer::arcViewCallBack);
    }
    // The marker stays hidden while the move to the next level is still pending.
    if (pw::Node* marker = placeMarker(config->maxLevel)) marker->setVisible(!gotoNextPending);
    if (Widget* button = getLevelButton(config->maxLevel)) {
        pw::Armature* ring = pw::Armature::create("tx_xuanguan");
        ring->getAnimation()->play("Animation1");
        ring->setPosition(button->getPosition());
        // The ring is a child of the page, so it scrolls along with its button.
        page->addChild(ring, 5);
    }

    // 9. The cloud bank over the last level.
    if (Widget* cloud = widget(page, "cloud")) {
        cloud->setPositionY(page->getContentSize().height);
        if (auto* soon = dynamic_cast<pw::ui::ImageView*>(widget(cloud, "comming")))
            soon->loadTexture(languagePicture("commingsoon"), pw::ui::TextureResType::PLIST);
    }

    // 10. The start sequence, unless the daily reward comes first.
    updateGold();
    if (config->getDayReward() == 0) {
        scheduleOnce([this](float) { playStartAction(); }, 0.3f, "startSequence");
    } else {
        // The scene opens the daily reward over the map; the sequence waits until it closes
        // (at once, when the game opened none).
        waitingForDailyReward = true;
    }
    return true;
}

void kvSelectLayer::onEnter() {
    pw::Layer::onEnter();
    // onEnter() can run again for the same layer; the check keeps a second listener from being
    // added, which would handle one key press twice.
    if (keyListener) return;
    keyListener = pw::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](pw::KeyCode key, pw::Event* event) {
        onKeyReleased(key, event);
    };
    pw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener, this);
}

// Picks the height that the bars hang from and the page is centred in. A vertical offset is tested
// first and fixes it at 800; with no horizontal offset either, it is the window's own height;
// otherwise it is the default height plus the margin at both ends. The offsets are floats, so they
// are compared with a tiny limit and not with 0.
float kvSelectLayer::fitVisibleHeight() const {
    const AutoFit* fit = kvMainControl::getInst()->getAutoFit();
    if (fit->offsetY >= 0.00001f) return 800;
    if (fit->offsetX < 0.00001f) return windowSize.height;
    return GameConfig::getInst()->defaultHeight + 2 * fit->marginY;
}

void kvSelectLayer::fitToWindow() {
    // The window changed shape (a resized desktop window): the bars stay at the top edge and
    // the page inside its new bounds.
    windowSize = pw::Director::getInstance()->getWinSize();
    visibleHeight = fitVisibleHeight();
    if (mapTop) mapTop->setPosition(240, visibleHeight);
    if (topBar) topBar->setPosition(240, visibleHeight);
    pw::Size pageSize = page->getContentSize();
    // The limits are the window size less the page size: a window of 480 by 800 over a page of 480
    // by 4000 gives (0, -3200), the offset at which the page's top edge meets the window's.
    scroller.setBounds(pw::Vec2(windowSize.width - pageSize.width,
                                windowSize.height - pageSize.height));
    // The old position is kept so that the clouds can be moved by the same amount as the page. If
    // clamping shifts the page by 100, the cloud layer shifts by 100 too and stays over the same
    // levels.
    pw::Vec2 before = page->getPosition();
    page->setPosition(scroller.clamp(before));
    if (cloudLayer) cloudLayer->setPosition(cloudLayer->getPosition() + page->getPosition() - before);
}

// --- the bars -------------------------------------------------------------------------------

void kvSelectLayer::setUpMapTop() {
    // A layout without this bar leaves the pointer null, and the per-frame code checks for that.
    mapTop = widget(root, "maptop");
    if (!mapTop) return;
    GameConfig* config = GameConfig::getInst();
    mapTop->setPosition(240, visibleHeight);
    if (Widget* gift = widget(mapTop, "xinshoulibao")) {
        // Once the start gift is gone its whole group is taken out. If it goes while the map is
        // open, update() hides the group instead.
        if (config->hasStartGift) {
            if (Widget* button = widget(gift, "xinshoubtn")) {
                // The turns add up to 0 (10 - 20 + 20 - 20 + 10), so the button does not drift as
                // the shake repeats. One round is half a second of shaking and a rest of 2 s.
                button->runAction(pw::RepeatForever::create(pw::Sequence::create(
                    pw::RotateBy::create(0.05f, 10), pw::RotateBy::create(0.1f, -20),
                    pw::RotateBy::create(0.1f, 20), pw::RotateBy::create(0.1f, -20),
                    pw::EaseBackOut::create(pw::RotateBy::create(0.15f, 10)),
                    pw::DelayTime::create(2))));
                connect(button, &kvSelectLayer::giftBtnCallBack);
            }
            if (Widget* light = widget(gift, "guang"))
                light->runAction(pw::RepeatForever::create(pw::RotateBy::create(1, 90)));
            if (auto* sale = dynamic_cast<pw::ui::ImageView*>(widget(gift, "sale")))
                sale->loadTexture(languagePicture("lh_sale2"), pw::ui::TextureResType::PLIST);
        } else {
            gift->removeFromParent();
        }
    }
    if (Widget* mask = widget(mapTop, "mask")) mask->setVisible(false);
    if (Widget* video = widget(mapTop, "vediobtn")) {
        video->setTouchEnabled(true);
        pw::Armature* shine = pw::Armature::create("tx_anniu2");
        shine->getAnimation()->play("button");
        pw::Size size = video->getContentSize();
        shine->setPosition(size.width / 2, size.height / 2);
        // As a child of the button, the shine is hidden and shown along with it.
        video->addChild(shine);
        // This is the state at build time; update() checks again every five seconds, since a video
        // can become available later.
        video->setVisible(videoAvailable());
        connect(video, &kvSelectLayer::vedioBtnCallBack);
        if (auto* free = dynamic_cast<pw::ui::ImageView*>(widget(video, "free")))
            free->loadTexture(languagePicture("vediobtnfree"), pw::ui::TextureResType::PLIST);
    }
    if (Widget* lucky = widget(mapTop, "luckyBtn")) {
        connect(lucky, &kvSelectLayer::luckBtnCallBack);
        if (Widget* wheel = widget(lucky, "wheel"))
            wheel->runAction(pw::RepeatForever::create(pw::RotateBy::create(1, 40)));
        if (auto* label = dynamic_cast<pw::ui::ImageView*>(widget(lucky, "btn")))
            label->loadTexture(languagePicture("ZPTB_AN"), pw::ui::TextureResType::PLIST);
        // The mark needs both the free spin and a video to pay for it, the same condition on which
        // the wheel popup offers the spin free.
        if (Widget* dot = widget(lucky, "hongdi"))
            dot->setVisible(videoAvailable() && config->luckyWheelFree);
    }
}

void kvSelectLayer::setUpTopBar() {
    topBar = widget(root, "top");
    if (!topBar) return;
    topBar->setPosition(240, visibleHeight);
    // The bar takes the touches on it: no level hidden under it starts from there.
    topBar->setTouchEnabled(true);
    connect(widget(widget(topBar, "addgold"), "addbtn"), &kvSelectLayer::shopBtnClick);
    connect(widget(widget(topBar, "addtili"), "addbtn"), &kvSelectLayer::addTiliCallBack);
    // The layout's own texts are replaced right away, so the bar does not wait for the first
    // one-second refresh.
    updateGold();
    refreshTiliNum();
    showStarTotals();
}

// Sets the stars earned, summed over the levels, against a ceiling of three per level: 40 levels
// make 120.
void kvSelectLayer::showStarTotals() {
    GameConfig* config = GameConfig::getInst();
    int have = 0;
    for (const LevelData& level : config->levels)
        have += level.passedStars;
    setText(widget(topBar, "total_stars"), std::to_string(3 * config->TotalLevel));
    setText(widget(topBar, "have_stars"), std::to_string(have));
}

void kvSelectLayer::updateGold() {
    if (!topBar) return;
    setText(widget(widget(topBar, "addgold"), "goldtext"),
            std::to_string(Resource::getInstance()->getGold()));
}

// Shows one of three states: unlimited stamina with its countdown, stamina still recovering, or
// full. It is called again and again on the same widgets, so each branch has to set the visibility
// that another branch may have changed.
void kvSelectLayer::refreshTiliNum() {
    Widget* tili = topBar ? widget(topBar, "addtili") : nullptr;
    if (!tili) return;
    kvMainControl* control = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    Widget* number = widget(tili, "tilitext");
    Widget* plus = widget(tili, "addbtn");
    Widget* infinite = widget(tili, "infinite");
    Widget* time = widget(tili, "time");
    char text[32];
    int unlimited = control->getCurTiliRewardTime();
    if (unlimited > 0) {
        if (number) number->setVisible(false);
        if (plus) plus->setVisible(false);
        if (infinite) infinite->setVisible(true);
        // Hours, minutes and seconds: 3725 reads "1:02:05".
        std::snprintf(text, sizeof text, "%d:%02d:%02d", unlimited / 3600, unlimited / 60 % 60,
                      unlimited % 60);
        setText(time, text);
        return;
    }
    int stamina = control->getCurTiliNum();
    int one = config->OneTiliNum;
    if (number) {
        number->setVisible(true);
        setText(number, std::to_string(one > 0 ? stamina / one : 0));
    }
    if (infinite) infinite->setVisible(false);
    if (stamina < config->MaxTiliNum) {
        // The remainder of what is missing is the wait for the next point, not for the full bar.
        // With 240 seconds per point, a ceiling of 1200 and 500 in hand, 700 are missing, which
        // leaves 220 and reads "3:40".
        int wait = config->MaxTiliNum - stamina;
        if (one > 0) wait %= one;
        std::snprintf(text, sizeof text, "%d:%02d", wait / 60, wait % 60);
        setText(time, text);
        if (plus) plus->setVisible(true);
    } else {
        setText(time, "FULL");
        if (plus) plus->setVisible(false);
    }
}

// Gives an icon a sparkle, a short swell and a sound. An icon that is missing or has no parent
// gets none of them, the sound included.
void kvSelectLayer::playIconEffect(pw::Node* icon, const char* sound) {
    if (!icon || !icon->getParent()) return;
    pw::ParticleSystem* sparkle = pw::ParticleSystem::create("res/particle/starsflash.plist");
    // The sparkle removes itself when it ends, so no pointer to it is kept.
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(icon->getPosition());
    icon->getParent()->addChild(sparkle, icon->getLocalZOrder() + 1);
    // A second gain may arrive in the middle of the swell. Stopping the old motion and restoring
    // the scale makes the new one start from normal size.
    icon->stopAllActions();
    icon->setScale(1);
    icon->runAction(
        pw::Sequence::create(pw::ScaleTo::create(0.1f, 1.1f), pw::ScaleTo::create(0.1f, 1.0f)));
    qzGameSound::playEffect(sound);
}

void kvSelectLayer::addGoldEffect() {
    // The number is brought up to date first, so it is right even if the icon for the effect is
    // missing.
    updateGold();
    playIconEffect(widget(widget(topBar, "addgold"), "goldpic"), "res/music/coin_add.mp3");
}

void kvSelectLayer::addTiliEffect() {
    refreshTiliNum();
    playIconEffect(widget(widget(topBar, "addtili"), "tiliimg"), "res/music/addBubble.mp3");
}

// An index outside the buttons built gives null, which the callers take as a level with no button.
pw::ui::Widget* kvSelectLayer::getLevelButton(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levelButtons.size())) return nullptr;
    return levelButtons[static_cast<size_t>(levelIndex)];
}

// --- the buttons of the bars -------------------------------------------------------------------

void kvSelectLayer::shopBtnClick(pw::Ref*, TouchEventType type) {
    // A press reports several touch types; acting on the end alone opens the shop once per tap.
    // The other button handlers here filter in the same way.
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect(kClick);
    kvMainControl::getInst()->addShopLayer(2);
}

void kvSelectLayer::addTiliCallBack(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect(kClick);
    kvMainControl::getInst()->addBuyTiliUI(nullptr, 0);
}

void kvSelectLayer::luckBtnCallBack(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect(kClick);
    kvMainControl::getInst()->addLuckyWheelUI();
}

void kvSelectLayer::giftBtnCallBack(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect(kClick);
    kvMainControl::getInst()->addGiftLayer(0, 0, 0);
}

void kvSelectLayer::vedioBtnCallBack(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect(kClick);
    openVedioLayer();
}

void kvSelectLayer::backBtnClick(pw::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    qzGameSound::playEffect(kClick);
    kvMainControl* control = kvMainControl::getInst();
    control->computeScreenFit();
    control->toStartScene();
}

void kvSelectLayer::onKeyReleased(pw::KeyCode key, pw::Event* event) {
    // The back key goes through the button's own handler, so both leave the map in the same way.
    // The event is then stopped, so that listeners after this one do not act on the same key.
    if (key != pw::KeyCode::KEY_BACK) return;
    backBtnClick(this, TouchEventType::ENDED);
    if (event) event->stopPropagation();
}

// --- placing the page and the marker -------------------------------------------------------------

void kvSelectLayer::placePageAtLevel(int level) {
    // Moves the page so that the level's button lands in the middle of the visible area, with 240
    // as half the design width. A button at (100, 2000) with a height of 800 asks for (140,
    // -1600), and clamping then keeps the page within its bounds.
    Widget* button = getLevelButton(level);
    if (!button || !page) return;
    pw::Vec2 at = button->getPosition();
    pw::Vec2 position = scroller.clamp(pw::Vec2(240 - at.x, visibleHeight / 2 - at.y));
    page->setPosition(position);
    // The clouds start at the page's own position, and fitToWindow() later moves both by equal
    // steps.
    if (cloudLayer) cloudLayer->setPosition(position);
}

// Puts the marker at half the button's height above its position and makes the level the chosen
// one. For a level without a button neither changes, and the marker is returned where it stood;
// the result is null if the layout has none.
pw::Node* kvSelectLayer::placeMarker(int level) {
    Widget* button = getLevelButton(level);
    if (!arcView || !button) return arcView;
    chosenLevel = level;
    pw::Vec2 at = button->getPosition();
    // The old bobbing has to stop first, or two endless motions would add up on the same node. The
    // new one goes 10 up and 10 down, so it ends each round where it began.
    arcView->stopAllActions();
    arcView->setPosition(at.x, at.y + button->getContentSize().height / 2);
    arcView->runAction(pw::RepeatForever::create(pw::Sequence::create(
        pw::MoveBy::create(0.3f, pw::Vec2(0, 10)), pw::MoveBy::create(0.3f, pw::Vec2(0, -10)))));
    return arcView;
}

// --- the per-frame step --------------------------------------------------------------------------

void kvSelectLayer::update(float dt) {
    pw::Size window = pw::Director::getInstance()->getWinSize();
    // The size is compared every frame, so a resize is dealt with before the scrolling below uses
    // the bounds.
    if (window.width != windowSize.width || window.height != windowSize.height) fitToWindow();
    checkVideoReward();
    // The wait ends on the first frame without a daily reward popup in the scene. The flag is
    // cleared before the sequence starts, so it starts once.
    if (waitingForDailyReward &&
        !pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kDailyReward)) {
        waitingForDailyReward = false;
        playStartAction();
    }
    oneSecondTimer += dt;
    if (oneSecondTimer >= 1) {
        // The timer restarts from 0 and drops the excess, so a long frame causes one refresh and
        // not several. The stamina is read anew from the control, so no time is lost on the
        // display.
        oneSecondTimer = 0;
        refreshTiliNum();
        GameConfig* config = GameConfig::getInst();
        if (Widget* gift = mapTop ? widget(mapTop, "xinshoulibao") : nullptr)
            gift->setVisible(config->hasStartGift);
        loadCloudLayer();
        if (Widget* dot = mapTop ? widget(mapTop, "hongdi") : nullptr)
            dot->setVisible(videoAvailable() && config->luckyWheelFree);
    }
    fiveSecondTimer += dt;
    // The video button is checked on its own slower beat, apart from the texts above.
    if (fiveSecondTimer >= 5) {
        fiveSecondTimer = 0;
        if (Widget* video = mapTop ? widget(mapTop, "vediobtn") : nullptr)
            video->setVisible(videoAvailable());
    }
    stepScroll(dt);
}
