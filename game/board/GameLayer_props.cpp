// Props on the play screen: the prop bar, arming a prop (the launcher bubble becomes a
// special bubble), taking it back, consuming it with the shot, the aiming sight, the extra
// shots applied at the level start, and the energy bar that turns the launcher bubble into an
// energy bomb when it is full.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"

using namespace pw;

namespace {

// Slots run from 0 to 4. The slot index is also the item's tag in the banner and the icon's action
// tag, so config, bar and taps share one numbering.
constexpr int kBarProps = 5;
// Bounds on what the extra shots of the level start make, however many units are held: the
// statistics events sent one by one, and the bubbles that fly to the shots label.
constexpr int kMaxUseEvents = 10;
constexpr int kMaxFlyingShots = 30;
constexpr int kSmallCreatureTag = 7000;

// The ids of the bubble props double as bubble types: selectProp hands the id to changeShootBubble
// and later compares it with the type of the bubble in the launcher. Changing one of the two
// without the other breaks taking back and using a prop.
constexpr int kPropEnergyBomb = 9;
constexpr int kPropFireball = 12;
constexpr int kPropSevenColor = 14;
constexpr int kPropLightning = 401;
constexpr int kPropSight = 2001;
constexpr int kPropExtraShots = 2002;

// Separates the props that selectProp arms and can take back from the sight, which is spent on the
// tap itself.
bool isBubbleProp(int id) {
    return id == kPropEnergyBomb || id == kPropFireball || id == kPropSevenColor ||
           id == kPropLightning;
}

// Without an ad control the event is dropped silently. The text pointer handed over is valid as
// long as value lives, which for a temporary argument is the length of this call.
void sendEvent(const char* name, const std::string& value, int a, int b) {
    if (qzGameAdControl* ads = qzGameAdControl::getInst())
        ads->onStatisticsEvent(name, value.c_str(), a, b);
}

// A prop opens one level ahead of the highest level stored: with maxLevel 20, an unlockLevel of 21
// passes and 22 does not. Without a config the limit is 1.
bool unlocked(const PropData& prop) {
    const GameConfig* config = GameConfig::getInst();
    return prop.unlockLevel <= (config ? config->maxLevel : 0) + 1;
}

}  // namespace

// Ten shots a unit, plus five for the chosen mark: 3 units with the mark give 35, no units with it
// give 5. A negative count is taken as zero.
int GameLayer::extraShotsFor(int units, bool chosen) {
    return 10 * std::max(units, 0) + (chosen ? 5 : 0);
}

// In selectedProp and freeProp, -1 means no slot, since 0 is a real one. The energy count is
// cleared here without redrawing the bar.
void GameLayer::resetProps() {
    selectedProp = -1;
    savedShotType = 0;
    freeProp = -1;
    sightActive = 0;
    energyCount = 0;
    energyMeter = nullptr;
}

// Finds the item by the tag initPropList gave it. The result is null without a banner and for a
// slot that got no item, such as the extra shots, so callers check it.
Node* GameLayer::propItem(int index) {
    Node* banner = playscreen::findNode(this, "propbanner");
    return banner ? banner->getChildByTag(index) : nullptr;
}

// ---- the bar ------------------------------------------------------------------------------

