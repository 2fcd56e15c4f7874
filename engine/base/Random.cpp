// The game's random source (rand/srand) and the runtime's own, kept apart (see Random.h).
#include "engine/base/Random.h"

#include <cstdlib>

namespace pw {

namespace {
std::optional<unsigned> gStartupSeed;
}

void seedGameRandom(unsigned seed) {
    std::srand(seed);
}

void seedGameRandomAtStartup(unsigned fallback) {
    std::srand(gStartupSeed.value_or(fallback));
}

void setStartupSeed(std::optional<unsigned> seed) {
    gStartupSeed = seed;
}

EffectRandom& EffectRandom::getInstance() {
    static EffectRandom instance;
    return instance;
}

}  // namespace pw
