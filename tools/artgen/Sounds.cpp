// Synthesising every sound the game plays by name: the effects and the two music loops.
#include "tools/artgen/Sounds.h"

#include <cmath>

namespace artgen {
namespace {

// ---- building blocks -------------------------------------------------------------------

Voice tone(Wave w, float freq, float gain, float hold, float release, float freqEnd = 0) {
    // The decay is as long as the hold, so a note sinks towards its sustain level for as long as
    // it is held. Callers that want a slower attack, a filter, vibrato or pan change the returned
    // voice before adding it to a sound.
    Voice v;
    v.wave = w;
    v.freq = freq;
    v.freqEnd = freqEnd;
    v.gain = gain;
    v.hold = hold;
    v.env.attack = 0.004f;
    v.env.decay = hold;
    v.env.sustain = 0.6f;
    v.env.release = release;
    return v;
}

// Takes its envelope from tone(); the frequency of 1 is only a filler there. Each kind of burst
// has its own seed, and bursts layered in one effect get different ones, so that they do not
// simply double each other.
Voice noise(float gain, float hold, float release, float lowpass, float highpass, unsigned seed) {
    Voice v = tone(Wave::Noise, 1, gain, hold, release);
    v.lowpass = lowpass;
    v.highpass = highpass;
    v.seed = seed;
    return v;
}

// An effect: finished with soft edges and a common loudness.
Sound finish(Sound s, float peak = 0.8f) {
    // Runs last in each effect, once all voices and echoes are mixed, because any later addition
    // would change the peak. The music loops call normalise() alone: a fade at their ends would be
    // heard as a dip on each repeat.
    normalise(s, peak);
    fadeEdges(s, 0.004f);
    return s;
}

// A rising run of chime notes (MIDI numbers), `step` seconds apart.
void chimeRun(Sound& s, float start, std::initializer_list<float> notes, float step, float gain,
              float decay) {
    // Notes start at start, start + step and so on, whatever their decay, so they ring over one
    // another when the decay is longer than the step. For addBall the four notes start at 0, 0.06,
    // 0.12 and 0.18 s.
    float t = start;
    for (float n : notes) {
        addBell(s, t, noteHz(n), gain, decay, 0, false, 1.2f);
        t += step;
    }
}

// ---- play ------------------------------------------------------------------------------

Sound shoot() {
    Sound s(0.25f);
    // The upward glide from 300 to 900 Hz gives the launch its direction; the short noise adds the
    // rush of air.
    addVoice(s, 0, tone(Wave::Triangle, 300, 0.6f, 0.06f, 0.1f, 900));
    addVoice(s, 0, noise(0.25f, 0.03f, 0.08f, 3000, 600, 3));
    return finish(s, 0.7f);
}

Sound ballBlast() {
    // A wet pop: a quick downward blip over a puff of air.
    Sound s(0.22f);
    addVoice(s, 0, tone(Wave::Sine, 1100, 0.7f, 0.02f, 0.08f, 300));
    addVoice(s, 0, noise(0.35f, 0.01f, 0.06f, 5000, 1200, 7));
    addBell(s, 0.01f, 1800, 0.2f, 0.08f);
    return finish(s);
}

// Softer and shorter than ballBlast, with a smaller drop in pitch and a lower peak, so that a ball
// merely landing does not compete with one bursting.
Sound ballHit() {
    Sound s(0.16f);
    addVoice(s, 0, tone(Wave::Sine, 520, 0.6f, 0.015f, 0.07f, 380));
    addVoice(s, 0, noise(0.2f, 0.005f, 0.03f, 2500, 300, 11));
    return finish(s, 0.6f);
}

Sound wallHit() {
    Sound s(0.14f);
    addVoice(s, 0, tone(Wave::Triangle, 260, 0.6f, 0.01f, 0.07f, 180));
    addVoice(s, 0, noise(0.3f, 0.004f, 0.03f, 1800, 200, 13));
    return finish(s, 0.55f);
}

// The noise is louder and duller than in wallHit and the tone lower, 140 falling to 90 Hz, which
// makes the hit sound heavy.
Sound stoneHit() {
    Sound s(0.3f);
    addVoice(s, 0, noise(0.7f, 0.01f, 0.12f, 1400, 120, 17));
    addVoice(s, 0, tone(Wave::Sine, 140, 0.6f, 0.02f, 0.12f, 90));
    return finish(s);
}

Sound woodCollision() {
    Sound s(0.3f);
    addBell(s, 0, 420, 0.6f, 0.09f, 0, false, 0.4f);
    // A second, lower and quieter knock 50 ms later gives the clatter of two pieces of wood.
    addBell(s, 0.05f, 360, 0.4f, 0.08f, 0, false, 0.4f);
    addVoice(s, 0, noise(0.3f, 0.008f, 0.05f, 2200, 400, 19));
    return finish(s);
}

Sound waterHit() {
    Sound s(0.35f);
    Voice drop = tone(Wave::Sine, 600, 0.6f, 0.03f, 0.12f, 1400);
    addVoice(s, 0, drop);
    // The second drop starts 60 ms in, while the first still sounds, and is higher and half as
    // loud. Both glide upwards, as a drop falling into water does.
    addVoice(s, 0.06f, tone(Wave::Sine, 900, 0.3f, 0.02f, 0.1f, 1600));
    addVoice(s, 0, noise(0.25f, 0.05f, 0.15f, 1500, 300, 23));
    return finish(s, 0.7f);
}

Sound iceBreak() {
    Sound s(0.6f);
    addVoice(s, 0, noise(0.6f, 0.02f, 0.3f, 9000, 2500, 29));
    // The factor (i * 7) % 5 runs 0, 2, 4, 1, 3, 0, so the six shards ring at 2400, 3460, 4520,
    // 2930, 3990 and 2400 Hz. The jumps keep them from sounding like a scale.
    for (int i = 0; i < 6; ++i) {
        addBell(s, 0.02f + i * 0.035f, 2400 + 530 * ((i * 7) % 5), 0.25f, 0.12f, (i % 3 - 1) * 0.3f,
                false, 1.5f);
    }
    return finish(s);
}

Sound bomb() {
    Sound s(0.9f);
    // Three layers make the blast: a deep tone sinking to 35 Hz for the thump, long low noise for
    // the rumble, and a brief bright burst for the crack at the start.
    addVoice(s, 0, tone(Wave::Sine, 120, 0.9f, 0.05f, 0.6f, 35));
    addVoice(s, 0, noise(0.8f, 0.05f, 0.7f, 900, 30, 31));
    addVoice(s, 0, noise(0.4f, 0.01f, 0.1f, 6000, 1500, 37));
    return finish(s, 0.9f);
}

Sound energyBomb() {
    Sound s(1.0f);
    addVoice(s, 0, tone(Wave::Saw, 80, 0.5f, 0.12f, 0.5f, 40));
    addVoice(s, 0, noise(0.6f, 0.08f, 0.6f, 1600, 40, 41));
    Voice zap = tone(Wave::Square, 1600, 0.2f, 0.2f, 0.3f, 200);
    // Takes the harsh upper harmonics off the square wave, and has to be set before the voice is
    // added.
    zap.lowpass = 3000;
    addVoice(s, 0, zap);
    chimeRun(s, 0.05f, {84, 88, 91}, 0.05f, 0.2f, 0.4f);
    return finish(s, 0.9f);
}

Sound fireball() {
    Sound s(0.9f);
    Voice roar = noise(0.7f, 0.4f, 0.4f, 1200, 80, 43);
    // Replaces the 4 ms attack from tone() with 80 ms, so the fire swells up where the default
    // would start with a snap.
    roar.env.attack = 0.08f;
    addVoice(s, 0, roar);
    addVoice(s, 0, tone(Wave::Saw, 90, 0.25f, 0.5f, 0.3f, 160));
    return finish(s);
}

Sound lightning() {
    Sound s(0.9f);
    addVoice(s, 0, noise(0.9f, 0.02f, 0.5f, 7000, 400, 47));
    // Four short crackles, 30 ms apart, over the long crash. Seeds 50 to 53 give each its own
    // noise.
    for (int i = 0; i < 4; ++i)
        addVoice(s, 0.03f * i, noise(0.5f, 0.005f, 0.04f, 9000, 2000, 50 + i));
    addVoice(s, 0.05f, tone(Wave::Sine, 60, 0.6f, 0.1f, 0.6f, 40));
    return finish(s, 0.9f);
}

Sound changeColour() {
    Sound s(0.4f);
    // The pitch triples during the sweep while a fast vibrato shakes it; two high chimes come in
    // at 0.12 s, before the sweep is over.
    Voice v = tone(Wave::Sine, 500, 0.5f, 0.25f, 0.1f, 1500);
    v.vibrato = 0.8f;
    v.vibratoRate = 18;
    addVoice(s, 0, v);
    chimeRun(s, 0.12f, {88, 95}, 0.08f, 0.2f, 0.2f);
    return finish(s, 0.7f);
}

Sound swapSound() {
    Sound s(0.3f);
    // One tone falls from 700 to 400 Hz and the next rises from 500 to 850 Hz, like two things
    // changing places. The second starts at 0.09 s, just as the first dies away.
    addVoice(s, 0, tone(Wave::Sine, 700, 0.5f, 0.06f, 0.05f, 400));
    addVoice(s, 0.09f, tone(Wave::Sine, 500, 0.5f, 0.06f, 0.08f, 850));
    return finish(s, 0.65f);
}

Sound addBall() {
    Sound s(0.5f);
    chimeRun(s, 0, {72, 76, 79, 84}, 0.06f, 0.5f, 0.25f);
    return finish(s, 0.7f);
}

Sound addBubble() {
    Sound s(0.55f);
    // Each blip starts 200 Hz above the one before and also glides further: 500 to 900, 700 to
    // 1150, then 900 to 1400 Hz.
    for (int i = 0; i < 3; ++i)
        addVoice(s, i * 0.09f, tone(Wave::Sine, 500 + 200 * i, 0.5f, 0.03f, 0.1f, 900 + 250 * i));
    return finish(s, 0.7f);
}

Sound leftHint() {
    // Ten shots left: two warning beeps.
    Sound s(0.7f);
    for (int i = 0; i < 2; ++i) {
        Voice v = tone(Wave::Square, 880, 0.3f, 0.12f, 0.08f);
        // Softens the square wave, so the beep warns without being shrill.
        v.lowpass = 2500;
        addVoice(s, i * 0.28f, v);
    }
    return finish(s, 0.6f);
}

Sound showSight() {
    Sound s(1.0f);
    Voice sweep = tone(Wave::Sine, 300, 0.3f, 0.5f, 0.3f, 1200);
    sweep.env.attack = 0.2f;
    addVoice(s, 0, sweep);
    chimeRun(s, 0.25f, {84, 88, 91, 96}, 0.09f, 0.3f, 0.5f);
    // Added after the sweep and the chimes so that both are echoed.
    echo(s, 0.11f, 0.35f, 0.4f);
    return finish(s, 0.7f);
}

Sound energyFull() {
    Sound s(0.9f);
    Voice rise = tone(Wave::Saw, 200, 0.3f, 0.45f, 0.2f, 800);
    rise.lowpass = 2000;
    rise.env.attack = 0.3f;
    addVoice(s, 0, rise);
    // The chimes begin at 0.4 s, when the rising tone is almost at the end of its 0.45 s hold, so
    // they sound like its goal.
    chimeRun(s, 0.4f, {79, 84, 88}, 0.07f, 0.4f, 0.4f);
    return finish(s, 0.8f);
}

Sound readyGo() {
    Sound s(1.4f);
    // Two equal notes count in, and the third is an octave higher (67 to 79) and longer, doubled
    // by a bell one more octave up.
    addFm(s, 0, noteHz(67), 0.5f, 0.25f, 2, 1.5f);
    addFm(s, 0.55f, noteHz(67), 0.5f, 0.25f, 2, 1.5f);
    addFm(s, 1.0f, noteHz(79), 0.6f, 0.35f, 2, 2.0f);
    addBell(s, 1.0f, noteHz(91), 0.3f, 0.35f);
    return finish(s, 0.8f);
}

// Praise: brighter and longer the bigger the shot.
Sound praise(std::initializer_list<float> notes, float step, float sparkle) {
    // Beyond the notes themselves, 0.8 s is kept for the last note's tail and the echo. Three
    // notes at 0.08 s give 1.04 s; seven at 0.06 s give 1.22 s.
    Sound s(0.4f + step * float(notes.size()) + 0.4f, 2);
    float t = 0;
    int i = 0;
    for (float n : notes) {
        // Each note lasts 1.3 steps and so runs into the next, and the notes alternate between the
        // two sides. The bell an octave above is what `sparkle` makes louder.
        addFm(s, t, noteHz(n), 0.45f, step * 1.3f, 1, 1.2f, (i % 2 ? 0.25f : -0.25f));
        addBell(s, t, noteHz(n + 12), 0.2f * sparkle, 0.3f);
        t += step;
        ++i;
    }
    echo(s, 0.09f, 0.3f, 0.35f);
    return finish(s, 0.8f);
}

// nice() is a C major triad. great() and perfect() use the same shape with the octave added,
// raised by two and four semitones; excellent() and unbelievable() return to C and climb further,
// with quicker steps. Sparkle grows from 1 to 2 along the way.
Sound nice() {
    return praise({72, 76, 79}, 0.08f, 1);
}
Sound great() {
    return praise({74, 78, 81, 86}, 0.07f, 1.2f);
}
Sound perfect() {
    return praise({76, 80, 83, 88}, 0.07f, 1.4f);
}
Sound excellent() {
    return praise({72, 76, 79, 84, 88}, 0.065f, 1.6f);
}
Sound unbelievable() {
    return praise({72, 76, 79, 84, 88, 91, 96}, 0.06f, 2);
}
// Two dull notes, the second lower, and each sagging a little in pitch as it sounds.
Sound bad() {
    Sound s(0.6f);
    addVoice(s, 0, tone(Wave::Triangle, 330, 0.5f, 0.15f, 0.1f, 300));
    addVoice(s, 0.18f, tone(Wave::Triangle, 260, 0.5f, 0.2f, 0.15f, 230));
    return finish(s, 0.6f);
}

// Expects n from 1 to 3. The base note rises three semitones per star (79, 82, 85) and the pan
// moves from -0.4 through 0 to 0.4, so the three stars climb and cross the stereo field. A fifth
// and an octave follow the base at 50 ms intervals.
Sound winStar(int n) {
    Sound s(0.9f, 2);
    float base = 76 + 3 * float(n);
    addBell(s, 0, noteHz(base), 0.6f, 0.5f, (n - 2) * 0.4f, false, 1.4f);
    addBell(s, 0.05f, noteHz(base + 7), 0.4f, 0.5f, (n - 2) * 0.4f, false, 1.4f);
    addBell(s, 0.1f, noteHz(base + 12), 0.3f, 0.6f, (n - 2) * 0.4f, false, 1.4f);
    echo(s, 0.12f, 0.3f, 0.3f);
    return finish(s, 0.8f);
}
// SoundRecipe holds a plain function without arguments, so each star needs its own wrapper.
Sound winStar1() {
    return winStar(1);
}
Sound winStar2() {
    return winStar(2);
}
Sound winStar3() {
    return winStar(3);
}

Sound starAppear() {
    Sound s(0.7f);
    // The glide spans exactly one octave, and the bell rings over it from 0.06 s.
    Voice v = tone(Wave::Sine, 1200, 0.3f, 0.1f, 0.3f, 2400);
    addVoice(s, 0, v);
    addBell(s, 0.06f, noteHz(93), 0.4f, 0.4f, 0, false, 1.5f);
    return finish(s, 0.7f);
}

Sound success() {
    Sound s(1.6f, 2);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addFm(s, i * 0.12f, noteHz(notes[i]), 0.45f, 0.15f, 1, 1.5f, -0.2f + 0.13f * i);
    // After the four single notes the same four sound together. Each is quieter here, since their
    // levels add up.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f})
        addFm(s, 0.5f, noteHz(n), 0.25f, 0.7f, 2, 0.8f);
    echo(s, 0.15f, 0.3f, 0.3f);
    return finish(s, 0.85f);
}

Sound fail() {
    Sound s(1.4f);
    const float notes[] = {67, 66, 65, 60};
    for (int i = 0; i < 4; ++i) {
        Voice v = tone(Wave::Triangle, noteHz(notes[i]), 0.5f, i == 3 ? 0.5f : 0.18f, 0.15f);
        // The first three notes step down by semitones; the last drops further, is held longer,
        // wobbles and slides down one more semitone.
        if (i == 3) {
            v.vibrato = 0.4f;
            v.freqEnd = noteHz(notes[i] - 1);
        }
        addVoice(s, i * 0.25f, v);
    }
    return finish(s, 0.7f);
}

Sound fireworks() {
    Sound s(1.2f, 2);
    // The whistle is held for 0.35 s and released in 0.05 s, so it ends just as the burst comes at
    // 0.4 s. The fizz follows from 0.5 to 0.95 s, spread between pans of -0.6 and 0.6.
    addVoice(s, 0, tone(Wave::Sine, 400, 0.2f, 0.35f, 0.05f, 1400));
    Voice crack = noise(0.8f, 0.02f, 0.5f, 5000, 300, 61);
    crack.pan = 0.3f;
    addVoice(s, 0.4f, crack);
    for (int i = 0; i < 10; ++i) {
        Voice fizz = noise(0.2f, 0.003f, 0.04f, 9000, 3000, 70 + i);
        fizz.pan = (i % 5 - 2) * 0.3f;
        addVoice(s, 0.5f + i * 0.05f, fizz);
    }
    return finish(s, 0.85f);
}

Sound youWinMusic() {
    // A short fanfare under the win banner.
    Sound s(3.2f, 2);
    const float melody[] = {72, 72, 72, 76, 79, 77, 76, 79, 84};
    // Runs in parallel with `melody`: nine notes, nine lengths, and the loop below counts to 9, so
    // change all three together. The lengths add up to 2.85 s, which leaves 0.35 s of the sound
    // for the echo.
    const float lengths[] = {0.15f, 0.15f, 0.15f, 0.45f, 0.3f, 0.15f, 0.3f, 0.3f, 0.9f};
    float t = 0;
    for (int i = 0; i < 9; ++i) {
        addFm(s, t, noteHz(melody[i]), 0.4f, lengths[i] * 0.9f, 1, 2.0f, 0.15f);
        t += lengths[i];
    }
    const float bass[] = {48, 55, 53, 48};
    for (int i = 0; i < 4; ++i) {
        // Hold and release together make 0.75 s, the distance between bass notes, so each one ends
        // as the next begins.
        Voice v = tone(Wave::Triangle, noteHz(bass[i]), 0.4f, 0.6f, 0.15f);
        v.pan = -0.2f;
        addVoice(s, i * 0.75f, v);
    }
    echo(s, 0.2f, 0.25f, 0.25f);
    return finish(s, 0.85f);
}

// ---- interface and rewards -------------------------------------------------------------

Sound click() {
    Sound s(0.08f);
    addVoice(s, 0, tone(Wave::Sine, 1500, 0.6f, 0.005f, 0.03f, 900));
    addVoice(s, 0, noise(0.15f, 0.002f, 0.01f, 8000, 2000, 83));
    return finish(s, 0.6f);
}

// Mixes one two-note clink straight into the caller's s and does not finish it, so callers can
// layer several coins and set the loudness once at the end. `pitch` scales both notes and keeps
// the interval between them.
Sound coin(float start, Sound& s, float pitch, float pan) {
    addBell(s, start, 1975 * pitch, 0.45f, 0.18f, pan, false, 1.6f);
    addBell(s, start + 0.06f, 2637 * pitch, 0.4f, 0.3f, pan, false, 1.6f);
    return s;
}

Sound coinCollect() {
    Sound s(0.5f, 2);
    coin(0, s, 1, 0);
    return finish(s, 0.7f);
}

Sound coinAdd() {
    Sound s(0.45f, 2);
    coin(0, s, 1.12f, 0.1f);
    return finish(s, 0.65f);
}

Sound coinDrop() {
    Sound s(0.6f, 2);
    for (int i = 0; i < 3; ++i) {
        // The bounces land at 0, 0.09 and 0.12 s, closer together each time, while pitch and gain
        // fall. The formula holds for three bounces only: a fourth would come out at 0.09 s again.
        float t = 0.12f * i * (1 - 0.25f * i);
        addBell(s, t, 2200 - 120 * i, 0.5f / (1 + i), 0.12f, 0.2f, false, 1.4f);
    }
    return finish(s, 0.65f);
}

Sound coins() {
    Sound s(1.0f, 2);
    // Pitch repeats after four coins and pan after three, so no two of the eight coins share both.
    for (int i = 0; i < 8; ++i)
        coin(i * 0.07f, s, 0.9f + 0.05f * (i % 4), (i % 3 - 1) * 0.4f);
    return finish(s, 0.75f);
}

Sound rewardGold() {
    Sound s(1.4f, 2);
    chimeRun(s, 0, {79, 83, 86, 91}, 0.08f, 0.4f, 0.5f);
    // The coins start at 0.35 s, after the last chime has been struck at 0.24 s, and each is
    // pitched a little higher than the one before.
    for (int i = 0; i < 6; ++i)
        coin(0.35f + i * 0.08f, s, 1 + 0.06f * i, (i % 3 - 1) * 0.4f);
    echo(s, 0.13f, 0.3f, 0.3f);
    return finish(s, 0.8f);
}

Sound buyGoods() {
    Sound s(0.9f, 2);
    addFm(s, 0, noteHz(84), 0.4f, 0.1f, 3, 1.5f);
    addFm(s, 0.1f, noteHz(91), 0.4f, 0.35f, 3, 1.5f);
    coin(0.12f, s, 1, 0);
    return finish(s, 0.75f);
}

Sound luckyWheel() {
    // The wheel's ratchet slowing down, then a ding.
    Sound s(4.0f);
    float t = 0, gap = 0.05f;
    // Each gap is 4% longer than the last, from 0.05 s to about 0.17 s, which gives 33 clicks. The
    // loop leaves t at about 3.31 s, so the ding's 0.6 s decay still fits into the 4 s sound.
    while (t < 3.3f) {
        addVoice(s, t, noise(0.35f, 0.002f, 0.015f, 5000, 1200, 90));
        addBell(s, t, 1400, 0.15f, 0.03f, 0, false, 0.5f);
        t += gap;
        gap *= 1.04f;
    }
    addBell(s, t + 0.05f, noteHz(88), 0.6f, 0.6f, 0, false, 1.4f);
    addBell(s, t + 0.05f, noteHz(95), 0.35f, 0.6f, 0, false, 1.4f);
    return finish(s, 0.75f);
}

// ---- music -----------------------------------------------------------------------------

// Chords as MIDI roots with major/minor thirds; one per bar.
struct Chord {
    // The MIDI number that the pad, bass and arpeggio notes are counted from.
    float root;
    // Puts the third 3 semitones above the root; otherwise it is 4.
    bool minor;
};

// Plays the chord an octave above its root as root, third and fifth, panned slightly from left to
// right. Hold and release together come to 1.05 times `length`, so each chord overlaps the next a
// little and the change has no hole in it.
void pad(Sound& s, float start, float length, const Chord& c, float gain) {
    const float third = c.minor ? 3 : 4;
    for (float n : {c.root + 12, c.root + 12 + third, c.root + 19}) {
        Voice v = tone(Wave::Triangle, noteHz(n), gain, length * 0.85f, length * 0.2f);
        v.env.attack = 0.15f;
        v.env.sustain = 0.8f;
        v.lowpass = 1800;
        v.pan = (n - c.root - 15) * 0.04f;
        addVoice(s, start, v, true);
    }
}

// The quick fall from 150 to 45 Hz is what makes a plain sine sound like a drum.
void kick(Sound& s, float t) {
    addVoice(s, t, tone(Wave::Sine, 150, 0.7f, 0.02f, 0.14f, 45), true);
}
void hat(Sound& s, float t, float gain) {
    addVoice(s, t, noise(gain, 0.003f, 0.03f, 12000, 6000, 101), true);
}
// Noise gives the rattle and the short falling tone gives the body of the drum.
void snare(Sound& s, float t) {
    addVoice(s, t, noise(0.35f, 0.01f, 0.1f, 6000, 800, 103), true);
    addVoice(s, t, tone(Wave::Triangle, 220, 0.25f, 0.01f, 0.06f, 160), true);
}

Sound menuLoop() {
    // Gentle and bouncy: 96 bpm, eight bars of I-vi-IV-V twice, marimba melody over pads.
    const float beat = 60.0f / 96;
    const int bars = 8;
    // A beat lasts 0.625 s, so the 32 beats make exactly 20 s. The length has to stay a whole
    // number of bars, or the beat would stumble when the music repeats.
    Sound s(bars * 4 * beat, 2);
    const Chord chords[] = {{60, false}, {57, true}, {53, false}, {55, false}};
    // One note per beat, 32 in all for the eight bars; -1 is a rest, which leaves the last beat
    // free before the repeat.
    const float melody[] = {76, 79, 81, 79, 76, 72, 74, 76, 72, 76, 77, 76, 74, 71, 72, 74,
                            76, 79, 84, 83, 81, 79, 77, 76, 74, 77, 76, 74, 72, 71, 72, -1};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar % 4];
        float t0 = bar * 4 * beat;
        pad(s, t0, 4 * beat, c, 0.08f);
        for (int b = 0; b < 4; ++b) {
            // Beats 0 and 2 play the root an octave down and beats 1 and 3 the fifth above it. The
            // hat falls half a beat after 0 and 2.
            Voice bass =
                tone(Wave::Sine, noteHz(c.root - 12 + (b % 2 ? 7 : 0)), 0.35f, beat * 0.6f, 0.1f);
            addVoice(s, t0 + b * beat, bass, true);
            if (b % 2 == 0) hat(s, t0 + b * beat + beat / 2, 0.08f);
        }
        for (int k = 0; k < 4; ++k) {
            float n = melody[(bar * 4 + k) % 32];
            if (n < 0) continue;
            addBell(s, t0 + k * beat, noteHz(n), 0.3f, 0.45f, 0.15f * ((k % 2) ? 1 : -1), true,
                    0.8f);
        }
    }
    // The delay is three quarters of a beat, so the repeats fall in rhythm. The level is set after
    // it because the echo adds to the mix.
    echo(s, beat * 0.75f, 0.3f, 0.25f, true);
    normalise(s, 0.7f);
    return s;
}