void GameLayer::initPropList() {
    Resource::getInstance()->loadSourceNum();
    GameConfig* config = GameConfig::getInst();
    Node* banner = playscreen::findNode(this, "propbanner");
    // The template leaves the bar once and is kept: every level builds its items anew from
    // it, so no grey icon, badge or lock of the level before stays.
    if (!propItemModel) {
        if (Node* found = playscreen::findNode(banner, "propitem")) {
            propItemModel = found;
            // The retain has to come before the removal: the parent may hold the last reference,
            // and the template would then be destroyed on leaving it.
            propItemModel->retain();
            propItemModel->removeFromParent();
        }
    }
    // Items of an earlier call carry the same tags; left in place, they would lie under the new
    // ones and propItem could return the old one.
    for (int i = 0; banner && i < kBarProps; ++i)
        banner->removeChildByTag(i);
    auto* model = dynamic_cast<ui::Widget*>(propItemModel);
    // Counts the items placed, apart from the slot index, so a skipped slot leaves no gap. If slot
    // 1 is skipped, slot 2 stands in column 1 but keeps tag 2.
    int column = 0;
    for (int i = 0; config && i < kBarProps; ++i) {
        PropData* prop = config->getPropByIndex(i);
        if (!prop) continue;
        // This prop gets no item in the bar: its units are turned into shots here, and the loop
        // goes on to the next slot.
        if (prop->id == kPropExtraShots) {
            const int units = std::max(prop->count, 0);
            // One event a unit, as for every use of a prop; a hoard beyond the usual handful
            // is reported in one more event that counts the rest.
            for (int u = 0; u < std::min(units, kMaxUseEvents); ++u)
                sendEvent("TRACK_USE_PROP", prop->icon, 1, prop->price);
            // With 14 units, the loop above sends ten events of 1 and this sends one event of 4.
            if (units > kMaxUseEvents)
                sendEvent("TRACK_USE_PROP", prop->icon, units - kMaxUseEvents, prop->price);
            if (prop->chosen) sendEvent("TRACK_USE_PROP", "addbubble5", 1, 0);
            // Has to be worked out before the chosen mark is cleared, or its five shots would be
            // lost.
            const int extra = extraShotsFor(units, prop->chosen);
            prop->chosen = false;
            // The whole amount is added at once; the flying bubbles that follow do not change
            // shotsLeft here, they pass their running totals to AddingShootBubble on arrival.
            shotsLeft += extra;
            playBubbleFlyToNumber(extra);
            config->updatePropData(i, 0);
            continue;
        }
        // Checked after the extra shots branch, so those shots are granted even on a screen
        // without a banner or template.
        if (!model || !banner) continue;
        auto* item = dynamic_cast<ui::Widget*>(model->clone());
        if (!item) continue;
        item->setPosition(Vec2(model->getPositionX() + column * model->getContentSize().width,
                               model->getPositionY()));
        item->setTag(i);
        item->setName("");
        item->setVisible(true);  // the template is hidden; its copies are the bar
        banner->addChild(item, model->getLocalZOrder(), i);

        Node* free = playscreen::findNode(item, "free");
        playscreen::loadFrame(free, "freeprop" + playscreen::languageSuffix() + ".png");
        if (free)
            free->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, Vec2(0, 10)), MoveBy::create(0.5f, Vec2(0, -10)))));
        auto* icon = dynamic_cast<ui::Button*>(playscreen::findNode(item, "propicon"));
        if (icon) {
            // The action tag is how propTouchCallback learns which slot was tapped.
            icon->setActionTag(i);
            icon->addTouchEventListener(
                [this](Ref* s, ui::TouchEventType t) { propTouchCallback(s, int(t)); });
            icon->loadTextureNormal(prop->icon + ".png", ui::TextureResType::PLIST);
            // Drawn once for each icon, between 2 and 4 seconds, so that the icons do not pulse in
            // step.
            const float wait = 2 + 2 * float(std::rand()) / (float(RAND_MAX) + 1.f);
            // The second scaling undoes the first (1.04 x 0.9615385 and 0.96 x 1.0416667 are both
            // about 1), so the icon does not grow or shrink over many repeats.
            icon->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(wait), ScaleBy::create(0.6f, 1.04f, 0.96f),
                                 ScaleBy::create(0.6f, 0.9615385f, 1.0416667f))));
        }
        Node* num = playscreen::findNode(item, "propnum");
        Node* numdi = playscreen::findNode(item, "numdi");
        Node* lock = playscreen::findNode(item, "lock");
        playscreen::setText(num, playscreen::format("%d", prop->count));
        auto show = [](Node* n, bool on) {
            if (n) n->setVisible(on);
        };
        if (!unlocked(*prop)) {
            show(lock, true);
            show(free, false);
            show(num, false);
            show(numdi, false);
            show(icon, false);
            if (icon) icon->setTouchEnabled(false);
        } else {
            // Remembers the slot whose use is free. Arming clears the chosen mark, and selectProp
            // then needs freeProp to know that taking back restores the mark and not a unit.
            if (prop->chosen) freeProp = i;
            show(free, prop->chosen);
            show(num, !prop->chosen);
            show(numdi, !prop->chosen);
            if (prop->count <= 0) {
                show(num, false);
                playscreen::loadFrame(numdi, "hongsejia.png");
            }
            show(lock, false);
        }
        // A sight chosen beforehand is switched on right here, without a tap and without touching
        // its count. The icon turns grey and stops taking touches, as it does after a tap in
        // selectProp.
        if (prop->id == kPropSight && prop->chosen) {
            sightActive = 1;
            if (icon) {
                icon->setTouchEnabled(false);
                icon->setColor(Color3B(135, 135, 135));
            }
            prop->chosen = false;
            show(num, true);
            show(numdi, true);
            show(free, false);
        }
        ++column;
    }
}

