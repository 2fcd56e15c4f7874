// The end of a level on the play screen: the goal check, the ten-shots warning, the win
// banner, the bonus shots fired after a win, the revive offer, the hand-over to the finish
// popup, and the two creatures of the bottom panel.

#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/screens/kvFinishLayer.h"

using namespace pw;

namespace {

// Takes a level from its last shots to the finish popup. After a win, updateShootLastBB runs once
// per frame: it fires waiting bubbles through shootLastBubble and scores each one when its climb
// slows. For a revive, buildRevivePanel must run first, because showReviveOffer only prepares the
// panel it left in revivePanel. The panel's two buttons lead either to reviveGame, which resumes
// play, or to closeContinueUI, which ends the level as lost through finishLevel. The flags
// reviveOfferOpen and levelOver are shared by these handlers, so that an offer is answered once
// and a level ends once.
constexpr int kLauncherCreatureTag = 6000;
constexpr int kSmallCreatureTag = 7000;
constexpr int kTenLeftTag = 100;
// Applied along a direction of length one, so the launch speed is this value divided by the body's
// mass.
constexpr float kBonusImpulse = 100;
constexpr float kBonusSettledSpeed = 22;  // m/s: a bonus bubble below it has risen its last

float windowWidth() {
    return Director::getInstance()->getWinSize().width;
}

// Without an ad control the event is silently dropped. The character pointer handed on belongs to
// value, so it is good only for the duration of the call.
void sendEvent(const char* name, const std::string& value, int a, int b) {
    if (qzGameAdControl* ads = qzGameAdControl::getInst())
        ads->onStatisticsEvent(name, value.c_str(), a, b);
}

// The index counts from zero and the reported name from one: index 0 gives "Level_1".
std::string levelName(int levelIndex) {
    return playscreen::format("Level_%d", levelIndex + 1);
}

}  // namespace

// Only a first revive that was paid by video gives five shots. With revivesBefore at 1 the result
// is ten even if byVideo is still true from the earlier revive.
int GameLayer::reviveShotsFor(int revivesBefore, bool byVideo) {
    return revivesBefore == 0 && byVideo ? 5 : 10;
}

LayerColor* GameLayer::darkBubbleMap(const std::string& name) {
    const float w = windowWidth();
    LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 128), w, boardTopY);
    // Centres the layer on x 240 whatever the window's width: at 640 wide it starts at -80 and
    // ends at 560. Children are placed relative to that left edge, so their centre is half the
    // window's width, not 240.
    dark->setPosition(Vec2(240 - w / 2, 0));
    addChild(dark, 29, name);
    return dark;
}

// ---- ten shots left -----------------------------------------------------------------------

void GameLayer::show10BubbleLeft(int) {
    // A warning still on screen is dropped first, so that repeated calls do not stack two boards.
    removeChildByTag(kTenLeftTag);
    Sprite* board = Sprite::createWithSpriteFrameName("leftboard.png");
    // With the anchor on the right edge, the x given in the moves below is where the board's right
    // side stands.
    board->setAnchorPoint(Vec2(1, 0.5f));
    Sprite* words =
        Sprite::createWithSpriteFrameName("left10" + playscreen::languageSuffix() + ".png");
    words->setPosition(Vec2(62, 52));
    board->addChild(words);
    const float width = board->getContentSize().width;
    const float y = 0.4f * boardTopY;
    // The board starts with its left edge at 480, slides left by its own width until its right
    // edge is at 480, waits two seconds and leaves the same way.
    board->setPosition(Vec2(width + 480, y));
    addChild(board, 30, kTenLeftTag);
    board->runAction(Sequence::create(MoveTo::create(0.6f, Vec2(480, y)), DelayTime::create(2),
                                      MoveBy::create(0.6f, Vec2(width, 0)), RemoveSelf::create()));
    qzGameSound::playEffect("res/music/leftbbhint.mp3");
}

// ---- the win banner -----------------------------------------------------------------------

