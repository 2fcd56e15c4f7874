// Music and effects through the installed audio backend, and the recording backend for tests.
#include "engine/platform/AudioEngine.h"

namespace pw {
namespace {

AudioEvent eventOf(AudioEvent::Kind kind) {
    // Value-initialised, so fields that a given kind of event doesn't set hold their defaults and
    // not leftover memory.
    AudioEvent e{};
    e.kind = kind;
    return e;
}

}  // namespace

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    AudioEvent e = eventOf(AudioEvent::Kind::PlayMusic);
    e.path = path;
    e.loop = loop;
    events_.push_back(e);
    music_ = path;
    musicPlaying_ = true;
}

void RecordingAudioBackend::stopMusic() {
    events_.push_back(eventOf(AudioEvent::Kind::StopMusic));
    music_.clear();
    musicPlaying_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    events_.push_back(eventOf(AudioEvent::Kind::PauseMusic));
    musicPlaying_ = false;
}

void RecordingAudioBackend::resumeMusic() {
    events_.push_back(eventOf(AudioEvent::Kind::ResumeMusic));
    // Resuming counts as playing only if a track was started and not stopped since; the path kept
    // in music_ tells, as pausing leaves it in place.
    musicPlaying_ = !music_.empty();
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch,
                                           float pan, float gain) {
    AudioEvent e = eventOf(AudioEvent::Kind::PlayEffect);
    e.path = path;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    // The event carries the id returned to the caller, so a later StopEffect event can be matched
    // to the effect it names.
    e.id = nextId_;
    events_.push_back(e);
    if (++nextId_ == 0) nextId_ = 1;  // 0 means "did not play"
    return e.id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    AudioEvent e = eventOf(AudioEvent::Kind::StopEffect);
    e.id = id;
    events_.push_back(e);
}

void RecordingAudioBackend::stopAllEffects() {
    events_.push_back(eventOf(AudioEvent::Kind::StopAllEffects));
}

// Paths in the order they were played, with repeats kept. Effects stopped later are still listed.
std::vector<std::string> RecordingAudioBackend::effectsPlayed() const {
    std::vector<std::string> paths;
    for (const AudioEvent& e : events_) {
        if (e.kind == AudioEvent::Kind::PlayEffect) paths.push_back(e.path);
    }
    return paths;
}

// Starts with the recording backend, so backend_ is never null and the calls below can forward
// without a check.
AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine engine;
    return &engine;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Passing null goes back to a fresh recording backend, whose event list starts empty.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // The new backend plays nothing yet.
    musicPlaying_ = false;
    // Clearing this too means that a resume without a new playBackgroundMusic does not report
    // music as playing.
    musicSelected_ = false;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    backend_->playMusic(path, loop);
    musicPlaying_ = musicSelected_ = true;
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopMusic();
    musicPlaying_ = musicSelected_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseMusic();
    musicPlaying_ = false;
}

void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeMusic();
    // musicSelected_ survives a pause but not a stop, so play, pause, resume ends with true, while
    // play, stop, resume ends with false.
    musicPlaying_ = musicSelected_;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    return backend_->playEffect(path, loop, pitch, pan, gain);
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

}  // namespace pw
