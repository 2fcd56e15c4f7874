// The start screen: its buttons, the switches, the back key, and the way into the levels.
#include "game/screens/kvStartScene.h"

#include <cstdlib>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/app/ColourSymbols.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/SoundSwitch.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvRatePolicy.h"
#include "game/app/qzGameSound.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGamePluginService.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"

using namespace pw;

namespace {

// How often the start screen has been entered since the process started.
int startlogCount = 0;

const char* const kClick = "res/music/click.wav";

// The game-services codes of the start screen.
constexpr int kSignIn = 101;
// onEnter() also sends this code on the first entry, with a last argument of 1 where the button
// sends 0.
constexpr int kSignOut = 100;
constexpr int kLeaderboard = 102;

void click() {
    qzGameSound::playEffect(kClick);
}

}  // namespace

// Returns null if init() fails, after deleting the half-built layer. On success the layer is
// autoreleased, so the caller must add it to a parent or retain it.
kvStartScene* kvStartScene::create() {
    auto* layer = new kvStartScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvStartScene::~kvStartScene() {
    // Gives back the reference that init() took.
    if (keyListener) keyListener->release();
}

bool kvStartScene::init() {
    if (!Layer::init()) return false;
    keyListener = EventListenerKeyboard::create();
    // Held by the scene itself, because onExit() unregisters the listener and the next onEnter()
    // registers the same one again. Without this reference it could be gone by then.
    keyListener->retain();
    // The back key asks the host to close the game; the event goes on to whoever is below.
    keyListener->onKeyReleased = [this](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) menuCloseCallback();
    };

    root = playscreen::loadLayout("startLayer.ExportJson");
    if (root) addChild(root);
    musicButton = dynamic_cast<ui::Button*>(playscreen::findNode(root, "bgSoundBtn"));
    effectsButton = dynamic_cast<ui::Button*>(playscreen::findNode(root, "effectSoundBtn"));
    signButton = dynamic_cast<ui::Button*>(playscreen::findNode(root, "googlePlusBtn"));

    connect("puzzleBtn", &kvStartScene::puzzleCallback);
    connect("easyBtn", &kvStartScene::easyCallback);
    connect("normalBtn", &kvStartScene::normalCallback);
    connect("accradeBtn", &kvStartScene::accradeCallback);
    connect("hardBtn", &kvStartScene::hardCallback);
    connect("chapterBtn", &kvStartScene::chapterCallback);
    connect("clearBtn", &kvStartScene::clearCallback);
    connect("bgSoundBtn", &kvStartScene::bgSoundEvent);
    connect("effectSoundBtn", &kvStartScene::effectEvent);
    // Wired by hand because connect() takes only member functions of this class, and the switch
    // needs its own widget passed in.
    if (auto* symbols = dynamic_cast<ui::Widget*>(playscreen::findNode(root, "symbolsBtn"))) {
        symbols->addTouchEventListener([symbols](Ref*, ui::TouchEventType type) {
            if (type == ui::TouchEventType::ENDED) ColourSymbols::flipSwitch(symbols);
        });
    }
    connect("googlePlusBtn", &kvStartScene::signCallback);
    connect("leaderboardBtn", &kvStartScene::leaderboardCallback);
    connect("shareBtn", &kvStartScene::shareCallback);
    connect("likeBtn", &kvStartScene::likeCallback);
    connect("facebookBtn", &kvStartScene::facebookCallback);

    float windowHeight = Director::getInstance()->getWinSize().height;
    float designHeight = GameConfig::getInst() ? GameConfig::getInst()->defaultHeight : 800;
    kvMainControl* control = kvMainControl::getInst();
    // The part of the window the fit leaves visible, measured against the design height, or the
    // whole window without a main control. animate() uses it to place the mascot and the social
    // bar.
    float h =
        control ? control->getAutoFit()->visibleHeight(windowHeight, designHeight) : windowHeight;
    animate(h);
    return true;
}

// Ties a button in the layout to a member function. A name that is missing or is not a widget is
// passed over, so a layout may leave buttons out. Only a touch that ends on the button fires, not
// the press or a cancelled touch.
void kvStartScene::connect(const char* name, void (kvStartScene::*handler)()) {
    auto* widget = dynamic_cast<ui::Widget*>(playscreen::findNode(root, name));
    if (!widget) return;
    widget->addTouchEventListener([this, handler](Ref*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED) (this->*handler)();
    });
}

