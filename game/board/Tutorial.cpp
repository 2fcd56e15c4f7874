/*
 * Runs one guided step as an overlay above the play screen or a popup, taking the touches itself
 * and deciding which of them reach the game. init reads the step's record, builds the text panel
 * and lets setUpStep prepare the board, the panel's place and the permitted touch area; the dark
 * highlight follows from a delayed action of the panel. Accepted touches go through
 * sentEventToGame, which performs the step's action, advances currentStep and, at stepCount,
 * starts playRemoveAnim. From then on the closing flag silences touches until the overlay has
 * removed itself.
 */
#include "game/board/Tutorial.h"

#include <algorithm>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/board/GameLayer_goal.h"
#include "game/data/GameConfig.h"
#include "game/economy/BuyTiliUI.h"
#include "game/screens/kvTutorialTarget.h"

using namespace pw;

namespace {

constexpr const char* kFinger = "adsReward/mfldj_shouzhi.png";

float windowWidth() {
    return Director::getInstance()->getWinSize().width;
}
float windowHeight() {
    return Director::getInstance()->getWinSize().height;
}

// Sets `text` on a label centred in its parent, broken at spaces into lines that stay inside
// the parent (20 units clear of each side, inside its border); a word wider than a line keeps a
// line of its own.
void setWrappedText(Node* node, const std::string& text) {
    auto* label = dynamic_cast<ui::TextBase*>(node);
    if (!label) {
        playscreen::setText(node, text);
        return;
    }
    const Node* parent = label->getParent();
    const float scale = label->getScaleX() > 0 ? label->getScaleX() : 1;
    float room = 0;
    if (parent) {
        const float x = label->getPositionX();
        // The nearer side of the parent limits a centred label, and content sizes are unscaled,
        // hence the division. In a parent 400 wide, x = 200 and scale 0.9 give (400 - 40) / 0.9 =
        // 400 units of room.
        room = (2 * std::min(x, parent->getContentSize().width - x) - 40) / scale;
    }
    // Measuring overwrites the label's string with the trial line, so the final setString at the
    // end is needed in every case.
    auto fits = [&](const std::string& line) {
        label->setString(line);
        return label->getContentSize().width <= room;
    };
    std::string wrapped, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Consecutive spaces yield empty words; skipping them collapses the run into one space.
        if (word.empty()) continue;
        if (line.empty() || fits(line + " " + word)) {
            line += (line.empty() ? "" : " ") + word;
        } else {
            wrapped += (wrapped.empty() ? "" : "\n") + line;
            line = word;
        }
    }
    if (!line.empty()) wrapped += (wrapped.empty() ? "" : "\n") + line;
    label->setTextHorizontalAlignment(TextHAlignment::CENTER);  // each line centred
    // Without a parent, or with the label too near a side, there is no usable room and the text
    // goes in unwrapped instead of one word to a line.
    label->setString(room > 0 ? wrapped : text);
}

}  // namespace

