#pragma once
// A small synthesiser for the game's sound effects and music: oscillators, envelopes, noise
// and filters summed into a buffer, written as 16-bit PCM WAV.

#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 22050;

/// Mono or stereo samples in -1..1 (stereo interleaved left, right).
struct Sound {
    int channels = 1;
    std::vector<float> samples;

    explicit Sound(float seconds = 0, int channels_ = 1);
    size_t frames() const { return samples.size() / channels; }
    float seconds() const { return float(frames()) / kSampleRate; }
};

/// RIFF/WAVE bytes, PCM 16-bit, kSampleRate.
std::string encodeWav(const Sound& s);

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
    float attack = 0.005f, decay = 0.1f, sustain = 0.0f, release = 0.05f;
    /// Level at time t for a note held `hold` seconds (release starts after hold).
    float at(float t, float hold) const;
    float length(float hold) const { return hold + release; }
};

/// One voice: a wave whose pitch glides from `freq` to `freqEnd` (exponentially).
struct Voice {
    Wave wave = Wave::Sine;
    float freq = 440, freqEnd = 0;  // 0: no glide
    float gain = 0.5f;
    Envelope env;
    float hold = 0.1f;
    float pan = 0;          // -1 left .. 1 right (stereo only)
    float vibrato = 0;      // depth in semitones
    float vibratoRate = 5;  // Hz
    float lowpass = 0;      // one-pole cut-off in Hz, 0 = none
    float highpass = 0;     // one-pole cut-off in Hz, 0 = none
    unsigned seed = 1;      // for noise
};

/// Adds the voice into `s` starting at `start` seconds; samples past the end wrap to the
/// beginning when `wrap` (seamless loops), else are cut off.
void addVoice(Sound& s, float start, const Voice& v, bool wrap = false);

/// A plucked/mallet tone: a few decaying partials.
void addBell(Sound& s, float start, float freq, float gain, float decay, float pan = 0,
             bool wrap = false, float brightness = 1);
/// A soft frequency-modulated tone (electric piano / chime).
void addFm(Sound& s, float start, float freq, float gain, float hold, float ratio, float index,
           float pan = 0, bool wrap = false);

void normalise(Sound& s, float peak);
/// A short fade at both ends so that effects start and stop without clicks.
void fadeEdges(Sound& s, float seconds);
/// A simple feedback echo (for a sense of space); wraps when `wrap`.
void echo(Sound& s, float delay, float feedback, float mix, bool wrap = false);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float midi);

}  // namespace artgen
