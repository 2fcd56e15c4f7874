// Level goals on the play screen: the goal banner, the goal slot and its counter, collecting
// targets as bubbles pop and fall, the trapped creatures, the markers of the top-row goal,
// and the goal check that wins the level.

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/board/GameLayer_goal.h"
#include "game/board/LittleCat.h"
#include "game/data/GameConfig.h"

using namespace pw;

namespace {

// Also bounds topRowMarkers. Columns from this number on get neither marker nor pin, though
// updateEmptyStars() still counts them when empty.
constexpr int kTopRowSlots = 10;
// The top-row goal's pins: one per column whose top cell still holds a bubble, hanging from
// the top board's lower edge over that cell, so the row half hidden under the board shows
// what is left to clear.
const char* const kPinsName = "topRowPins";
const char* const kPinFrame = "game/toprow_pin.png";
constexpr int kPinsZOrder = 50;
constexpr float kPinTop = 14;  // the pin starts on the board, its tip below the edge

// The goal kinds with a picture of their own.
constexpr int kGoalCreatures = 50;
constexpr int kGoalTopRow = 51;
constexpr int kGoalLadybugs = 52;
constexpr int kGoalWheelHub = 27;

// Kinds not listed here are taken as the bubble type to collect. 27 is both: it has its own
// picture, but collectBubble() still matches it against the cell's type.
bool hasGoalPicture(int kind) {
    return kind == kGoalCreatures || kind == kGoalTopRow || kind == kGoalLadybugs ||
           kind == kGoalWheelHub;
}

// Holds pointers to string literals, so nothing needs freeing; all three are null for a kind
// without an animation.
struct GoalIcon {
    const char* file;
    const char* name;
    const char* movement;
};

// goalPicture() asks hasGoalPicture() first, so it never receives the null entry. A kind added to
// one of the two functions must be added to the other.
GoalIcon goalIcon(int kind) {
    switch (kind) {
        case kGoalCreatures:
            return {"res/bubbleanim/tx_tz.ExportJson", "tx_tz", "wait"};
        case kGoalTopRow:
            return {"res/anim/zhdxg.ExportJson", "zhdxg", "wait"};
        case kGoalLadybugs:
            return {"res/bubbleanim/tx_feichongz.ExportJson", "tx_feichongz", "ladybug"};
        case kGoalWheelHub:
            return {"res/bubbleanim/tx_zw.ExportJson", "tx_zw", "wait1"};
        default:
            return {nullptr, nullptr, nullptr};
    }
}

// A goal of collecting bubbles of a kind shows that kind's own picture.
Node* collectedPicture(int type) {
    // Zero and below mean there is no kind to show. Callers take the null as no picture.
    if (type <= 0) return nullptr;
    const GameConfig* config = GameConfig::getInst();
    const BubbleData* data = config ? config->getBubbleDataByID(type) : nullptr;
    // The configured frame name wins; with no entry or an empty name, type 7 falls back to
    // bubble_7.png.
    return Sprite::createWithSpriteFrameName(
        data && !data->sp.empty() ? data->sp : playscreen::format("bubble_%d.png", type));
}

// The goal's picture: its animation, or for a collect goal the collected kind's picture.
Node* goalPicture(int kind) {
    // The returned node has no parent yet: the caller adds it to the scene, and must cope with
    // null.
    if (!hasGoalPicture(kind)) return collectedPicture(kind);
    const GoalIcon icon = goalIcon(kind);
    Node* anim = playscreen::createAnimation(icon.file, icon.name);
    playscreen::playMovement(anim, icon.movement);
    return anim;
}

// Collect goals and the wheel hub share the last title.
const char* bannerTitle(int kind) {
    switch (kind) {
        case kGoalCreatures:
            return "target_1";
        case kGoalTopRow:
            return "target_2";
        case kGoalLadybugs:
            return "target_3";
        default:
            return "target_4";
    }
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------

int GameLayer::getTargetType() const {
    // Without level data the kind is 0, which matches no goal branch and has no picture.
    return levelData ? levelData->targetType1 : 0;
}

void GameLayer::initTargetBoard() {
    Node* banner = playscreen::findNode(this, "targetboard");
    if (!banner) return;
    banner->setVisible(false);
    banner->setPosition(Vec2(240, 0.8f * boardTopY));
    // The banner gets its tap handler only if it really is a widget; a plain node is shown without
    // one.
    if (auto* w = dynamic_cast<ui::Widget*>(banner)) {
        w->setTouchEnabled(true);
        w->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) {
            targetbdClickCallBack(sender, int(type));
        });
    }
    loadTargetPic(playscreen::findNode(banner, "targeticon"), 65);
    const int total = levelData ? levelData->targetNumber1 : 0;
    playscreen::setText(playscreen::findNode(banner, "targetnum"), playscreen::format("%d", total));
    // For kind 51 the name is target_2, then the language suffix, then .png.
    playscreen::loadFrame(
        playscreen::findNode(banner, "targetTitle"),
        std::string(bannerTitle(getTargetType())) + playscreen::languageSuffix() + ".png");
    // Level ids start at zero, so id 0 reads LV.1.
    playscreen::setText(playscreen::findNode(banner, "levelnum"),
                        playscreen::format("LV.%d", (levelData ? levelData->id : 0) + 1));
}