// Returns null when the step has no record or the popup base fails to initialise. The result is
// autoreleased, so the caller has to add it to a parent or retain it.
Tutorial* Tutorial::creatWithType(Node* layer, int id, bool flag) {
    auto* t = new Tutorial();
    if (!t->init(layer, id, flag)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

// Gives back the references that onEnter took on the two listeners.
Tutorial::~Tutorial() {
    if (touchListener) touchListener->release();
    if (keyListener) keyListener->release();
}

TutorialScreen Tutorial::screenOfTrigger(int trigger) {
    if (trigger == 1000) return TutorialScreen::StaminaPopup;
    if (trigger < 0) return TutorialScreen::StartPopup;
    return TutorialScreen::Play;
}

// Null when the step stands over a popup, so callers test the result before touching the board.
GameLayer* Tutorial::game() const {
    return dynamic_cast<GameLayer*>(target);
}

bool Tutorial::init(Node* layer, int stepId, bool) {
    GameConfig* config = GameConfig::getInst();
    const TutorialData* record = config ? config->getTutorialDataById(stepId) : nullptr;
    // A record can only come from an existing config, which is why `config` is used below without
    // another test.
    if (!record || !kvPopupLayer::init()) return false;
    target = layer;
    id = stepId;
    screen = screenOfTrigger(record->trigger);
    stepCount = record->param;
    style = record->style;
    image = record->image;
    texts = record->texts;
    currentStep = 0;
    touchArea = Rect();

    // A positive offsetY fixes the height at 800, and no offset at all takes the window height.
    // With offsetX alone the margins are added: defaultHeight 800 and marginY 30 would give 860.
    const AutoFit* fit =
        kvMainControl::getInst() ? kvMainControl::getInst()->getAutoFit() : nullptr;
    if (fit && fit->offsetY >= 0.00001f)
        visibleHeight = 800;
    else if (!fit || fit->offsetX < 0.00001f)
        visibleHeight = windowHeight();
    else
        visibleHeight = config->defaultHeight + 2 * fit->marginY;
    // The default place, which setUpStep may change; for a height of 800 it is y = 544.
    panelPosition = Vec2(240, 0.68f * visibleHeight);

    root = Node::create();
    root->setPosition(fit ? Vec2(fit->marginX, fit->marginY) : Vec2());
    addChild(root, 1);
    panelLayer = Layer::create();
    root->addChild(panelLayer);
    if (Node* layout = playscreen::loadLayout("tutorialLayer.ExportJson")) {
        playscreen::setTouchable(layout, false);
        panelLayer->addChild(layout);
        panel = playscreen::findNode(layout, "board");
    }
    if (!panel) {
        // Without the layout the step still runs; it only lacks its text.
        panel = Node::create();
        panelLayer->addChild(panel);
    }
    // Hidden as well as transparent: showPanelAfter first shows the panel and then fades it in
    // from zero opacity.
    panel->setVisible(false);
    panel->setOpacity(0);
    // The scale must be set before setUpStep, because panelHeight includes it in the distances
    // used to place the panel. A height of 720 gives 0.9.
    if (visibleHeight < 800) panel->setScale(visibleHeight / 800);
    setPanelText(0);

    setUpStep(*record);
    // Applied last, since the step's set-up may have moved panelPosition.
    panel->setPosition(panelPosition);
    return true;
}

void Tutorial::onEnter() {
    kvPopupLayer::onEnter();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The listeners are created and retained once. onExit only unregisters them, so entering the
    // scene again registers the same two objects.
    if (!touchListener) {
        touchListener = EventListenerTouchOneByOne::create();
        touchListener->retain();
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](Touch* t, Event* e) {
            e->stopPropagation();
            return touchBegan(t->getLocation());
        };
        touchListener->onTouchMoved = [this](Touch* t, Event* e) {
            e->stopPropagation();
            touchMoved(t->getLocation());
        };
        touchListener->onTouchEnded = [this](Touch* t, Event* e) {
            e->stopPropagation();
            touchEnded(t->getLocation());
        };
        touchListener->onTouchCancelled = [this](Touch*, Event* e) {
            e->stopPropagation();
            touchIgnored = false;
        };
        keyListener = EventListenerKeyboard::create();
        keyListener->retain();
        // The back key does nothing while a step is shown, and goes no further.
        keyListener->onKeyReleased = [](KeyCode, Event* e) { e->stopPropagation(); };
        keyListener->onKeyPressed = [](KeyCode, Event* e) { e->stopPropagation(); };
    }
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener, this);
}

void Tutorial::onExit() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (touchListener) dispatcher->removeEventListener(touchListener);
    if (keyListener) dispatcher->removeEventListener(keyListener);
    kvPopupLayer::onExit();
}

// ---- the step's set-up --------------------------------------------------------------------

