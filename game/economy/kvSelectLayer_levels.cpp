// The level map's page: a button for every level, the background tiles under them, the
// living details of the map and the clouds drifting over it.
#include <cstdio>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/economy/kvSelectLayer.h"

using pw::ui::TouchEventType;
using pw::ui::Widget;

namespace {

// The pattern must hold exactly one int conversion. The result is cut to 63 characters, which the
// short node and picture names used here stay under.
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

/// A uniform integer in [lo, hi] from the effects' generator: the map's decorations leave
/// the game's own random sequence alone.
int randomBetween(int lo, int hi) {
    // The product is never negative while lo <= hi, so the cast rounds it down and each integer
    // gets an equal share, for negative lo as well. For (2, 5) a draw of 0.5 gives 2 + int(0.5 *
    // 4) = 4.
    int n = lo + static_cast<int>(pw::EffectRandom::getInstance().zeroTo1() * (hi - lo + 1));
    // A draw of exactly 1 would land on hi + 1, so it is folded back to hi.
    return n > hi ? hi : n;
}

}  // namespace

// Fills levelButtons with one entry per level, indexed from 0. The layout's levelBtn0 becomes
// level 0 itself, and every other level gets a styled clone of it, placed where the layout's
// placeholder stood. Without the model or with no levels it stops early. The entries then stay
// null, which buildBackground checks for, so this has to run before it.
void kvSelectLayer::buildLevelButtons() {
    GameConfig* config = GameConfig::getInst();
    Widget* model = widget(page, "levelBtn0");
    int total = config->TotalLevel;
    levelButtons.assign(static_cast<size_t>(total > 0 ? total : 0), nullptr);
    if (!model || total <= 0) return;

    // Clones come from an untouched copy: the first button is styled before the others.
    Widget* pristine = model->clone();
    // Never added to a parent, the copy needs this reference to last through the loop; the release
    // at the end balances it.
    pristine->retain();
    // The positions of the layout's slots; a level beyond them repeats slot (i mod 90) one
    // section higher.
    std::vector<pw::Vec2> slots(LevelMap::kSlotsPerSection, model->getPosition());
    std::vector<bool> slotFound(LevelMap::kSlotsPerSection, false);
    slotFound[0] = true;
    for (int i = 0; i < total; ++i) {
        Widget* button = model;
        if (i == 0) {
            page->reorderChild(model, 10);
        } else {
            pw::Vec2 at;
            pw::Node* placeholder = i < LevelMap::kSlotsPerSection
                                        ? page->getChildByName(numbered("levelBtn%d", i))
                                        : nullptr;
            // The position is saved in slots before the placeholder goes, because levels 90 and up
            // read it later. Removing the placeholder also leaves its name to the clone alone.
            if (placeholder) {
                at = placeholder->getPosition();
                slots[static_cast<size_t>(i)] = at;
                slotFound[static_cast<size_t>(i)] = true;
                page->removeChild(placeholder);
            } else {
                // Level 95 takes slot 5 and moves up by 95 / 90 = 1 section. A level below 90
                // without a placeholder also comes here, moves up by 0 sections and gets the
                // model's position, the initial value of each slot.
                int slot = i % LevelMap::kSlotsPerSection;
                at = slots[static_cast<size_t>(slot)];
                at.y += LevelMap::kSectionHeight * (i / LevelMap::kSlotsPerSection);
            }
            button = pristine->clone();
            button->setName(numbered("levelBtn%d", i));
            button->setPosition(at);
            page->addChild(button, 5);
        }
        styleLevelButton(button, i);
        levelButtons[static_cast<size_t>(i)] = button;
    }
    pristine->release();
}

// Gives one button its pictures, number, stars and lock state. A level without data keeps the
// pictures of the model. The two-star nudge is relative to the current position, so a button must
// be styled only once: a second call would shift its stars by another 6.
void kvSelectLayer::styleLevelButton(Widget* button, int index) {
    GameConfig* config = GameConfig::getInst();
    const LevelData* level = config->getLevelData(index);
    if (auto* picture = dynamic_cast<pw::ui::Button*>(button); picture && level) {
        std::string prefix = numbered("dt_target%d_", level->targetType1);
        picture->loadTextures(prefix + "01.png", prefix + "02.png", prefix + "03.png",
                              pw::ui::TextureResType::PLIST);
    }
    int locked = 0, stars = 0, number = 0;
    config->getChooseDisplayInfo(index, locked, stars, number);
    if (auto* label = dynamic_cast<pw::ui::TextBase*>(widget(button, "label")))
        label->setString(std::to_string(number));
    Widget* star[3] = {widget(button, "star0"), widget(button, "star1"), widget(button, "star2")};
    // Indexed by star count, then by star widget: one star lights the middle, two light the outer
    // pair. The count is clamped to 0..3 below, so it cannot run off the table.
    const bool shown[4][3] = {{false, false, false},
                              {false, true, false},
                              {true, false, true},
                              {true, true, true}};
    int row = stars < 0 ? 0 : (stars > 3 ? 3 : stars);
    for (int k = 0; k < 3; ++k) {
        if (star[k]) star[k]->setVisible(shown[row][k]);
    }
    if (row == 2) {
        // Two stars close up over the empty middle.
        if (star[0]) star[0]->setPositionX(star[0]->getPositionX() + 6);
        if (star[2]) star[2]->setPositionX(star[2]->getPositionX() - 6);
    }
    button->setTouchEnabled(!locked);
    button->setBright(!locked);
    button->setTag(index);
    connect(button, &kvSelectLayer::chooseCallback);
}