Sound playLoop() {
    // Busier: 120 bpm, eight bars of vi-IV-I-V, plucked arpeggios, kick, snare and hats.
    const float beat = 0.5f;
    const int bars = 8;
    // 32 beats of half a second make 16 s, again a whole number of bars.
    Sound s(bars * 4 * beat, 2);
    const Chord chords[] = {{57, true}, {53, false}, {60, false}, {55, false}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar % 4];
        float t0 = bar * 4 * beat;
        pad(s, t0, 4 * beat, c, 0.06f);
        const float third = c.minor ? 3 : 4;
        // Semitones above the chord's root, one for each half beat; only the third differs between
        // major and minor.
        const float arp[] = {0, third, 7, 12, 7, third, 7, 12};
        for (int k = 0; k < 8; ++k) {
            // From the fifth bar on, the second half of each bar jumps up an octave. In bar 4,
            // with root 57, k = 4 gives 57 + 12 + 7 + 12 = 88.
            float n = c.root + 12 + arp[k] + (bar >= 4 && k >= 4 ? 12 : 0);
            addFm(s, t0 + k * beat / 2, noteHz(n), 0.14f, beat * 0.3f, 2, 1.2f,
                  k % 2 ? 0.3f : -0.3f, true);
        }
        for (int b = 0; b < 4; ++b) {
            float t = t0 + b * beat;
            Voice bass = tone(Wave::Triangle, noteHz(c.root - 12), 0.35f, beat * 0.4f, 0.06f);
            bass.lowpass = 900;
            addVoice(s, t, bass, true);
            // Kick on beats 0 and 2, snare on 1 and 3, with a hat half a beat after each.
            if (b % 2 == 0)
                kick(s, t);
            else
                snare(s, t);
            hat(s, t + beat / 2, 0.1f);
        }
    }
    echo(s, beat * 0.75f, 0.25f, 0.2f, true);
    normalise(s, 0.7f);
    return s;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the reference stays