void Tutorial::setPanelText(int index, int panelStyle) {
    // A negative style stands for the step's own, and an index outside the texts gives an empty
    // string.
    if (panelStyle < 0) panelStyle = style;
    const std::string text = index >= 0 && index < int(texts.size()) ? texts[size_t(index)] : "";
    Node* type1 = playscreen::findNode(panel, "tutorialType1");
    Node* type2 = playscreen::findNode(panel, "tutorialType2");
    if (panelStyle == 1) {
        if (type1) type1->setVisible(false);
        if (type2) type2->setVisible(true);
        Node* label = playscreen::findNode(type2, "tutoText");
        // The scale has to be set before the text is wrapped, because setWrappedText derives the
        // line width from it.
        if (label) label->setScale(0.9f);
        setWrappedText(label, text);
        if (!image.empty()) playscreen::loadFrame(playscreen::findNode(type2, "bubble"), image);
    } else {
        if (type2) type2->setVisible(false);
        if (type1) type1->setVisible(true);
        setWrappedText(type1, text);
    }
}

// The panel's height as drawn, scale included; the steps use it as their unit for keeping the
// panel clear of the highlighted point.
float Tutorial::panelHeight() const {
    return panel ? panel->getContentSize().height * panel->getScaleY() : 0;
}

// The highlight is made by the callback when the delay is over. A step that passes `restrict` and
// has set no area beforehand therefore keeps the empty touchArea until then, and early taps do not
// advance it. Steps without `restrict` must set touchArea themselves.
void Tutorial::showPanelAfter(float delay, const Vec2& light, float radius, bool restrict,
                              bool round, bool darken) {
    panel->stopAllActions();
    panel->setVisible(false);
    panel->runAction(
        Sequence::create(DelayTime::create(delay), Show::create(),
                         CallFunc::create([this, light, radius, restrict, round, darken] {
                             heightLightRound(light, radius, restrict, round, darken);
                             if (id == 0) startSwipe();
                         }),
                         FadeIn::create(0.5f)));
}

void Tutorial::setUpStep(const TutorialData&) {
    const float w = windowWidth();
    const Rect whole(0, 0, w, 800);
    GameLayer* play = game();
    // Besides returning the point, this stores it in tutorialPoint.
    auto point = [&](int n) {
        tutorialPoint = play ? play->getTutorialPoint(n) : Vec2();
        return tutorialPoint;
    };
    // Zero stands for a missing bubble, so the `if (int t = ...)` tests below leave the launcher
    // as it is when the cell is empty.
    auto cellType = [play](int key) {
        bubble* b = play ? play->getBubble(key) : nullptr;
        return b ? b->type : 0;
    };
    const float h = panelHeight();
    if (screen == TutorialScreen::StaminaPopup && id == 11) {
        // The stamina popup's free bottle: drink it.
        Node* bottle = playscreen::findNode(target, "tiliBottle_2");
        tutorialPoint = bottle ? playscreen::worldPosition(bottle) : Vec2(240, 400);
        // One panel height above the bottle: with the bottle at y 400 and a panel 200 high, the
        // panel goes to 600.
        panelPosition.y = tutorialPoint.y + h;
        showPanelAfter(0.5f, tutorialPoint, 55, true, true, true);
        return;
    }
    // A play step whose target is not a GameLayer also goes this way, so the switch below can use
    // `play` without testing it.
    if (screen != TutorialScreen::Play || !play) {
        setUpPopupStep();
        return;
    }
    switch (id) {
        case 0:
            // The launcher takes the type of the bubble in cell 77, so that the shot matches it.
            if (int t = cellType(77)) play->changeShootBubble(t, false);
            touchArea = whole;
            showPanelAfter(1.5f, Vec2(), 0, false, false, true);
            break;
        case 1: {
            if (int t = cellType(85)) play->changeNextBubble(t);
            const Vec2 p = point(1);
            panelPosition.y = p.y + 1.5f * h;
            showPanelAfter(0.3f, p, 60, true, true, true);
            break;
        }
        case 2: {
            const Vec2 p = point(2);
            if (Node* group = playscreen::findNode(play, "cat_numberui")) {
                // The copy is added at order 2, above the dark overlay at order 0, so the counter
                // stays bright while the original is darkened. Its position is converted from
                // world to overlay coordinates because the parent differs.
                if (Node* copy = playscreen::cloneWidget(group)) {
                    copy->setPosition(convertToNodeSpace(playscreen::worldPosition(group)));
                    addChild(copy, 2);
                    play->loadTargetPic(playscreen::findNode(copy, "targetpic"), 45);
                }
            }
            // The highlight is shown without restricting touches, so a tap anywhere in this area
            // completes the step.
            touchArea = whole;
            showPanelAfter(0, p, 60, false, true, true);
            break;
        }
        case 3: {
            if (int t = cellType(177)) play->changeShootBubble(t, false);
            const Vec2 p = point(3);
            touchArea = whole;
            panelPosition.y = p.y + 1.5f * h;
            showPanelAfter(0.3f, p, 60, false, true, true);
            break;
        }
        case 4:
        case 6:
        case 7:
        case 8: {
            const Vec2 p = point(id);
            panelPosition.y = 0.5f * windowHeight();
            showPanelAfter(1, p, 60, true, true, true);
            break;
        }
        case 9: {
            play->setEnergyCnt(70);
            play->updateEnergyProgress();
            const Vec2 p = point(9);
            touchArea = whole;
            panelPosition.y = p.y + h;
            showPanelAfter(1.5f, p, 60, false, true, true);
            break;
        }
        case 13: {
            if (int t = cellType(274)) play->changeShootBubble(t, false);
            const Vec2 p = point(13);
            // This step puts the panel below its point, unlike the steps that place it above.
            panelPosition.y = p.y - h;
            showPanelAfter(1.5f, p, 45, true, true, true);
            break;
        }
        default:
            touchArea = whole;
            showPanelAfter(0, Vec2(), 0, false, false, true);
            break;
    }
}

