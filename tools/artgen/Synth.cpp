// The synthesiser: oscillators, envelopes, noise and filters, written as 16-bit PCM WAV.
#include "tools/artgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {
namespace {

// Sounds are built by adding into one float buffer: addVoice and addFm compute a tone sample by
// sample and pass each sample to put, which pans it and wraps or cuts it at the end, while addBell
// stacks several addVoice calls. The functions echo, fadeEdges and normalise then rework the whole
// buffer in place, and encodeWav turns it into bytes. Nothing limits the sum while tones pile up,
// and encodeWav flattens whatever lies outside -1..1, so normalise belongs after the last step
// that adds sound and before encoding.
constexpr float kTwoPi = 6.28318530718f;

// Low byte first, as RIFF requires, whatever the byte order of the machine: 0x1234 is written as
// 34 12.
void put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

// Phase counts cycles, not radians, and only its fraction matters. Noise ignores the phase, so
// pitch does not affect it; its state lives with the caller and moves on by one step per sample.
float waveAt(Wave w, float phase, unsigned& noise) {
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back to -1.
            return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square:
            return p < 0.5f ? 0.8f : -0.8f;
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Noise:
            // A xorshift step, which would stay at 0 forever if the state were ever 0. The top 24
            // of its 32 bits fit a float exactly and scale to -1 up to just below 1.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return (noise >> 8) * (2.0f / 16777216.0f) - 1;
    }
    return 0;
}

// Adds one sample at frame i with pan, wrapping or cutting at the end.
void put(Sound& s, long i, float v, float pan, bool wrap) {
    long n = long(s.frames());
    // Must come before the modulo below, which would divide by zero on an empty buffer.
    if (n == 0) return;
    if (i >= n) {
        if (!wrap) return;
        i %= n;
    }
    if (s.channels == 1) {
        s.samples[i] += v;
    } else {
        // Equal-power panning: the squares of both gains add up to 1, so loudness holds as a sound
        // moves. Centre gives about 0.707 on each side and -1 gives left only. A pan outside -1..1
        // would take the root of a negative number.
        float l = std::sqrt(0.5f * (1 - pan)), r = std::sqrt(0.5f * (1 + pan));
        s.samples[i * 2] += v * l;
        s.samples[i * 2 + 1] += v * r;
    }
}

}  // namespace

Sound::Sound(float seconds, int channels_)
    : channels(channels_), samples(size_t(std::lround(seconds * kSampleRate)) * channels_, 0.0f) {}

std::string encodeWav(const Sound& s) {
    uint32_t dataBytes = uint32_t(s.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 44 header bytes less 8 is 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, uint16_t(s.channels));
    put32(out, kSampleRate);
    // Bytes per second, 88200 for stereo; the next field is the bytes per frame.
    put32(out, kSampleRate * 2 * s.channels);
    put16(out, uint16_t(2 * s.channels));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float v : s.samples) {
        // Clamped before scaling, because a value beyond 16 bits would wrap round to the opposite
        // sign in the cast.
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(out, uint16_t(int16_t(q)));
    }
    return out;
}

float Envelope::at(float t, float hold) const {
    if (t < 0) return 0;
    float level;
    if (t < attack) {
        level = t / std::max(attack, 1e-6f);
    } else if (t < attack + decay) {
        float f = (t - attack) / std::max(decay, 1e-6f);
        level = 1 + (sustain - 1) * f;
    } else {
        level = sustain;
    }
    // The recursive call passes a hold later than its time, so it cannot enter this branch again.
    // With an attack of 0.1 s and a hold of 0.05 s the release starts from 0.5, not from full
    // level. The fall is quadratic: halfway through, a quarter of that level is left.
    if (t > hold) {
        // Release from whatever level the note had reached when it was let go.
        float atHold = at(hold, hold + 1);
        float f = (t - hold) / std::max(release, 1e-6f);
        level = f >= 1 ? 0 : atHold * (1 - f) * (1 - f);
    }
    return level;
}