void GameLayer::showYouWin() {
    LayerColor* dark = darkBubbleMap("");
    reorderChild(dark, 40);
    const float y = 0.68f * boardTopY;
    // The glow and the banner each get a sequence of their own with the same timing, 4.15 seconds
    // in all. The first two seconds are a wait that matches the time the dark layer stays hidden.
    auto moves = [y] {
        return Sequence::create(
            DelayTime::create(2),
            EaseElasticOut::create(MoveTo::create(0.5f, Vec2(windowWidth() / 2, y)), 0.68f),
            DelayTime::create(1.4f), MoveBy::create(0.05f, Vec2(-25, 0)),
            MoveTo::create(0.2f, Vec2(680, y)));
    };
    Sprite* glow = Sprite::createWithSpriteFrameName("adsReward/unlockguang.png");
    glow->setScale(2);
    glow->setPosition(Vec2(0, 0.6f * boardTopY));
    dark->addChild(glow);
    glow->runAction(RepeatForever::create(RotateBy::create(1, 30)));
    glow->runAction(moves());
    Sprite* banner = Sprite::createWithSpriteFrameName("zttx_YouWin.png");
    banner->setPosition(Vec2(-200, y));
    Sprite* words =
        Sprite::createWithSpriteFrameName("zttx_YouWin" + playscreen::languageSuffix() + ".png");
    words->setPosition(Vec2(167, 52));
    banner->addChild(words);
    dark->addChild(banner);
    banner->runAction(moves());
    // Hidden at first, the layer appears after two seconds, just as its children start to move. It
    // removes itself at 4.4 seconds, after their last move has ended, and takes them with it.
    dark->setVisible(false);
    dark->runAction(Sequence::create(DelayTime::create(2), Show::create(), CallFunc::create([] {
                                         qzGameSound::playEffect("res/music/youwinbg_1.mp3");
                                     }),
                                     DelayTime::create(2.4f), RemoveSelf::create()));
}

// ---- bonus shots --------------------------------------------------------------------------

void GameLayer::BonusBubbleRelease::operator()(bubble* b) const {
    // Takes down a bubble that is still owned when its entry is dropped: its parts go first, then
    // the reference. A bubble that has popped gives up its entry beforehand and does not come
    // through here.
    if (!b) return;
    b->removeAll();
    b->release();
}

// The timer restarts from zero rather than carrying the excess over, so a call fires at most one
// shot however long dt is. At 0.016 seconds a frame, a shot goes off on every seventh frame
// (0.112).
void GameLayer::updateShootLastBB(float dt) {
    stateTimer += dt;
    if (stateTimer > 0.1f) {
        shootLastBubble();
        stateTimer = 0;
    }
    // The index moves on only when an entry is kept, because erasing one brings the next entry
    // into the same place.
    for (size_t i = 0; i < bonusBubbles.size();) {
        bubble* b = bonusBubbles[i].get();
        b->update(dt);
        // A bubble without a body counts as settled, otherwise it would stay in the list for good.
        // Only the vertical speed is tested, so a falling bubble, with a negative y, is settled
        // too.
        const bool settled =
            !b->physicsBody || b->physicsBody->GetLinearVelocity().y < kBonusSettledSpeed;
        if (!settled) {
            ++i;
            continue;
        }
        // Copied before the pop starts, so the score appears where the bubble was whatever the
        // erase does to it.
        const Vec2 at = b->drawPosition;
        b->playEraseAnim(0, 0);
        addScore(300, at, 0, b->type);
        // The pop plays on with the view; the bubble itself goes now.
        bonusBubbles[i].release();
        // The list entry has just given up its pointer without running the deleter, so removeAll
        // is skipped and the reference is dropped here by hand. Erasing the emptied entry then
        // releases nothing a second time.
        b->release();
        bonusBubbles.erase(bonusBubbles.begin() + long(i));
    }
}