// The steps over the level start popup: 5, a booster slot; 10, the gift box.
void Tutorial::setUpPopupStep() {
    auto* host = dynamic_cast<kvTutorialTarget*>(target);
    switch (id) {
        case 5:
            // A target that offers no tutorial points leaves the highlight at the origin.
            tutorialPoint = host ? host->getTutorialPoint(5) : Vec2();
            showPanelAfter(0.5f, tutorialPoint, 60, true, true, true);
            break;
        case 10: {
            tutorialPoint = host ? host->getTutorialPoint(10) : Vec2();
            // The overlay shows the popup's gift above its darkening, in the popup's place.
            if (Node* gift = playscreen::findNode(target, "giftArm")) gift->removeFromParent();
            if (Node* own =
                    playscreen::createAnimation("res/anim/GiftAnimation.ExportJson", "GiftAnimation")) {
                playscreen::playMovement(own, "libao_wait");
                own->setScale(0.85f);
                own->setAnchorPoint(Vec2(0.5f, 0.5f));
                own->setPosition(convertToNodeSpace(tutorialPoint));
                addChild(own, 1);
            }
            // Set at once and not after the delay, so the gift can be tapped before the panel
            // appears. The call below passes `restrict` as false; otherwise its radius of 0 would
            // shrink this 160 unit square to nothing.
            setTouchRect(tutorialPoint, 80);
            panelPosition.y = 0.3f * windowHeight();
            showPanelAfter(0.6f, tutorialPoint, 0, false, false, true);
            break;
        }
        default:
            touchArea = Rect(0, 0, windowWidth(), 800);
            showPanelAfter(0, Vec2(), 0, false, false, true);
            break;
    }
}

// The finger sweeps from x 350 to 130 while turning from 80 degrees to 0, then back the same way.
// Both moves cancel out, so the 2.1 second loop does not drift.
void Tutorial::startSwipe() {
    if (swipe) swipe->removeFromParent();
    swipe = Sprite::createWithSpriteFrameName(kFinger);
    swipe->setAnchorPoint(Vec2(1, 0));
    swipe->setRotation(80);
    swipe->setPosition(Vec2(350, 0.35f * visibleHeight));
    addChild(swipe, 10);
    swipe->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(MoveBy::create(0.9f, Vec2(-220, 0)), RotateBy::create(0.9f, -80)),
        DelayTime::create(0.15f),
        Spawn::create(MoveBy::create(0.9f, Vec2(220, 0)), RotateBy::create(0.9f, 80)),
        DelayTime::create(0.15f))));
}

// ---- highlighting -------------------------------------------------------------------------

