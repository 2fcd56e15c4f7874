// The audio engine: music state, the recording backend's log of calls, backend switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"

namespace {

using pw::AudioEngine;
using pw::AudioEvent;
using pw::RecordingAudioBackend;
using Kind = AudioEvent::Kind;

// The engine is a singleton, so each test gets a fresh recording backend and takes it out again at
// the end. Tests call the engine and read the results from the recorder.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { installRecorder(); }
    void installRecorder() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The plain pointer is taken before the move, because afterwards the engine owns the
        // backend and the local variable is empty. It is good until the next setBackend().
        recorder_ = backend.get();
        audio()->setBackend(std::move(backend));
    }
    // Replaces the test's recorder, so no music state or log passes to the next test; recorder_
    // must not be used after this.
    void TearDown() override { audio()->setBackend(nullptr); }
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    RecordingAudioBackend* recorder_ = nullptr;
};

TEST_F(AudioEngineTest, MusicStateFollowsPlayStopPauseResume) {
    enum Op { Play, Stop, Pause, Resume };
    // One call and the state expected straight after it, so a failure points at the step that went
    // wrong and not at the end of the sequence.
    struct Step {
        Op op;
        bool playing;         // what the engine and the recorder report afterwards
        const char* current;  // the recorder's current music afterwards
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
    } cases[] = {
        {"play", {{Play, true, "menu.mp3"}}},
        {"pause keeps the music selected",
         {{Play, true, "menu.mp3"}, {Pause, false, "menu.mp3"}, {Resume, true, "menu.mp3"}}},
        {"stop forgets it", {{Play, true, "menu.mp3"}, {Stop, false, ""}, {Resume, false, ""}}},
        {"stop while paused",
         {{Play, true, "menu.mp3"},
          {Pause, false, "menu.mp3"},
          {Stop, false, ""},
          {Resume, false, ""}}},
        {"resume with nothing played", {{Resume, false, ""}}},
        {"pause twice",
         {{Play, true, "menu.mp3"},
          {Pause, false, "menu.mp3"},
          {Pause, false, "menu.mp3"},
          {Resume, true, "menu.mp3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new backend starts silent with an empty log. Without it, "resume with nothing played"
        // would inherit the music of the case before it.
        installRecorder();
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Play:
                    audio()->playBackgroundMusic("menu.mp3");
                    break;
                case Stop:
                    audio()->stopBackgroundMusic();
                    break;
                case Pause:
                    audio()->pauseBackgroundMusic();
                    break;
                case Resume:
                    audio()->resumeBackgroundMusic();
                    break;
            }
            // The engine and the backend are asked separately, because the two answers could drift
            // apart.
            EXPECT_EQ(audio()->isBackgroundMusicPlaying(), s.playing);
            EXPECT_EQ(recorder_->isMusicPlaying(), s.playing);
            EXPECT_EQ(recorder_->currentMusic(), s.current);
        }
        // One event per call, even for calls that change nothing, such as a second pause or a
        // resume after a stop.
        EXPECT_EQ(recorder_->events().size(), c.steps.size());
    }
}

TEST_F(AudioEngineTest, RecordsEveryCallWithItsArguments) {
    // The second argument turns looping off for the music, as the first event confirms.
    audio()->playBackgroundMusic("game.mp3", false);
    // Given the path alone, so the event must show the defaults: no loop, pitch 1, pan 0 and gain
    // 1.
    unsigned pop = audio()->playEffect("pop.wav");
    // These fractions are exact in binary, so the checks below can compare floats for plain
    // equality.
    unsigned hum = audio()->playEffect("hum.wav", true, 1.5f, -0.5f, 0.25f);
    audio()->stopEffect(hum);
    audio()->stopAllEffects();

    EXPECT_GT(pop, 0u);
    EXPECT_GT(hum, 0u);
    // Both effects are started before either is stopped, so equal ids would make it unclear which
    // one stopEffect() means.
    EXPECT_NE(pop, hum);
    const std::vector<AudioEvent>& e = recorder_->events();
    // An ASSERT, because the lines after it index up to e[4] and would read past the end of a
    // shorter list.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].kind, Kind::PlayMusic);
    EXPECT_EQ(e[0].path, "game.mp3");
    EXPECT_FALSE(e[0].loop);
    EXPECT_EQ(e[1].kind, Kind::PlayEffect);
    EXPECT_EQ(e[1].id, pop);
    EXPECT_FALSE(e[1].loop);
    EXPECT_EQ(e[1].pitch, 1.0f);
    EXPECT_EQ(e[1].pan, 0.0f);
    EXPECT_EQ(e[1].gain, 1.0f);
    EXPECT_EQ(e[2].kind, Kind::PlayEffect);
    EXPECT_TRUE(e[2].loop);
    EXPECT_EQ(e[2].pitch, 1.5f);
    EXPECT_EQ(e[2].pan, -0.5f);
    EXPECT_EQ(e[2].gain, 0.25f);
    EXPECT_EQ(e[3].kind, Kind::StopEffect);
    EXPECT_EQ(e[3].id, hum);
    EXPECT_EQ(e[4].kind, Kind::StopAllEffects);
    // Lists started effects in order; stopping them does not take them out, and the music is not
    // included.
    EXPECT_EQ(recorder_->effectsPlayed(), (std::vector<std::string>{"pop.wav", "hum.wav"}));

    // Clears the log but not the state: the music started at the top still counts as playing. e
    // refers to the cleared list, so its entries are gone too.
    recorder_->clear();
    EXPECT_TRUE(recorder_->events().empty());
    EXPECT_TRUE(recorder_->isMusicPlaying());
}

TEST_F(AudioEngineTest, NewBackendStartsSilentAndNullInstallsARecorder) {
    audio()->playBackgroundMusic("menu.mp3");
    // From here recorder_ points to a replaced backend, so the test asks the engine for the
    // current one instead.
    audio()->setBackend(nullptr);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The cast fails if null installed anything other than a recorder, and the ASSERT then stops
    // the test before the pointer is used.
    auto* fallback = dynamic_cast<RecordingAudioBackend*>(audio()->getBackend());
    ASSERT_NE(fallback, nullptr);
    audio()->playEffect("click.wav");
    EXPECT_EQ(fallback->effectsPlayed(), std::vector<std::string>{"click.wav"});
}

}  // namespace
