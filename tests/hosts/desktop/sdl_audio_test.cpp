// Sound through SDL_mixer, on the silent audio driver: effects decode and change length with
// their pitch, music plays, pauses and stops, and a machine without a sound device still runs.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "hosts/desktop/SdlAudioBackend.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {

// A WAV file of `frames` frames of a 16-bit stereo tone at 44100 Hz.
std::string wav(uint32_t frames) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    uint32_t data = frames * 4;
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out += "data";
    u32(data);
    for (uint32_t f = 0; f < frames; ++f) {
        int16_t v = static_cast<int16_t>((f % 100) * 300 - 15000);
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v));
    }
    return out;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("res/music/pop.wav", wav(4410));
        root.write("res/music/loop.wav", wav(44100));
        root.write("res/music/broken.wav", "RIFF but not really");
        options.resourceRoot = root.path();
    }
    void TearDown() override { SDL_Quit(); }

    pwtest::TempDir root;
    pwtest::Harness::Options options;
};

size_t framesOf(const Mix_Chunk* c) {
    return c ? c->alen / 4 : 0;
}

}  // namespace

TEST_F(SdlAudio, EffectsPlayAtTheirPitch) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    pwtest::Harness h(options);
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.isOpen());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    ASSERT_EQ(frequency, 44100);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(format, AUDIO_S16SYS);

    const std::string pop = "res/music/pop.wav";
    EXPECT_EQ(framesOf(audio.effect(pop, 1.0f)), 4410u);
    // Twice as high is half as long, half as high twice as long; out-of-range pitches are
    // held to the range, broken ones play as they are.
    const struct {
        float pitch;
        size_t frames;
    } cases[] = {{2.0f, 2204},   {0.5f, 8818},  {1.5f, 2939},
                 {100.0f, 1102}, {0.0f, 17636}, {std::nanf(""), 4410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_NEAR(static_cast<double>(framesOf(audio.effect(pop, c.pitch))), c.frames, 2.0);
    }
    EXPECT_EQ(audio.effect(pop, 2.0f), audio.effect(pop, 2.0f)) << "decoded once";

    unsigned a = audio.playEffect(pop, false, 1.2f, -1.0f, 0.5f);
    unsigned b = audio.playEffect(pop, true, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.stopEffect(b);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    EXPECT_EQ(audio.playEffect("res/music/none.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("res/music/broken.wav", false, 2, 0, 1), 0u);
}

TEST_F(SdlAudio, MusicPlaysPausesAndStops) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    pwtest::Harness h(options);
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.isOpen());
    audio.playMusic("res/music/loop.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.playMusic("res/music/pop.wav", false);  // another song replaces it
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio.playMusic("res/music/none.mp3", true);
    audio.playMusic("res/music/broken.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio.pauseMusic();  // nothing to pause
    audio.resumeMusic();
}

// An audio driver that cannot open a device: the game plays on the silent one.
TEST_F(SdlAudio, WithoutASoundDeviceTheGamePlaysSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    pwtest::Harness h(options);
    SdlAudioBackend audio;
    EXPECT_TRUE(audio.isOpen());
    EXPECT_GT(audio.playEffect("res/music/pop.wav", false, 1, 0, 1), 0u);
    EXPECT_TRUE(h.logged("playing silently"));
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