void GameLayer::targetbdClickCallBack(Ref*, int event) {
    // The listener is called for each phase of a touch; acting on a single value keeps one tap
    // from sounding and resetting the timer several times.
    if (event != 2) return;
    qzGameSound::playEffect("res/music/click.wav");
    stateTimer = 0;
}

void GameLayer::initTarget() {
    // The previous level's creatures, markers and pins go first, before the new goal's numbers are
    // set.
    releaseGoalObjects();
    targetTotal = levelData ? levelData->targetNumber1 : 0;
    // Lets the next pass of updateEmptyStars() count the columns that are empty from the start.
    markersPending = true;
    revivedByVideo = false;
    Node* group = playscreen::findNode(this, "cat_numberui");
    // Picture, counter and tick start hidden; updateTarget() reveals them as flights arrive.
    if (Node* slot = playscreen::findNode(group, "targetpic")) slot->setVisible(false);
    if (Node* counter = playscreen::findNode(group, "save_cat_num")) {
        playscreen::setText(counter, playscreen::format("0/%d", targetTotal));
        counter->setVisible(false);
    }
    if (Node* tick = playscreen::findNode(group, "complete")) tick->setVisible(false);
    GameData::getInstance()->setTargetType(getTargetType());
    buildRevivePanel();
}

void GameLayer::releaseGoalObjects() {
    for (LittleCatPtr& cat : littleCats)
        cat->removeCat();
    littleCats.clear();
    for (EmptyStarPtr& marker : topRowMarkers)
        marker.reset();
    // The pins all hang under one named holder, so removing it removes them together.
    // updateTopRowPins() builds a new holder when it finds none.
    if (Node* top = playscreen::findNode(this, "floor")) top->removeChildByName(kPinsName);
}

// Null for a column out of range as well as for one without a marker. The array keeps ownership,
// so the pointer is good only until that slot is reset or replaced.
emptyStar* GameLayer::getTopRowMarker(int column) const {
    return column >= 0 && column < kTopRowSlots ? topRowMarkers[size_t(column)].get() : nullptr;
}

// ---- goal picture, slot and counter -------------------------------------------------------

void GameLayer::loadTargetPic(Node* slot, float size) {
    // The slot is just a placeholder. The picture becomes its sibling, not its child, because
    // hiding the slot would hide its children too.
    if (!slot || !slot->getParent()) return;
    Node* parent = slot->getParent();
    // Removes earlier pictures under this parent, so repeated calls leave one. The banner and the
    // counter group are separate parents and each keep their own.
    while (Node* old = parent->getChildByName("targetAnim"))
        old->removeFromParent();
    const int kind = getTargetType();
    Node* anim = goalPicture(kind);
    if (!anim) return;
    anim->setPosition(slot->getPosition());
    parent->addChild(anim, 10, "targetAnim");
    // Reached only once a picture exists; if none could be made, the placeholder stays as it was.
    slot->setVisible(false);
    if (kind == kGoalCreatures) {
        anim->setScale(0.7f);
    } else {
        // Scales by the longer side, which keeps the proportions: a 130 by 100 picture for size 65
        // gets 65 / 130 = 0.5. An empty box keeps its scale, avoiding a division by zero.
        const Rect box = anim->getBoundingBox();
        const float side = std::max(box.size.width, box.size.height);
        if (side > 0) anim->setScale(size / side);
    }
}

