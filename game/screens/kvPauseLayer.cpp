// The pause popup: its two boards, the sound switches, and the ways on (resume, replay and
// quit, with the stamina hand-back before the first shot and the confirmation after it).

#include "game/screens/kvPauseLayer.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Widget.h"
#include "game/app/ColourSymbols.h"
#include "game/app/PlayScreenControls.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/SoundSwitch.h"
#include "game/app/kvGameLayer.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "game/screens/PopupKit.h"

using namespace pw;
using playscreen::findNode;

namespace {

// Does nothing when there is no ad control, so callers need no check of their own.
void sendAd(EADTYPE type) {
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->onAdEvent(type);
}

// Hides the native ad and shows the banner again. playPauseRemoveAnim() and leaveLevel() both call
// it, so an exit through the confirmation runs it twice; the second call asks for the same state.
void restoreBanner() {
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) {
        ads->hideNativeAd();
        ads->setBannerVisible(true);
    }
}

// The new count is written to the store at once, so the value in GameConfig and the stored one
// move together. Without a config nothing is counted or written.
void countDailyTili() {
    GameConfig* config = GameConfig::getInst();
    if (!config) return;
    ++config->dailyTiliCnt;
    UserDefault::getInstance()->setIntegerForKey(StoreKey::kDailyTiliCnt, config->dailyTiliCnt);
}

// Null when there is no main control, no game layer, or a game layer that is not a
// PlayScreenControls. The callers then take the shot clock as not running and skip the resume.
PlayScreenControls* playScreen() {
    kvMainControl* mc = kvMainControl::getInst();
    return mc ? dynamic_cast<PlayScreenControls*>(mc->getGameLayer()) : nullptr;
}

}  // namespace

kvPauseLayer* kvPauseLayer::create() {
    return createAutoreleased<kvPauseLayer>();
}

bool kvPauseLayer::init() {
    if (!kvPopupLayer::init()) return false;
    visibleHeight = popupkit::visibleHeight();
    GameConfig* config = GameConfig::getInst();
    // The pause ad is asked for only once maxLevel has passed 4: at 4 there is none, at 5 there is
    // one.
    if (config && config->maxLevel > 4) sendAd(AD_PAUSE);
    root = popupkit::addLayout(this, "pauseLayer.ExportJson");
    board = findNode(root, "board");
    htboard = findNode(root, "htboard");

    if (htboard) htboard->setVisible(false);
    // The tag is read at the click and not here, because display() writes it later, when it knows
    // whether the player is quitting or replaying.
    popupkit::onClick(findNode(htboard, "exitBtn"), [this] {
        Node* exit = findNode(htboard, "exitBtn");
        exitGameCallBack(exit ? exit->getTag() : 0);
    });
    popupkit::onClick(findNode(htboard, "playBtn"), [this] { continueGameCallBack(); });
    playscreen::setText(findNode(htboard, "text_play"), popupkit::label("Text_PlayOn"));
    const std::string suffix = playscreen::languageSuffix() + ".png";
    playscreen::loadFrame(findNode(htboard, "text_img_ht"), "tuichu_tishi" + suffix);
    playscreen::loadFrame(findNode(htboard, "text_img_quit"), "tuichu_quit" + suffix);
    playscreen::loadFrame(findNode(htboard, "text_img_replay"), "tuichu_replay" + suffix);

    // currentLevel counts from zero, so 0 shows as "LV 1"; a missing config shows the same.
    playscreen::setText(findNode(board, "levelnum"),
                        playscreen::format("LV %d", (config ? config->currentLevel : 0) + 1));
    // Both buttons are looked up under the first board. display() uses them only while confirmMode
    // is 0, before that board can be shrunk away.
    musicButton = findNode(board, "bgSoundBtn");
    effectsButton = findNode(board, "effectSoundBtn");
    popupkit::onClick(musicButton, [this] { bgSoundEvent(); });
    popupkit::onClick(effectsButton, [this] { effectEvent(); });
    auto* symbols = dynamic_cast<ui::Widget*>(findNode(board, "symbolsBtn"));
    popupkit::onClick(symbols, [symbols] { ColourSymbols::flipSwitch(symbols); });
    popupkit::onClick(findNode(board, "resumeBtn"), [this] { resumeCallback(); });
    popupkit::onClick(findNode(board, "restartBtn"), [this] { restartCallback(); });
    popupkit::onClick(findNode(board, "menuBtn"), [this] { menuCallback(); });

    popupkit::swallowTouches(this);
    return true;
}