void Tutorial::heightLightRound(const Vec2& p, float radius, bool restrictTouches, bool roundWindow,
                                bool darken) {
    // One overlay exists at a time; without this removal a second highlight would darken the
    // screen twice.
    if (darkOverlay) {
        darkOverlay->removeFromParent();
        darkOverlay = nullptr;
    }
    if (darken) {
        darkOverlay = playscreen::makeDarkOverlay(convertToNodeSpace(p), radius, roundWindow);
        if (darkOverlay) addChild(darkOverlay, 0);
    }
    if (restrictTouches) setTouchRect(p, radius);
}

// Points the finger at `p` and makes the square around it the only place where touches count. The
// finger is placed in overlay coordinates, while touchArea stays in world coordinates like the
// touch locations compared with it.
void Tutorial::setTouchRect(const Vec2& p, float radius) {
    if (finger) finger->removeFromParent();
    Sprite* f = Sprite::createWithSpriteFrameName(kFinger);
    f->setAnchorPoint(Vec2(0.24f, 0.75f));
    f->setPosition(convertToNodeSpace(p));
    // Near the right side the finger is flipped. The scale actions below must keep the negative
    // sign, or the pulse would turn it back.
    const bool mirrored = p.x > 450;
    if (mirrored) f->setScale(-1, 1);
    const Vec2 by = mirrored ? Vec2(-10, -20) : Vec2(10, -20);
    const float sx = mirrored ? -1.2f : 1.2f;
    f->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(MoveBy::create(0.7f, by), ScaleTo::create(0.7f, sx, 1.2f)),
                         Spawn::create(MoveBy::create(0.7f, Vec2(-by.x, -by.y)),
                                       ScaleTo::create(0.7f, mirrored ? -1.f : 1.f, 1.f)))));
    addChild(f, 10);
    finger = f;
    // A square even when the window is round: p (300, 400) with radius 60 gives x 240 to 360 and y
    // 340 to 460.
    touchArea = Rect(p.x - radius, p.y - radius, 2 * radius, 2 * radius);
}

void Tutorial::removeLightRound() {
    if (darkOverlay) darkOverlay->removeFromParent();
    if (finger) finger->removeFromParent();
    if (swipe) swipe->removeFromParent();
    // Removal may free the nodes, so the pointers are cleared to keep a later call from using
    // them.
    darkOverlay = finger = nullptr;
    swipe = nullptr;
}

// ---- touches ------------------------------------------------------------------------------

bool Tutorial::inside(const Vec2& point) const {
    return touchArea.containsPoint(point);
}

// Returns true even for a touch that will be ignored or comes while closing: the overlay claims
// it, so it does not go on to the screen below. In step 4 a press outside the area discards the
// whole gesture, even if the finger is later lifted inside.
bool Tutorial::touchBegan(const Vec2& point) {
    touchIgnored = false;
    if (closing) return true;
    if (id == 4) {
        if (inside(point))
            sentEventToGame(0, point);
        else
            touchIgnored = true;
    }
    return true;
}

void Tutorial::touchMoved(const Vec2& point) {
    if (closing || touchIgnored) return;
    // Steps 0 and 4 hand drags on for aiming; the others react to the release alone.
    if ((id == 0 || id == 4) && inside(point)) sentEventToGame(1, point);
}

void Tutorial::touchEnded(const Vec2& point) {
    // Copied before the reset, so the flag still applies to this release but not to the next
    // touch.
    const bool ignored = touchIgnored;
    touchIgnored = false;
    if (closing || ignored || !inside(point)) return;
    qzGameSound::playEffect("res/music/click.wav");
    sentEventToGame(2, point);
}

// A press and a release at the same point make a complete shot without any aiming drag.
void Tutorial::shootAt(const Vec2& point) {
    if (GameLayer* play = game()) {
        play->handleTouch(0, point);
        play->handleTouch(2, point);
    }
}