// Sets the start positions and begins the endless motions. `h` is the visible height, while the
// title, leaf and grass go by the full window height. Parts absent from the layout are skipped.
void kvStartScene::animate(float h) {
    Size window = Director::getInstance()->getWinSize();
    if (Node* button = playscreen::findNode(root, "puzzleBtn")) {
        // Kept tiny and hidden for half a second, then it springs to full size.
        button->setScale(0.01f);
        button->setVisible(false);
        button->runAction(Sequence::create(
            DelayTime::create(0.5f), Show::create(), EaseElasticOut::create(ScaleTo::create(1, 1)),
            CallFuncN::create([](Node* n) {
                n->runAction(RepeatForever::create(
                    Sequence::create(DelayTime::create(2), ScaleTo::create(0.1f, 1.2f),
                                     EaseElasticOut::create(ScaleTo::create(0.5f, 1)))));
            })));
    }
    if (Node* title = playscreen::findNode(root, "titlePic")) {
        // The resting place is read before the title is moved above the window's top edge, from
        // where it drops back.
        Vec2 rest = title->getPosition();
        title->setPosition(rest.x, window.height + title->getContentSize().height / 2);
        title->runAction(EaseBackOut::create(MoveTo::create(0.5f, rest)));
        // Runs alongside the drop: one action changes the position and the other the scale, so
        // they do not disturb each other.
        title->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.5f, 0.93f, 0.87f),
                                                                ScaleTo::create(2, 0.9f, 0.93f))));
    }
    Node* small = playscreen::findNode(root, "mascotSmall");
    Node* shadow = playscreen::findNode(root, "mascotShadow");
    Node* big = playscreen::findNode(root, "mascotBig");
    Node* social = playscreen::findNode(root, "socialBar");
    // On tall screens these parts move down by half of the extra height: with h = 900 they go 50
    // lower. At 800 or less they keep the layout's places.
    if (h > 800) {
        for (Node* n : {small, shadow, big, social}) {
            if (n) n->setPositionY(n->getPositionY() - (h - 800) / 2);
        }
    }
    if (small) {
        // The two moves cancel out, so the mascot floats without drifting away from its place.
        small->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(1.5f, Vec2(0, 15)), MoveBy::create(1.5f, Vec2(0, -15)))));
    }
    if (shadow) {
        // The layout's scale is read first because ScaleTo takes absolute values. The 1.5 s halves
        // match the mascot's, so the shadow shrinks as it rises and grows as it sinks.
        float sx = shadow->getScaleX(), sy = shadow->getScaleY();
        shadow->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(1.5f, 0.85f * sx, 0.85f * sy), ScaleTo::create(1.5f, sx, sy))));
    }
    if (Node* cloud = playscreen::findNode(root, "cloudleft")) {
        cloud->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(3, Vec2(-20, 0)), MoveBy::create(3, Vec2(20, 0)))));
    }
    // A round takes 5 s against 6 s for the left cloud, so the two meet in step only every 30 s.
    if (Node* cloud = playscreen::findNode(root, "cloudright")) {
        cloud->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(2.5f, Vec2(-15, 0)), MoveBy::create(2.5f, Vec2(15, 0)))));
    }
    Node* leaf = playscreen::findNode(root, "frontleaf");
    Node* grass = playscreen::findNode(root, "bg_grass");
    // Anchored at the middle of its lower edge, so the scaling below makes the leaf grow upwards
    // from its base.
    if (leaf) leaf->setAnchorPoint(Vec2(0.5f, 0));
    for (Node* n : {leaf, grass}) {
        if (!n) continue;
        // A window 960 high puts both at y -80 with a scale of 1.2. The scale is applied at any
        // height, and in a window of 800 it is 1.
        if (h > 800) n->setPositionY((800 - window.height) / 2);
        n->setScale(window.height / 800);
    }
    playscreen::addParticle(this, "res/particle/starFlash.plist", Vec2(240, 700), -5, false);
    if (Node* list = playscreen::findNode(root, "rewardlist")) list->setVisible(false);
}

