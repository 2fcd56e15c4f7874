#pragma once
// Sound: background music (looped, stop, pause, resume) and effects (loop flag, pitch, pan,
// gain; stop all). The engine plays through a backend; tests install the recording one.

#include <memory>
#include <string>
#include <vector>

namespace pw {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Returns an effect id (> 0), or 0 when the effect cannot play.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
};

/// One thing the recording backend heard.
struct AudioEvent {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects
    };
    Kind kind;
    std::string path;  // for PlayMusic / PlayEffect
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    unsigned id = 0;
};

/// Plays nothing, remembers everything (headless runs and tests).
class RecordingAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    /// Paths of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    bool isMusicPlaying() const { return musicPlaying_; }

private:
    std::vector<AudioEvent> events_;
    std::string music_;
    bool musicPlaying_ = false;
    unsigned nextId_ = 1;
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Installs the backend (the engine owns it). Until one is set a recording one is used.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() { return backend_.get(); }

    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    bool musicPlaying_ = false;
    bool musicSelected_ = false;  // played and not stopped; paused music stays selected
};

}  // namespace pw
