// The music and effects switch buttons: what a tap stores, which sounds stop or start, and the
// click that only sounds while effects are on.

#include <gtest/gtest.h>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "game/app/SoundSwitch.h"
#include "game/app/qzGameSound.h"
#include "tests/support/Harness.h"

using Kind = pw::AudioEvent::Kind;

namespace {

struct SwitchFixture {
    SwitchFixture() {
        sound.bgSound = 0;
        sound.effectSound = 0;
        sound.musicPath = "res/music/menu.mp3";
        // The button is never given a parent, so this reference is what keeps it alive until the
        // destructor releases it.
        button->retain();
    }
    ~SwitchFixture() {
        button->release();
        // The sound settings are a singleton; putting the defaults back keeps one test's switches
        // from reaching the next.
        sound = qzGameSound();
    }
    bool heard(Kind kind) const {
        for (const pw::AudioEvent& e : h.audio().events())
            if (e.kind == kind) return true;
        return false;
    }
    // The fallback of -1 tells a key that was never stored from a stored 0 or 1.
    int stored(const char* key) {
        return pw::UserDefault::getInstance()->getIntegerForKey(key, -1);
    }

    // Declared first so that the harness is set up before the button is created and outlives it.
    pwtest::Harness h;
    qzGameSound& sound = qzGameSound::getInstance();
    pw::ui::Button* button = pw::ui::Button::create();
};

}  // namespace

TEST(SoundSwitch, MusicOffStopsItAndOnRestartsTheSelectedMusic) {
    SwitchFixture f;
    // A switch is on at 0 and off at 1, so bgSound 0 lights the button.
    showSoundSwitch(f.button, SoundSwitch::Music);
    ASSERT_TRUE(f.button->isBright());

    flipSoundSwitch(f.button, SoundSwitch::Music);
    EXPECT_FALSE(f.button->isBright());
    EXPECT_EQ(f.sound.bgSound, 1);
    EXPECT_EQ(f.stored("bgSound"), 1);
    EXPECT_TRUE(f.heard(Kind::StopMusic));
    // Turning the music off still clicks, because the click depends on the effects switch and that
    // one is on.
    EXPECT_EQ(f.h.audio().effectsPlayed(), std::vector<std::string>{"res/music/click.wav"});

    f.h.audio().clear();
    flipSoundSwitch(f.button, SoundSwitch::Music);
    EXPECT_EQ(f.sound.bgSound, 0);
    EXPECT_EQ(f.stored("bgSound"), 0);
    EXPECT_TRUE(f.h.audio().isMusicPlaying());
    EXPECT_EQ(f.h.audio().currentMusic(), "res/music/menu.mp3");
}

TEST(SoundSwitch, EffectsOffStopsEveryEffectAndSilencesTheNextClick) {
    SwitchFixture f;
    flipSoundSwitch(f.button, SoundSwitch::Effects);
    EXPECT_EQ(f.sound.effectSound, 1);
    EXPECT_EQ(f.stored("effectSound"), 1);
    EXPECT_TRUE(f.heard(Kind::StopAllEffects));
    EXPECT_FALSE(f.heard(Kind::StopMusic));

    // Only the second tap's events may count towards the empty list checked below.
    f.h.audio().clear();
    flipSoundSwitch(f.button, SoundSwitch::Effects);  // the click of turning them on is silent
    EXPECT_TRUE(f.h.audio().effectsPlayed().empty());
    EXPECT_EQ(f.sound.effectSound, 0);
}

TEST(SoundSwitch, MusicOnWithNothingSelectedStaysSilent) {
    SwitchFixture f;
    // The switch itself must still flip to on; just the start of music is skipped when there is no
    // path.
    f.sound.musicPath.clear();
    f.sound.bgSound = 1;
    showSoundSwitch(f.button, SoundSwitch::Music);
    flipSoundSwitch(f.button, SoundSwitch::Music);
    EXPECT_EQ(f.sound.bgSound, 0);
    EXPECT_FALSE(f.h.audio().isMusicPlaying());
}