// Fires the loaded bubble first, straight up, and on later calls the waiting one with some spread.
// The launcher's pointer is cleared as the bubble is taken, because bonusBubbles becomes its
// owner.
void GameLayer::shootLastBubble() {
    bubble* fired = nullptr;
    Vec2 direction(0, 1);
    if (shootBubble) {
        fired = shootBubble;
        shootBubble = nullptr;
    } else if (nextBubble) {
        fired = nextBubble;
        nextBubble = nullptr;
        // Spreads the shots sideways: u from 0 to 1 becomes an x offset from -80 to 80 against a
        // rise of 200, at most about 22 degrees from vertical. For example, u = 0.75 gives the
        // offset (40, 200) before it is normalised.
        const float u = float(std::rand()) / (float(RAND_MAX) + 1.f);
        direction = (gunPosition + Vec2(80 * (2 * u - 1), 200) - gunPosition).getNormalized();
        // nextBubble must already be cleared, since this call refills it. It can still be null
        // afterwards, hence the check below; the next call then finds nothing to fire.
        loadNewBubble(true);
        if (nextBubble && nextBubble->sprite) {
            Sprite* s = nextBubble->sprite;
            s->stopAllActions();
            s->runAction(ScaleTo::create(0.08f, 1));
            s->runAction(MoveTo::create(0.08f, gunPosition));
        }
    }
    // With an empty launcher nothing is counted, played or added to the list.
    if (!fired) return;
    fired->drawPosition = gunPosition;
    bonusBubbles.emplace_back(fired);
    qzGameSound::playEffect("res/music/shoot.mp3");
    if (fired->sprite) {
        fired->sprite->setPosition(gunPosition);
        // A sprite that already has a parent is only raised within it; one without a parent is
        // added to this layer.
        fired->sprite->getParent() ? fired->sprite->getParent()->reorderChild(fired->sprite, 38)
                                   : addChild(fired->sprite, 38);
        fired->sprite->runAction(
            Sequence::create(ScaleTo::create(0.06f, 0.6f), ScaleTo::create(0.05f, 1)));
    }
    fired->moveState = MOVE_FLY_OUT;
    // The joint goes before the body, because Box2D destroys a body's joints along with it, and
    // removing the joint afterwards would act on one that is gone. A new body for free flight is
    // then made.
    fired->removeB2Joint();
    fired->removeB2Body();
    fired->addB2Body(false, true);
    if (b2Body* body = fired->physicsBody) {
        // Starts from rest, so that the speed comes from the impulse alone.
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->ApplyLinearImpulse(b2Vec2(kBonusImpulse * direction.x, kBonusImpulse * direction.y),
                                 body->GetWorldCenter(), true);
        // In Box2D, fixtures that share a negative group do not collide, whatever their category
        // and mask say. Bonus bubbles in flight therefore pass through one another.
        b2Filter filter;
        filter.categoryBits = 0x1000;
        filter.maskBits = 0xFFFF;
        filter.groupIndex = -2;
        fired->setB2BodyFilter(filter);
    }
    --shotsLeft;
    playscreen::setText(playscreen::findNode(this, "lastbbtable"),
                        playscreen::format("%d", shotsLeft));
}

// ---- revive -------------------------------------------------------------------------------

