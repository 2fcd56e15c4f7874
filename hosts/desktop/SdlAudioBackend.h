#pragma once
// Sound through SDL_mixer: one music stream (looped or once) and effects on mixing channels
// with pan (Mix_SetPanning), gain (Mix_Volume) and pitch (the effect resampled once per pitch,
// which also changes its length, as a turntable would). Sound files are read through
// FileUtils, so those in the resource pack play too. Without an audio device it plays on SDL's
// silent driver and says so once.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AudioEngine.h"

class SdlAudioBackend : public pw::AudioBackend {
public:
    /// Opens the audio device; check isOpen().
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    /// The decoded samples an effect plays with at `pitch` (kept for reuse); nullptr when
    /// it cannot be played.
    const Mix_Chunk* effect(const std::string& path, float pitch);

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;

private:
    Mix_Chunk* chunk(const std::string& path, float pitch);
    Mix_Chunk* resampled(const Mix_Chunk& source, float pitch) const;

    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    Mix_Music* music_ = nullptr;
    std::vector<unsigned char> musicBytes_;  // Mix_Music streams from these
    // Decoded effects by path and by pitch step (hundredths); nullptr: cannot be played.
    std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelEffect_;  // which effect id each channel plays
    unsigned nextId_ = 1;
};