// Brings the items in line with the config's counts and chosen marks. It can run at any time after
// a change; a slot without an item is passed over, and a locked one keeps the look initPropList
// gave it.
void GameLayer::refreshPropButton() {
    GameConfig* config = GameConfig::getInst();
    if (!config) return;
    for (int i = 0; i <= 5; ++i) {
        Node* item = propItem(i);
        PropData* prop = config->getPropByIndex(i);
        if (!item || !prop) continue;
        // The frame loses its bright look on the armed slot alone; with selectedProp at -1 no
        // index matches, so the frames are all bright.
        if (auto* frame = dynamic_cast<ui::Widget*>(playscreen::findNode(item, "paopao")))
            frame->setBright(selectedProp != i);
        if (!unlocked(*prop)) continue;
        // Adding zero serves to read the current count.
        const int n = config->addPropNumber(i, 0);
        Node* free = playscreen::findNode(item, "free");
        Node* num = playscreen::findNode(item, "propnum");
        Node* numdi = playscreen::findNode(item, "numdi");
        auto show = [](Node* node, bool on) {
            if (node) node->setVisible(on);
        };
        if (!prop->chosen) {
            show(free, false);
            show(num, true);
            show(numdi, true);
            if (n > 0) {
                playscreen::setText(num, playscreen::format("%d", n));
                playscreen::setFont(num, "font/game_time.fnt");
                playscreen::loadFrame(numdi, "startGame/liwudaojukszd.png");
            } else {
                show(num, false);
                playscreen::loadFrame(numdi, "hongsejia.png");
            }
        } else {
            freeProp = i;
            show(free, true);
            show(num, false);
            show(numdi, false);
            playscreen::setText(num, playscreen::format("%d", n));
            playscreen::setFont(num, "font/game_time.fnt");
            playscreen::loadFrame(numdi, "startGame/liwudaojukszd.png");
        }
    }
}

// ---- taps ---------------------------------------------------------------------------------

void GameLayer::propTouchCallback(Ref* sender, int event) {
    // event is the TouchEventType that the icon's listener cast to int. Outside STATE_PLAY a tap
    // is dropped before the sound, the replay call and the prop logic.
    if (event != 2 || gameState != STATE_PLAY) return;
    qzGameSound::playEffect("res/music/click.wav");
    if (auto* w = dynamic_cast<ui::Widget*>(sender)) {
        // replay gets the slot before the tap is acted on, so it also receives taps that end in
        // buyProp or change nothing.
        replay.prop(w->getActionTag());
        propTouchProc(w->getActionTag(), true);
    }
}

void GameLayer::propTouchProc(int index, bool) {
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    if (!prop) return;
    // While a prop is armed, a tap takes it back: its unit has already been spent, so the
    // count alone would send the player to the shop instead of refunding it.
    if (selectedProp < 0 && !prop->chosen && prop->count < 1) {
        // Reached with nothing armed, no free use and no unit left. A chosen prop with a count of
        // 0 goes to selectProp instead, since its use costs no unit.
        buyProp(playscreen::worldPosition(propItem(index)), index);
    } else if (prop->id >= 1 && shootBubble) {
        selectProp(index);
    }
    // The branches above treat a negative count like zero; here it is stored as zero too.
    if (prop->count < 0) prop->count = 0;
}