void GameLayer::buildRevivePanel() {
    // The panel comes out of the play screen's layout the first time; later levels take it
    // over from the previous level's dark layer.
    Node* panel = playscreen::findNode(this, "addskipViewbg");
    if (panel) {
        // Holds the panel while it has no parent; without this, leaving its old parent could
        // destroy it. The release after addChild balances it.
        panel->retain();
        panel->removeFromParent();
    }
    // The old dark layer may be the one the panel was just lifted out of, so it must go after that
    // step, or the panel would go with it.
    if (revivePanel) revivePanel->removeFromParent();
    LayerColor* dark = darkBubbleMap("");
    reorderChild(dark, 40);
    dark->setVisible(false);
    dark->setTag(PopupTag::kRevive);  // a popup to the keys' focus
    revivePanel = dark;
    // Without a panel in the layout, revivePanel is left as an empty hidden layer.
    if (!panel) return;
    dark->addChild(panel);
    panel->release();
    // A panel taken over from an earlier level may have been shrunk to 0.001 by closeContinueUI.
    panel->setScale(1);
    panel->setVisible(true);
    const GameConfig* config = GameConfig::getInst();
    // Without a configuration the labels are set to empty text.
    auto label = [config](const char* key) {
        return config ? config->getLabel(key) : std::string();
    };
    if (auto* close = dynamic_cast<ui::Widget*>(playscreen::findNode(panel, "closebtn")))
        close->addTouchEventListener(
            [this](Ref* s, ui::TouchEventType t) { closeContinueUI(s, int(t)); });
    if (auto* add = dynamic_cast<ui::Button*>(playscreen::findNode(panel, "addbtn"))) {
        // Set again on each build, so that a reused panel calls this layer and not the one it came
        // from.
        add->addTouchEventListener(
            [this](Ref* s, ui::TouchEventType t) { continuiCallBack(s, int(t)); });
        // reviveGame turns the button off and dims it, and this is the picture for that state.
        add->loadTextureDisabled("common/anniu_3.png", ui::TextureResType::PLIST);
        playscreen::setText(playscreen::findNode(add, "free"), label("Text_FREE"));
    }
    playscreen::setText(playscreen::findNode(panel, "title"), label("Title_Revive"));
    Node* outbubble = playscreen::findNode(panel, "outbubble");
    playscreen::setText(outbubble, label("Text_PlayOnWith"));
    if (outbubble) outbubble->setVisible(true);
    if (Node* pic = playscreen::findNode(panel, "bubble")) pic->setVisible(true);
}

// Decides how the revive is paid and stores the answer in the button's tag, 1 for a video and 2
// for coins. continuiCallBack reads the tag back when the button is tapped.
void GameLayer::showReviveOffer() {
    if (!revivePanel) return;
    Node* panel = playscreen::findNode(revivePanel, "addskipViewbg");
    auto* add = dynamic_cast<ui::Widget*>(playscreen::findNode(panel, "addbtn"));
    if (!add) return;
    const GameConfig* config = GameConfig::getInst();
    const int price = config ? config->revivePrice : 0;
    // Undoes the switching off that reviveGame did after an earlier revive.
    add->setEnabled(true);
    add->setBright(true);
    // Ends an earlier pulse first, or a second offer would run two at once.
    add->stopAllActions();
    add->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1, 0.88f, 0.92f), ScaleTo::create(1, 0.92f, 0.88f))));
    Node* priceLabel = playscreen::findNode(add, "price");
    Node* freeLabel = playscreen::findNode(add, "free");
    playscreen::setText(priceLabel, playscreen::format("%d", price));
    qzGameAdControl* ads = qzGameAdControl::getInst();
    // The video is offered for the first revive only, and only if an ad is reported. Once
    // reviveCount is 1 the offer costs coins.
    if (reviveCount < 1 && ads && ads->getAdStatus(2) != 0) {
        add->setTag(1);
        if (freeLabel) freeLabel->setVisible(true);
        if (priceLabel) priceLabel->setVisible(false);
    } else {
        playscreen::loadFrame(playscreen::findNode(panel, "addnum"), "fuhuo_10.png");
        // Every revive from this branch is worth ten shots in reviveShotsFor, as it is either not
        // the first or not by video.
        add->setTag(2);
        if (freeLabel) freeLabel->setVisible(false);
        if (priceLabel) priceLabel->setVisible(true);
        tintRevivePrice();
    }
}