// valid. The game asks for sounds by these paths, so they have to match its spelling letter for
// letter; a new effect needs an entry here to be written.
const std::vector<SoundRecipe>& soundEffects() {
    static const std::vector<SoundRecipe> effects = {
        {"res/music/click.wav", click},
        {"res/music/shoot.mp3", shoot},
        {"res/music/ballblast_po.mp3", ballBlast},
        {"res/music/ballhit.mp3", ballHit},
        {"res/music/wallhit.mp3", wallHit},
        {"res/music/stonehit.mp3", stoneHit},
        {"res/music/woodcollision.mp3", woodCollision},
        {"res/music/waterhit.mp3", waterHit},
        {"res/music/ice_break.mp3", iceBreak},
        {"res/music/bomb1.mp3", bomb},
        {"res/music/energyBomb.mp3", energyBomb},
        {"res/music/fireball.mp3", fireball},
        {"res/music/lightning.mp3", lightning},
        {"res/music/changecolour.mp3", changeColour},
        {"res/music/swap.mp3", swapSound},
        {"res/music/addball.mp3", addBall},
        {"res/music/addBubble.mp3", addBubble},
        {"res/music/leftbbhint.mp3", leftHint},
        {"res/music/showSight.mp3", showSight},
        {"res/music/energyFull.mp3", energyFull},
        {"res/music/ready_go.mp3", readyGo},
        {"res/music/nice.mp3", nice},
        {"res/music/great.mp3", great},
        {"res/music/perfect.mp3", perfect},
        {"res/music/excellect.mp3", excellent},
        {"res/music/unbelievable.mp3", unbelievable},
        {"res/music/bad.mp3", bad},
        {"res/music/WinStar1.mp3", winStar1},
        {"res/music/WinStar2.mp3", winStar2},
        {"res/music/WinStar3.mp3", winStar3},
        {"res/music/star_appear.mp3", starAppear},
        {"res/music/success.mp3", success},
        {"res/music/fail.mp3", fail},
        {"res/music/yanhua.mp3", fireworks},
        {"res/music/youwinbg_1.mp3", youWinMusic},
        {"res/music/coin_colect.mp3", coinCollect},
        {"res/music/coin_add.mp3", coinAdd},
        {"res/music/coin_drop.mp3", coinDrop},
        {"res/music/coins.mp3", coins},
        {"res/music/reward_gold.mp3", rewardGold},
        {"res/music/buygoods.mp3", buyGoods},
        {"res/music/luckywheel.mp3", luckyWheel},
    };
    return effects;
}

const std::vector<SoundRecipe>& musicLoops() {
    static const std::vector<SoundRecipe> loops = {
        {"res/music/menubg.mp3", menuLoop},
        {"res/music/gamebg.mp3", playLoop},
    };
    return loops;
}

void writeSounds(Output& out, const std::vector<SoundRecipe>& recipes) {
    // Each sound is made, encoded and written before the next is begun, so only one is held at a
    // time. A write that fails does not stop the ones after it.
    for (const SoundRecipe& r : recipes)
        out.write(r.path, encodeWav(r.make()));
}

}  // namespace artgen
