// The generated sounds through SDL_mixer: every file under res/music/ (WAVE data whatever its
// extension) decodes as an effect and opens and plays as music.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/desktop/SdlAudioBackend.h"
#include "tests/support/Harness.h"

namespace {

// The trailing slash lets paths be appended directly. The harness gets the same root, so
// "res/music/x" names one file both on disk and for the backend.
const std::string kArtRoot = std::string(PIPWICK_BINARY_DIR) + "/res-art/";

TEST(SdlAudioArt, EveryGeneratedSoundPlaysAsEffectAndAsMusic) {
    ASSERT_TRUE(std::filesystem::is_directory(kArtRoot + "res/music"))
        << "the build writes the sounds";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    pwtest::Harness::Options options;
    options.resourceRoot = kArtRoot;
    {
        // The inner block ends the backend's life, then the harness's, before SDL_Quit runs below.
        pwtest::Harness h(options);
        SdlAudioBackend audio;
        ASSERT_TRUE(audio.isOpen());
        int sounds = 0;
        for (const auto& e : std::filesystem::directory_iterator(kArtRoot + "res/music")) {
            std::string name = "res/music/" + e.path().filename().string();
            SCOPED_TRACE(name);
            ++sounds;
            const Mix_Chunk* chunk = audio.effect(name, 1);
            // An assertion rather than an expectation, because the next line dereferences the
            // chunk.
            ASSERT_TRUE(chunk);
            EXPECT_GT(chunk->alen, 0u);
            audio.playMusic(name, true);
            EXPECT_EQ(Mix_PlayingMusic(), 1);
            audio.stopMusic();
        }
        // An empty folder would pass the loop without checking anything, so at least three files
        // are required.
        EXPECT_GT(sounds, 2);
    }
    SDL_Quit();
}

}  // namespace