// Uses the same strict comparison as the purchase: with gold equal to the price the label stays
// white and the tap succeeds.
void GameLayer::tintRevivePrice() {
    Node* priceLabel = playscreen::findNode(revivePanel, "price");
    if (!priceLabel) return;
    const GameConfig* config = GameConfig::getInst();
    const int price = config ? config->revivePrice : 0;
    const bool short_ = Resource::getInstance()->getGold() < price;
    priceLabel->setColor(short_ ? Color3B(255, 139, 135) : Color3B(255, 255, 255));
}

// Recolours the price only while the level has stopped but is still in its play state.
void GameLayer::refreshRevivePrice() {
    if (gameState == STATE_PLAY && finished) tintRevivePrice();
}

void GameLayer::continuiCallBack(Ref* sender, int event) {
    // Only the open offer revives: not during the panel's exit after a close or a revive.
    if (event != 2 || !reviveOfferOpen || levelOver) return;
    auto* button = dynamic_cast<Node*>(sender);
    const GameConfig* config = GameConfig::getInst();
    // Price and gold are read again at the tap, since the gold may have changed while the offer
    // was open.
    const int price = config ? config->revivePrice : 0;
    if (button && button->getTag() == 1) {
        // Must be set before reviveGame, which passes it to reviveShotsFor; otherwise the first
        // video revive would give ten shots instead of five.
        revivedByVideo = true;
        reviveGame();
        sendEvent("TRACK_VEDIO_REVIVE", levelName(levelIndex), 0, 0);
        sendEvent("TRACK_USE_PROP", "revivegame", 1, 0);
    } else if (Resource::getInstance()->getGold() < price) {
        // The offer stays open behind the gift layer, so the player can tap again once there is
        // enough gold.
        if (kvMainControl* main = kvMainControl::getInst())
            main->addGiftLayer(config && config->hasStartGift ? 0 : 2, 1, 0);
    } else {
        Resource::getInstance()->addGold(-price);
        reviveGame();
        sendEvent("TRACK_USE_PROP", "revivegame", 1, price);
    }
    qzGameSound::playEffect("res/music/click.wav");
}

void GameLayer::reviveGame() {
    // Lowered first, so that taps during the panel's exit are ignored by both button handlers.
    reviveOfferOpen = false;
    // The shot count depends on the revives already made, so the old value is kept before counting
    // this one. A first video revive passes 0 and gets five shots; the next passes 1 and gets ten.
    const int before = reviveCount;
    reviveCount = before + 1;
    continuGame(reviveShotsFor(before, revivedByVideo));
    if (!revivePanel) return;
    // The dark layer hides just after the panel's 0.4 second slide, so the exit is seen to its
    // end.
    revivePanel->runAction(Sequence::create(DelayTime::create(0.45f), Hide::create()));
    Node* panel = playscreen::findNode(revivePanel, "addskipViewbg");
    if (panel) panel->runAction(EaseBackIn::create(MoveBy::create(0.4f, Vec2(0, 400))));
    if (auto* add = dynamic_cast<ui::Widget*>(playscreen::findNode(panel, "addbtn"))) {
        // The pulse stops and the button stays off until showReviveOffer turns it on again.
        add->stopAllActions();
        add->setEnabled(false);
        add->setBright(false);
    }
}

void GameLayer::closeContinueUI(Ref* sender, int event) {
    // A close after the offer was answered (a second tap, or one just after a revive) ends
    // nothing.
    if (event != 2 || !reviveOfferOpen || levelOver) return;
    reviveOfferOpen = false;
    if (revivePanel) {
        // The hide waits for the panel's 0.4 second shrink to finish.
        revivePanel->runAction(Sequence::create(DelayTime::create(0.45f), Hide::create(),
                                                ScaleTo::create(0.1f, 0.001f)));
        if (Node* panel = playscreen::findNode(revivePanel, "addskipViewbg"))
            panel->runAction(ScaleTo::create(0.4f, 0.001f));
    }
    qzGameSound::playEffect("res/music/click.wav");
    // finishLevel reads the result, so it must be set first. Any value but 1 counts as lost.
    finishResult = 2;
    finishLevel(0);
}