void GameLayer::buyProp(const Vec2&, int index) {
    kvMainControl* main = kvMainControl::getInst();
    const GameConfig* config = GameConfig::getInst();
    if (!main) return;
    // Slot 2 has a purchase window of its own; the other slots share the gift layer, whose first
    // argument depends on hasStartGift.
    if (index == 2) {
        main->addBuyPropUI(2);
        return;
    }
    main->addGiftLayer(config && config->hasStartGift ? 0 : 2, 2, index);
}

// Three cases. With nothing armed, a slot index arms that prop or spends the sight. With a prop
// armed, -1 forgets it without a refund, and a slot index takes the armed prop back. The index is
// then not looked at further, so tapping a second prop returns the first and does not arm the
// second; that needs another tap.
void GameLayer::selectProp(int index) {
    GameConfig* config = GameConfig::getInst();
    if (selectedProp < 0 && index >= 0) {
        PropData* prop = config ? config->getPropByIndex(index) : nullptr;
        if (prop && isBubbleProp(prop->id) && shootBubble) {
            selectedProp = index;
            // Has to be read before changeShootBubble puts the prop's type in its place; taking
            // back depends on it.
            savedShotType = shootBubble->type;
            changeShootBubble(prop->id, true);
            // A free use is spent before a held unit: the mark is cleared and the count stays.
            // Otherwise the unit is paid now, on arming, and not when the bubble is shot.
            if (prop->chosen)
                prop->chosen = false;
            else
                config->addPropNumber(index, -1);
            if (Node* item = propItem(index)) {
                if (Node* arm = playscreen::createAnimation("res/anim/tx_daoju_xd.ExportJson",
                                                            "tx_daoju_xd")) {
                    playscreen::playMovement(arm, "", 1);
                    Node* icon = playscreen::findNode(item, "propicon");
                    arm->setPosition(icon ? icon->getPosition() : Vec2());
                    // The name is the handle by which taking back and propUseCheck remove this
                    // marker again.
                    item->addChild(arm, 5, "propSelectArm");
                }
            }
        } else if (prop && prop->id == kPropSight && sightActive != 1) {
            // The sight takes effect at once and cannot be taken back. The count is lowered before
            // useProp, whose refresh then shows the new number, and sightActive at 1 keeps this
            // branch from running a second time.
            config->addPropNumber(index, -1);
            useProp(index);
            sightActive = 1;
            if (auto* icon =
                    dynamic_cast<ui::Widget*>(playscreen::findNode(propItem(index), "propicon"))) {
                icon->setTouchEnabled(false);
                icon->setColor(Color3B(135, 135, 135));
            }
        }
    } else if (selectedProp >= 0 && index < 0) {
        selectedProp = -1;
    } else if (selectedProp >= 0) {
        PropData* armed = config ? config->getPropByIndex(selectedProp) : nullptr;
        // resetProps leaves 0 here; a type below 1 is raised to 1 so that a colour goes back into
        // the launcher.
        if (savedShotType < 1) savedShotType = 1;
        bool restored = false;
        // The special bubble may sit in the launcher or in the next place, so both are tried. If
        // neither holds it, nothing is refunded and the prop stays armed.
        if (armed && shootBubble && shootBubble->type == armed->id) {
            changeShootBubble(savedShotType, false);
            restored = true;
        } else if (armed && nextBubble && nextBubble->type == armed->id) {
            changeNextBubble(savedShotType);
            restored = true;
        }
        if (restored) {
            // The slot is kept in was because selectedProp is cleared first. The refund mirrors
            // the payment: a count of 3 that arming made 2 becomes 3 again, while a free use gets
            // its mark back.
            const int was = selectedProp;
            selectedProp = -1;
            if (was == freeProp)
                armed->chosen = true;
            else
                config->addPropNumber(was, 1);
            if (Node* item = propItem(was)) item->removeChildByName("propSelectArm");
        }
    }
    refreshPropButton();
}

void GameLayer::propUseCheck(const Vec2&, int phase) {
    if (phase != 2 || selectedProp < 0) return;
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(selectedProp) : nullptr;
    // If the launcher holds some other bubble, the prop was not shot: it stays armed and can still
    // be taken back.
    if (!prop || !shootBubble || shootBubble->type != prop->id) return;
    if (Node* item = propItem(selectedProp)) item->removeChildByName("propSelectArm");
    // Runs before selectProp(-1), which clears the slot index this call needs. The unit was paid
    // on arming, so nothing more is taken here.
    useProp(selectedProp);
    selectProp(-1);
    // The returns above keep an ordinary shot from getting this additional one.
    ++shotsLeft;
}

