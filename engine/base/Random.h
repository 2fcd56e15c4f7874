#pragma once
// Two sources of randomness, kept apart on purpose:
//  - the game's: the C library's rand()/srand(), seeded once at start-up (or by a test);
//    every game rule draws from it, so a seed replays a game exactly;
//  - the runtime's own (particles and other effects), which never touches rand().

#include <cstdint>
#include <optional>
#include <random>

namespace pw {

/// Seeds the game's generator (srand).
void seedGameRandom(unsigned seed);
/// The start-up seeding: the fixed seed when one is set (tests, `pipwick --seed`), else
/// `fallback` (the game passes the current time).
void seedGameRandomAtStartup(unsigned fallback);
/// Fixes the seed that start-up uses; std::nullopt returns to the fallback.
void setStartupSeed(std::optional<unsigned> seed);

/// The runtime's private generator for visual effects.
class EffectRandom {
public:
    static EffectRandom& getInstance();
    void seed(uint32_t s) { engine_.seed(s); }
    /// Uniform in [-1, 1].
    float minus1To1() { return std::uniform_real_distribution<float>(-1.f, 1.f)(engine_); }
    /// Uniform in [0, 1).
    float zeroTo1() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }

private:
    std::mt19937 engine_{0x5eed1234u};
};

}  // namespace pw