// ---- the end of the level -----------------------------------------------------------------

void GameLayer::finishLevel(float) {
    // A level ends once, with one finish popup.
    if (levelOver) return;
    // Raised before the rest of the work, so that a further call made from any step below returns
    // at once.
    levelOver = true;
    reviveOfferOpen = false;
    finished = true;
    hideLine();
    const bool won = finishResult == 1;
    kvMainControl* main = kvMainControl::getInst();
    if (!won) {
        if (main) main->addFaildTime();
        qzGameSound::playEffect("res/music/fail.mp3");
    }
    releaseGoalObjects();
    clearMap();
    if (Node* top = playscreen::findNode(this, "floor")) {
        top->stopAllActions();
        top->runAction(MoveTo::create(
            0.1f, Vec2(0, boardTopY + top->getContentSize().height * top->getScaleY())));
    }
    if (Node* shots = playscreen::findNode(this, "lastbbtable")) shots->setVisible(false);
    if (topLineNode) topLineNode->setVisible(false);
    const GameData* data = GameData::getInstance();
    if (main) {
        // The popup gets its data only if it is of the expected type. A lost level passes no
        // stars, whatever the score.
        if (auto* popup = dynamic_cast<kvFinishLayer*>(main->addFinishLayer()))
            popup->setData(won, levelIndex, data->getScore(), won ? getFinalStar() : 0,
                           revivedByVideo);
    }
    replay.finish(won, data->getScore(), won ? getFinalStar() : 0, reviveCount, revivedByVideo);
    // The flag is cleared together with the real unscheduling, so that the two stay in step.
    updateScheduled = false;
    unscheduleUpdate();
    sendEvent(won ? "TRACK_CLEAR_LEVEL" : "TRACK_FAILD_LEVEL", levelName(levelIndex), 0, 0);
}

// ---- the creatures of the bottom panel ----------------------------------------------------

void GameLayer::loadCat(const Vec2& catPosition, const Vec2& smallCatPosition) {
    // The meter hangs on the small creature that is removed below, so the pointer is dropped
    // first. Each early return then leaves it null rather than pointing at a removed node.
    energyMeter = nullptr;
    Node* bottom = playscreen::findNode(this, "bgbottom");
    if (!bottom) return;
    // Removing both by tag lets this be called again without doubling the creatures.
    bottom->removeChildByTag(kLauncherCreatureTag);
    bottom->removeChildByTag(kSmallCreatureTag);
    if (Node* cat = playscreen::createAnimation("res/anim/tx_d_jl.ExportJson", "tx_d_jl")) {
        cat->setPosition(catPosition);
        cat->setScale(0.68f);
        bottom->addChild(cat, 35, kLauncherCreatureTag);
        playscreen::playMovement(cat, "wait");
    }
    Node* small = playscreen::createAnimation("res/anim/tx_x_jl.ExportJson", "tx_x_jl");
    if (!small) return;
    small->setPosition(smallCatPosition);
    small->setScale(0.68f);
    bottom->addChild(small, 0, kSmallCreatureTag);
    playscreen::playMovement(small, "wait");
    listenToMovements(small);  // after its "shoot" it goes back to "wait"
    auto* bar = dynamic_cast<ui::LoadingBar*>(playscreen::findNode(bottom, "energybar"));
    if (!bar) return;
    // The bar in the layout serves as a template and keeps its place; the copy starts empty and
    // takes its offset from the template's width.
    auto* copy = dynamic_cast<ui::LoadingBar*>(bar->clone());
    if (!copy) return;
    copy->setPercent(0);
    copy->setScale(1);
    copy->setRotation(0);
    copy->setPosition(Vec2(bar->getContentSize().width, 0));
    copy->setVisible(true);
    playscreen::attachToBone(small, "energybar", copy, 90);
    // Set last, so a non-null meter has already been attached to the creature's bone.
    energyMeter = copy;
}