// Completes a use without lowering the count: it ends the free use if this slot had it, refreshes
// the bar and sends the event. The result is the count left; 0 can also mean a missing prop or a
// negative count.
int GameLayer::useProp(int index) {
    GameConfig* config = GameConfig::getInst();
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    if (!prop) return 0;
    const int n = config->addPropNumber(index, 0);
    if (n < 0) return 0;
    if (freeProp == index) {
        freeProp = -1;
        prop->chosen = false;
    }
    refreshPropButton();
    sendEvent("TRACK_USE_PROP", prop->icon, 1, prop->price);
    return n;
}

// ---- the aiming sight ---------------------------------------------------------------------

void GameLayer::showSightProp() {
    // The glow and the sight are children of this dark layer, so removing it at the end takes both
    // away, along with the glow's endless rotation.
    LayerColor* dark = darkBubbleMap("");
    reorderChild(dark, 40);
    const Vec2 at(Director::getInstance()->getWinSize().width / 2, gunPosition.y);
    Sprite* glow = Sprite::createWithSpriteFrameName("adsReward/unlockguang.png");
    glow->setScale(0.6f);
    glow->setPosition(at);
    dark->addChild(glow);
    glow->runAction(RepeatForever::create(RotateBy::create(1, 30)));
    Sprite* sight = Sprite::createWithSpriteFrameName("zheshe_2.png");
    sight->setPosition(at);
    sight->setScale(0.01f);
    dark->addChild(sight);
    sight->runAction(Sequence::create(
        ScaleTo::create(0.1f, 0.6f), ScaleTo::create(0.05f, 0.5f), DelayTime::create(0.5f),
        Spawn::create(ScaleTo::create(0.4f, 1.1f), FadeOut::create(0.4f))));
    qzGameSound::playEffect("res/music/showSight.mp3");
    // The sight's own sequence lasts 0.1 + 0.05 + 0.5 + 0.4 = 1.05 seconds; the layer goes just
    // after it.
    dark->runAction(Sequence::create(DelayTime::create(1.1f), RemoveSelf::create()));
}

// ---- extra shots flying in ----------------------------------------------------------------

void GameLayer::playBubbleFlyToNumber(int n) {
    if (n < 1) return;
    const Vec2 seat = getSeatPosition();
    // Each bubble brings its share of the shots, so the label still counts up to the total.
    const int bubbles = std::min(n, kMaxFlyingShots);
    for (int k = 1; k <= bubbles; ++k) {
        // The running total after bubble k. With n = 35 and 30 bubbles, bubble 5 brings it to 5,
        // bubble 6 to 7, and the last one to exactly 35. The 64-bit product keeps k * n from
        // overflowing for a large n.
        const int i = k == bubbles ? n : int(int64_t(k) * n / bubbles);
        Sprite* b = Sprite::createWithSpriteFrameName(
            playscreen::format("bubble_%d.png", std::rand() % 5 + 1));
        b->setPosition(seat + Vec2(0, 120));
        b->setVisible(false);
        addChild(b, 50);
        // The bubbles start 0.15 seconds apart and fly for one second, so the thirtieth leaves
        // after 4.35 seconds and lands at 5.35.
        b->runAction(
            Sequence::create(DelayTime::create(0.15f * float(k - 1)), Show::create(),
                             Spawn::create(MoveTo::create(1, seat), ScaleTo::create(1, 0.1f)),
                             CallFunc::create([this, k, i, n, seat] {
                                 if (k == 1) playCircleAction(seat, 0);
                                 AddingShootBubble(i, n);
                             }),
                             RemoveSelf::create()));
    }
}

// ---- energy -------------------------------------------------------------------------------

void GameLayer::setEnergyCnt(int n) {
    // Keeps the count between 0 and 70, where 70 is a full bar. It neither redraws the bar nor
    // releases the bomb; updateEnergyProgress does both.
    energyCount = std::clamp(n, 0, 70);
}

