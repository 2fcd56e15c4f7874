/*
 * Plays the game's music and effects through SDL_mixer, falling back to a silent driver when no
 * device opens. Music is a single stream fed from bytes kept in memory, while effects are decoded
 * once per path and pitch step and then reused from a cache. Starting an effect takes a free
 * channel and records a fresh id for it, and stopping looks that id up again. If even the silent
 * driver fails, the playing and stopping calls do nothing and effects report id 0.
 */
#include "hosts/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr int kChannels = 32;
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

// Rounding to hundredths bounds the cache to 376 steps per effect. A pitch of 1.256 becomes 126, 9
// is clamped to 400, and NaN or infinity plays at the normal 100.
int pitchStep(float pitch) {
    if (!std::isfinite(pitch)) return 100;
    return static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100));
}

// The sound library reports a machine without a sound card on stderr itself, a screenful of
// lines while the device is probed. The game says it once (with --verbose); meanwhile the
// process's stderr goes nowhere.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet) {
        if (!quiet) return;
        // Text already buffered belongs on the real stderr, so it is flushed before the switch.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy stderr could not be restored, so it is then left alone.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Anything buffered during the quiet time is flushed into /dev/null before the real stderr
        // returns.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    int opened;
    {
        // The inner block ends the silence right after the probe, so the log lines below reach
        // stderr again.
        QuietStderr quiet(!pw::logShown(pw::LogPriority::Info));
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    if (opened != 0) {
        // No sound device (a machine without one, a virtual display): the game runs the same
        // on SDL's silent driver.
        pw::log("desktop: no sound device (%s); playing silently", Mix_GetError());
        // The audio subsystem is shut down so that the next open starts it afresh and picks up the
        // driver hint. The override priority makes the hint win over an environment variable.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            pw::logWarn("desktop: no sound (%s)", Mix_GetError());
            return;
        }
    }
    open_ = true;
    // The device may differ from what was asked, and loaded effects are converted to its format,
    // so resampled() has to work from these values.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
    channelEffect_.assign(kChannels, 0);
}

// Playback stops before the music and chunks it reads are freed, and both are freed while the
// mixer is still open. Cache entries may be null for effects that failed to load.
SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The old music still reads from musicBytes_, so it must be gone before the bytes are
    // replaced.
    stopMusic();
    musicBytes_ = pw::FileUtils::getInstance()->getDataFromFile(path);
    if (musicBytes_.empty()) {
        pw::logWarn("desktop: music '%s' not found", path.c_str());
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        pw::logWarn("desktop: cannot play music '%s' (%s)", path.c_str(), Mix_GetError());
        musicBytes_.clear();
        return;
    }
    // For music the count is the number of plays, so 1 is once; for the channels in playEffect it
    // is the number of repeats, so there 0 is once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioBackend::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
}

void SdlAudioBackend::pauseMusic() {
    if (music_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (music_) Mix_ResumeMusic();
}

const Mix_Chunk* SdlAudioBackend::effect(const std::string& path, float pitch) {
    return open_ ? chunk(path, pitch) : nullptr;
}

// Failures are cached as null too, so a missing file is tried and logged once. Other pitches are
// made from the plain version, fetched by calling this again with step 100, which goes no deeper.
Mix_Chunk* SdlAudioBackend::chunk(const std::string& path, float pitch) {
    int step = pitchStep(pitch);
    auto key = std::make_pair(path, step);
    auto found = chunks_.find(key);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* made = nullptr;
    if (step == 100) {
        std::vector<unsigned char> bytes = pw::FileUtils::getInstance()->getDataFromFile(path);
        SDL_RWops* rw = bytes.empty()
                            ? nullptr
                            : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        made = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decoded at once: the bytes may go
        if (!made) pw::logWarn("desktop: cannot play effect '%s'", path.c_str());
    } else if (Mix_Chunk* plain = chunk(path, 1.0f)) {
        made = resampled(*plain, step / 100.0f);
        // The plain chunk is not stored under this pitch as well, since the destructor frees each
        // entry and would free it twice.
        if (!made) return plain;  // a format we do not resample: its own pitch
    }
    chunks_[key] = made;
    return made;
}

// The 16-bit samples read `pitch` times faster, with linear interpolation between frames.
Mix_Chunk* SdlAudioBackend::resampled(const Mix_Chunk& source, float pitch) const {
    if (format_ != AUDIO_S16SYS || channels_ <= 0) return nullptr;
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    size_t inFrames = source.alen / (sizeof(Sint16) * channels_);
    if (inFrames < 2) return nullptr;
    // At pitch 2, 1000 frames become 999 / 2 = 499; at 0.5 they become 1998. Two frames at pitch 4
    // would give none, so at least one is made.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>((inFrames - 1) / pitch));
    size_t bytes = outFrames * channels_ * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    auto* result = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !result) {
        SDL_free(out);
        SDL_free(result);
        return nullptr;
    }
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = f * static_cast<double>(pitch);
        // Stopping at the last but one frame keeps the read of frame i + 1 inside the source.
        size_t i = std::min(static_cast<size_t>(pos), inFrames - 2);
        double t = std::min(1.0, pos - i);
        for (int c = 0; c < channels_; ++c) {
            double a = in[i * channels_ + c], b = in[(i + 1) * channels_ + c];
            out[f * channels_ + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    result->allocated = 1;  // Mix_FreeChunk frees the samples with SDL_free
    result->abuf = reinterpret_cast<Uint8*>(out);
    result->alen = static_cast<Uint32>(bytes);
    result->volume = source.volume;
    return result;
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(path, pitch);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // With all channels busy SDL returns -1, and the caller gets 0 for an effect that did not
    // start.
    if (channel < 0 || channel >= static_cast<int>(channelEffect_.size())) return 0;
    float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    // A channel keeps its volume from the sound before, so it is set for each effect.
    Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
    // A pan of -0.5 gives 255 on the left and 128 on the right; 0 gives 255 on both.
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Full volume on the side it leans to, less on the other.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p))));
    unsigned id = nextId_++;
    // When the counter wraps it skips 0, which means that nothing plays.
    if (nextId_ == 0) nextId_ = 1;
    // This overwrites the id of the sound that used the channel before, so a late stopEffect for
    // that one cannot cut off the new one.
    channelEffect_[channel] = id;
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (size_t ch = 0; ch < channelEffect_.size(); ++ch) {
        if (channelEffect_[ch] != id) continue;
        if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
        channelEffect_[ch] = 0;
    }
}

void SdlAudioBackend::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelEffect_.begin(), channelEffect_.end(), 0);
}