// Serves both boards, with confirmMode choosing. At 0 the first board drops in; menuCallback() and
// restartCallback() set 1 or 2 and call this again to bring in the confirmation.
void kvPauseLayer::display() {
    if (confirmMode == 0) {
        showSoundSwitch(dynamic_cast<ui::Widget*>(effectsButton), SoundSwitch::Effects);
        showSoundSwitch(dynamic_cast<ui::Widget*>(musicButton), SoundSwitch::Music);
        ColourSymbols::showSwitch(dynamic_cast<ui::Widget*>(findNode(board, "symbolsBtn")));
        if (!board) return;
        // The resting place is read before the board is moved up: a home at y 400 starts from 800
        // and slides back. A second call during the slide would take a halfway point for home.
        const Vec2 home = board->getPosition();
        board->setPosition(home.x, home.y + 400);
        board->runAction(EaseBackOut::create(MoveTo::create(0.3f, home)));
        return;
    }
    if (!htboard) return;
    // Starts at the top of the visible area and settles a little above its middle: with a visible
    // height of 800 it moves from 800 to 440.
    htboard->setPosition(htboard->getPositionX(), visibleHeight);
    htboard->setVisible(true);
    htboard->runAction(EaseBackOut::create(
        MoveTo::create(0.3f, Vec2(htboard->getPositionX(), 0.55f * visibleHeight))));
    // The exit button carries the mode to exitGameCallBack(): 1 quits, 2 replays.
    if (Node* exit = findNode(htboard, "exitBtn")) exit->setTag(confirmMode);
    const bool replay = confirmMode == 2;
    if (Node* n = findNode(htboard, "text_img_replay")) n->setVisible(replay);
    if (Node* n = findNode(htboard, "text_img_quit")) n->setVisible(!replay);
    playscreen::setText(findNode(htboard, "text_title"),
                        popupkit::label(replay ? "Title_ReplayLevel" : "Title_QuitLevel"));
}

// ---- leaving the boards -------------------------------------------------------------------

void kvPauseLayer::playPauseRemoveAnim() {
    // Two ways out. With confirmMode set, only the first board shrinks and removes itself while
    // the popup stays to show the confirmation. With confirmMode at 0, the board slides up and the
    // whole popup follows it out.
    stopAllActions();
    if (board && confirmMode != 0) {
        board->stopAllActions();
        board->runAction(
            Sequence::create(ScaleTo::create(0.1f, 0.01f), RemoveSelf::create(), nullptr));
        // The board removes itself when the shrink ends, so the pointer is dropped now and later
        // calls cannot reach a removed node.
        board = nullptr;
    } else {
        if (board) {
            board->stopAllActions();
            board->runAction(EaseBackIn::create(MoveTo::create(
                0.3f, Vec2(board->getPositionX(), popupkit::windowSize().height + 400))));
        }
        leaving = true;
        // The wait of 0.35 s outlasts the 0.3 s slide, so the popup is not taken away with its
        // board still moving.
        runAction(Sequence::create(DelayTime::create(0.35f), RemoveSelf::create(), nullptr));
    }
    restoreBanner();
}

// Leaves the banner alone: confirmMode becomes non-zero only in the two callbacks that run
// playPauseRemoveAnim() right after, and that has restored the banner already.
void kvPauseLayer::playHtRemoveAnim() {
    if (htboard) {
        htboard->stopAllActions();
        htboard->runAction(EaseBackIn::create(
            MoveTo::create(0.2f, Vec2(htboard->getPositionX(), popupkit::windowSize().height))));
    }
    leaving = true;
    runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), nullptr));
}

// Unlike onBackKey(), this does not resume the level; the caller has to see to that.
void kvPauseLayer::dismiss() {
    if (confirmMode != 0) {
        stopAllActions();
        playHtRemoveAnim();
    } else {
        stopAllActions();
        playPauseRemoveAnim();
    }
}

// ---- the buttons --------------------------------------------------------------------------

void kvPauseLayer::onBackKey() {
    popupkit::click();
    // A second press while the board leaves changes nothing.
    if (popupkit::isBusy(this)) return;
    // confirmMode tells which board is showing. The level resumes right after the animation
    // starts, not when the popup is finally removed.
    if (confirmMode != 0)
        playHtRemoveAnim();
    else
        playPauseRemoveAnim();
    resumePlay();
}