void GameLayer::collectEnergy(float delay, const Vec2& position) {
    if (gameState >= STATE_WIN) return;
    Node* bar = playscreen::findNode(playscreen::findNode(this, "bgbottom"), "energybar");
    // The spark is a child of the layer, so the bar's world position is converted to layer space.
    // Without a bar the spark ends where it began, with a flight time of zero.
    const Vec2 dest = bar ? convertToNodeSpace(playscreen::worldPosition(bar)) : position;
    Node* spark = playscreen::addParticle(this, "res/particle/tx_lz02.plist", position, 50);
    if (!spark) {
        // Without the effect the spark still travels and counts.
        spark = Node::create();
        spark->setPosition(position);
        addChild(spark, 50);
    }
    spark->setVisible(false);
    const float distance = (dest - position).length();
    // The flight time follows from a speed of 500 units a second, so 250 units take half a second.
    spark->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                      JumpTo::create(distance / 500, dest, 10, 1),
                                      CallFunc::create([this, serial = levelSerial] {
                                          // The serial was captured when the spark was made; one
                                          // that lands after the level has changed adds nothing to
                                          // the new level's energy.
                                          if (serial != levelSerial) return;
                                          energyCount = std::min(70, energyCount + 1);
                                          updateEnergyProgress();
                                      }),
                                      RemoveSelf::create()));
}

void GameLayer::collectEnergyTX() {
    Node* bottom = playscreen::findNode(this, "bgbottom");
    // The child's name shows that the effect is still running, so many sparks in a row do not
    // stack copies of it.
    if (!bottom || bottom->getChildByName("engerycollect")) return;
    Node* anim = playscreen::createAnimation("res/anim/engerycollect.ExportJson", "engerycollect");
    if (!anim) return;
    Node* bar = playscreen::findNode(bottom, "energybar");
    anim->setPosition(bar ? bottom->convertToNodeSpace(playscreen::worldPosition(bar)) : Vec2());
    anim->setScale(0.7f);
    bottom->addChild(anim, 5, "engerycollect");
    playscreen::playOnceAndRemove(anim, "");
}

void GameLayer::updateEnergyProgress() {
    // The division is done in whole numbers: 35 of 70 gives 50, and 34 gives 48. The energyArm
    // below appears from 35 on, which is half a bar.
    playscreen::setPercent(energyMeter, float(energyCount * 100 / 70));
    Node* bottom = playscreen::findNode(this, "bgbottom");
    if (Node* arm = playscreen::findNode(bottom, "energyArm")) arm->setVisible(energyCount > 34);
    if (energyCount < 70) return;
    // Has to be reset before the call to this same method further down. That call then draws the
    // empty bar and returns at the check above; with the count still at 70 it would recurse
    // without end.
    energyCount = 0;
    Node* bar = playscreen::findNode(bottom, "energybar");
    const Vec2 from = bar ? convertToNodeSpace(playscreen::worldPosition(bar)) : gunPosition;
    Node* ball = playscreen::createAnimation("res/bubbleanim/tx_qiu.ExportJson", "tx_qiu");
    if (ball) {
        playscreen::playMovement(ball, "");
    } else {
        // The bomb is delivered by the callback of the flight, so a plain node flies in place of a
        // missing animation.
        ball = Node::create();
    }
    ball->setScale(0.7f);
    ball->setPosition(from);
    addChild(ball, 10);
    ball->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.8f, gunPosition, 50, 1), ScaleTo::create(0.8f, 0.7f)),
        CallFunc::create([this, serial = levelSerial] {
            if (serial != levelSerial) return;
            // The armed slot is forgotten first, so that the bomb about to enter the launcher is
            // not tied to it by selectedProp.
            selectProp(-1);
            changeShootBubble(BubbleType::ENERGY_BOMB, true);
        }),
        RemoveSelf::create()));
    updateEnergyProgress();
    qzGameSound::playEffect("res/music/energyFull.mp3");
    if (bottom)
        if (Node* small = bottom->getChildByTag(kSmallCreatureTag))
            playscreen::playMovement(small, "shoot");
}