// Gives the slot's place in layer space, lowered by lowerBy. The subtraction happens in world
// units, before the conversion. Without a slot the fallback is a point at the board's top edge,
// and lowerBy is ignored.
Vec2 GameLayer::targetSlotPosition(float lowerBy) {
    Node* slot = playscreen::findNode(playscreen::findNode(this, "cat_numberui"), "targetpic");
    if (!slot) return Vec2(240, boardTopY);
    Vec2 world = playscreen::worldPosition(slot);
    world.y -= lowerBy;
    return convertToNodeSpace(world);
}

void GameLayer::flyTargetPic(const Vec2& from, float) {
    const int kind = getTargetType();
    Node* anim = goalPicture(kind);
    if (!anim) return;
    if (kind == kGoalWheelHub) anim->setScale(0.56f);
    if (kind == kGoalLadybugs) anim->setScale(0.46f);
    anim->setPosition(from);
    addChild(anim, 40);
    Node* top = playscreen::findNode(this, "floor");
    // The flight aims below the slot's present place by the scaled height of "floor": a height of
    // 100 at scale 0.8 means 80 lower.
    const float height = top ? top->getContentSize().height * top->getScaleY() : 0;
    flyToTarget(0, anim, from, targetSlotPosition(height));
}

void GameLayer::flyToTarget(float delay, Node* node, const Vec2& from, const Vec2& to) {
    if (!node) return;
    // A target of exactly (0, 0) is a signal, not a place: it means fly to the goal slot. The
    // collecting methods pass it as Vec2().
    const bool toSlot = to.x == 0 && to.y == 0;
    // Fixed when the flight is set up, not when it starts, so a slot that moves during the delay
    // is not followed.
    const Vec2 dest = toSlot ? targetSlotPosition(0) : to;
    const float d = toSlot ? 0.5f : 0.6f;
    node->setPosition(from);
    const float g = node->getScale();
    // A long climb arcs upward, anything else dips first. From y 400 to 700 the rise is 300 and
    // the arc 80; from 550 it is 150 and the arc -50.
    const float height = dest.y - from.y > 200 ? 80.f : -50.f;
    // Capturing by reference works because the lambda is called within this function only. The
    // arrival callback runs later and therefore copies dest.
    auto flight = [&] {
        return Spawn::create(JumpTo::create(d, dest, height, 1), ScaleTo::create(d, g));
    };
    auto arrive = CallFunc::create([this, dest] { updateTarget(dest, 0); });
    if (toSlot) {
        // Hidden until the delay is over, so icons collected in a chain appear one by one. After
        // the delay it takes 1.3 s to arrive: 0.5 swelling and shrinking, 0.3 waiting, 0.5 flying.
        node->setVisible(false);
        node->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                         ScaleTo::create(0.25f, 1.8f * g),
                                         ScaleTo::create(0.25f, g), DelayTime::create(0.3f),
                                         flight(), arrive, RemoveSelf::create()));
    } else {
        // The direct flight stays visible during its delay and then takes 0.7 s, with a brief
        // swell to 1.2 times its scale.
        node->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.1f, 1.2f * g),
                                         flight(), arrive, RemoveSelf::create()));
    }
}

void GameLayer::updateTarget(const Vec2& position, float delay) {
    // The total is read on arrival, but it was raised when the target was collected. If three are
    // taken together, the first icon to arrive already shows all three and the next two repeat the
    // number.
    const int n = GameData::getInstance()->getTargetNumber();
    Node* group = playscreen::findNode(this, "cat_numberui");
    Node* counter = playscreen::findNode(group, "save_cat_num");
    if (n < targetTotal) {
        // With nothing collected yet, the arrival is treated as that of the goal picture sent by
        // flyTargetPic(): the slot receives its picture and the counter becomes visible.
        if (n == 0) {
            loadTargetPic(playscreen::findNode(group, "targetpic"), 45);
            if (counter) counter->setVisible(true);
        }
        playscreen::setText(counter, playscreen::format("%d/%d", n, targetTotal));
    } else {
        // The tick replaces the counter once the goal is met. The text is capped, so 12 collected
        // of 10 is stored as 10/10.
        if (counter) counter->setVisible(false);
        playscreen::setText(counter, playscreen::format("%d/%d", targetTotal, targetTotal));
        if (Node* tick = playscreen::findNode(group, "complete")) {
            tick->setScale(1.5f);
            tick->setVisible(true);
            tick->runAction(ScaleTo::create(0.2f, 1));
        }
    }
    playCircleAction(position, delay);
    qzGameSound::playEffect("res/music/coin_colect.mp3");
}