void kvPauseLayer::resumePlay() {
    if (PlayScreenControls* play = playScreen()) play->resume();
}

void kvPauseLayer::resumeCallback() {
    onBackKey();
}

// confirmMode is still set here, so onBackKey() slides out the confirmation and not the first
// board.
void kvPauseLayer::continueGameCallBack() {
    onBackKey();
}

void kvPauseLayer::menuCallback() {
    popupkit::click();
    if (confirmMode != 0) return;
    GameConfig* config = GameConfig::getInst();
    kvMainControl* mc = kvMainControl::getInst();
    PlayScreenControls* play = playScreen();
    const int cost = config ? config->lastTiliCost : 0;
    // The question is asked only if the level start cost stamina and the shot clock runs. A free
    // start leaves at once, even after a shot.
    if (cost > 0 && play && play->isShotClockRunning()) {
        // The mode must be set before the next two calls, since both branch on it: with 0 the
        // popup would remove itself and the first board would come back.
        confirmMode = 1;
        playPauseRemoveAnim();
        display();
        return;
    }
    // A negative cost hands stamina back: a start that cost 5 calls useTili(-5).
    if (cost > 0 && mc) mc->useTili(-cost);
    // The popup goes now: it lives on to the end of this handler.
    retain();
    leaveLevel();
    countDailyTili();
    if (mc) mc->toChooseScene(false, false);
    // Must stay last, as it may destroy the popup; nothing after it may touch a member.
    release();
}

void kvPauseLayer::restartCallback() {
    popupkit::click();
    if (popupkit::isBusy(this) || confirmMode != 0) return;
    GameConfig* config = GameConfig::getInst();
    kvMainControl* mc = kvMainControl::getInst();
    PlayScreenControls* play = playScreen();
    const int cost = config ? config->lastTiliCost : 0;
    // The same test as in menuCallback(), with mode 2 so that the confirmation offers a replay.
    if (cost > 0 && play && play->isShotClockRunning()) {
        confirmMode = 2;
        playPauseRemoveAnim();
        display();
        return;
    }
    if (cost > 0 && mc) mc->useTili(-cost);
    Node* restart = findNode(board, "restartBtn");
    // Without a confirmation the tag comes from the layout's restart button. A missing button
    // gives 0, which replays.
    exitGameCallBack(restart ? restart->getTag() : 0);
}

void kvPauseLayer::exitGameCallBack(int tag) {
    // Tags 1 and 2, the values display() stores, add one count here on top of the one after
    // leaveLevel(). Tag 0 adds only the later one.
    if (tag == 1 || tag == 2) countDailyTili();
    popupkit::click();
    retain();
    leaveLevel();
    countDailyTili();
    kvMainControl* mc = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (mc && config) {
        if (tag == 1) {
            mc->toChooseScene(false, false);
        } else if (mc->getCurTiliRewardTime() <= 0 &&
                   mc->getCurTiliNum() < 5 * config->OneTiliNum) {
            mc->addBuyTiliUI(mc->toChooseScene(false, false), 0.2f);
        } else {
            mc->computeScreenFit();
            // Cleared before the game scene is requested, so the replay does not begin with the
            // last try's booster choices.
            config->clearPropChoose();
            mc->toGameScene();
        }
    }
    release();
}

// Callers must retain() the popup first, because leaving the parent can drop the last reference
// while their handler is still running.
void kvPauseLayer::leaveLevel() {
    removeFromParent();
    kvMainControl* mc = kvMainControl::getInst();
    if (mc) mc->computeScreenFit();
    restoreBanner();
    GameConfig* config = GameConfig::getInst();
    // Reported from one, like the number on the board: currentLevel 0 is sent as "Level_1".
    const int level = (config ? config->currentLevel : 0) + 1;
    if (qzGameAdControl* ads = qzGameAdControl::getInst())
        ads->onStatisticsEvent("TRACK_FAILD_LEVEL", playscreen::format("Level_%d", level).c_str(),
                               0, 0);
}

void kvPauseLayer::bgSoundEvent() {
    flipSoundSwitch(dynamic_cast<ui::Widget*>(musicButton), SoundSwitch::Music);
}

void kvPauseLayer::effectEvent() {
    flipSoundSwitch(dynamic_cast<ui::Widget*>(effectsButton), SoundSwitch::Effects);
}
