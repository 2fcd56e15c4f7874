// Matching: what a seated shot pops (its colour group, or everything a special bubble
// reaches), and popping it one bubble after another, with covers, chain reactions and the
// colour clouds next to each pop.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"

namespace {

constexpr int kFieldZOrder = -5;
// Bolts are drawn above the launcher's bubbles, which sit at 38.
constexpr int kBoltZOrder = 40;
constexpr int kIce = 501;
constexpr int kExtraShotsCover = 503;

bool inRange(int type, int low, int high) {
    return type >= low && type <= high;
}

// Kinds that set off their neighbours when they pop; doEraseBubble uses this to build the next
// round of a chain reaction.
bool isBombType(int type) {
    return type == BubbleType::ENERGY_BOMB || type == BubbleType::BOMB || inRange(type, 301, 303);
}

// Reach in rings of cells around the bomb: 3 for types 301 to 303, 2 for the energy bomb, and 1
// for whatever else is passed in.
int bombRadius(int type) {
    if (inRange(type, 301, 303)) return 3;
    if (type == BubbleType::ENERGY_BOMB) return 2;
    return 1;
}

// The first cover of the kinds a pop reacts to, or the end of the list.
std::vector<BubbleVirtual*>::iterator findCover(std::vector<BubbleVirtual*>& covers) {
    return std::find_if(covers.begin(), covers.end(), [](const BubbleVirtual* c) {
        return c && inRange(c->type, kIce, kExtraShotsCover);
    });
}

}  // namespace

// ---- the matching step ----------------------------------------------------------------------

void GameLayer::matchPlacedShot(int key, int shotType, const pw::Vec2& shotPosition) {
    // A shot that found no free cell arrives with key -1 and is already released, so its kind
    // comes from shotType. A seated shot is read from the map now, because popping replaces its
    // cell with a placeholder.
    int kind = ownFilterOfType(shotType) == FILTER_LIGHTNING ? 1 : 0;
    if (const bubble* shot = getBubble(key)) kind = shot->filterType == FILTER_LIGHTNING ? 1 : 0;
    int reached = 0;
    eraseList.clear();
    popped = false;
    if (key >= 0 && getEraseBubbles(key)) {
        GameData::getInstance()->addCombos();
        missCount = 0;
        popped = true;
        reached = static_cast<int>(eraseList.size());
    }
    doEraseBubble(0, kind, true);

    // Popped cells are already empty in the map at this point, even though their animations are
    // still waiting, so bubbles that lost their support can be found at once.
    getSeparateBubble(separateList);
    int dropped = static_cast<int>(separateList.size());
    SeparateBubble();

    updateEndRoundBublle(key, shotType);
    showCombo(shotPosition, dropped + reached);

    shotInFlight = false;
    // The launcher is refilled only after popping and dropping, because the colours it may offer
    // are taken from what is left on the board.
    resetShoot();
    BubbleMapGridCheck();
}

// Fills eraseList with the seated shot first, then what it reaches, and sets eraseStep, the
// seconds between two pops. False means that nothing pops and the shot stays on the board, with
// the list left empty.
bool GameLayer::getEraseBubbles(int key) {
    const bubble* b = getBubble(key);
    if (!b || b->type < 1) {
        eraseList.clear();
        return false;
    }
    int type = b->type;
    int filter = b->filterType;
    eraseList.push_back(key);
    switch (filter) {
        case FILTER_SEVEN_COLOR:
            eraseStep = 0.05f;
            getSevenColorList(key, type, filter, eraseList);
            break;
        case FILTER_BOMB:
            eraseStep = 0.015f;
            getBombList(key, type, filter, eraseList);
            break;
        case FILTER_LIGHTNING:
            eraseStep = 0.07f;
            getLightningList(key, type, filter, eraseList);
            // Must follow the setting of eraseStep, which times the bolts, and come before
            // doEraseBubble, while the struck bubbles are still in the map.
            doLightningFlash(0.1f, eraseList);
            break;
        case FILTER_LINE:
            eraseStep = 0.05f;
            getOneLineBubble(key, eraseList, type, FILTER_OCCUPIED);
            break;
        case FILTER_MAGIC:
            getMagicList(key, type, filter, eraseList);
            break;
        default:
            // The list grows from the shot itself, so a group of 3 means the shot and two others;
            // with one other the list is emptied again.
            getSixRoundBubble(eraseList, type, filter);
            if (eraseList.size() < 3) {
                eraseList.clear();
                return false;
            }
            eraseStep = 0.05f;
            return true;
    }
    if (eraseList.empty()) return false;
    return true;
}