// Sets the page height from the last level's button, then lays tiles up to that height. A last
// button at y 7000 gives a page 7220 high. The level buttons must exist first, and
// buildMapAnimations and loadCloudLayer read the new height, so they belong after this.
void kvSelectLayer::buildBackground() {
    Widget* last = levelButtons.empty() ? nullptr : levelButtons.back();
    if (!last) return;
    float height = last->getPositionY() + 220;
    page->setContentSize(pw::Size(page->getContentSize().width, height));
    int count = LevelMap::tileCount(height);
    for (int k = 0; k < count; ++k) {
        LevelMap::Tile tile = LevelMap::tileAt(k);
        pw::Sprite* picture = pw::Sprite::create(numbered("res/map/dt_0%d.png", tile.number));
        // With the anchor in the bottom left corner, tile.y is the lower edge of the tile.
        picture->setAnchorPoint(pw::Vec2(0, 0));
        picture->setPosition(0, tile.y);
        page->addChild(picture, tile.zOrder);
    }
}

void kvSelectLayer::buildMapAnimations() {
    Widget* panel = widget(page, "mapAnim");
    if (!panel) return;
    int sections = LevelMap::animationSections(page->getContentSize().height);
    // The images are gathered first because the loop below adds children to the same panel, which
    // must not happen while its child list is being walked.
    std::vector<Widget*> images;
    for (pw::Node* child : panel->getChildren()) {
        if (auto* image = dynamic_cast<Widget*>(child)) images.push_back(image);
    }
    for (Widget* image : images) {
        const std::string& name = image->getName();
        for (int s = 0; s < sections; ++s) {
            pw::Vec2 at = image->getPosition() + pw::Vec2(0, LevelMap::kSectionHeight * s);
            if (name == "dinosaureye") {
                // The eye rolls round now and then.
                Widget* eye = s == 0 ? image : image->clone();
                if (s > 0) {
                    eye->setPosition(at);
                    panel->addChild(eye, image->getLocalZOrder());
                }
                // Drawn once per eye, between 2 and 4 s, and then kept for every repeat, so the
                // copies drift out of step with each other.
                float pause = 2.f + 2.f * pw::EffectRandom::getInstance().zeroTo1();
                eye->runAction(pw::RepeatForever::create(pw::Sequence::create(
                    pw::DelayTime::create(pause), pw::RotateBy::create(1, 360))));
                continue;
            }
            image->setVisible(false);
            std::string movement = name.substr(0, name.find('_'));
            pw::Armature* detail = pw::Armature::create("tx_daditu_1");
            detail->setPosition(at);
            panel->addChild(detail, image->getLocalZOrder());
            pw::ArmatureAnimation* animation = detail->getAnimation();
            animation->play(movement);
            // A detail that plays once rests out of sight, then plays again 2 to 5 s later.
            animation->setMovementEventCallFunc(
                [](pw::Armature* armature, pw::MovementEventType type, const std::string& id) {
                    if (type != pw::MovementEventType::COMPLETE) return;
                    armature->setVisible(false);
                    armature->runAction(pw::Sequence::create(
                        pw::DelayTime::create(static_cast<float>(randomBetween(2, 5))),
                        pw::CallFuncN::create([id](pw::Node* node) {
                            auto* a = static_cast<pw::Armature*>(node);
                            a->setVisible(true);
                            a->getAnimation()->play(id);
                        })));
                });
        }
    }
}

// Puts at most one cloud in each row, and can be called again to refill rows whose cloud has left.
// Rows start at 250 and lie 350 apart, up to 200 below the page top: a height of 1200 gives rows
// at 250, 600 and 950.
void kvSelectLayer::loadCloudLayer() {
    if (!cloudLayer) return;
    float top = page->getContentSize().height - 200;
    int row = 0;
    for (float base = 250; base <= top; base += 350, ++row) {
        // Each row's base height is recorded once, the first time the row is reached.
        if (static_cast<int>(cloudRows.size()) <= row) cloudRows.push_back(static_cast<int>(base));
        std::string name = numbered("cloud_%d", row);
        // The name marks the row as taken until RemoveSelf takes the cloud away at the end of its
        // flight.
        if (cloudLayer->getChildByName(name)) continue;
        pw::Sprite* cloud =
            pw::Sprite::createWithSpriteFrameName(numbered("yun%d.png", randomBetween(1, 3)));
        cloud->setName(name);
        float half = cloud->getContentSize().width / 2;
        float width = windowSize.width;
        bool fromLeft = randomBetween(0, 1) == 0;
        // The extra distance of up to 200 delays the entry by up to 8 s at 25 units per second, so
        // the rows do not all fill at once.
        float extra = static_cast<float>(randomBetween(0, 200));
        float startX = fromLeft ? -half - extra : width + half + extra;
        float endX = fromLeft ? width + half : -half;
        float y = base + static_cast<float>(randomBetween(-20, 20));
        cloud->setPosition(startX, y);
        cloudLayer->addChild(cloud);
        // The time follows from the distance, which keeps the speed at 25 units per second. A
        // cloud 100 wide crossing a 480 window without extra distance goes from -50 to 530, which
        // takes 580 / 25 = 23.2 s.
        float seconds = (endX > startX ? endX - startX : startX - endX) / 25.f;
        cloud->runAction(pw::Sequence::create(pw::MoveTo::create(seconds, pw::Vec2(endX, y)),
                                              pw::RemoveSelf::create()));
    }
}