// Phase 0 is a press, 1 a move and 2 a release. A phase handed on to the game counts as progress
// only on release; any other action counts immediately.
void Tutorial::sentEventToGame(int phase, const Vec2& point) {
    if (closing) return;
    if (phase == 0 && id != 0 && id != 4) return;
    GameLayer* play = game();
    if (play) play->gotoGamePlay();
    panel->setVisible(false);
    bool handedOn = false;
    // Taken before currentStep advances, it separates the opening tap of a step from the shot or
    // drag that follows.
    const bool first = currentStep == 0;
    // Moves the highlight and the permitted area to a board cell, so the next touch has to fall
    // within 60 units of it on both axes.
    auto highlightCell = [&](int key) {
        removeLightRound();
        const Vec2 p = play ? play->getTutoBBGridPos(key) : Vec2();
        tutorialPoint = p;
        heightLightRound(p, 60, true, true, true);
    };
    switch (id) {
        case 0:
            if (play) play->handleTouch(phase, point);
            handedOn = true;
            break;
        case 1:
            if (play) play->swap(nullptr, 2);
            break;
        case 4:
            // The press itself counts here: it calls propTouchProc, moves the area to cell 300 and
            // raises currentStep to 1. What follows is handed on from inside the new area, and its
            // release raises currentStep to 2.
            if (first) {
                if (play) {
                    play->propTouchProc(0, true);
                    removeLightRound();
                    if (bubble* b = play->getBubble(273); b && b->type > 0)
                        play->changeShootBubble(b->type, false);
                }
                highlightCell(300);
            } else {
                if (play) play->handleTouch(phase, point);
                handedOn = true;
            }
            break;
        case 6:
        case 7:
        case 8:
            if (first) {
                // Steps 6, 7 and 8 pass 2, 3 and 4.
                if (play) play->propTouchProc(id - 4, true);
                highlightCell(id == 6 ? 294 : id == 7 ? 414 : 445);
            } else if (currentStep == 1) {
                shootAt(point);
            }
            break;
        case 9:
            if (first) {
                // The second text of the energy bomb step is a plain line, whatever the
                // style of its first.
                setPanelText(1, 0);
                const Vec2 cell = play ? play->getTutoBBGridPos(154) : Vec2();
                // The panel was hidden above. It is moved while still invisible and shown a second
                // later, so the jump to its new place is not seen.
                panel->stopAllActions();
                panel->runAction(Sequence::create(
                    DelayTime::create(1),
                    CallFunc::create([this, cell] { panel->setPositionY(cell.y + panelHeight()); }),
                    Show::create()));
                highlightCell(154);
            } else if (currentStep == 1) {
                shootAt(point);
            }
            break;
        case 11:
            if (auto* stamina = dynamic_cast<BuyTiliUI*>(target)) stamina->useTiliBtnProc(2);
            break;
        case 13:
            shootAt(point);
            break;
        case 5:
        case 10:
            if (auto* host = dynamic_cast<kvTutorialTarget*>(target)) host->onTutorialTouch(id);
            break;
        default:
            break;
    }
    // Aiming may send many moves, and counting them would end the step before the shot is
    // released.
    if (handedOn && phase != 2) return;
    ++currentStep;
    if (currentStep >= stepCount) playRemoveAnim();
}

// ---- closing ------------------------------------------------------------------------------

void Tutorial::playRemoveAnim() {
    if (closing) return;
    // Set first, so that touches arriving during the fade neither act on the game nor start a
    // second close.
    closing = true;
    removeLightRound();
    // The status is stored as the close begins, so it does not depend on the fade running to its
    // end.
    if (GameConfig* config = GameConfig::getInst()) config->setTutorialStatus(id);
    // Has to come before the closing sequence is started below, which it would otherwise stop as
    // well.
    stopAllActions();
    if (panel) {
        panel->stopAllActions();
        panel->runAction(FadeOut::create(0.1f));
    }
    // Play resumes only where this step still holds it: when the play screen has moved on to
    // another step meanwhile (step 0 after step 12), this late close must not end that one.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                   GameLayer* play = game();
                                   if (play && play->getGameState() == GameLayer::STATE_TUTORIAL &&
                                       play->getTutorialIndex() == id)
                                       play->gotoGamePlay();
                               }),
                               RemoveSelf::create()));
}