// ---- the special reaches --------------------------------------------------------------------

void GameLayer::getSevenColorList(int key, int, int, std::vector<int>& list) {
    list.assign(1, key);
    std::vector<int> group;
    for (int colour = BubbleType::FIRST_COLOR; colour <= BubbleType::LAST_COLOR; ++colour) {
        group.assign(1, key);
        getSixRoundBubble(group, colour, FILTER_SAME_COLOR);
        // Each group starts with the shot, which is left out here so that it is listed once. With
        // two reds and one blue in reach, red gives a group of 3 and adds two keys, while blue
        // gives 2 and adds none.
        if (group.size() >= 3) list.insert(list.end(), group.begin() + 1, group.end());
    }
    // A group that counts adds at least two keys, so a list this short holds only the shot.
    if (list.size() <= 2) list.clear();
}

void GameLayer::getBombList(int key, int type, int filter, std::vector<int>& list) {
    list.assign(1, key);
    int radius = bombRadius(type);
    if (radius == 1) {
        getSixRoundBubble(key, list, type, filter);
        return;
    }
    std::vector<int> ring;
    // The ring is gathered over any cell, empty ones included, so a blast crosses gaps. The last
    // search from each ring cell adds one more step: for radius 2 the ring is the bomb and its
    // neighbours, at most 7 cells.
    if (radius == 2) {
        ring.push_back(key);
        getSixRoundBubble(key, ring, 0, FILTER_ANY_CELL);
    } else {
        std::vector<int> inner;
        getSixRoundBubble(key, inner, 0, FILTER_ANY_CELL);
        for (int k : inner)
            getSixRoundBubble(k, ring, 0, FILTER_ANY_CELL);
    }
    for (int k : ring)
        getSixRoundBubble(k, list, type, filter);
}

void GameLayer::getLightningList(int key, int, int, std::vector<int>& list) {
    list.assign(1, key);
    const bubble* shot = getBubble(key);
    if (!shot) return;
    int colour = -1;
    // The colour of the bubble that was hit comes first. Failing that, the first coloured
    // neighbour decides, and with no colour at all the shot pops alone.
    if (shot->targetKey >= 1) {
        const bubble* target = getBubble(shot->targetKey);
        if (target && isColorType(target->type)) colour = target->type;
    }
    if (colour < 0) {
        std::vector<int> around;
        getSixRoundBubble(key, around, 0, FILTER_OCCUPIED);
        for (int k : around) {
            if (isColorType(bubbleMap[k]->type)) {
                colour = bubbleMap[k]->type;
                break;
            }
        }
    }
    if (colour < 0) return;
    std::vector<int> struck;
    getSameBubbleInRect(colour, struck, FILTER_COLOR);
    for (int k : struck) {
        // Keeps the shot at the head of the list and each key single, since the bolts run from one
        // entry to the next.
        if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
    }
}

// Picks one of three reaches at random. Only the bomb reach uses the lowered type; the
// seven-colour reach may empty the list, and then the shot stays.
void GameLayer::getMagicList(int key, int type, int, std::vector<int>& list) {
    switch (std::rand() % 3) {
        case 0:
            getLightningList(key, type - 100, FILTER_LIGHTNING, list);
            eraseStep = 0.05f;
            break;
        case 1:
            getBombList(key, type - 200, FILTER_BOMB, list);
            eraseStep = 0.015f;
            break;
        default:
            getSevenColorList(key, type - 300, FILTER_SEVEN_COLOR, list);
            eraseStep = 0.05f;
            break;
    }
}

// ---- popping --------------------------------------------------------------------------------