// The ring grows for 0.8 s and fades for 1 s; the pair lasts as long as the longer one, so the
// ring is fully faded when it removes itself.
void GameLayer::playCircleAction(const Vec2& position, float delay) {
    Sprite* circle = Sprite::createWithSpriteFrameName("starCircle.png");
    circle->setPosition(position);
    circle->setScale(0.1f);
    circle->setVisible(false);
    addChild(circle, 40);
    circle->runAction(Sequence::create(
        DelayTime::create(delay), Show::create(),
        Spawn::create(FadeOut::create(1), ScaleTo::create(0.8f, 2.5f)), RemoveSelf::create()));
}

// ---- the goal check -----------------------------------------------------------------------

void GameLayer::targetCheck() {
    // A level without a target count (or whose creatures found no cell) is won by clearing
    // the field only.
    if (gameState != STATE_PLAY || !levelData || levelData->targetNumber1 <= 0) return;
    // At least, not exactly, because one shot can collect several targets and jump past the
    // number. The win depends on the count alone and does not wait for icons still in flight.
    if (GameData::getInstance()->getTargetNumber() >= levelData->targetNumber1) {
        gameState = STATE_WIN;
        stateTimer = 0;
    }
}

// ---- collecting ---------------------------------------------------------------------------

void GameLayer::collectBubble(float delay, int key) {
    // Call this while the cell still holds its bubble: collect goals compare its type. The top-row
    // branch does not look at the type, which lets updateEmptyStars() call it for cells already
    // empty.
    const int t = getTargetType();
    bubble* cell = getBubble(key);
    if (t == kGoalCreatures) {
        removeCatByMapKey(key, delay);
        return;
    }
    if (t == kGoalTopRow) {
        // Keys run row by row, so those below mapCols are the top row and equal the column number.
        // The cell object is needed even when empty, for its position.
        if (key < 0 || key >= mapCols || !cell) return;
        const Vec2 at = cell->drawPosition;
        if (Node* anim = playscreen::createAnimation("res/anim/zhdxg.ExportJson", "zhdxg")) {
            playscreen::playMovement(anim, "wait");
            addChild(anim, 40);
            flyToTarget(delay, anim, at, Vec2());
        }
        GameData::getInstance()->addTargetNumber(kGoalTopRow, 1);
        // The stored marker also records that this column has been counted: updateEmptyStars()
        // does not collect a column that has one.
        if (key < kTopRowSlots) {
            EmptyStarPtr marker(emptyStar::create(key, at));
            if (marker->node) {
                // Sized to its own cell, so it never covers the cells still to clear.
                const Rect box = marker->node->getBoundingBox();
                const float side = std::max(box.size.width, box.size.height);
                if (side > bubbleDiameter && side > 0)
                    marker->node->setScale(bubbleDiameter / side);
                addChild(marker->node, 0);
                // Stored at once but shown only after the delay, together with the icon that
                // starts its flight then.
                marker->node->setVisible(false);
                marker->node->runAction(Sequence::create(DelayTime::create(delay), Show::create()));
            }
            topRowMarkers[size_t(key)] = std::move(marker);
        }
        return;
    }
    // The test for t <= 0 matters when a level has no goal kind: 0 would otherwise match cells of
    // type 0 and count them.
    if (!cell || cell->type != t || t <= 0) return;
    Node* icon = nullptr;
    if (t == kGoalWheelHub) {
        icon = playscreen::createAnimation("res/bubbleanim/tx_zw.ExportJson", "tx_zw");
        if (icon) playscreen::playMovement(icon, "lost");
    } else {
        icon = Sprite::createWithSpriteFrameName(playscreen::format("bubble_%d.png", t));
    }
    if (icon) {
        addChild(icon, 40);
        flyToTarget(delay, icon, cell->drawPosition, Vec2());
    }
    // Counted immediately, whether or not an icon could be made; the flight is display only.
    GameData::getInstance()->addTargetNumber(t, 1);
}

