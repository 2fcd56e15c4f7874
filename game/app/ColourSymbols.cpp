// The colour-blind symbols switch: the stored choice, the one-run override, and swapping the
// symbol sheet in and the plain sheets back.
#include "game/app/ColourSymbols.h"

#include "engine/platform/UserDefault.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"
#include "game/app/qzGameSound.h"
#include "game/data/StoreKeys.h"

namespace ColourSymbols {
namespace {

// The plain sheets that hold the pictures the symbol sheet covers.
constexpr const char* kPlainSheets[] = {"res/sheets/bubbles.json", "res/sheets/effects.json"};

enum class Override { NONE, ON, OFF };
Override overridden = Override::NONE;

}  // namespace

bool isOn() {
    if (overridden != Override::NONE) return overridden == Override::ON;
    return pw::UserDefault::getInstance()->getBoolForKey(StoreKey::kColourSymbols, false);
}

void setOn(bool on) {
    overridden = Override::NONE;
    pw::UserDefault::getInstance()->setBoolForKey(StoreKey::kColourSymbols, on);
    apply();
}

void overrideForThisRun(bool on) {
    overridden = on ? Override::ON : Override::OFF;
}

void clearOverride() {
    overridden = Override::NONE;
}

void apply() {
    pw::SpriteFrameCache* cache = pw::SpriteFrameCache::getInstance();
    bool on = isOn();
    if (on) {
        // Only over plain pictures already there: the symbols never stand in for a sheet that
        // was not loaded.
        for (const char* sheet : kPlainSheets) {
            if (!cache->isSpriteFramesWithFileLoaded(sheet)) return;
        }
        cache->reloadSpriteFramesWithFile(kSheet);
    } else {
        for (const char* sheet : kPlainSheets) {
            if (cache->isSpriteFramesWithFileLoaded(sheet))
                cache->reloadSpriteFramesWithFile(sheet);
        }
    }
}

void showSwitch(pw::ui::Widget* button) {
    if (button) button->setBright(isOn());
}

void flipSwitch(pw::ui::Widget* button) {
    qzGameSound::playEffect("res/music/click.wav");
    if (!button) return;
    button->setBright(!button->isBright());
    setOn(button->isBright());
}

}  // namespace ColourSymbols