void GameLayer::doEraseBubble(float delay, int kind, bool withScore) {
    float t = delay;
    bool colourPopped = false;
    std::vector<int> poppedLines;
    std::vector<int> poppedBombs;
    std::vector<int> keys;
    // The keys are taken out first because eraseList is refilled below with the next round of the
    // chain.
    keys.swap(eraseList);
    GameData* totals = GameData::getInstance();

    for (int key : keys) {
        bubble* b = getBubble(key);
        // A key met again after its bubble popped finds the placeholder and is skipped without
        // using up a step of delay.
        if (!b || b->type <= 0) continue;

        bool iceBroke = false;
        auto cover = findCover(b->overlayList);
        if (cover != b->overlayList.end()) {
            BubbleVirtual* overlay = *cover;
            if (overlay->type == kExtraShotsCover) collectExtraShots(b, t);
            // Ice takes the hit for its bubble, which stays on the board uncovered. Other covers
            // in the range go together with their bubble.
            iceBroke = overlay->type == kIce;
            overlay->playEraseAnim(t, 0);
            b->overlayList.erase(cover);
            overlay->release();
        }

        if (withScore) addScore(totals->getEraseScore(), b->drawPosition, t, b->type);

        if (!iceBroke) {
            // Has to run before the placeholder goes in, since it looks up the bubble's type
            // through the map.
            collectBubble(t, key);
            doChangeColorBubble(key, t);
            bubble* placeholder =
                bubble::create(0, kFieldZOrder, key, b->homePosition, MOVE_STATIC);
            placeholder->setFilterTypeByState();
            bubbleMap[key] = placeholder;

            int type = b->type;
            pw::Vec2 home = b->homePosition;
            b->playEraseAnim(t, kind);
            if (isBombType(type)) poppedBombs.push_back(key);
            if (type == BubbleType::LINE) poppedLines.push_back(key);
            // Clears the second pointer to the hub before the release, so it cannot outlive the
            // bubble.
            if (type == BubbleType::WHEEL_HUB || b == wheelCentre) wheelCentre = nullptr;
            b->release();  // its view stays on the board for the pop
            collectEnergy(t, home);
            if (isColorType(type)) colourPopped = true;
        }
        t += eraseStep;
    }

    if (colourPopped) {
        scheduleOnce([this](float) { collectEnergyTX(); }, 0.5f, "collectEnergyTX");
    }
    eraseList.clear();
    // Holds the total popping time as a negative value: three pops from delay 0 at step 0.05 start
    // at 0, 0.05 and 0.1 and leave -0.15. A further round overwrites it with a longer time.
    fieldScrollTimer = -t;

    for (int key : poppedLines)
        getOneLineBubble(key, eraseList, 0, FILTER_OCCUPIED);
    // A bomb caught in a chain reaches only its direct neighbours, whatever its radius as a shot.
    for (int key : poppedBombs)
        getSixRoundBubble(key, eraseList, 0, FILTER_OCCUPIED);
    eraseStep = 0.015f;
    // The next round starts where this one's delays ended. The recursion stops because each
    // further round needs a popped bomb or line bubble, and those have left the map.
    if (!eraseList.empty()) doEraseBubble(t, 3, true);
}

void GameLayer::doLightningFlash(float delay, const std::vector<int>& list) {
    if (list.size() < 2) return;
    qzGameSound::playEffect("res/music/lightning.mp3");
    std::vector<pw::SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d.png", "lightning_", i);
        if (pw::SpriteFrame* f = pw::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            frames.push_back(f);
    }
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const bubble* from = getBubble(list[i]);
        const bubble* to = getBubble(list[i + 1]);
        if (!from || !to) continue;
        pw::Vec2 d = to->drawPosition - from->drawPosition;
        pw::Sprite* bolt = pw::Sprite::createWithSpriteFrameName("lightning_0.png");
        bolt->setAnchorPoint(pw::Vec2(0, 0.5f));
        bolt->setPosition(from->drawPosition);
        bolt->setScaleX(d.length() / 200);
        // The angle is negated for setRotation: a target straight above gives -90.
        bolt->setRotation(-pw::radiansToDegrees(std::atan2(d.y, d.x)));
        bolt->setVisible(false);
        addChild(bolt, kBoltZOrder);
        // Without frames the still picture is shown for 0.3 seconds, as long as three frames of
        // 0.1.
        pw::FiniteTimeAction* play = pw::DelayTime::create(0.3f);
        if (!frames.empty()) {
            play = pw::Animate::create(pw::Animation::createWithSpriteFrames(frames, 0.1f));
        }
        // Each bolt waits hidden for its turn: at delay 0.1 and step 0.07 the third one shows
        // after 0.24 seconds, then removes itself.
        bolt->runAction(pw::Sequence::create(pw::DelayTime::create(delay + eraseStep * i),
                                             pw::Show::create(), play, pw::RemoveSelf::create()));
    }
}