void addVoice(Sound& s, float start, const Voice& v, bool wrap) {
    long first = std::lround(start * kSampleRate);
    long count = std::lround(v.env.length(v.hold) * kSampleRate);
    float phase = 0;
    // The added constant keeps seed 0 from starting the noise at the stuck state 0.
    unsigned noise = v.seed * 2654435761u + 12345u;
    float lp = 0, hpIn = 0, hpOut = 0;
    float lpA = v.lowpass > 0 ? 1 - std::exp(-kTwoPi * v.lowpass / kSampleRate) : 1;
    float hpA = v.highpass > 0 ? std::exp(-kTwoPi * v.highpass / kSampleRate) : 0;
    // The glide is spread over hold and release together, so the pitch still moves while the note
    // dies away.
    float total = std::max(1e-6f, v.env.length(v.hold));
    for (long i = 0; i < count; ++i) {
        float t = float(i) / kSampleRate;
        float f = v.freq;
        // Equal times give equal musical steps: from 440 to 880 Hz, the halfway pitch is about 622
        // Hz. The start frequency must be above 0 here.
        if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0f, t / total));
        if (v.vibrato > 0)
            f *= std::pow(2.0f, v.vibrato / 12 * std::sin(kTwoPi * v.vibratoRate * t));
        // Summing the phase step by step keeps the wave unbroken while the pitch changes;
        // computing it from f * t would make it jump.
        phase += f / kSampleRate;
        float x = waveAt(v.wave, phase, noise);
        if (v.lowpass > 0) x = lp += lpA * (x - lp);
        if (v.highpass > 0) {
            // Passes on changes of the input and lets a steady level die away. It needs the
            // previous input and output, so both are stored before the next sample.
            float y = hpA * (hpOut + x - hpIn);
            hpIn = x;
            x = hpOut = y;
        }
        put(s, first + i, x * v.gain * v.env.at(t, v.hold), v.pan, wrap);
    }
}

void addBell(Sound& s, float start, float freq, float gain, float decay, float pan, bool wrap,
             float brightness) {
    // Partials of a struck bar: the fundamental, its octave and a bright inharmonic one.
    const float ratios[] = {1.0f, 2.0f, 3.01f, 4.16f};
    const float levels[] = {1.0f, 0.45f, 0.18f, 0.1f};
    for (int k = 0; k < 4; ++k) {
        Voice v;
        v.freq = freq * ratios[k];
        v.gain = gain * levels[k] * (k == 0 ? 1 : brightness);
        // Higher partials die sooner: a decay of 0.6 s becomes 0.6, 0.3, 0.2 and 0.15 s. The hold
        // ends just before the decay reaches zero, and the short release takes away the rest.
        v.env = Envelope{0.002f, decay / (1 + k), 0, 0.01f};
        v.hold = decay / (1 + k);
        v.pan = pan;
        addVoice(s, start, v, wrap);
    }
}

void addFm(Sound& s, float start, float freq, float gain, float hold, float ratio, float index,
           float pan, bool wrap) {
    long first = std::lround(start * kSampleRate);
    float release = 0.25f;
    long count = std::lround((hold + release) * kSampleRate);
    Envelope env{0.004f, hold * 0.6f, 0.35f, release};
    for (long i = 0; i < count; ++i) {
        float t = float(i) / kSampleRate;
        float e = env.at(t, hold);
        // The modulation fades faster than the tone, so notes mellow as they ring.
        float mod = index * std::exp(-t * 6) * std::sin(kTwoPi * freq * ratio * t);
        put(s, first + i, gain * e * std::sin(kTwoPi * freq * t + mod), pan, wrap);
    }
}

void normalise(Sound& s, float peak) {
    float m = 0;
    for (float v : s.samples)
        m = std::max(m, std::fabs(v));
    // Silence has no peak to scale by and would divide by zero.
    if (m <= 0) return;
    for (float& v : s.samples)
        v *= peak / m;
}

void fadeEdges(Sound& s, float seconds) {
    size_t n = s.frames();
    // At most half the sound, so the two ramps never overlap and fade a frame twice.
    size_t k = std::min(n / 2, size_t(seconds * kSampleRate));
    for (size_t i = 0; i < k; ++i) {
        float g = float(i) / k;
        for (int c = 0; c < s.channels; ++c) {
            s.samples[i * s.channels + c] *= g;
            s.samples[(n - 1 - i) * s.channels + c] *= g;
        }
    }
}

void echo(Sound& s, float delay, float feedback, float mix, bool wrap) {
    size_t n = s.frames();
    size_t d = size_t(delay * kSampleRate);
    if (d == 0 || d >= n) return;
    std::vector<float> wet(s.samples.size(), 0.0f);
    // Two passes around the buffer let a looped echo settle into its steady state.
    int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // Adding n first keeps the unsigned subtraction from going below zero: with n = 100, d
            // = 30 and i = 10 it reads frame 80. Without wrap such a frame counts as silence.
            size_t from = (i + n - d) % n;
            bool valid = wrap || i >= d;
            for (int c = 0; c < s.channels; ++c) {
                // Cross the channels for a little width.
                int oc = s.channels == 2 ? 1 - c : c;
                float src = valid ? s.samples[from * s.channels + oc] +
                                        wet[from * s.channels + oc] * feedback
                                  : 0.0f;
                wet[i * s.channels + c] = src;
            }
        }
    }
    // The echo is mixed in only now, so that the loops above read the dry sound and feedback alone
    // controls the repeats.
    for (size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] += wet[i] * mix;
}

float noteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

}  // namespace artgen