// Brings the switches and the sign-in button in line with the stored settings. Without a config
// the player counts as signed out.
void kvStartScene::display() {
    showSoundSwitch(effectsButton, SoundSwitch::Effects);
    showSoundSwitch(musicButton, SoundSwitch::Music);
    ColourSymbols::showSwitch(dynamic_cast<ui::Widget*>(playscreen::findNode(root, "symbolsBtn")));
    GameConfig* config = GameConfig::getInst();
    setSign(config ? config->signStatus.load() : 0);
}

void kvStartScene::setSign(int value) {
    // Only a status of 1 lights the button; any other value leaves it dim.
    if (signButton) signButton->setBright(value == 1);
}

void kvStartScene::onEnter() {
    Layer::onEnter();
    // Registered on each entry and removed in onExit(), so the back key reaches this screen only
    // while it is in a running scene.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener, this);
    // The count outlives the scene object, so coming back to the start screen does not send the
    // event again. It goes up even when there was no service to tell.
    if (startlogCount == 0) {
        if (qzGamePluginService* plugins = qzGamePluginService::getInst())
            plugins->onGameEvent(kSignOut, 0, 1);
    }
    ++startlogCount;
}

void kvStartScene::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
    Layer::onExit();
}

// ---- buttons ----------------------------------------------------------------------------

void kvStartScene::menuCloseCallback() {
    click();
    qzGameAdControl* ads = qzGameAdControl::getInst();
    // The game ends only when the ad control answers the exit event with something other than
    // zero. With zero, or with no ad control, it keeps running.
    if (ads && ads->onAdEvent(AD_EXIT) != 0) Director::getInstance()->end();
}

void kvStartScene::puzzleCallback() {
    click();
    GameConfig* config = GameConfig::getInst();
    kvMainControl* control = kvMainControl::getInst();
    if (!config || !control) return;
    // Set before the branch below, so the map and the first level both start in this mode.
    config->gameMode = 0;
    UserDefault* store = UserDefault::getInstance();
    // The stored flag reads the other way round from its name: false, the default, means the app
    // has not been started into a level yet, and true sends the player to the map.
    if (store->getBoolForKey(StoreKey::kFirstUseApp, false)) {
        control->toChooseScene(false, false);
        return;
    }
    // The very first start goes straight into the first level, without the map. The play
    // screen spends that level start's stamina; it is not spent a second time here.
    store->setBoolForKey(StoreKey::kFirstUseApp, true);
    // The start popup, where boosters are chosen, is bypassed here, so earlier choices are cleared
    // before the level opens.
    config->clearPropChoose();
    control->toGameScene();
}

// Goes straight to the game scene on each tap. It neither reads nor sets the first-use flag, so
// puzzleCallback() still treats its own first tap as the first start.
void kvStartScene::easyCallback() {
    click();
    if (GameConfig* config = GameConfig::getInst()) config->gameMode = 0;
    if (kvMainControl* control = kvMainControl::getInst()) control->toGameScene();
}

void kvStartScene::bgSoundEvent() {
    flipSoundSwitch(musicButton, SoundSwitch::Music);
}

void kvStartScene::effectEvent() {
    flipSoundSwitch(effectsButton, SoundSwitch::Effects);
}

void kvStartScene::signCallback() {
    click();
    GameConfig* config = GameConfig::getInst();
    qzGamePluginService* plugins = qzGamePluginService::getInst();
    if (!plugins) return;
    // One button does both: status 0 asks to sign in, and any other status, or no config, asks to
    // sign out. The button's look is not changed here; setSign() does that.
    plugins->onGameEvent(config && config->signStatus == 0 ? kSignIn : kSignOut, 0, 0);
}

void kvStartScene::leaderboardCallback() {
    click();
    if (qzGamePluginService* plugins = qzGamePluginService::getInst())
        plugins->onGameEvent(kLeaderboard, 0, 0);
}

void kvStartScene::shareCallback() {
    click();
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->onShareEvent(SHARE_GAME);
}

void kvStartScene::likeCallback() {
    click();
    kvRatePolicy::rate();
}

void kvStartScene::facebookCallback() {
    click();
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->linkFaceBook();
}
