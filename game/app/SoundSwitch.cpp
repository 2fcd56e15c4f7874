#include "game/app/SoundSwitch.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Widget.h"
#include "game/app/qzGameSound.h"
#include "game/data/StoreKeys.h"

void flipSoundSwitch(pw::ui::Widget* button, SoundSwitch which) {
    qzGameSound& sound = qzGameSound::getInstance();
    qzGameSound::playEffect("res/music/click.wav");
    if (!button) return;
    button->setBright(!button->isBright());
    const int value = button->isBright() ? 0 : 1;
    const bool music = which == SoundSwitch::Music;
    int& current = music ? sound.bgSound : sound.effectSound;
    if (current != value) {
        current = value;
        pw::UserDefault::getInstance()->setIntegerForKey(
            music ? StoreKey::kBgSound : StoreKey::kEffectSound, value);
    }
    pw::AudioEngine* audio = pw::AudioEngine::getInstance();
    if (music) {
        if (value != 0) {
            audio->stopBackgroundMusic();
        } else if (!sound.musicPath.empty()) {
            audio->playBackgroundMusic(sound.musicPath, true);
        }
    } else if (value != 0) {
        audio->stopAllEffects();
    }
}

void showSoundSwitch(pw::ui::Widget* button, SoundSwitch which) {
    if (!button) return;
    const qzGameSound& sound = qzGameSound::getInstance();
    button->setBright((which == SoundSwitch::Music ? sound.bgSound : sound.effectSound) == 0);
}