void GameLayer::removeCatByMapKey(int key, float delay) {
    auto it = std::find_if(littleCats.begin(), littleCats.end(),
                           [key](const LittleCatPtr& c) { return c->mapKey == key; });
    // No creature at this key means nothing is counted. As a freed creature leaves the list, a
    // second call for it has no effect.
    if (it == littleCats.end()) return;
    LittleCat* cat = it->get();
    if (Node* anim = playscreen::createAnimation("res/bubbleanim/tx_tz.ExportJson", "tx_tz")) {
        playscreen::playMovement(anim, "win");
        anim->setScale(0.7f);
        addChild(anim, 40);
        flyToTarget(delay, anim, cat->position, Vec2());
    }
    GameData::getInstance()->addTargetNumber(kGoalCreatures, 1);
    cat->removeCat();
    // Drops the owning pointer, so it must follow the last use of cat.
    littleCats.erase(it);
}

// Returns the first creature with this key, or null. The list keeps ownership.
LittleCat* GameLayer::getNeedMoveCat(int key) {
    for (LittleCatPtr& cat : littleCats)
        if (cat->mapKey == key) return cat.get();
    return nullptr;
}

// The destination should not hold another creature: lookups by key return the first match, so two
// sharing a key could not be told apart.
bool GameLayer::ChangCatMapKey(int from, int to) {
    if (LittleCat* cat = getNeedMoveCat(from)) {
        cat->mapKey = to;
        return true;
    }
    return false;
}

void GameLayer::removeKeyFromCat(std::vector<int>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](int key) { return getNeedMoveCat(key) != nullptr; }),
               list.end());
}

// Drops the keys whose bubble is of the goal's own type and keeps the others in order. A key
// without a cell stays in the list.
void GameLayer::removeTargetList(std::vector<int>& list) {
    const int t = getTargetType();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this, t](int key) {
                                  bubble* b = getBubble(key);
                                  return b && b->type == t;
                              }),
               list.end());
}

// ---- trapped creatures --------------------------------------------------------------------

void GameLayer::loadAllLittleCat() {
    // Clearing first keeps a repeated call from adding a second set of creatures.
    for (LittleCatPtr& cat : littleCats)
        cat->removeCat();
    littleCats.clear();
    if (getTargetType() != kGoalCreatures || targetTotal <= 0) return;
    // targetRows limits how far down creatures may sit. Zero or less means the whole map, and a
    // larger value is cut to mapRows: 5 of 12 rows gives 5, 20 gives 12.
    const int rows =
        levelData && levelData->targetRows > 0 ? std::min(levelData->targetRows, mapRows) : mapRows;
    // Lists the cells of one row that may carry a creature, taking occupied cells and then
    // filtering them. A row starts at row * mapCols, so with 11 columns row 3 starts at key 33.
    auto candidates = [this](int row) {
        std::vector<int> keys;
        getOneLineBubble(row * mapCols, keys, 0, FILTER_OCCUPIED);
        removeSpecialKey(keys, FILTER_COLOR);
        return keys;
    };
    // The last argument draws a number from 0 to n - 1, so n must be above zero. Fewer keys than
    // asked for may come back, which is handled below.
    const std::vector<int> keys =
        chooseCatCells(targetTotal, rows, candidates, [](int n) { return std::rand() % n; });
    for (int key : keys) {
        bubble* cell = getBubble(key);
        LittleCatPtr cat(LittleCat::create());
        // The negative z-order puts the creature behind the layer's children at zero and above.
        // Without a view it still joins the list and can be collected.
        if (Node* view = cat->initCat(CAT_TRAPPED, key, cell ? cell->drawPosition : Vec2()))
            addChild(view, -4);
        littleCats.push_back(std::move(cat));
    }
    if (int(keys.size()) < targetTotal) {
        // The level asks for more creatures than its rows can carry: the goal follows what
        // could be placed, so the level stays winnable.
        logWarn("level %d: room for %d of %d creatures; goal lowered",
                levelData ? levelData->id + 1 : 0, int(keys.size()), targetTotal);
        // Both numbers have to change: the counter shows targetTotal, while targetCheck() compares
        // with targetNumber1. With 8 wanted and 6 placed, the counter reads 0/6 and the sixth
        // creature wins.
        targetTotal = int(keys.size());
        if (levelData) levelData->targetNumber1 = targetTotal;
        playscreen::setText(
            playscreen::findNode(playscreen::findNode(this, "cat_numberui"), "save_cat_num"),
            playscreen::format("0/%d", targetTotal));
    }
}

void GameLayer::updateLittleCats(float dt) {
    for (LittleCatPtr& cat : littleCats) {
        bubble* cell = getBubble(cat->mapKey);
        // The creature follows its bubble while the cell is occupied. Once the cell is empty it
        // keeps the last position, which is where removeCatByMapKey() starts the flight.
        if (cell && cell->type > 0) cat->position = cell->drawPosition;
        cat->update(dt);
    }
}

// ---- top-row goal -------------------------------------------------------------------------

void GameLayer::updateEmptyStars(float dt) {
    if (gameState != STATE_PLAY || getTargetType() != kGoalTopRow) return;
    int empty = 0;
    for (int i = 0; i < mapCols; ++i) {
        bubble* cell = getBubble(i);
        // Null for columns beyond the marker slots, so every use below tests it first.
        EmptyStarPtr* slot = i < kTopRowSlots ? &topRowMarkers[size_t(i)] : nullptr;
        if (cell && cell->type > 0) {
            // A refilled column loses its marker, so it can receive a new one when it is cleared
            // again.
            if (slot) slot->reset();
            continue;
        }
        // Runs in the first pass only, for columns empty since the start. Later ones are not
        // collected here.
        if (slot && !*slot && markersPending) {
            collectBubble(0.5f, i);
        } else if (slot && *slot && cell) {
            // The marker is set to the cell's home position on each pass, so it moves along when
            // the board does.
            EmptyStarPtr& marker = *slot;
            marker->position = cell->homePosition;
            if (marker->node) marker->node->setPosition(cell->homePosition);
        }
        ++empty;
    }
    updateTopRowPins();
    GameData* data = GameData::getInstance();
    // Corrects the count downward only; raising it is left to collectBubble(). If 5 were counted
    // and a new bubble fills one column, 4 are empty and the counter returns to 4. The comparison
    // follows the loop so that first-pass collections are already included.
    if (empty < data->getTargetNumber()) {
        data->setTargetNumber(kGoalTopRow, empty);
        playscreen::setText(
            playscreen::findNode(playscreen::findNode(this, "cat_numberui"), "save_cat_num"),
            playscreen::format("%d/%d", empty, targetTotal));
    }
    // Cleared after the whole loop, so every column has had its chance in the first pass.
    markersPending = false;
}

void GameLayer::updateTopRowPins() {
    Node* top = playscreen::findNode(this, "floor");
    if (!top) return;
    Node* pins = top->getChildByName(kPinsName);
    if (!pins) {
        pins = Node::create();
        top->addChild(pins, kPinsZOrder, kPinsName);
    }
    for (int i = 0; i < std::min(mapCols, kTopRowSlots); ++i) {
        const bubble* cell = getBubble(i);
        // The column number serves as the pin's tag, which is how later passes find it again.
        Node* pin = pins->getChildByTag(i);
        const bool left = cell && cell->type > 0;
        if (!left) {
            // Hidden, not removed, so a refilled column can show the same pin again.
            if (pin) pin->setVisible(false);
            continue;
        }
        if (!pin) {
            Sprite* sprite = Sprite::createWithSpriteFrameName(kPinFrame);
            // Anchored at the middle of its top edge, so the pin hangs down from the height given
            // by kPinTop.
            sprite->setAnchorPoint(Vec2(0.5f, 1));
            // A gentle bob down toward the cell.
            sprite->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, Vec2(0, -4)), MoveBy::create(0.5f, Vec2(0, 4)))));
            pins->addChild(sprite, 0, i);
            pin = sprite;
            pin->setPosition(Vec2(0, kPinTop));
        }
        pin->setVisible(true);
        // Over the cell as it sways; the bob moves the pin up and down only.
        const Vec2 at = top->convertToNodeSpace(convertToWorldSpace(cell->drawPosition));
        // The cell's position is in layer space and the pin's in that of "floor"; converting
        // through world space accounts for any offset or scale between them.
        pin->setPositionX(at.x);
    }
}
